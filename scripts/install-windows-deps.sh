#!/usr/bin/env bash
# Installs the Debian packages of the Windows build and its tests: the mingw-w64 cross
# compiler, GoogleTest's sources, Wine to run the programs, and Xvfb with the X tools for the
# real-window check. Safe to run again.
set -euo pipefail
PACKAGES=(
  cmake ninja-build ccache
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev googletest
  wine wine64 nsis
  xvfb xauth xdotool x11-utils imagemagick python3
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-windows-deps: all packages present"
  exit 0
fi
echo "install-windows-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
