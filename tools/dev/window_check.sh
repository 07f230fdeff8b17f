#!/usr/bin/env bash
# Drives a showcase program's window under Xvfb with xdotool (apt-get install xdotool): Alt+Enter
# to full screen and back, Escape answered No (the game goes on), Alt+Enter, Escape in full screen
# (the question comes over a window) answered Yes (the program ends with 0). Prints the top-level
# windows after each step; exits non-zero when a step does not behave so.
# Usage: tools/dev/window_check.sh build/debug/bin/showcase2x (run where its data/ folder is)
set -uo pipefail
bin=${1:?usage: window_check.sh PROGRAM}
command -v xdotool >/dev/null || { echo "window_check: needs xdotool" >&2; exit 2; }
# Waits up to 20 s (or 60 s) for a command to succeed (a loaded machine starts things slowly: the
# program's first window can take longer than 20 s when other tests draw beside it).
within20s() { for _ in $(seq 1 80); do "$@" && return 0; sleep 0.25; done; return 1; }
within60s() { for _ in $(seq 1 240); do "$@" && return 0; sleep 0.25; done; return 1; }
# A display of its own: WINDOW_CHECK_DISPLAY if set, otherwise the first free one, which Xvfb
# picks and writes to the file (so runs side by side never share a server).
# -noreset: by default the server resets each time its last client leaves (every xwininfo probe
# here), and a program that connects during a reset is refused its display.
displayfile=$(mktemp)
if [ -n "${WINDOW_CHECK_DISPLAY:-}" ]; then
  Xvfb ":$WINDOW_CHECK_DISPLAY" -noreset -screen 0 1280x1024x24 >/dev/null 2>&1 &
  echo "$WINDOW_CHECK_DISPLAY" >"$displayfile"
else
  Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 3>"$displayfile" >/dev/null 2>&1 &
fi
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
within20s grep -q '[0-9]' "$displayfile" || { echo "== FAILED: Xvfb chose no display"; exit 1; }
export DISPLAY=":$(head -1 "$displayfile" | tr -dc 0-9)"
within20s xdpyinfo >/dev/null 2>&1 || { echo "== FAILED: no Xvfb on $DISPLAY"; exit 1; }
SDL_AUDIODRIVER=dummy "$bin" --window &  # --window: no start-up settings dialog
game=$!
windows() { xwininfo -root -children | grep -E '^\s+0x' | sed 's/^ *//' | cut -c1-100; }
box() { xwininfo -root -children | grep '"Quit Game"' | awk '{print $1}'; }
hasBox() { [ -n "$(box)" ]; }
gameWindow() { xdotool search --name Veskorun 2>/dev/null | head -1; }
hasGameWindow() { [ -n "$(gameWindow)" ]; }
fail() { echo "== FAILED: $*"; kill $game 2>/dev/null; exit 1; }
alive() { kill -0 $game 2>/dev/null; }
within60s hasGameWindow || fail "no game window"
sleep 1
main=$(gameWindow)
xdotool mousemove 600 500 windowfocus "$main"; sleep 0.3
echo "== started"; windows
xdotool key alt+Return; sleep 2; echo "== Alt+Enter"; windows
xdotool key alt+Return; sleep 2; echo "== Alt+Enter again"; windows
alive || fail "the game ended on Alt+Enter"
xdotool key Escape; within20s hasBox; echo "== Escape"; windows
b=$(box); [ -n "$b" ] || fail "no quit question after Escape"
xdotool windowfocus "$b"; sleep 0.3; xdotool key Return; sleep 2
echo "== answered No (default): game running: $(alive && echo yes || echo no)"
alive || fail "the game ended on No"
windows
xdotool windowfocus "$main"; sleep 0.3
xdotool key alt+Return; sleep 2; echo "== Alt+Enter"; windows
xdotool key Escape; within20s hasBox; echo "== Escape in full screen"; windows
b=$(box); [ -n "$b" ] || fail "no quit question after Escape in full screen"
eval "$(xdotool getwindowgeometry --shell "$b")"
# Yes is the left one of the two buttons along the bottom.
for dx in 60 70 80 90 50; do
  xdotool mousemove $((X + WIDTH / 2 - dx)) $((Y + HEIGHT - 22)) click 1; sleep 1.5
  alive || break
done
sleep 1
if kill -0 $game 2>/dev/null; then echo "== still running after Yes"; kill $game; exit 1; fi
wait $game; code=$?
echo "== answered Yes: exit code $code"
exit $code
