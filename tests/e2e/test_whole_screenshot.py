"""The whole screenshot back, with the real program: a user's desktop
screenshot holding their card, drawn by the drawing tool at a display
scale, is opened, then saved whole with Ctrl+Shift+S as PNG and as BMP,
copied with Ctrl+Shift+C and from the display area's context menu (read
back by another program, xclip), and saved onto a file that cannot be
written; every row of the tool's reference table is copied whole. Every
file and every copy is compared pixel for pixel with the tool's lit
reference of the same screenshot.

The screenshots come through the open dialog, not the clipboard. Under
wine an X program's clipboard reaches the program only once wine has
taken it over, which nothing outside can wait for: a paste right after
another program took the clipboard may find it still changing hands
(the program then rightly says there is nothing to paste). The clipboard
is what the copies are tested on, and another program takes it well
before each copy, while the screenshot is opened, so that what is read
afterwards can only come from the program."""

import csv
import functools
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

from expected_pictures import WithRunningSorvane, bmp_pixels
from sorvane_app import DISPLAY_AREA, TOGGLE_BUTTON, WHOLE_SAVE_DIALOG_TITLE, decode_rgb, native_path
from xvfb_session import under_wine, wait_file_written, wait_process_ends, wait_until

# The reference rows these tests use: a 2560 x 1440 desktop taken at 150 %,
# as the card was placed, and one moved by hand after placing.
PLACED_ROW = "2560x1440_150"
MOVED_ROW = "2560x1440_150_moved"


