#!/bin/sh
# Peak memory (VmHWM, the resident high-water mark) of a headless run of one million frames:
# the script is a million "frames 1" lines after the title, so a runner that holds its script
# grows with it and one that reads as it goes does not. The goal is 16 MB at most.
#
# usage: bench/script_memory.sh PATH/TO/trn6 [FRAMES]
set -eu
program=${1:?usage: script_memory.sh PATH/TO/trn6 [FRAMES]}
frames=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$work/long.txt"
{
    echo "# $frames frames, one line each"
    echo "key-down 25"
    echo "frames 1"
    echo "key-up 25"
    yes "frames 1" | head -n "$frames"
} >"$script"
/usr/bin/time -f "%M" -o "$work/peak" "$program" --script "$script" >/dev/null
peak_kb=$(cat "$work/peak")
echo "frames: $frames"
echo "script: $(wc -c <"$script") bytes"
echo "peak RSS: $peak_kb kB ($((peak_kb / 1024)) MB)"
