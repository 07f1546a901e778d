#!/usr/bin/env bash
# Checks the program as a user gets it: the plain CMake build with the default generator
# (Makefiles), then the Debian package made from the normal build (build/default, already
# built): installed with apt-get, its command, manual page, desktop entry and a screenshot
# taken by the installed game from a headless script, then removed again.
# Usage: scripts/package-test.sh  (after `cmake --build --preset default`)
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package-test: $*" >&2; exit 1; }

echo "=== plain CMake build (default generator) ==="
# No -G and no preset: what `cmake -S . -B build` does on a fresh machine.
env -u CMAKE_GENERATOR cmake -S . -B build/plain >/dev/null
grep -q '^CMAKE_GENERATOR:INTERNAL=Unix Makefiles$' build/plain/CMakeCache.txt \
  || fail "build/plain was not configured with Unix Makefiles"
cmake --build build/plain --target trn6 test_text -j 2
build/plain/src/trn6 --version
(cd build/plain && SDL_VIDEODRIVER=dummy ./tests/test_text --gtest_brief=1)

echo "=== Debian package ==="
rm -f build/default/trn6_*.deb
(cd build/default && cpack -G DEB >/dev/null)
debs=(build/default/trn6_*_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no trn6_<version>_<arch>.deb"
deb=$(realpath "${debs[0]}")
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends
dpkg-deb --field "$deb" Depends | grep -q 'libsdl2' || fail "the package does not depend on SDL2"

echo "=== install ==="
if dpkg-query -W -f='${Status}' trn6 2>/dev/null | grep -q "install ok installed"; then
  $SUDO apt-get remove -y -qq trn6 >/dev/null
fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
[ "$(command -v trn6)" = /usr/bin/trn6 ] || fail "trn6 is not the installed /usr/bin/trn6"
trn6 --version
MANPAGER=cat MANWIDTH=80 man trn6 | grep -q 'shot.igf' || fail "man trn6 shows no manual page"
MANPAGER=cat MANWIDTH=80 man 5 trn6-script | grep -q 'expect-colors' || fail "man 5 trn6-script shows no manual page"
desktop-file-validate /usr/share/applications/trn6.desktop
[ -f /usr/share/icons/hicolor/32x32/apps/trn6.png ] || fail "the desktop entry's icon is missing"

echo "=== screenshot from the installed game ==="
cat >"$work/shot.txt" <<'SCRIPT'
frames 5
key-down 61
frames 2
key-up 61
frames 2
SCRIPT
# The game's own folder stays as shipped; the shot lands in the user's data folder.
check_shot() {  # folder that must hold shot.igf
  [ -s "$1/shot.igf" ] || fail "no screenshot in $1"
  build/default/tools/igf2png "$1/shot.igf" "$work/shot.png" >/dev/null || fail "$1/shot.igf is no image"
  [ ! -e /usr/share/trn6/shot.igf ] || fail "the game wrote into /usr/share/trn6"
  echo "screenshot: $1/shot.igf"
}
chmod 755 "$work"
mkdir -p "$work/home"
if [ "$(id -u)" -eq 0 ]; then
  # As a player: an unprivileged user with a home of its own and no XDG_DATA_HOME.
  chown nobody:nogroup "$work/home"
  env -u XDG_DATA_HOME HOME="$work/home" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups trn6 --script "$work/shot.txt"
  check_shot "$work/home/.local/share/trn6"
  # Root could write anywhere, but an installed game still keeps out of /usr.
  XDG_DATA_HOME="$work/rootdata" trn6 --script "$work/shot.txt"
  check_shot "$work/rootdata/trn6"
else
  env -u XDG_DATA_HOME HOME="$work/home" trn6 --script "$work/shot.txt"
  check_shot "$work/home/.local/share/trn6"
fi

echo "=== remove ==="
$SUDO apt-get remove -y -qq trn6 >/dev/null
[ ! -e /usr/bin/trn6 ] && [ ! -e /usr/share/trn6 ] || fail "the package left files behind"
echo "package-test: all passed"
