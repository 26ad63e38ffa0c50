#!/usr/bin/python3
"""Wake-ups a second at rest: how often a program that shows its window and
has nothing to do leaves its sleep, for Sorvane and for a bare Qt window
with the same three button captions, under Xvfb, in one run.

    bench/wakeups.py BUILD_DIR [SECONDS]

A wake-up is a voluntary context switch: the thread slept (in poll, on a
futex, ...) and was woken. The figure is the sum over every thread of the
process of /proc/PID/task/TID/status's voluntary_ctxt_switches, taken at
the start and at the end of the window of SECONDS (default 10), divided by
SECONDS. Each program is first waited for until its window is shown and
then given two seconds to settle before the count starts.
"""

import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xvfb_session import XvfbSession  # noqa: E402


def voluntary_switches(pid):
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def wakeups_per_second(session, argv, title, seconds):
    process = subprocess.Popen(argv, env=session.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        # --sync waits (with its own deadline below) until the window is mapped.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid),
                        "--name", f"^{title}$"], env=session.env, stdout=subprocess.DEVNULL,
                       timeout=30, check=True)
        time.sleep(2)  # settle: the first frames, the window manager's replies
        before = voluntary_switches(process.pid)
        time.sleep(seconds)
        after = voluntary_switches(process.pid)
        return (after - before) / seconds
    finally:
        process.terminate()
        process.wait(10)


def main():
    build = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    programs = (
        ("sorvane", [os.path.join(build, "app", "sorvane")], "Sorvane"),
        ("bare Qt window", [os.path.join(build, "bench", "display", "sorvane_bare_window")], "Bare"),
    )
    with XvfbSession(1920, 1080) as session:
        figures = [(name, wakeups_per_second(session, argv, title, seconds))
                   for name, argv, title in programs]
    print(f"wake-ups a second at rest over {seconds:g} s: " +
          ", ".join(f"{name} {rate:.1f}" for name, rate in figures))


if __name__ == "__main__":
    main()
