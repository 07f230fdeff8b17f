#!/usr/bin/env bash
# Installs what building, playing and testing Veskorun needs on Debian 12. Idempotent: when every
# package is already present it does nothing. Run as root (or through sudo).
# With --web it also installs the web build's set: Debian's emscripten (with the acorn module its
# JavaScript optimiser needs), Chromium for the browser tests and Python for the local server.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libimgui-dev libstb-dev libvorbis-dev libogg-dev libgles-dev libenet-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 xdotool x11-utils
  libcairo2-dev librsvg2-dev libfreetype-dev
  desktop-file-utils appstream
  clang libclang-rt-14-dev zlib1g-dev
)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn chromium python3)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Another process may hold the dpkg lock for a while (unattended upgrades): wait for it.
for _ in $(seq 1 120); do
  if ! fuser /var/lib/dpkg/lock-frontend >/dev/null 2>&1; then break; fi
  sleep 2
done
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=300 \
  "${missing[@]}" >/dev/null
