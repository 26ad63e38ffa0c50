"""The real program's opt-in start-up trace: silent without its variable;
with it, every step of the start path once, in order, up to the work done
after the first frame."""

import re
import tempfile
import unittest

from sorvane_app import PANEL, panel_rgb
from xvfb_session import XvfbSession, program_path, wait_process_ends

LINE = re.compile(r"sorvane start-up: +([0-9.]+) ms  \(\+[0-9.]+ ms\)  (.+)")

# The steps every start takes, in this order. The background is built and
# the display area painted once: nothing is decoded or composed twice.
STEPS = [
    "toolkit started",
    "window description read",
    "main window made",
    "window icon set",
    "control 动画框1 made",
    "control 图片框1 made",
    "control 通用对话框2 made",
    "handlers bound",
    "display area: object picture set",
    "created event handled",
    "window shown",
    "window painting",
    "display area: background built",
    "display area painted",
    "picture control painted",
    "first frame shown",
    "toolkit translation installed",
    "work after the first frame done",
]


class StartupTraceTest(unittest.TestCase):
    def trace_of_one_start(self, extra_env):
        """The trace lines (time, step) that one start of the program wrote
        to standard error, up to its first frame and a press of Esc."""
        with XvfbSession() as session, tempfile.TemporaryFile() as errors:
            program = session.start([program_path()], stderr=errors, extra_env=extra_env)
            self.addCleanup(lambda: program.poll() is None and program.kill())
            window = session.find_window("Sorvane", pid=program.pid)
            left, top, _w, _h = session.geometry(window)
            x, y, w, h = PANEL
            # The panel is painted last: once it shows, the first frame is there.
            session.wait_region((left + x, top + y, w, h), panel_rgb(),
                                what="the first frame's panel")
            session.key(window, "Escape")
            self.assertEqual(wait_process_ends(program), 0)
            errors.seek(0)
            lines = errors.read().decode("utf-8", "replace").splitlines()
        return [(float(m.group(1)), m.group(2))
                for m in map(LINE.fullmatch, lines) if m is not None]

    def test_the_trace_is_silent_unless_asked_for(self):
        for name, env in (("variable unset", None), ("variable empty", {"SORVANE_STARTUP_TRACE": ""})):
            with self.subTest(name):
                self.assertEqual(self.trace_of_one_start(env), [])

    def test_the_trace_names_each_step_once_in_order(self):
        trace = self.trace_of_one_start({"SORVANE_STARTUP_TRACE": "1"})
        steps = [step for _time, step in trace]
        for step in STEPS:
            self.assertEqual(steps.count(step), 1, f"{step!r} in {steps}")
        self.assertEqual([s for s in steps if s in STEPS], STEPS)
        times = [time for time, _step in trace]
        self.assertEqual(times, sorted(times))
        self.assertEqual(steps[-1], "work after the first frame done")


if __name__ == "__main__":
    unittest.main()
