#!/usr/bin/env bash
# A message box ends with its program, under Xvfb: the program is started with a sound output
# that cannot open, so that start-up shows "Sound driver failed." ("Warning!"); once the box is
# on screen the program is sent SIGTERM (it must end, and the box with it), and in a second run
# SIGKILL (no window of the box may stay behind). Exits non-zero when either run does otherwise.
# Usage: tools/dev/box_check.sh build/debug/bin/showcase2x (run where its data/ folder is)
set -uo pipefail
bin=${1:?usage: box_check.sh PROGRAM}
command -v xwininfo >/dev/null || { echo "box_check: needs xwininfo (x11-utils)" >&2; exit 2; }
within20s() { for _ in $(seq 1 80); do "$@" && return 0; sleep 0.25; done; return 1; }
# -noreset: by default the server resets each time its last client leaves (every xwininfo probe
# here), and a program that connects during a reset is refused its display.
displayfile=$(mktemp)
Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
within20s grep -q '[0-9]' "$displayfile" || { echo "== FAILED: Xvfb chose no display"; exit 1; }
export DISPLAY=":$(head -1 "$displayfile" | tr -dc 0-9)"
within20s xwininfo -root >/dev/null 2>&1 || { echo "== FAILED: no Xvfb on $DISPLAY"; exit 1; }

box() { xwininfo -root -children | grep -c '"Warning!"'; }
hasBox() { [ "$(box)" -gt 0 ]; }
noBox() { [ "$(box)" -eq 0 ]; }
fail() { echo "== FAILED: $*"; exit 1; }

for signal in TERM KILL; do
  SDL_AUDIODRIVER=no-such-driver "$bin" --window &
  game=$!
  within20s hasBox || { kill -KILL $game 2>/dev/null; fail "no sound warning box"; }
  echo "== box shown; SIG$signal"
  kill -$signal $game
  gone() { ! kill -0 $game 2>/dev/null; }
  within20s gone || { kill -KILL $game 2>/dev/null; fail "the program outlived SIG$signal"; }
  wait $game; code=$?
  echo "== ended with $code"
  within20s noBox || fail "the box outlived its program after SIG$signal"
  [ "$signal" = KILL ] || [ $code -eq 0 ] || fail "SIGTERM ended the program with $code, not 0"
done
echo "== boxes end with their program"
