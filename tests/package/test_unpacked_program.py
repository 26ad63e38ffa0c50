"""The program as the package installs it, started from the folder the
package was unpacked into (SORVANE_PROGRAM): it shows its window with the
whole first frame, and Esc ends it with status 0."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from sorvane_app import RunningSorvane  # noqa: E402
from xvfb_session import XvfbSession  # noqa: E402


class UnpackedProgram(unittest.TestCase):
    def test_shows_its_first_frame_and_ends_with_esc(self):
        with XvfbSession(1920, 1080) as session:
            app = RunningSorvane(session)  # waits for the first frame's panel
            self.assertEqual(session.xdotool("getwindowname", app.window), "Sorvane")
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
