"""The program on scaled displays, as most laptops run: the window on the
screen's usable area, the pictures in whole device pixels exactly as a save
writes them, the captions whole, and moves in picture pixels."""

import contextlib
import os
import unittest

from expected_pictures import W, H, bmp_pixels, decoded, expected_composite, first_difference
from sorvane_app import DISPLAY_AREA, PICTURES, RunningSorvane, decode_rgb, enlarged
from xvfb_session import (XvfbSession, remove_dir, scratch_dir, under_wine, wait_file_written,
                          wait_until)

# (name, screen, scale in per cent, k: device pixels a picture pixel takes)
ROWS = [
    ("1920x1080 at 100 %", (1920, 1080), 100, 1),
    ("1920x1080 at 125 %", (1920, 1080), 125, 1),
    ("1920x1080 at 150 %", (1920, 1080), 150, 1),
    ("1920x1080 at 175 %", (1920, 1080), 175, 1),
    ("1920x1080 at 200 %, too low for k = 2", (1920, 1080), 200, 1),
    ("2560x1440 at 125 %", (2560, 1440), 125, 1),
    ("2560x1440 at 150 %", (2560, 1440), 150, 1),
    ("2560x1440 at 175 %", (2560, 1440), 175, 1),
    ("2560x1440 at 200 %", (2560, 1440), 200, 1),
    ("3840x2160 at 125 %", (3840, 2160), 125, 1),
    ("3840x2160 at 150 %", (3840, 2160), 150, 1),
    ("3840x2160 at 175 %", (3840, 2160), 175, 1),
    ("3840x2160 at 200 %", (3840, 2160), 200, 2),
]

TEXT = 150  # a pixel darker than this in every channel is a caption's


