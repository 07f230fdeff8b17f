#!/usr/bin/env bash
# Rewrites the golden images under tests/golden/ from the current drawing code (SDL off-screen
# driver, Mesa). Look at the changed PNGs before committing them.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset debug >/dev/null
cmake --build --preset debug --target engine_tests
VESKORUN_UPDATE_GOLDEN=1 build/debug/tests/engine_tests --gtest_filter='GoldenTest.*:FrontEndGoldenTest.*'
git status --short tests/golden
