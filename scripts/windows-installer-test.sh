#!/usr/bin/env bash
# Checks the Windows installer under Wine as a player meets it: a silent install (/S) into
# Program Files with its Start-menu entry and its Apps & features entry, the installed game
# playing a headless script (the first customer's request, read from the installed data\),
# then a silent uninstall that leaves no folder, entry or shortcut behind.
# Usage: scripts/windows-installer-test.sh build/windows/trn6-<version>-win64-setup.exe
# (inside a Wine prefix and on an X display, as scripts/test-windows.sh runs it)
set -euo pipefail
setup=$(realpath "$1")
fail() { echo "windows-installer-test: $*" >&2; exit 1; }
[ -n "${WINEPREFIX:-}" ] || fail "set WINEPREFIX to a throwaway Wine prefix"
folder="$WINEPREFIX/drive_c/Program Files/TRN6"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TRN6"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TRN6'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "=== install (silent) ==="
wine "$setup" /S || fail "the installer failed"
wineserver -w
for f in trn6.exe README.txt LICENSE.txt GPL-2.0.txt Uninstall.exe data/level1.txt data/shave.wav; do
  [ -f "$folder/$f" ] || fail "the installer put no $f into Program Files\\TRN6"
done
[ -f "$menu/TRN6.lnk" ] || fail "no Start-menu entry TRN6"
wine reg query "$key" >"$work/key.txt" 2>/dev/null || fail "no Apps & features entry"
grep -q 'DisplayIcon.*trn6.exe' "$work/key.txt" || fail "the Apps & features entry has no icon"
grep -q 'UninstallString.*Uninstall.exe' "$work/key.txt" || fail "the Apps & features entry has no uninstaller"

echo "=== the installed game ==="
printf 'frames 2\nkey-down 25\nframes 1\nkey-up 25\nframes 2\nexpect 11 27 Mr. Hairwell wants you to\n' \
  >"$work/customer.txt"
wine "C:\\Program Files\\TRN6\\trn6.exe" --script "$(winepath -w "$work/customer.txt")" \
  || fail "the installed game did not show the first customer"

echo "=== uninstall (silent) ==="
# The uninstaller copies itself away and returns at once; wineserver -w waits for the copy.
wine "C:\\Program Files\\TRN6\\Uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
[ ! -e "$folder" ] || fail "Program Files\\TRN6 is still there: $(ls "$folder")"
[ ! -e "$menu" ] || fail "the Start-menu folder is still there"
! wine reg query "$key" >/dev/null 2>&1 || fail "the Apps & features entry is still there"
echo "windows-installer-test: all passed"
