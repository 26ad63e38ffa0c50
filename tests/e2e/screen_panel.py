"""A taskbar for the end-to-end tests' screens: a dock window along the
bottom edge that reserves its height (_NET_WM_STRUT_PARTIAL), so that the
window manager's work area, the screen's usable area, is smaller than the
screen. Prints "ready" once mapped and runs until it is ended.

    screen_panel.py HEIGHT
"""

import os
import sys

from Xlib import X, Xatom, Xutil, display


def main():
    height = int(sys.argv[1])
    d = display.Display()
    screen = d.screen()
    width, screen_height = screen.width_in_pixels, screen.height_in_pixels
    panel = screen.root.create_window(0, screen_height - height, width, height, 0, screen.root_depth,
                                      X.InputOutput, X.CopyFromParent,
                                      background_pixel=screen.black_pixel)
    atom = d.intern_atom
    panel.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                          [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom, then the start and end of each edge's span
    panel.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                          [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
    panel.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, 0, height])
    panel.set_wm_name("panel")
    # Its own process's: a search for another program's windows by process
    # does not find it.
    panel.change_property(atom("_NET_WM_PID"), Xatom.CARDINAL, 32, [os.getpid()])
    # Where it stands is the user's word: the window manager keeps it there.
    panel.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.USSize, x=0, y=screen_height - height,
                              width=width, height=height)
    panel.map()
    d.sync()
    print("ready", flush=True)
    while True:
        d.next_event()


if __name__ == "__main__":
    main()
