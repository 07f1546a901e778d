#!/usr/bin/env python3
"""Presses the close button of an X window the way a window manager does: a WM_DELETE_WINDOW
client message. Under a bare X server there is no window manager (and no close button) to do it.

usage: x11close.py WINDOW-ID   (decimal or 0x hex; the display comes from $DISPLAY)
"""
import sys

import x11client

CURRENT_TIME = 0


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    window = int(sys.argv[1], 0)
    return x11client.send("x11close", window, b"WM_PROTOCOLS", [b"WM_DELETE_WINDOW", CURRENT_TIME])


if __name__ == "__main__":
    sys.exit(main())
