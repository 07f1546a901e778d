#!/usr/bin/env bash
# Checks the program as a user gets it: the plain CMake build with the default generator
# (Makefiles), then the Debian package made from the normal build (build/default, already
# built): checked by lintian, installed with apt-get, its command, manual pages, desktop entry,
# icons, software-centre metadata and a screenshot taken by the installed game from a headless
# script, then removed again.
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
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
[ -z "$(sort <<<"$depends" | uniq -d)" ] || fail "Depends names a package twice: $(sort <<<"$depends" | uniq -d)"
version=$(build/default/src/trn6 --version | awk '{print $2}')
[ "$(dpkg-deb --field "$deb" Version)" = "$version-1" ] \
  || fail "the package's version $(dpkg-deb --field "$deb" Version) is not the program's $version"
grep -q "^\.TH TRN6 6 [^ ]* \"TRN6 $version\"" doc/trn6.6 || fail "the manual page does not name version $version"

echo "=== lintian ==="
# Errors and warnings fail; informational tags are listed (and overridden where they are wrong).
lintian --info --display-info "$deb" | tee "$work/lintian.txt"
! grep -q '^[EW]:' "$work/lintian.txt" || fail "lintian reports errors or warnings"
appstreamcli validate --no-net --pedantic data/org.velkor.trn6.metainfo.xml
desktop-file-validate data/trn6.desktop

echo "=== install ==="
if dpkg-query -W -f='${Status}' trn6 2>/dev/null | grep -q "install ok installed"; then
  $SUDO apt-get remove -y -qq trn6 >/dev/null
fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
# Debian's games live in /usr/games, which a player's PATH holds (root's does not).
trn6=/usr/games/trn6
[ -x $trn6 ] || fail "the package installed no $trn6"
[ "$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/games command -v trn6)" = $trn6 ] || fail "a player's PATH does not find trn6"
[ "$($trn6 --version | awk '{print $2}')" = "$version" ] || fail "the installed trn6 is not version $version"
[ -x /usr/games/igf2png ] || fail "igf2png is not installed with the game"
MANPAGER=cat MANWIDTH=80 man trn6 | grep -q 'shot.igf' || fail "man trn6 shows no manual page"
MANPAGER=cat MANWIDTH=80 man 5 trn6-script | grep -q 'expect-colors' || fail "man 5 trn6-script shows no manual page"
desktop-file-validate /usr/share/applications/trn6.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.velkor.trn6.metainfo.xml
for size in 16 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/trn6.png
  [ "$(identify -format "%wx%h %A" "$icon" 2>/dev/null)" = "${size}x${size} True" ] \
    || fail "$icon is not a ${size} x ${size} picture with transparency"
done
[ -f /usr/share/icons/hicolor/scalable/apps/trn6.svg ] || fail "the scalable icon is missing"
[ -f /usr/share/doc/trn6/copyright ] || fail "the package has no copyright file"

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
  /usr/games/igf2png "$1/shot.igf" "$work/shot.png" >/dev/null || fail "$1/shot.igf is no image (installed igf2png)"
  ls "$1"/trn6-*.png >/dev/null 2>&1 || fail "no PNG shot beside $1/shot.igf"
  [ ! -e /usr/share/games/trn6/shot.igf ] || fail "the game wrote into /usr/share/games/trn6"
  echo "screenshot: $1/shot.igf"
}
chmod 755 "$work"
mkdir -p "$work/home"
if [ "$(id -u)" -eq 0 ]; then
  # As a player: an unprivileged user with a home of its own and no XDG_DATA_HOME.
  chown nobody:nogroup "$work/home"
  env -u XDG_DATA_HOME HOME="$work/home" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups $trn6 --script "$work/shot.txt"
  check_shot "$work/home/.local/share/trn6"
  # Root could write anywhere, but an installed game still keeps out of /usr.
  XDG_DATA_HOME="$work/rootdata" $trn6 --script "$work/shot.txt"
  check_shot "$work/rootdata/trn6"
else
  env -u XDG_DATA_HOME HOME="$work/home" $trn6 --script "$work/shot.txt"
  check_shot "$work/home/.local/share/trn6"
fi

echo "=== the installed game finds its customers ==="
# P shows the first customer's request, read from /usr/share/games/trn6/data/level1.txt.
printf 'frames 2\nkey-down 25\nframes 1\nkey-up 25\nframes 2\nexpect 11 27 Mr. Hairwell wants you to\n' >"$work/customer.txt"
(cd "$work" && HOME="$work/home" $trn6 --script "$work/customer.txt") || fail "the installed game shows no customer"

echo "=== remove ==="
$SUDO apt-get remove -y -qq trn6 >/dev/null
[ ! -e $trn6 ] && [ ! -e /usr/games/igf2png ] && [ ! -e /usr/share/games/trn6 ] || fail "the package left files behind"
echo "package-test: all passed"
