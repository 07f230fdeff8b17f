#!/usr/bin/env bash
# Builds everything in the ci preset and runs every test. Installs what it needs first.
# Tests that open a window run under Xvfb; sound uses SDL's dummy driver.
# The release build of the programs and benchmarks is built as well, and from its content the web
# build, whose browser tests run in headless Chromium (test preset `web`). Where clang is
# available, every file reader's fuzzer also runs briefly (the fuzz preset).
set -euo pipefail
cd "$(dirname "$0")/../.."

tools/dev/setup_debian.sh --web
cmake --preset ci >/dev/null
cmake --build --preset ci

export SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then
  # -noreset: the server would reset whenever its last client leaves, refusing whoever connects then.
  xvfb-run -a -s "-noreset -screen 0 1280x1024x24" ctest --preset ci
else
  ctest --preset ci
fi

# The optimised build that tools/dev/play.sh and tools/dev/bench.sh use must build too (the
# compiler warns differently at -O3, and warnings are errors).
cmake --preset release >/dev/null
cmake --build --preset release --target showcase1x showcase2x showcase3x showcase4x engine_bench \
  content music sfx capture_check

# The web build uses the release build's content; its browser tests compare with native goldens
# through the release build's capture_check.
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web

if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  ctest --preset fuzz
fi
