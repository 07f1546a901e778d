#!/usr/bin/env bash
# Installs the Debian packages that are missing. Safe to run again.
#   --play   only what building and playing the game needs (scripts/play.sh)
#   (none)   that and what the tests need: clang and the sanitizer runtime, clang-format,
#            GoogleTest, Google Benchmark, Xvfb with the X tools, a window manager (evilwm)
#            and ImageMagick for the real-window test, man-db and the packaging tools
set -euo pipefail
PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev
  fonts-liberation
)
TEST_PACKAGES=(
  clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick evilwm python3
  dpkg-dev file man-db desktop-file-utils lintian appstream
)
case "${1:-}" in
  --play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
  "") PACKAGES=("${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [--play]" >&2; exit 2 ;;
esac
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
