#!/usr/bin/env bash
# Builds one showcase program (default showcase2x) with its content and plays it.
#   tools/dev/play.sh [showcase1x|showcase2x|showcase3x|showcase4x] [program options]
set -euo pipefail
cd "$(dirname "$0")/../.."
program="${1:-showcase2x}"
shift || true
case "$program" in showcase[1-4]x) ;; *) echo "unknown program '$program'" >&2; exit 2 ;; esac

tools/dev/setup_debian.sh
cmake --preset release >/dev/null
cmake --build --preset release --target "$program"
# The game reads data/ and writes cfg/ relative to its working directory: the build tree.
cd build/release
exec "./bin/$program" "$@"
