#!/usr/bin/env bash
# Builds the web pages and serves them on this machine: the native release build's content (the
# pages load its data/), then the web preset, then a static server on 127.0.0.1 for build/web/bin.
# Usage: tools/dev/serve_web.sh [PORT]   (default 8080; Ctrl+C stops the server)
set -euo pipefail
cd "$(dirname "$0")/../.."

port="${1:-8080}"
tools/dev/setup_debian.sh --web
cmake --preset release >/dev/null
cmake --build --preset release --target content music sfx
cmake --preset web >/dev/null
cmake --build --preset web

echo
echo "Serving build/web/bin on http://127.0.0.1:${port}/ :"
for n in 1 2 3 4; do
  echo "  http://127.0.0.1:${port}/showcase${n}x.html"
done
echo "Program options go after '?', separated by '&': showcase2x.html?--window&--stage&0"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/bin
