#!/usr/bin/env python3
"""Presses the maximise (or restore) button of an X window the way a pager or a taskbar does: a
_NET_WM_STATE client message to the root window, which a window manager carries out.

usage: x11maximise.py WINDOW-ID [add|remove]   (default add; the display comes from $DISPLAY)
"""
import sys

import x11client

SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # SubstructureNotifyMask | SubstructureRedirectMask
ACTIONS = {"remove": 0, "add": 1}
NORMAL_APPLICATION = 1  # the source of the request


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] not in ACTIONS):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    window = int(sys.argv[1], 0)
    action = ACTIONS[sys.argv[2] if len(sys.argv) == 3 else "add"]
    return x11client.send("x11maximise", window, b"_NET_WM_STATE",
                          [action, b"_NET_WM_STATE_MAXIMIZED_VERT", b"_NET_WM_STATE_MAXIMIZED_HORZ",
                           NORMAL_APPLICATION], to_root=True, mask=SUBSTRUCTURE_MASKS)


if __name__ == "__main__":
    sys.exit(main())
