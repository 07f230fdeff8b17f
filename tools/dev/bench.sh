#!/usr/bin/env bash
# Builds the benchmarks in the release preset and runs them (medians of repeated runs).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/dev/setup_debian.sh
cmake --preset release >/dev/null
cmake --build --preset release --target engine_bench
exec build/release/bench/engine_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@"
