"""The three buttons of the real program, driven through its real dialogs:
upload a background, hide and show the panel, save the display area."""

import os
import subprocess
import unittest

from expected_pictures import (W, WithRunningSorvane, bmp_pixels, expected_composite,
                               first_difference)
from sorvane_app import SAVE_BUTTON, TOGGLE_BUTTON, UPLOAD_BUTTON, decode_rgb
from xvfb_session import wait_file_written


class CommandsTest(WithRunningSorvane):
    def assertScreenShows(self, expected):
        """Waits until the display area shows `expected`, then checks it."""
        self.app.wait_display(expected, "the display area", first_difference)
        shown = self.app.display_pixels()
        self.assertTrue(shown == expected, first_difference(shown, expected))

    def test_first_frame_holds_the_whole_composite(self):
        row = self.app.display_pixels()[877 * W * 3:878 * W * 3]
        self.assertEqual(row, self.fill * W)
        self.assertScreenShows(expected_composite(self.builtin, self.fill, True))

    def test_upload_replaces_the_background_under_the_overlay(self):
        picture = os.path.join(self.dir, "gradient.jpg")
        subprocess.run(["convert", "-size", "100x100", "gradient:#e02040-#2040e0", "-quality", "90",
                        picture], check=True)
        # Cancelling changes nothing.
        self.app.press(UPLOAD_BUTTON)
        self.app.key_to(self.app.file_dialog("open"), "Escape")
        self.app.wait_dialogs_closed()
        self.assertScreenShows(expected_composite(self.builtin, self.fill, True))

        self.app.press(UPLOAD_BUTTON)
        self.app.choose_file("open", picture)
        self.app.wait_dialogs_closed()
        self.assertScreenShows(expected_composite(decode_rgb(picture), self.fill, True))

        # A run-length compressed BMP (ImageMagick writes RLE8) shows as PIL decodes it.
        runs = os.path.join(self.dir, "run_lengths.jpg")
        subprocess.run(["convert", "-size", "120x90", "gradient:#10c060-#f0a020", "-colors", "40",
                        "-type", "Palette", "-compress", "RLE", "BMP3:" + runs], check=True)
        with open(runs, "rb") as f:
            self.assertEqual(f.read()[30], 1)  # the compression field says RLE8
        self.app.press(UPLOAD_BUTTON)
        self.app.choose_file("open", runs)
        self.app.wait_dialogs_closed()
        self.assertScreenShows(expected_composite(decode_rgb(runs), self.fill, True))

        # A file that is no picture leaves the background as it was and
        # says which file and why.
        text = os.path.join(self.dir, "notes.jpg")
        with open(text, "w") as f:
            f.write("not a picture\n")
        self.app.press(UPLOAD_BUTTON)
        dialog = self.app.choose_file("open", text)
        self.session.wait_window_gone(dialog)
        message = self.app.message("上传图片")
        self.app.key_to(message, "Return")
        self.app.wait_dialogs_closed()
        self.assertScreenShows(expected_composite(decode_rgb(runs), self.fill, True))

    def test_toggle_hides_and_shows_the_panel_with_its_caption(self):
        def button_pixels():
            return self.session.region(self.app.screen_rect(TOGGLE_BUTTON))

        start_caption = button_pixels()
        self.app.press(TOGGLE_BUTTON)
        self.assertScreenShows(expected_composite(self.builtin, self.fill, False))
        hidden_caption = button_pixels()
        self.app.press(TOGGLE_BUTTON)
        self.assertScreenShows(expected_composite(self.builtin, self.fill, True))
        shown_caption = button_pixels()
        self.app.press(TOGGLE_BUTTON)
        self.assertScreenShows(expected_composite(self.builtin, self.fill, False))
        # The three captions differ, and the third press shows the second's again.
        self.assertNotEqual(start_caption, hidden_caption)
        self.assertNotEqual(hidden_caption, shown_caption)
        self.assertEqual(button_pixels(), hidden_caption)

    def save_as(self, typed_name):
        """Presses Save and types the name into its dialog; returns the dialog."""
        self.app.press(SAVE_BUTTON)
        return self.app.choose_file("save", os.path.join(self.dir, typed_name))

    def wait_saved(self, path, replacing=None):
        """Waits until the program has written `path` (anew, given the old file's stat)."""
        self.app.wait_dialogs_closed()
        wait_file_written(path, self.app.process.pid, replacing)

    def test_save_writes_the_composite_as_bmp_bytes(self):
        with_panel = expected_composite(self.builtin, self.fill, True)
        without_panel = expected_composite(self.builtin, self.fill, False)

        # Cancelling writes nothing.
        self.app.press(SAVE_BUTTON)
        self.app.key_to(self.app.file_dialog("save"), "Escape")
        self.app.wait_dialogs_closed()
        self.assertEqual(os.listdir(self.dir), [])

        # A name typed without extension gets the default one.
        self.save_as("card")
        saved = os.path.join(self.dir, "card.jpg")
        self.wait_saved(saved)
        with open(saved, "rb") as f:
            data = f.read()
        self.assertEqual(data[:2], b"BM")
        self.assertEqual(len(data), 1211694)
        pixels = bmp_pixels(data)
        self.assertTrue(pixels == with_panel, first_difference(pixels, with_panel))

        self.app.press(TOGGLE_BUTTON)
        self.save_as("hidden")
        self.wait_saved(os.path.join(self.dir, "hidden.jpg"))
        with open(os.path.join(self.dir, "hidden.jpg"), "rb") as f:
            pixels = bmp_pixels(f.read())
        self.assertTrue(pixels == without_panel, first_difference(pixels, without_panel))

        # Onto an existing file: "no" returns to the dialog, and cancelling
        # it leaves the file as it was.
        file_dialog = self.save_as("card.jpg")
        prompt = self.app.key_to(self.app.prompt_over(file_dialog), "Escape")  # answers no
        self.assertTrue(self.session.wait_window_gone(prompt))
        self.app.key_to(file_dialog, "Escape")  # cancels the dialog
        self.app.wait_dialogs_closed()
        with open(saved, "rb") as f:
            self.assertEqual(f.read(), data)
        self.assertTrue(prompt)

        # "Yes" replaces it with what is shown now (the panel hidden).
        before = os.stat(saved)
        file_dialog = self.save_as("card.jpg")
        self.app.key_to(self.app.prompt_over(file_dialog), "alt+y")
        self.wait_saved(saved, replacing=before)
        with open(saved, "rb") as f:
            pixels = bmp_pixels(f.read())
        self.assertTrue(pixels == without_panel, first_difference(pixels, without_panel))
        self.assertEqual(sorted(os.listdir(self.dir)), ["card.jpg", "hidden.jpg"])

    def test_chinese_folder_and_file_names(self):
        folder = os.path.join(self.dir, "我的图片")
        os.mkdir(folder)
        picture = os.path.join(folder, "渐变.jpg")
        subprocess.run(["convert", "-size", "80x60", "gradient:#20e040-#4020e0", "-quality", "90",
                        picture], check=True)
        self.app.press(UPLOAD_BUTTON)
        self.app.choose_file("open", picture)
        self.app.wait_dialogs_closed()
        expected = expected_composite(decode_rgb(picture), self.fill, True)
        self.assertScreenShows(expected)

        self.app.press(SAVE_BUTTON)
        self.app.choose_file("save", os.path.join(folder, "名片"))
        saved = os.path.join(folder, "名片.jpg")
        self.wait_saved(saved)
        with open(saved, "rb") as f:
            pixels = bmp_pixels(f.read())
        self.assertTrue(pixels == expected, first_difference(pixels, expected))


if __name__ == "__main__":
    unittest.main()
