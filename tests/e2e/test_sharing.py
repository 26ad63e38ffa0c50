"""Sharing without files, with real other programs: xclip on the clipboard
(Ctrl+C offers the composite as image/png, Ctrl+V takes a picture another
program offers), a drag from another window onto ours, and Ctrl+S onto a
file that cannot be written, which says so."""

import os
import stat
import subprocess
import unittest

from expected_pictures import WithRunningSorvane, expected_composite, first_difference
from sorvane_app import TOGGLE_BUTTON, decode_rgb, system_python
from xvfb_session import wait_process_ends, wait_until


class SharingTest(WithRunningSorvane):
    def xclip_out(self, target):
        """What the clipboard's owner gives for `target` (b"" when nothing)."""
        return subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target],
                              env=self.session.env, capture_output=True, timeout=30).stdout

    def xclip_in(self, data, target="UTF8_STRING"):
        """Makes xclip the clipboard's owner with `data`; it serves it from
        the background until another program takes the clipboard."""
        subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-i"],
                       env=self.session.env, input=data, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30, check=True)
        wait_until(lambda: self.xclip_out(target) == data, 20, "xclip to own the clipboard")

    def clipboard_png(self):
        """The clipboard's image/png, once its owner offers one, as PIL decodes it."""
        def offered():
            targets = self.xclip_out("TARGETS").decode(errors="replace").split()
            return "image/png" in targets and self.xclip_out("image/png")
        png = wait_until(offered, 20, "the clipboard to offer image/png")
        path = os.path.join(self.dir, "copied.png")
        with open(path, "wb") as f:
            f.write(png)
        return decode_rgb(path)

    def assertPixelsEqual(self, shown, expected):
        self.assertTrue(shown == expected, first_difference(shown, expected))

    def test_ctrl_c_offers_the_composite_as_png_with_and_without_the_panel(self):
        for panel_shown in (True, False):
            with self.subTest(panel_shown=panel_shown):
                if not panel_shown:
                    self.app.press(TOGGLE_BUTTON)
                    self.app.wait_display(expected_composite(self.builtin, self.fill, False),
                                          "the display area without the panel")
                # Another program owns the clipboard first, so what is read
                # afterwards can only come from this Ctrl+C.
                self.xclip_in(b"someone else's text")
                self.session.key(self.app.window, "ctrl+c")
                width, height, rgb, _alpha = self.clipboard_png()
                self.assertEqual((width, height), (460, 878))
                self.assertPixelsEqual(rgb, expected_composite(self.builtin, self.fill, panel_shown))

    def test_ctrl_v_shows_a_png_offered_by_another_program_at_the_top_left(self):
        picture = self.make_picture("offered.png")
        with open(picture, "rb") as f:
            self.xclip_in(f.read(), "image/png")
        self.session.key(self.app.window, "ctrl+v")
        self.app.wait_display(expected_composite(decode_rgb(picture), self.fill, True),
                              "the pasted picture under the overlay", first_difference)

    def make_picture(self, name, width=120, height=80):
        """A picture of distinct pixels that PIL writes; returns its path."""
        path = os.path.join(self.dir, name)
        system_python("import sys,PIL.Image as I\n"
                      "w,h=int(sys.argv[2]),int(sys.argv[3]); im=I.new('RGB',(w,h))\n"
                      "im.putdata([((x*2)%256,(y*3)%256,(x+y)%256) for y in range(h) for x in range(w)])\n"
                      "im.save(sys.argv[1])", path, str(width), str(height))
        return path

    def test_drops_from_another_program(self):
        picture = self.make_picture("dropped.bmp", 90, 60)
        data = self.make_picture("data.png", 70, 50)
        text = os.path.join(self.dir, "notes.txt")
        with open(text, "w") as f:
            f.write("not a picture\n")
        # What each drop does: the background it gives, the message that
        # says it gave none, or (plain text) the window refuses it.
        rows = [
            ("picture_file", "--file", picture, decode_rgb(picture)),
            ("picture_data", "--image", data, decode_rgb(data)),
            ("text_file_is_told", "--file", text, "message"),
            ("plain_text_is_refused", "--text", "just words", None),
        ]
        for name, kind, value, background in rows:
            with self.subTest(name):
                before = self.app.display_pixels()
                drag = self.app.drop_from_other_program(kind, value, self)
                try:
                    self.check_drop(drag, background, before, name)
                finally:  # the next row drags from a program of its own
                    drag.source.kill()
                    wait_process_ends(drag.source)

    def check_drop(self, drag, background, before, name):
        """What the drop did: refused, told, or the new background."""
        if background is None:
            self.assertEqual(drag.outcome, "ignored")
            self.assertEqual(self.app.display_pixels(), before)
        elif background == "message":
            self.assertEqual(drag.outcome, "copied")
            message = self.app.message("上传图片")
            self.app.key_to(message, "Return")
            self.app.wait_dialogs_closed()
            # What the message covered shows again once the window has
            # repainted it.
            self.app.wait_display(before, "the background as it was")
        else:
            self.assertEqual(drag.outcome, "copied")
            self.app.wait_display(expected_composite(background, self.fill, True),
                                  f"the dropped {name}", first_difference)

    def test_a_failed_save_says_so_and_keeps_the_old_file(self):
        # A file without any write bit cannot be replaced, not even by root.
        target = os.path.join(self.dir, "card.jpg")
        old = b"the card saved last week"
        with open(target, "wb") as f:
            f.write(old)
        os.chmod(target, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)

        self.session.key(self.app.window, "ctrl+s")
        file_dialog = self.app.choose_file("save", target)
        prompt = self.app.key_to(self.app.prompt_over(file_dialog), "alt+y")  # replace it? yes
        self.session.wait_window_gone(prompt)
        self.session.wait_window_gone(file_dialog)
        message = self.app.message("保存图片")
        self.session.key(message, "Return")
        self.assertTrue(self.session.wait_window_gone(message))
        with open(target, "rb") as f:
            self.assertEqual(f.read(), old)
        self.assertEqual(os.listdir(self.dir), ["card.jpg"])


if __name__ == "__main__":
    unittest.main()
