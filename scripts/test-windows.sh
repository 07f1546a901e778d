#!/usr/bin/env bash
# The Windows build and its tests on Linux: cross-builds trn6.exe, the tools and the test
# programs with mingw-w64 (preset "windows"), then runs the unit tests and the headless game
# scripts as .exe files under Wine, in a throwaway Wine prefix on a virtual X server; makes the
# zip and the installer, and installs, plays and uninstalls the game with the installer.
#   --window   also runs the real-window check (tests/e2e/real_window_windows.py), which needs
#              the Linux build in build/default for the reference pages
set -euo pipefail
cd "$(dirname "$0")/.."
window=0
for arg in "$@"; do
  case "$arg" in
    --window) window=1 ;;
    *) echo "usage: $0 [--window]" >&2; exit 2 ;;
  esac
done
bash scripts/install-windows-deps.sh

echo "=== windows build ==="
cmake --preset windows >/dev/null
cmake --build --preset windows -j 2

# A fresh prefix each run: nothing of an earlier run or of the user's own Wine leaks in.
WINEPREFIX="$(mktemp -d /tmp/trn6-wine.XXXXXX)"
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
# No prompts for Mono and Gecko, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

echo "=== windows tests (Wine) ==="
status=0
# The first start of a prefix sets it up (wineboot); done once here, not inside a timed test.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c 'wineboot -i >/dev/null 2>&1; wineserver -w; ctest --preset windows' \
  || status=1
echo "=== windows packages ==="
(cd build/windows && rm -f trn6-*-win64*.zip trn6-*-win64-setup.exe && cpack -G ZIP >/dev/null && cpack -G NSIS >/dev/null \
  && ls trn6-*-win64.zip trn6-*-win64-setup.exe) || status=1
echo "=== windows installer (Wine) ==="
xvfb-run -a -s "-screen 0 1024x768x24" bash scripts/windows-installer-test.sh build/windows/trn6-*-win64-setup.exe \
  || status=1
if [ "$window" = 1 ]; then
  echo "=== windows real-window check (Wine) ==="
  python3 tests/e2e/real_window_windows.py build/windows/src/trn6.exe build/default/src/trn6 || status=1
fi
exit $status
