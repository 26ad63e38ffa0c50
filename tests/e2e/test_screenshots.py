"""Users' screenshots as backgrounds, in the real program: PNG and WebP
with transparency by every way in (upload, a pasted file, a drop), laid
over white; a file that is no picture leaves the background as it was and
says why; Ctrl+Z and Ctrl+Y walk back and forth; a save after each holds
what the area showed."""

import os
import unittest

from expected_pictures import (WithRunningSorvane, expected_composite,
                               first_difference)
from sorvane_app import UPLOAD_BUTTON, system_python
from xvfb_session import wait_process_ends, wait_until

INTAKE_TITLE = "上传图片"


def screenshot_rgba(width, height, seed):
    """Pixels with every kind of transparency: opaque, half, none, mostly."""
    alphas = (255, 128, 0, 200)
    return [((x * 7 + seed) % 256, (y * 5 + seed * 3) % 256, (x + y + seed) % 256,
             alphas[(x // 3 + y) % 4]) for y in range(height) for x in range(width)]


def over_white(rgba, width, height):
    """(width, height, rgb, None) as the program lays the pixels over white."""
    rgb = bytearray()
    for r, g, b, a in rgba:
        for c in (r, g, b):
            rgb.append((c * a + 255 * (255 - a) + 127) // 255)
    return width, height, bytes(rgb), None


class ScreenshotsTest(WithRunningSorvane):
    def make_screenshot(self, name, width, height, seed):
        """Writes a PNG or lossless WebP (by the name's extension) with PIL;
        returns its path and the background it must give."""
        rgba = screenshot_rgba(width, height, seed)
        path = os.path.join(self.dir, name)
        system_python(
            "import sys,PIL.Image as I\n"
            "w,h,s=int(sys.argv[2]),int(sys.argv[3]),int(sys.argv[4])\n"
            "al=(255,128,0,200)\n"
            "im=I.new('RGBA',(w,h)); im.putdata([((x*7+s)%256,(y*5+s*3)%256,(x+y+s)%256,al[(x//3+y)%4])"
            " for y in range(h) for x in range(w)])\n"
            "im.save(sys.argv[1], lossless=True, exact=True) if sys.argv[1].endswith('.webp') "
            "else im.save(sys.argv[1])", path, str(width), str(height), str(seed))
        return path, over_white(rgba, width, height)

    def assertShows(self, background, what):
        self.app.wait_display(expected_composite(background, self.fill, True), what,
                              first_difference)

    def paste_file(self, path):
        """Another program (xclip) offers the file as a file manager does; Ctrl+V."""
        uri = "file://" + path
        self.session.set_clipboard_text(uri, target="text/uri-list")
        self.session.key(self.app.window, "ctrl+v")

    def drop_file(self, path):
        drag = self.app.drop_from_other_program("--file", path, self)
        self.assertEqual(drag.outcome, "copied")
        # The window has the file's name once it has handed the drag back.
        wait_until(drag.ended, 10, "the window to hand the drag back")
        drag.source.kill()
        wait_process_ends(drag.source)

    def upload(self, path):
        self.app.press(UPLOAD_BUTTON)
        self.app.choose_file("open", path)
        self.app.wait_dialogs_closed()

    def test_png_and_webp_by_upload_pasted_file_and_drop(self):
        ways = (("drop", self.drop_file), ("upload", self.upload), ("pasted_file", self.paste_file))
        seed = 1
        for way, take in ways:
            for extension in ("png", "webp"):
                with self.subTest(format=extension, way=way):
                    path, background = self.make_screenshot(f"shot-{way}.{extension}", 90 + seed,
                                                            70, seed)
                    take(path)
                    self.assertShows(background, f"the {extension} taken in by {way}")
                    seed += 1

    def test_a_text_file_pasted_after_a_screenshot_keeps_it_and_says_why(self):
        shot, background = self.make_screenshot("shot.png", 120, 80, 9)
        with open(shot, "rb") as f:
            self.session.set_clipboard_bytes(f.read(), "image/png")
        self.session.key(self.app.window, "ctrl+v")
        self.assertShows(background, "the pasted screenshot")

        text = os.path.join(self.dir, "notes.txt")
        with open(text, "w") as f:
            f.write("not a picture\n")
        self.paste_file(text)
        message = self.app.message(INTAKE_TITLE)
        self.app.key_to(message, "Return")
        self.assertTrue(self.session.wait_window_gone(message))
        self.assertShows(background, "the screenshot, still")

    def test_undo_and_redo_with_a_save_after_each(self):
        first, first_bg = self.make_screenshot("first.png", 100, 60, 3)
        second, second_bg = self.make_screenshot("second.webp", 60, 100, 4)
        self.upload(first)
        self.assertShows(first_bg, "the first screenshot")
        self.paste_file(second)
        self.assertShows(second_bg, "the second screenshot")
        self.save_and_check("after-second.bmp", expected_composite(second_bg, self.fill, True))

        steps = (("ctrl+z", first_bg, "first"), ("ctrl+z", self.builtin, "builtin"),
                 ("ctrl+y", first_bg, "first-again"), ("ctrl+shift+z", second_bg, "second-again"))
        for keys, background, name in steps:
            with self.subTest(keys=keys, shows=name):
                self.session.key(self.app.window, keys)
                self.assertShows(background, f"the {name} background after {keys}")
                self.save_and_check(f"after-{name}.bmp", expected_composite(background, self.fill, True))


if __name__ == "__main__":
    unittest.main()
