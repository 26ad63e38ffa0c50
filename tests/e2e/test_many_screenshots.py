"""Twenty different 3840 x 2160 desktop screenshots pasted one after the
other from another program (xclip, as PNG), every other one (the first,
the third, ...) holding a card drawn at 200 %; then Ctrl+Z back through all of them to the built-in card.
Each step of the way back shows exactly what it showed when it was shown
first, and the program's memory after the pastes stays within its goal:
the undo history keeps each screenshot as the PNG it came as, and only the
picture shown is held decoded."""

import os
import unittest

from expected_pictures import WithRunningSorvane, first_difference
from sorvane_app import DISPLAY_AREA, PICTURES, system_python
from xvfb_session import under_wine, wait_until

COUNT = 20
# The process's resident memory after the pastes, in MiB (Linux), and what
# the pastes may add to the memory the program had once started (both
# platforms: under wine the process also holds wine's own runtime).
MEMORY_GOAL_MIB = 120
GROWTH_GOAL_MIB = 80

DRAW_SCREENSHOTS = r"""
import os, random, sys, PIL.Image as I, PIL.ImageDraw as D
folder, count, card = sys.argv[1], int(sys.argv[2]), sys.argv[3]
w, h = 3840, 2160
c = I.open(card).convert('RGB')
c = c.resize((c.width * 2, c.height * 2), I.NEAREST)  # drawn at 200 %
for n in range(count):
    r = random.Random(n)
    im = I.new('RGB', (w, h), (r.randrange(20, 120), r.randrange(60, 160), r.randrange(100, 220)))
    d = D.Draw(im)
    for k in range(6):  # windows with title bars and lines of text
        left, top = r.randrange(0, w - 1400), r.randrange(0, h - 900)
        right, bottom = left + r.randrange(600, 1400), top + r.randrange(400, 900)
        d.rectangle([left, top, right, bottom], fill=(r.randrange(225, 256),) * 3, outline=(60, 60, 70))
        d.rectangle([left, top, right, top + 30], fill=(52, 56, 64))
        for line in range(top + 50, bottom - 20, 22):
            d.text((left + 20, line), 'screenshot %d line %d' % (n, line), fill=(30, 30, 30))
    for k in range(8):  # the desktop's icons down its left side
        d.rectangle([24, 24 + k * 110, 88, 88 + k * 110], fill=(r.randrange(256), r.randrange(256), 90))
        d.text((20, 92 + k * 110), 'file %d-%d' % (n, k), fill=(255, 255, 255))
    d.rectangle([0, h - 48, w, h], fill=(32, 36, 44))  # the task bar
    if n % 2 == 0:
        im.paste(c, (r.randrange(0, w - c.width), r.randrange(0, h - 48 - c.height)))
    im.save(os.path.join(folder, 'screenshot%02d.png' % n))
"""


def resident_mib(process, env):
    """The program's resident memory in MiB: under wine, of the Windows
    program's own process, the sorvane.exe that runs on this session's
    screen (other sessions may run theirs at the same time)."""
    pid = process.pid
    if under_wine():
        display = ("DISPLAY=" + env["DISPLAY"]).encode()
        found = []
        for p in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{p}/cmdline", "rb") as f:
                    program = f.read().split(b"\0")[0].lower()
                with open(f"/proc/{p}/environ", "rb") as f:
                    environment = f.read().split(b"\0")
            except OSError:
                continue
            if program.endswith(b"sorvane.exe") and display in environment:
                found.append(int(p))
        if len(found) != 1:
            raise AssertionError(f"{len(found)} programs on this screen, not one")
        pid = found[0]
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no resident memory figure for the program")


class ManyScreenshotsTest(WithRunningSorvane):
    def shown_once_still(self):
        """The display area's pixels once two reads in a row agree."""
        last = [None]

        def settled():
            now = self.app.display_pixels()
            same = now == last[0]
            last[0] = now
            return now if same else None

        return wait_until(settled, 20, "the display area to settle")

    def test_twenty_pasted_4k_screenshots_and_undo_back_through_them(self):
        system_python(DRAW_SCREENSHOTS, self.dir, str(COUNT),
                      os.path.join(PICTURES, "background.jpg"))
        area = self.app.screen_rect(DISPLAY_AREA)
        at_start = resident_mib(self.app.process, self.session.env)
        shown = [self.app.display_pixels()]  # the built-in card first
        for n in range(COUNT):
            with open(os.path.join(self.dir, "screenshot%02d.png" % n), "rb") as f:
                self.session.set_clipboard_bytes(f.read(), "image/png")
            self.session.key(self.app.window, "ctrl+v")
            self.session.wait_region_changes(area, shown[-1], 30, f"screenshot {n} pasted")
            shown.append(self.shown_once_still())

        memory = resident_mib(self.app.process, self.session.env)
        print(f"resident memory at start {at_start:.1f} MiB, after {COUNT} pasted "
              f"3840 x 2160 screenshots {memory:.1f} MiB")
        # Under a sanitizer the process also holds its shadow memory and the
        # freed blocks it keeps in quarantine: there only the steps count.
        if not os.environ.get("SORVANE_SANITIZED"):
            self.assertLessEqual(memory - at_start, GROWTH_GOAL_MIB)
            if not under_wine():
                self.assertLessEqual(memory, MEMORY_GOAL_MIB)

        for n in range(COUNT - 1, -1, -1):
            self.session.key(self.app.window, "ctrl+z")
            self.app.wait_display(shown[n], f"step {n} again", first_difference, timeout=30)


if __name__ == "__main__":
    unittest.main()
