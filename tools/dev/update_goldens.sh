#!/usr/bin/env bash
# Rewrites the golden images under tests/golden/ from the current drawing code (SDL off-screen
# driver, Mesa): the drawing tests' pictures and each program's screens (the programs run in real
# time, about a minute). Look at the changed PNGs before committing them.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset debug >/dev/null
cmake --build --preset debug --target engine_tests
VESKORUN_UPDATE_GOLDEN=1 build/debug/tests/engine_tests --gtest_filter='GoldenTest.*:FrontEndGoldenTest.*'
cmake --build --preset debug --target showcase1x showcase2x showcase3x showcase4x capture_check
VESKORUN_UPDATE_GOLDEN=1 ctest --preset debug -R 'ScreensMatchGolden' -j2
git status --short tests/golden
