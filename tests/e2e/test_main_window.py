"""The real program in a real X server: its window, its keys, its exit."""

import unittest

from xvfb_session import XvfbSession, program_path, under_wine, wait_process_ends

# Where a screen is lower than the window, Windows (and wine) shortens a new
# window to the screen's height; only Linux places it as computed, partly
# above the screen.
PLACES = [((1920, 1080), (698, 87))] + ([] if under_wine() else [((1366, 768), (421, -68))])


class MainWindowTest(unittest.TestCase):
    def run_program(self, session):
        program = session.start([program_path()])
        self.addCleanup(lambda: program.poll() is None and program.kill())
        window = session.find_window("Sorvane", pid=program.pid)
        return program, window

    def test_window_is_centred_with_its_outer_size(self):
        for screen, place in PLACES:
            with self.subTest(screen=screen), XvfbSession(*screen) as session:
                program, window = self.run_program(session)
                self.assertOuterRectangle(session.geometry(window), (*place, 523, 905))
                session.key(window, "Escape")
                self.assertEqual(wait_process_ends(program), 0)

    def assertOuterRectangle(self, shown, outer):
        """The X window `shown` is the whole window: under wine without a
        window manager, the client area below the frame's caption, which
        wine draws nowhere, within the same outer rectangle."""
        if not under_wine():
            self.assertEqual(shown, outer)
            return
        x, y, w, h = shown
        left, top, width, height = outer
        self.assertEqual((x, w, y + h), (left, width, top + height))
        self.assertTrue(0 < y - top < 60, f"a caption of {y - top} pixels")

    @unittest.skipIf(under_wine(), "under wine the window manager's frame is X's, not the "
                     "Windows frame the program sizes; the test without one checks the size")
    def test_outer_size_includes_the_window_managers_frame(self):
        with XvfbSession(1366, 768, window_manager=True) as session:
            program, window = self.run_program(session)
            # The program fits its size to the frame once the manager reports it.
            session.wait_outer_geometry(window, (421, -68, 523, 905))
            left, right, top, bottom = session.frame_extents(window)
            self.assertGreater(top, 0, "openbox draws a title bar")
            x, y, w, h = session.geometry(window)
            self.assertEqual((x - left, y - top, w + left + right, h + top + bottom),
                             (421, -68, 523, 905))
            self.assertGreaterEqual(h, 878, "the display area fits the client area")
            session.key(window, "Escape")
            self.assertEqual(wait_process_ends(program), 0)

    def test_tab_cycles_and_escape_ends_with_status_zero(self):
        with XvfbSession() as session:
            program, window = self.run_program(session)
            session.key(window, "Tab", "Tab", "shift+Tab", "Return")
            self.assertIsNone(program.poll(), "Tab, Shift+Tab and Enter must not end the program")
            session.key(window, "Escape")
            self.assertEqual(wait_process_ends(program), 0)
            self.assertTrue(session.wait_window_gone(window))


if __name__ == "__main__":
    unittest.main()
