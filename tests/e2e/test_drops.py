"""Drops from another program hand it its drag back at once: the program
the user dragged from has its drag ended before the area changes or any
message shows, whatever was dropped (a 3840 x 2160 screenshot, a text
file, a damaged PNG), within half a second even on a loaded machine (the
decoding runs on a worker thread, so it never holds the drag). Two drops
in quick succession are both taken, in order.

The drag source is the build's own (a Qt program; on X11 it notes when the
window sends XdndFinished, under wine its DoDragDrop returns), or, where
SORVANE_WINDOWS_DRAG_SOURCE names one, a plain Windows program that calls
DoDragDrop with a file as a file manager does."""

import os
import sys
import time
import unittest

from expected_pictures import WithRunningSorvane, expected_composite, first_difference
from sorvane_app import DISPLAY_AREA, decode_rgb, system_python
from xvfb_session import wait_process_ends, wait_until

INTAKE_TITLE = "上传图片"
# The longest a drag may be held after the button went up.
HANDED_BACK_WITHIN = 0.5


def file_drag_source():
    """The program to drag files from: the plain Windows one where given."""
    return os.environ.get("SORVANE_WINDOWS_DRAG_SOURCE") or None


class DropsTest(WithRunningSorvane):
    def make_png(self, name, width, height):
        """A PNG of that size without a card in it (PIL's gradients and
        noise); returns its path."""
        path = os.path.join(self.dir, name)
        system_python(
            "import sys,PIL.Image as I\n"
            "w,h=int(sys.argv[2]),int(sys.argv[3])\n"
            "I.merge('RGB',[I.linear_gradient('L').resize((w,h)),"
            "I.radial_gradient('L').resize((w,h)),I.effect_noise((w,h),40)]).save(sys.argv[1])",
            path, str(width), str(height))
        return path

    def make_file(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def drop_file(self, path):
        drag = self.app.drop_from_other_program("--file", path, self, file_drag_source())
        self.assertEqual(drag.outcome, "copied")
        return drag

    def assertHandedBackBefore(self, drag, seen, what):
        """The drag ended before `seen` (when `what` was first seen) and
        within HANDED_BACK_WITHIN of the button's release."""
        ended = drag.ended()
        self.assertIsNotNone(ended, f"the drag had not ended when {what} showed")
        print(f"\n  {self.id().rsplit('.', 1)[-1]}: drag handed back "
              f"{(ended - drag.released) * 1000:.0f} ms after the release, {what} seen "
              f"{(seen - drag.released) * 1000:.0f} ms after it", file=sys.stderr, flush=True)
        self.assertLessEqual(ended, seen, f"{what} showed before the drag ended")
        self.assertLessEqual(ended - drag.released, HANDED_BACK_WITHIN,
                             f"the drag ended {ended - drag.released:.3f} s after the release")

    def end_source(self, drag):
        drag.source.kill()
        wait_process_ends(drag.source)

    def test_a_4k_screenshot_is_taken_in_after_the_drag_has_ended(self):
        path = self.make_png("screen.png", 3840, 2160)
        expected = expected_composite(decode_rgb(path), self.fill, True)
        drag = self.drop_file(path)
        shown = self.app.wait_display(expected, "the dropped screenshot", first_difference, 30)
        seen = time.monotonic()
        self.assertTrue(shown)
        self.assertHandedBackBefore(drag, seen, "the dropped screenshot")

    def test_what_cannot_be_shown_is_told_after_the_drag_has_ended(self):
        png = self.make_png("whole.png", 200, 100)
        with open(png, "rb") as f:
            damaged = f.read()[:300]
        rows = [
            ("text_file", self.make_file("notes.txt", b"not a picture\n")),
            ("damaged_png", self.make_file("damaged.png", damaged)),
        ]
        for name, path in rows:
            with self.subTest(name):
                before = self.app.display_pixels()
                drag = self.drop_file(path)
                message = self.app.message(INTAKE_TITLE)
                seen = time.monotonic()
                # The message stays open: a drag held by it would not end.
                self.assertHandedBackBefore(drag, seen, "the message")
                self.app.key_to(message, "Return")
                self.assertTrue(self.session.wait_window_gone(message))
                # What the message covered shows again once the window has
                # repainted it.
                self.app.wait_display(before, "the background as it was")
                self.end_source(drag)

    def test_a_drop_while_the_one_before_is_taken_in_comes_after_it(self):
        big = self.make_png("screen.png", 3840, 2160)
        small = self.make_png("small.png", 90, 60)
        first = self.drop_file(big)
        # The window hands the drag back before it takes the file in, so the
        # second drag starts while the screenshot is being decoded.
        wait_until(first.ended, 10, "the first drag to be handed back")
        self.end_source(first)
        second = self.drop_file(small)
        wait_until(second.ended, 10, "the second drag to be handed back")
        self.end_source(second)
        # A drop leaves the keyboard where it was (on Windows it does not
        # activate the window); the user clicks the area, below the panel,
        # before pressing keys there. A click that does not move is no step.
        x, y, w, _h = self.app.screen_rect(DISPLAY_AREA)
        self.session.click(x + w // 2, y + 700)
        steps = [("the second drop", None, small), ("ctrl+z: the first drop", "ctrl+z", big),
                 ("ctrl+z: the built-in background", "ctrl+z", None)]
        for what, keys, picture in steps:
            with self.subTest(what):
                if keys:
                    self.session.key(self.app.window, keys)
                background = decode_rgb(picture) if picture else self.builtin
                self.app.wait_display(expected_composite(background, self.fill, True), what,
                                      first_difference, 30)


if __name__ == "__main__":
    unittest.main()
