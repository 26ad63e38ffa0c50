#!/usr/bin/python3
"""What pasting 3840 x 2160 desktop screenshots and moving them costs the
running program, under Xvfb: the CPU time of the program's process (user +
system) per paste, from the key to the frame that shows it, and per arrow-key
move of a 4K background; and the process's resident memory after 20
different screenshots pasted.

    bench/paste_and_move.py BUILD_DIR [MOVES]

The screenshots are PNGs drawn with PIL (flat windows with lines of text,
a task bar, icons down the left), every other one holding the built-in
card drawn at 200 %, offered on the clipboard by xclip as image/png; the
last one, which the moves move, holds none and is shown at its 4K size. Prints the medians, the
memory and the load average before and after.
"""

import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from xvfb_session import XvfbSession, wait_until  # noqa: E402
from test_many_screenshots import COUNT, DRAW_SCREENSHOTS, resident_mib  # noqa: E402
from sorvane_app import DISPLAY_AREA, PICTURES, RunningSorvane, system_python  # noqa: E402


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    build = sys.argv[1]
    moves = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    os.environ["SORVANE_PROGRAM"] = os.path.join(build, "app", "sorvane")
    print(f"before: load average {load()}")
    with tempfile.TemporaryDirectory() as folder, XvfbSession(1920, 1080) as session:
        system_python(DRAW_SCREENSHOTS, folder, str(COUNT), os.path.join(PICTURES, "background.jpg"))
        app = RunningSorvane(session)
        pid = app.process.pid
        area = app.screen_rect(DISPLAY_AREA)
        pastes = []
        for n in range(COUNT):
            with open(os.path.join(folder, "screenshot%02d.png" % n), "rb") as f:
                session.set_clipboard_bytes(f.read(), "image/png")
            before = session.region(area)
            start = cpu_ms(pid)
            session.key(app.window, "ctrl+v")
            session.wait_region_changes(area, before, 30, f"screenshot {n}")
            pastes.append(cpu_ms(pid) - start)
        memory = resident_mib(app.process, session.env)
        # The last screenshot (no card, 3840 x 2160) stays; each move
        # changes the area.
        session.focus(app.window)
        session.click(area[0] + 10, area[1] + 100)  # the area (beside the panel) takes the focus
        start = cpu_ms(pid)
        for i in range(moves):
            before = session.region(area)
            session.xdotool("key", "Right" if i % 2 else "Left")
            wait_until(lambda: session.region(area) != before, 10, "the move")
        per_move = (cpu_ms(pid) - start) / moves
        app.close()
    print(f"CPU per paste of a 3840 x 2160 PNG screenshot (median of {COUNT}, half with a card "
          f"at 200 %): {statistics.median(pastes):.0f} ms")
    print(f"resident memory after {COUNT} pasted screenshots: {memory:.1f} MiB")
    print(f"CPU per arrow-key move of the 4K background ({moves} moves): {per_move:.2f} ms")
    print(f"after: load average {load()}")


if __name__ == "__main__":
    main()
