#!/usr/bin/env bash
# The web benchmark: showcase4x's demo at its fullest (sixteen characters), its stage tick and its
# whole frame, natively (Google Benchmark in the release build, on SDL's off-screen driver: Mesa
# llvmpipe) and in headless Chromium (the web build's demo_timing, WebGL 2 on SwiftShader), one
# after the other in the same run. Prints the medians and the ratios browser / native (wall time).
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/dev/setup_debian.sh --web
cmake --preset release >/dev/null
cmake --build --preset release --target showcase4x_bench
cmake --preset web >/dev/null
cmake --build --preset web --target demo_timing web_data

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
SDL_AUDIODRIVER=dummy build/release/bench/showcase4x_bench \
  --benchmark_filter='Showcase4xDemo(StageTick|WholeFrame)SixteenCharacters' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$out/native.json"
python3 tests/web/chromium_page.py --root build/web --timeout 600 --status 'exit 0' \
  --page 'tests/web/site/run_page.html?script=/bin/data.js&script=demo_timing.js' \
  --save output="$out/browser.txt" >/dev/null

python3 - "$out/native.json" "$out/browser.txt" <<'PY'
import json, sys
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
native = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    seconds = b["real_time"] * scale[b["time_unit"]]
    native["tick" if "StageTick" in b["name"] else "frame"] = seconds
browser = {}
for line in open(sys.argv[2]):
    words = line.split()
    if len(words) == 2 and words[0] in ("tick_us", "frame_ms"):
        browser[words[0].split("_")[0]] = float(words[1]) * (1e-6 if words[0] == "tick_us" else 1e-3)
if set(native) != {"tick", "frame"} or set(browser) != {"tick", "frame"}:
    sys.exit("bench_web: missing results (native %s, browser %s)" % (sorted(native), sorted(browser)))
print("showcase4x demo, 16 characters      native      browser   browser/native")
print("stage tick (us, median)        %10.2f   %10.2f   %8.2f" %
      (native["tick"] * 1e6, browser["tick"] * 1e6, browser["tick"] / native["tick"]))
print("whole frame (ms, median)       %10.2f   %10.2f   %8.2f" %
      (native["frame"] * 1e3, browser["frame"] * 1e3, browser["frame"] / native["frame"]))
PY
