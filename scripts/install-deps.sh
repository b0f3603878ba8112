#!/usr/bin/env bash
# Installs every Debian package Velmora needs to build, test and run (with --web, the
# browser build's too; with --package, what making and checking the .deb needs). Safe to
# run again: it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libbullet-dev libsdl2-dev libglm-dev nlohmann-json3-dev libstb-dev libopenal-dev
  libepoxy-dev libimgui-dev libcli11-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev llvm-14
  fonts-dejavu-core xvfb xauth
  xdotool x11-apps
)
# The browser build and its tests (scripts/build-web.sh, scripts/test-web.sh).
# The Debian package and its check (scripts/package.sh).
if [ "${1:-}" = "--package" ]; then
  PACKAGES+=(dpkg-dev lintian gzip man-db)
fi
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten dpkg-dev chromium gzip)
  # Any Node.js 18 or newer will do; Debian's comes only when none is on the machine.
  command -v node >/dev/null || PACKAGES+=(nodejs)
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
