"""What the display area must show and a saved file must hold, built
independently of the program from PIL's decodes of the committed pictures."""

import functools
import os
import unittest

from area_layout import PANEL_HEIGHT, PANEL_LEFT, PANEL_TOP, PANEL_WIDTH
from sorvane_app import DISPLAY_AREA, PICTURES, SAVE_BUTTON, RunningSorvane, decode_rgb
from xvfb_session import XvfbSession, remove_dir, scratch_dir, wait_file_written

W, H = DISPLAY_AREA[2], DISPLAY_AREA[3]
PANEL_X, PANEL_Y, PANEL_W, PANEL_H = PANEL_LEFT, PANEL_TOP, PANEL_WIDTH, PANEL_HEIGHT  # in the area


_decoded = {}


def decoded(name):
    if name not in _decoded:
        _decoded[name] = decode_rgb(os.path.join(PICTURES, name))
    return _decoded[name]


@functools.lru_cache(maxsize=None)
def expected_composite(background, fill, panel_shown):
    """The display area as it must look: background at the top-left over the
    fill colour, the overlay's opaque pixels over it, the panel on top."""
    bw, bh, brgb, _ = background
    ow, oh, orgb, oalpha = decoded("overlay.png")
    pw, ph, prgb, _ = decoded("panel.jpg")
    out = bytearray()
    for y in range(H):
        if y < bh:
            shown = min(bw, W)
            row = bytearray(brgb[y * bw * 3:(y * bw + shown) * 3] + fill * (W - shown))
        else:
            row = bytearray(fill * W)
        if y < oh:
            alpha = oalpha[y * ow:y * ow + W]
            for x in range(W):
                if alpha[x] == 255:
                    row[x * 3:x * 3 + 3] = orgb[(y * ow + x) * 3:(y * ow + x) * 3 + 3]
        if panel_shown and PANEL_Y <= y < PANEL_Y + ph:
            i = (y - PANEL_Y) * pw * 3
            row[PANEL_X * 3:(PANEL_X + pw) * 3] = prgb[i:i + pw * 3]
        out += row
    return bytes(out)


def bmp_pixels(data):
    """Top-down RGB bytes of a 24-bit bottom-up BMP."""
    width = int.from_bytes(data[18:22], "little")
    height = int.from_bytes(data[22:26], "little")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = data[54 + (height - 1 - y) * stride:54 + (height - 1 - y) * stride + width * 3]
        rows.append(bytes(b for i in range(0, len(row), 3) for b in (row[i + 2], row[i + 1], row[i])))
    return b"".join(rows)


def first_difference(a, b):
    for i in range(0, min(len(a), len(b)), 3):
        if a[i:i + 3] != b[i:i + 3]:
            return f"first difference at x {i // 3 % W}, y {i // 3 // W}: {a[i:i+3].hex()} != {b[i:i+3].hex()}"
    return "lengths differ" if len(a) != len(b) else "equal"


class WithRunningSorvane(unittest.TestCase):
    """A test with the real program in its own Xvfb screen: self.session,
    self.app, a scratch folder self.dir, the area's fill colour self.fill
    and the built-in background self.builtin as PIL decodes it."""

    def setUp(self):
        self.session = XvfbSession(1920, 1080).__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.dir = scratch_dir()
        self.addCleanup(remove_dir, self.dir)
        self.app = RunningSorvane(self.session)
        self.addCleanup(self.app.close)
        # Row 877 lies below the background and under a transparent overlay
        # row: the area's own fill colour.
        self.fill = self.app.display_pixels()[877 * W * 3:877 * W * 3 + 3]
        self.builtin = decode_rgb(os.path.join(PICTURES, "background.jpg"))

    def save_and_check(self, name, expected):
        """Saves through the Save button's dialog into the scratch folder
        and checks the BMP's pixels against `expected`."""
        path = os.path.join(self.dir, name)
        self.app.press(SAVE_BUTTON)
        self.app.choose_file("save", path)
        self.app.wait_dialogs_closed()
        wait_file_written(path, self.app.process.pid)
        with open(path, "rb") as f:
            pixels = bmp_pixels(f.read())
        self.assertTrue(pixels == expected, first_difference(pixels, expected))