@functools.lru_cache(maxsize=None)
def reference_pairs():
    """(folder, {row name: (unlit PNG path, lit picture, row)}, row names in
    the table's order): every row of the table, drawn once by the drawing
    tool into a folder of their own."""
    tool = os.environ.get("SORVANE_DRAW_PICTURES")
    if not tool:
        raise AssertionError("SORVANE_DRAW_PICTURES names no drawing tool (a build without the "
                             "tools takes another build's, as scripts/test.sh does)")
    folder = tempfile.mkdtemp(prefix="sorvane-whole-shots-")
    subprocess.run([tool, "--whole-shots", folder], check=True,
                   capture_output=True, timeout=600,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    pairs = {}
    with open(os.path.join(folder, "manifest.tsv"), encoding="utf-8") as f:
        for row in csv.DictReader(f, delimiter="\t"):
            lit = decode_rgb(os.path.join(folder, row["lit"]))
            pairs[row["name"]] = (os.path.join(folder, row["unlit"]), lit, row)
    return folder, pairs, list(pairs)


def tearDownModule():
    if reference_pairs.cache_info().currsize:
        shutil.rmtree(reference_pairs()[0], ignore_errors=True)


def first_difference(a, b, width):
    for i in range(0, min(len(a), len(b)), 3):
        if a[i:i + 3] != b[i:i + 3]:
            return (f"first difference at x {i // 3 % width}, y {i // 3 // width}: "
                    f"{a[i:i + 3].hex()} != {b[i:i + 3].hex()}")
    return "lengths differ" if len(a) != len(b) else "equal"


class WholeScreenshotTest(WithRunningSorvane):
    def setUp(self):
        super().setUp()
        self.panel_shown = True

    def xclip_out(self, target, timeout=60):
        return subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target],
                              env=self.session.env, capture_output=True, timeout=timeout).stdout

    def open_row(self, name):
        """Opens the row's unlit screenshot, moves it by hand and shows or
        hides the panel as the row says; gives (width, height, lit rgb).
        Another program (xclip) owns the clipboard from the start."""
        unlit, (width, height, lit, _alpha), row = reference_pairs()[1][name]
        self.session.set_clipboard_text("someone else's text")
        before = self.app.display_pixels()
        self.session.key(self.app.window, "ctrl+o")
        self.app.choose_file("open", unlit)
        self.app.wait_dialogs_closed()
        self.wait_area_changes(before, "the opened screenshot")
        dx, dy = int(row["moved_dx"]), int(row["moved_dy"])
        if dx or dy:
            x, y, w, h = self.app.screen_rect(DISPLAY_AREA)
            self.session.click(x + w // 2, y + 100)  # the area takes the keys
            keys = ["Right" if dx > 0 else "Left"] * abs(dx) + ["Down" if dy > 0 else "Up"] * abs(dy)
            before = self.app.display_pixels()
            self.session.key(self.app.window, *keys)
            self.wait_area_changes(before, "the moved card")
        if (row["panel_shown"] == "1") != self.panel_shown:
            before = self.app.display_pixels()
            self.app.press(TOGGLE_BUTTON)
            self.wait_area_changes(before, "the panel shown or hidden")
            self.panel_shown = not self.panel_shown
        return width, height, lit

    def wait_area_changes(self, before, what):
        """Waits until the display area differs from `before`; a message
        the program shows instead fails at once, by its title."""
        rect = self.app.screen_rect(DISPLAY_AREA)

        def changed():
            told = [self.session.window_name(w) for w in self.app.windows_of_kind()]
            if told:
                raise AssertionError(f"{what}: the program showed {told} instead")
            return self.session.region(rect) != before

        wait_until(changed, 30, f"{what} to change the display area")

    def save_whole(self, name, written=None):
        """Saves the whole screenshot as `name` typed into its dialog; gives
        the path of the file written (`written`, where the dialog adds to
        the name)."""
        self.session.key(self.app.window, "ctrl+shift+s")
        self.app.choose_file("save", os.path.join(self.dir, name), WHOLE_SAVE_DIALOG_TITLE)
        self.app.wait_dialogs_closed()
        path = os.path.join(self.dir, written or name)
        wait_file_written(path, self.app.process.pid)
        return path

    def clipboard_png(self):
        """The clipboard's image/png once its owner is the program, decoded.
        Only the targets are asked for until then: a request for data
        would wait on the program while it may be busy making the copy."""
        seen = []  # what the last look found, for a failure to tell

        def offered():
            targets = self.xclip_out("TARGETS").decode(errors="replace").split()
            seen[:] = [targets]
            return "image/png" in targets

        def what():
            told = [self.session.window_name(w) for w in self.app.windows_of_kind()]
            return (f"the clipboard to offer image/png (it offered {seen[0] if seen else 'nothing'}; "
                    f"the program {'runs' if self.app.process.poll() is None else 'has ended'}"
                    f"{', showing ' + str(told) if told else ''})")

        wait_until(offered, 60, what)
        path = os.path.join(self.dir, "copied.png")
        with open(path, "wb") as f:
            f.write(self.xclip_out("image/png"))
        return decode_rgb(path), seen[0]

    def assertPicture(self, got, width, height, lit):
        got_width, got_height, rgb = got
        self.assertEqual((got_width, got_height), (width, height))
        self.assertTrue(rgb == lit, first_difference(rgb, lit, width))

    def test_ctrl_shift_s_saves_the_whole_screenshot_as_png_and_as_bmp(self):
        width, height, lit = self.open_row(PLACED_ROW)
        png = self.save_whole("whole", "whole.png")  # no extension: PNG
        with open(png, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        w, h, rgb, alpha = decode_rgb(png)
        self.assertIsNone(alpha)
        self.assertPicture((w, h, rgb), width, height, lit)

        bmp = self.save_whole("whole.bmp")
        with open(bmp, "rb") as f:
            data = f.read()
        self.assertEqual(data[:2], b"BM")
        self.assertEqual(int.from_bytes(data[28:30], "little"), 24)
        self.assertPicture((int.from_bytes(data[18:22], "little"),
                            int.from_bytes(data[22:26], "little"), bmp_pixels(data)),
                           width, height, lit)

    def test_the_context_menu_and_ctrl_shift_c_copy_the_whole_screenshot(self):
        width, height, lit = self.open_row(MOVED_ROW)
        x, y, w, _h = self.app.screen_rect(DISPLAY_AREA)
        self.session.click(x + w // 2, y + 100, button=3)  # above the panel
        menu = self.app.context_menu()
        self.session.xdotool("key", "Down", "Down", "Down", "Down", "Return")  # 复制整张截图
        self.session.wait_window_gone(menu)
        (cw, ch, rgb, _alpha), targets = self.clipboard_png()
        self.assertPicture((cw, ch, rgb), width, height, lit)
        # Beside the PNG, the image itself, in the forms other programs read.
        self.assertTrue(any(t.startswith("image/") and t != "image/png" for t in targets), targets)

        width, height, lit = self.open_row(PLACED_ROW)
        self.session.key(self.app.window, "ctrl+shift+c")
        (cw, ch, rgb, _alpha), _targets = self.clipboard_png()
        self.assertPicture((cw, ch, rgb), width, height, lit)

    def test_every_reference_row_is_copied_as_its_lit_picture(self):
        """Every row of the drawing tool's table: 1920 x 1080 to 3840 x 2160,
        100 % to 200 %, a card near the bottom edge, the panel hidden, a
        background moved by hand, a picture without a card."""
        for name in reference_pairs()[2]:
            with self.subTest(row=name):
                width, height, lit = self.open_row(name)
                self.session.key(self.app.window, "ctrl+shift+c")
                (cw, ch, rgb, _alpha), _targets = self.clipboard_png()
                self.assertPicture((cw, ch, rgb), width, height, lit)

    @unittest.skipUnless(under_wine(), "only Windows lets another program hold the clipboard open")
    def test_a_copy_while_another_program_holds_the_clipboard_says_so(self):
        width, height, lit = self.open_row(PLACED_ROW)
        marker = os.path.join(self.dir, "held")
        holder = self.session.start([os.environ["SORVANE_WINDOWS_CLIPBOARD_HOLDER"],
                                     native_path(marker)])
        self.addCleanup(holder.kill)
        wait_until(lambda: os.path.exists(marker) or holder.poll() is not None, 30,
                   "the other program to open the clipboard")
        self.assertIsNone(holder.poll(), "the other program could not open the clipboard")
        self.session.key(self.app.window, "ctrl+shift+c")
        message = self.app.message("复制整张截图")
        self.session.key(message, "Return")
        self.assertTrue(self.session.wait_window_gone(message))
        self.assertNotIn("image/png", self.xclip_out("TARGETS").decode(errors="replace").split())

        # Once the other program has let it go, the same copy goes through.
        holder.kill()
        wait_process_ends(holder)
        self.session.key(self.app.window, "ctrl+shift+c")
        (cw, ch, rgb, _alpha), _targets = self.clipboard_png()
        self.assertPicture((cw, ch, rgb), width, height, lit)

    def test_a_failed_whole_save_says_so_and_keeps_the_old_file(self):
        self.open_row(PLACED_ROW)
        # A file without any write bit cannot be replaced, not even by root.
        target = os.path.join(self.dir, "whole.png")
        old = b"the screenshot saved last week"
        with open(target, "wb") as f:
            f.write(old)
        os.chmod(target, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        self.session.key(self.app.window, "ctrl+shift+s")
        dialog = self.app.choose_file("save", target, WHOLE_SAVE_DIALOG_TITLE)
        prompt = self.app.key_to(self.app.prompt_over(dialog), "alt+y")  # replace it? yes
        self.session.wait_window_gone(prompt)
        self.session.wait_window_gone(dialog)
        message = self.app.message("保存整张截图")
        self.session.key(message, "Return")
        self.assertTrue(self.session.wait_window_gone(message))
        with open(target, "rb") as f:
            self.assertEqual(f.read(), old)
        self.assertEqual(os.listdir(self.dir), ["whole.png"])


if __name__ == "__main__":
    unittest.main()
