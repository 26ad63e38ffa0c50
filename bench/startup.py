#!/usr/bin/python3
"""Start-up time: from process start to the first painted frame of the
window, for Sorvane and for a bare Qt window with three buttons, under Xvfb.

    bench/startup.py BUILD_DIR [RUNS]

Both programs start RUNS times each (21 by default: on a shared machine a
median of fewer moves by a millisecond or two between rounds), alternating,
in two settings: without a session bus (no DBUS_SESSION_BUS_ADDRESS, so that the
toolkit finds none) and with one (a `dbus-daemon --session` that the script
starts for those runs and stops after them). For each setting it prints the
medians and their ratio, and the load average before and after.

For a Windows build (BUILD_DIR/app/sorvane.exe) both programs run under
wine, through the build's wine wrapper, in a wine prefix of the benchmark's
own whose server is started before the runs and kept running, as the
desktop keeps it on Windows; the sizes of the Windows zip and installer in
build/package are reported too.

The first frame is taken to be there when a pixel that the first paint
draws (the display area's lit icon band for Sorvane, the first button for
the bare window) no longer shows the root window's colour. The screen is
read with XGetImage through ctypes, about once a millisecond.
"""

import ctypes
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xvfb_session import XvfbSession, wait_until  # noqa: E402

ORIGIN = (698, 87)  # the centred window on a 1920 x 1080 screen


class Screen:
    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.dpy = self.x.XOpenDisplay(display.encode())
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def pixel(self, x, y):
        image = self.x.XGetImage(self.dpy, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p)).contents.value
        value = ctypes.cast(data, ctypes.POINTER(ctypes.c_uint32)).contents.value & 0xFFFFFF
        return value  # the 1-pixel image is left to the process's end


class SessionBus:
    """A session bus of the benchmark's own (dbus-daemon --session) for the
    length of a `with` block; `address` is its DBUS_SESSION_BUS_ADDRESS."""

    def __enter__(self):
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork",
                                         "--print-address=1"], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            self.process.kill()
            raise RuntimeError("dbus-daemon --session gave no address")
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()


def without_session_bus(env, scratch):
    """The environment with no session bus to be found: no address, and no
    bus socket in the runtime folder."""
    env = dict(env)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    runtime = env.get("XDG_RUNTIME_DIR")
    if runtime and os.path.exists(os.path.join(runtime, "bus")):
        env["XDG_RUNTIME_DIR"] = scratch
    return env


def first_frame_seconds(env, screen, argv, point, origin=ORIGIN):
    x, y = origin[0] + point[0], origin[1] + point[1]
    before = screen.pixel(x, y)
    start = time.monotonic()
    process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while screen.pixel(x, y) == before:
            if time.monotonic() - start > 30:
                raise RuntimeError(f"{argv[0]} showed nothing")
            time.sleep(0.0005)
        return time.monotonic() - start
    finally:
        process.terminate()
        process.wait(10)
        time.sleep(0.2)


def client_origin(session, argv, title):
    """Where a program's window puts its client area: under wine the
    Windows frame's caption lies above it. One run, which also readies the
    wine prefix."""
    process = subprocess.Popen(argv, env=session.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = int(wait_until(lambda: session.xdotool("search", "--onlyvisible", "--name",
                                                        f"^{title}$", check=False),
                                120, f"the window {title!r}").split()[0])
        return session.geometry(window)[:2]
    finally:
        process.terminate()
        process.wait(10)


def alternating_medians(env, screen, programs, origins, runs):
    """Median first-frame times in ms of the programs, started in turn."""
    times = {name: [] for name in programs}
    for _ in range(runs):
        for name, (argv, point, _title) in programs.items():
            times[name].append(first_frame_seconds(env, screen, argv, point, origins[name]))
    return {name: statistics.median(t) * 1000 for name, t in times.items()}


def load_average():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    windows = os.path.exists(os.path.join(build, "app", "sorvane.exe"))
    suffix = ".exe" if windows else ""
    launcher = [os.path.join(build, "wine-run")] if windows else []
    programs = {
        "sorvane": (launcher + [os.path.join(build, "app", "sorvane" + suffix)], (101, 700),
                    "Sorvane"),
        "bare": (launcher + [os.path.join(build, "bench", "display",
                                          "sorvane_bare_window" + suffix)], (487, 40), "Bare"),
    }
    if windows:
        os.environ["WINEPREFIX"] = os.path.join(build, "wine-prefix-bench")
    results = []
    print(f"before: {load_average()}")
    with XvfbSession(1920, 1080) as session, tempfile.TemporaryDirectory() as scratch:
        screen = Screen(session.display)
        origins = {"sorvane": ORIGIN, "bare": ORIGIN}
        server = None
        if windows:
            origins = {name: client_origin(session, argv, title)
                       for name, (argv, _point, title) in programs.items()}
            server = subprocess.Popen(["wineserver", "--foreground", "--persistent"],
                                      env=session.env)
        try:
            env = without_session_bus(session.env, scratch)
            results.append(("without a session bus",
                            alternating_medians(env, screen, programs, origins, runs)))
            with SessionBus() as bus:
                env = dict(env, DBUS_SESSION_BUS_ADDRESS=bus.address)
                results.append(("with a session bus",
                                alternating_medians(env, screen, programs, origins, runs)))
        finally:
            if server:
                subprocess.run(["wineserver", "--kill"], env=session.env)
                server.wait(30)
    print(f"after: {load_average()}")
    where = " under wine" if windows else ""
    print(f"first painted frame{where}, median of {runs} alternating runs each:")
    for setting, medians in results:
        s, b = medians["sorvane"], medians["bare"]
        print(f"  {setting + ':':23s} sorvane {s:.1f} ms, bare Qt window {b:.1f} ms, "
              f"ratio {s / b:.2f}")
    if windows:
        root = os.path.dirname(os.path.dirname(build))
        for pattern in ("sorvane-*-windows-x64.zip", "sorvane-*-setup.exe"):
            for path in sorted(glob.glob(os.path.join(root, "build", "package", pattern))):
                print(f"{os.path.basename(path)}: {os.path.getsize(path):,} bytes")


if __name__ == "__main__":
    main()
