"""A user's screenshot with their card in it, in the real program: pasted
from another program (xclip), the card lands under the overlay exactly, from
a screenshot at 100 % and from one at 200 % (brought back to 100 %, each
pixel the average of the four the client drew for it); the arrow keys and a
drag move it, Home puts it back, Ctrl+Z undoes a move; a save holds what the
area showed."""

import os
import unittest

from expected_pictures import W, H, WithRunningSorvane, expected_composite, first_difference
from sorvane_app import DISPLAY_AREA, PICTURES, decode_rgb, system_python

DRAW_DESKTOP = r"""
import sys, PIL.Image as I, PIL.ImageDraw as D
out, w, h, x, y, scale, card = sys.argv[1], *map(int, sys.argv[2:7]), sys.argv[7]
im = I.new('RGB', (w, h), (38, 92, 150))
d = D.Draw(im)
for i in range(h):  # a wallpaper that changes row by row
    d.line([(0, i), (w, i)], fill=(38 + i * 60 // h, 92, 150 - i * 50 // h))
windows = [(40, 60, 700, 520, (246, 246, 248)), (w - 900, h - 700, w - 80, h - 140, (232, 236, 240)),
           (300, h - 400, 1000, h - 60, (250, 250, 250))]
for left, top, right, bottom, colour in windows:
    d.rectangle([left, top, right, bottom], fill=colour, outline=(60, 60, 70))
    d.rectangle([left, top, right, top + 30], fill=(52, 56, 64))
    for line in range(top + 50, bottom - 20, 22):
        d.text((left + 20, line), 'Lorem ipsum dolor sit amet %d' % line, fill=(30, 30, 30))
d.rectangle([0, h - 48, w, h], fill=(32, 36, 44))  # the task bar
c = I.open(card).convert('RGB')
if scale != 1:  # drawn at that scale: every pixel a scale x scale block
    c = c.resize((c.width * scale, c.height * scale), I.NEAREST)
im.paste(c, (x, y))
im.save(out)
"""


def crop(screenshot, left, top):
    """The screenshot from (left, top) on, as a background (width, height, rgb, None)."""
    sw, sh, rgb, _ = screenshot
    width, height = sw - left, sh - top
    rows = [rgb[((top + j) * sw + left) * 3:((top + j) * sw + sw) * 3] for j in range(height)]
    return width, height, b"".join(rows), None


def halved(screenshot, left, top):
    """What the area shows of a 200 % screenshot whose card's corner is at
    (left, top): each pixel the rounded average of the 2 x 2 the client
    drew for it."""
    sw, _sh, rgb, _ = screenshot
    out = bytearray()
    for ay in range(H):
        r0 = ((top + 2 * ay) * sw + left) * 3
        r1 = r0 + sw * 3
        for ax in range(W):
            i, j = r0 + 6 * ax, r1 + 6 * ax
            for c in range(3):
                out.append((rgb[i + c] + rgb[i + 3 + c] + rgb[j + c] + rgb[j + 3 + c] + 2) // 4)
    return W, H, bytes(out), None


class CardPlacementTest(WithRunningSorvane):
    def desktop_with_card(self, name, width, height, x, y, scale):
        path = os.path.join(self.dir, name)
        system_python(DRAW_DESKTOP, path, str(width), str(height), str(x), str(y), str(scale),
                      os.path.join(PICTURES, "background.jpg"))
        return path, decode_rgb(path)

    def paste_picture(self, path):
        with open(path, "rb") as f:
            self.session.set_clipboard_bytes(f.read(), "image/png")
        self.session.key(self.app.window, "ctrl+v")

    def assertShows(self, background, what, timeout=20):
        self.app.wait_display(expected_composite(background, self.fill, True), what,
                              first_difference, timeout)

    def area_point(self, x, y):
        left, top, _w, _h = self.app.screen_rect(DISPLAY_AREA)
        return left + x, top + y

    def drag(self, start, end):
        """Drags with the left button from one point of the area to another."""
        self.session.click_and_hold(*self.area_point(*start))
        for i in range(1, 6):
            self.session.move_pointer(*self.area_point(start[0] + (end[0] - start[0]) * i // 5,
                                                       start[1] + (end[1] - start[1]) * i // 5))
        self.session.release_button()

    def test_a_card_at_100_is_placed_moved_put_back_and_undone(self):
        x, y = 713, 157
        path, screenshot = self.desktop_with_card("desktop.png", 1920, 1080, x, y, 1)
        self.paste_picture(path)
        self.assertShows(crop(screenshot, x, y), "the card under the overlay")

        # The focus is on the display area, the first stop of the window.
        self.session.key(self.app.window, "Right", "Right", "shift+Down")
        moved = crop(screenshot, x - 2, y - 10)
        self.assertShows(moved, "the card moved 2 right and 10 down")
        # Above the panel, on the card's cover: 40 left and 25 down.
        self.drag((200, 60), (160, 85))
        dragged = crop(screenshot, x - 2 + 40, y - 10 - 25)
        self.assertShows(dragged, "the card dragged")
        self.save_and_check("dragged.bmp", expected_composite(dragged, self.fill, True))

        # The save button has the focus now; a click gives it back to the area.
        self.session.click(*self.area_point(200, 60))
        self.session.key(self.app.window, "Home")
        self.assertShows(crop(screenshot, x, y), "the card put back by Home")
        self.session.key(self.app.window, "ctrl+z")
        self.assertShows(dragged, "the drag again after Ctrl+Z")
        self.session.key(self.app.window, "ctrl+z")
        self.assertShows(moved, "the keys' place after another Ctrl+Z")

    def test_a_card_at_200_is_brought_to_100(self):
        x, y = 1301, 100
        path, screenshot = self.desktop_with_card("desktop-200.png", 2400, 1900, x, y, 2)
        self.paste_picture(path)
        shown = halved(screenshot, x, y)
        self.assertShows(shown, "the 200 % card at 100 % under the overlay", timeout=30)
        self.save_and_check("placed-200.bmp", expected_composite(shown, self.fill, True))


if __name__ == "__main__":
    unittest.main()