def scaled_session(screen, percent):
    """A screen at that scale (Xft.dpi) with a window manager and a taskbar
    of 40 x scale pixels along its bottom edge."""
    return XvfbSession(*screen, window_manager=True, dpi=96 * percent // 100,
                       panel_height=40 * percent // 100)


def caption_lines(session, app, k, scale):
    """Per button, top to bottom, the heights of its caption's lines of text,
    read from the screen in the strip right of the display area."""
    left, top, width, height = session.geometry(app.window)
    strip_left = left + (DISPLAY_AREA[0] + DISPLAY_AREA[2]) * k
    sw, _sh, rgb = session.screenshot()
    dark = [[max(rgb[(y * sw + x) * 3:(y * sw + x) * 3 + 3]) < TEXT
             for x in range(strip_left, left + width)] for y in range(top, top + height)]
    columns = range(len(dark[0]))
    # A button's frame may be as dark as its text: its sides are the columns
    # dark along a good part of the window's height, its top and bottom the
    # rows dark across most of the button's 40 x scale pixels (a line of
    # two characters, whose strokes may touch, spans 24 x scale).
    frame_columns = {x for x in columns if sum(row[x] for row in dark) > height // 6}
    rows = []
    for row in dark:
        text = [x for x in columns if row[x] and x not in frame_columns]
        longest = run = 0
        for x in columns:
            run = run + 1 if row[x] else 0
            longest = max(longest, run)
        rows.append(bool(text) and longest < 32 * scale)
    # Runs of rows with text are lines; a gap taller than a line separates
    # two buttons.
    lines = []
    y = 0
    while y < len(rows):
        if rows[y]:
            start = y
            while y < len(rows) and rows[y]:
                y += 1
            lines.append((start, y))
        y += 1
    buttons = []
    for start, end in lines:
        if buttons and start - buttons[-1][-1][1] < (end - start):
            buttons[-1].append((start, end))
        else:
            buttons.append([(start, end)])
    return [[end - start for start, end in b] for b in buttons]


def moved_background(builtin, fill, dx, dy):
    """The built-in background moved by (dx, dy) picture pixels, as the
    display area's W x H picture over the fill colour."""
    bw, bh, brgb, _ = builtin
    out = bytearray(fill * (W * H))
    for y in range(H):
        sy = y - dy
        if not 0 <= sy < bh:
            continue
        x0, x1 = max(0, dx), min(W, bw + dx)
        if x0 < x1:
            out[(y * W + x0) * 3:(y * W + x1) * 3] = brgb[(sy * bw + x0 - dx) * 3:(sy * bw + x1 - dx) * 3]
    return (W, H, bytes(out), None)


class DisplayScalingTest(unittest.TestCase):
    reference = {}  # what the first rows found at 100 %

    def setUp(self):
        self.dir = scratch_dir()
        self.addCleanup(remove_dir, self.dir)
        self.builtin = decode_rgb(os.path.join(PICTURES, "background.jpg"))

    @contextlib.contextmanager
    def started(self, screen, percent, k):
        """The program on a screen of its own for the length of a `with`
        block, so that each row's screen has ended before the next starts."""
        with scaled_session(screen, percent) as session:
            app = RunningSorvane(session, pixel_scale=k)
            try:
                yield session, app
            finally:
                app.close()

    def save(self, session, app, name):
        path = os.path.join(self.dir, name)
        session.key(app.window, "ctrl+s")
        app.choose_file("save", path)
        app.wait_dialogs_closed()
        wait_file_written(path, app.process.pid)
        with open(path, "rb") as f:
            return f.read()

    def test_every_scale_fits_and_shows_what_save_writes(self):
        for name, screen, percent, k in ROWS:
            with self.subTest(name), self.started(screen, percent, k) as (session, app):
                usable = session.work_area()

                # The whole window, frame included, lies in the usable area,
                # centred in it (to the logical pixel that halving leaves
                # over, and the frame's rounding).
                slack = 2 * percent // 100 + 1
                def placed():
                    x, y, w, h = session.outer_geometry(app.window)
                    ux, uy, uw, uh = usable
                    inside = x >= ux and y >= uy and x + w <= ux + uw and y + h <= uy + uh
                    centred = abs((x - ux) - (ux + uw - x - w)) <= slack
                    # Under wine the frame on the screen is the window
                    # manager's, while the program places the frame Windows
                    # would draw, with its taller caption: there the window
                    # is centred across only.
                    if not under_wine():
                        centred = centred and abs((y - uy) - (uy + uh - y - h)) <= slack
                    return inside and (percent == 100 or centred)

                wait_until(placed, 20, lambda: f"the window {session.outer_geometry(app.window)} "
                                               f"to lie centred in the usable area {usable}")

                # The display area: the composite, each pixel k x k.
                fill = app.display_pixels()[(877 * k * W * k) * 3:(877 * k * W * k) * 3 + 3]
                composite = expected_composite(self.builtin, fill, True)
                expected = enlarged(composite, W, k)
                shown = app.wait_display(expected, f"the display area at {percent} %")
                self.assertEqual(len(shown), W * k * H * k * 3)

                # Save writes what is shown, byte for byte as at 100 %.
                saved = self.save(session, app, f"{percent}-{screen[0]}.bmp")
                pixels = bmp_pixels(saved)
                self.assertTrue(pixels == composite, first_difference(pixels, composite))
                self.reference.setdefault("bmp", saved)
                self.assertEqual(saved, self.reference["bmp"])

                # Each caption whole, wrapped as at 100 %: as many lines, each
                # line scaled with the text.
                scale = percent / 100
                lines = caption_lines(session, app, k, scale)
                self.reference.setdefault("lines", lines)
                at_100 = self.reference["lines"]
                self.assertEqual([len(b) for b in lines], [len(b) for b in at_100], lines)
                for button, button_100 in zip(lines, at_100):
                    for height, height_100 in zip(button, button_100):
                        self.assertLessEqual(abs(height - height_100 * scale), 1 + scale, lines)

    def test_drag_and_keys_move_by_picture_pixels(self):
        for name, screen, percent, k in [("150 %", (1920, 1080), 150, 1),
                                         ("200 %", (3840, 2160), 200, 2)]:
            with self.subTest(name), self.started(screen, percent, k) as (session, app):
                fill = app.display_pixels()[(877 * k * W * k) * 3:(877 * k * W * k) * 3 + 3]

                def shows(dx, dy, what):
                    composite = expected_composite(moved_background(self.builtin, fill, dx, dy),
                                                   fill, True)
                    app.wait_display(enlarged(composite, W, k), what)

                # A drag of 40 x 24 device pixels, from below the panel.
                x, y, _w, _h = app.screen_rect((DISPLAY_AREA[0] + 100, 700, 1, 1))
                session.click_and_hold(x, y)
                for i in range(1, 9):
                    session.move_pointer(x + 5 * i, y + 3 * i)
                session.release_button()
                dx, dy = 40 // k, 24 // k
                shows(dx, dy, f"the background dragged by {(dx, dy)} picture pixels")

                # The area has the focus from the press: one pixel right,
                # ten down.
                session.key(app.window, "Right", "shift+Down")
                shows(dx + 1, dy + 10, "the background moved by the arrow keys")
                session.key(app.window, "Home")
                shows(0, 0, "the background back at its place")


if __name__ == "__main__":
    unittest.main()
