#!/bin/sh
# Peak memory (the resident high-water mark) of headless runs of one million frames, read as
# the script goes, so a runner that holds its script grows with it and one that reads as it
# goes does not:
# - plain: a million "frames 1" lines after the title;
# - mixed: the same frames in a session that plays: mouse strokes with both buttons, the
#   console opened and typed into, full screen and back (Alt+Enter), focus lost and regained,
#   checks of the screen; recorded with --record as well, as a bug report would be.
#
# usage: bench/script_memory.sh PATH/TO/trn6 [FRAMES]
set -eu
program=${1:?usage: script_memory.sh PATH/TO/trn6 [FRAMES]}
frames=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak() {  # the peak RSS of a run, in kB
    /usr/bin/time -f "%M" -o "$work/peak" "$@" >/dev/null 2>"$work/err" || {
        cat "$work/err" >&2
        exit 1
    }
    cat "$work/peak"
}

{
    echo "# $frames frames, one line each"
    echo "key-down 25"
    echo "frames 1"
    echo "key-up 25"
    yes "frames 1" | head -n "$frames"
} >"$work/plain.txt"

# One block is 100 frames; the session is as many blocks as make the frames.
awk -v blocks=$((frames / 100)) -v screen="$work/screen.txt" 'BEGIN {
    print "# mixed session, 100 frames a block"
    print "key-down 25"; print "frames 1"; print "key-up 25"
    for (b = 0; b < blocks; b++) {
        x = (b * 37) % 600 + 20; y = (b * 53) % 260 + 20
        print "mouse " x " " y; print "press left"; print "frames 10"
        print "mouse " x + 15 " " y + 5; print "frames 10"; print "release left"
        print "press right"; print "frames 5"; print "release right"
        print "key-down 87"; print "frames 1"; print "key-up 87"; print "frames 1"
        print "type help me " b; print "key-down 28"; print "frames 1"; print "key-up 28"; print "frames 1"
        print "key-down 87"; print "frames 1"; print "key-up 87"; print "frames 20"
        print "key-down 56"; print "key-down 28"; print "frames 1"; print "key-up 28"; print "key-up 56"
        print "frames 20"
        print "key-down 56"; print "key-down 28"; print "frames 1"; print "key-up 28"; print "key-up 56"
        print "focus out"; print "frames 2"; print "focus in"
        print "frames 24"
        print "text " screen
    }
}' >"$work/mixed.txt"

plain=$(peak "$program" --script "$work/plain.txt")
mixed=$(peak "$program" --script "$work/mixed.txt" --record "$work/rec.txt")
echo "frames: $frames"
echo "plain script: $(wc -c <"$work/plain.txt") bytes, peak RSS: $plain kB ($((plain / 1024)) MB)"
echo "mixed script: $(wc -c <"$work/mixed.txt") bytes, recorded: $(wc -c <"$work/rec.txt") bytes," \
    "peak RSS: $mixed kB ($((mixed / 1024)) MB)"
