#!/usr/bin/env bash
# Builds everything in the ci preset and runs every test. Installs what it needs first.
# Tests that open a window run under Xvfb; sound uses SDL's dummy driver.
# The release build of the programs and benchmarks is built as well. Where clang is available,
# every file reader's fuzzer also runs briefly (the fuzz preset).
set -euo pipefail
cd "$(dirname "$0")/../.."

tools/dev/setup_debian.sh
cmake --preset ci >/dev/null
cmake --build --preset ci

export SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset ci
else
  ctest --preset ci
fi

# The optimised build that tools/dev/play.sh and tools/dev/bench.sh use must build too (the
# compiler warns differently at -O3, and warnings are errors).
cmake --preset release >/dev/null
cmake --build --preset release --target showcase1x showcase2x showcase3x showcase4x engine_bench

if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  ctest --preset fuzz
fi
