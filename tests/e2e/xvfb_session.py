"""Runs the real program in a virtual X server and drives it from outside.

Shared by every end-to-end test: start Xvfb with a 24-bit screen, start a
program in it, find its window with xdotool, send keys and clicks, type into
dialogs, and read the screen back as exact pixels.

Nothing here sleeps for a fixed time: every wait polls a condition (a window
appears or has the focus, a geometry or a region of pixels reaches a value, a
file is written, a process ends) until a deadline, and fails naming the
condition when the deadline passes.
"""

import os
import shutil
import subprocess
import tempfile
import time


class X11Error(RuntimeError):
    pass


POLL_INTERVAL = 0.02  # seconds between two looks at a condition
TIMEOUT = 20  # seconds a condition gets unless the caller says otherwise


def wait_until(condition, timeout, what, interval=POLL_INTERVAL):
    """Calls `condition` until it returns a true value and returns that value.

    Raises AssertionError naming `what` (a string, or a function giving one,
    called then so that it can describe the last state seen) once `timeout`
    seconds have passed without it.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"waited {timeout} s in vain for {what() if callable(what) else what}")
        time.sleep(interval)


def wait_process_ends(process, timeout=10):
    """The exit status of a subprocess.Popen once it has ended."""
    wait_until(lambda: process.poll() is not None, timeout, f"process {process.pid} to end")
    return process.returncode


def family(pid):
    """`pid` and every process started below it: a program of the build
    and, for the Windows build, the wine process its launcher runs (the
    launcher stays, so that it can start wine again when wine's client
    lost its server at start-up)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue  # ended meanwhile
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [int(pid)]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


class ProgramProcess(subprocess.Popen):
    """A started program; kill() ends it with whatever it runs below it."""

    def kill(self):
        for pid in reversed(family(self.pid)[1:]):
            try:
                os.kill(pid, 9)
            except ProcessLookupError:
                pass
        super().kill()


def _open_by(pid, path):
    """Whether process `pid`, or one below it, holds a file descriptor on `path`."""
    return any(_one_holds(p, path) for p in family(pid))


def _one_holds(pid, path):
    fd_dir = f"/proc/{pid}/fd"
    try:
        fds = os.listdir(fd_dir)
    except OSError:
        return False  # the process has ended
    for fd in fds:
        try:
            if os.readlink(os.path.join(fd_dir, fd)) == path:
                return True
        except OSError:
            pass  # closed meanwhile
    return False


def wait_file_written(path, writer_pid=None, unlike=None, timeout=TIMEOUT):
    """The os.stat of `path` once the file exists, differs from the earlier
    os.stat `unlike` (when replacing a file), and `writer_pid` (when given)
    no longer has it open."""
    path = os.path.realpath(path)  # as /proc/PID/fd names it

    def written():
        try:
            st = os.stat(path)
        except FileNotFoundError:
            return None
        if unlike is not None and (st.st_ino, st.st_size, st.st_mtime_ns) == (
                unlike.st_ino, unlike.st_size, unlike.st_mtime_ns):
            return None
        if writer_pid is not None and _open_by(writer_pid, path):
            return None
        return st

    return wait_until(written, timeout, f"{path} to be written" + (" anew" if unlike else ""))


def _free_display():
    for n in range(90, 400):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise X11Error("no free X display number")


class XvfbSession:
    """An Xvfb server for the length of a `with` block."""

    def __init__(self, width=1920, height=1080, depth=24, window_manager=False, dpi=None,
                 panel_height=0):
        """`dpi`: the X resources' Xft.dpi, which sets a desktop's display
        scale (96 is 100 %). `panel_height`: a taskbar of that many pixels
        along the bottom edge, reserved from the usable area (needs the
        window manager)."""
        self.size = (width, height)
        self.depth = depth
        self.window_manager = window_manager
        self.dpi = dpi
        self.panel_height = panel_height
        self.display = None
        self._server = None
        self._wm = None
        self._panel = None
        self.env = None

    def __enter__(self):
        n = _free_display()
        self.display = f":{n}"
        self._server = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{self.size[0]}x{self.size[1]}x{self.depth}",
             "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["QT_QPA_PLATFORM"] = "xcb"

        def answers():
            if self._server.poll() is not None:
                raise X11Error(f"Xvfb {self.display} ended at start")
            return subprocess.run(["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0

        try:
            wait_until(answers, TIMEOUT, f"Xvfb {self.display} to answer")
            if self.dpi is not None:
                subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {self.dpi}\n", text=True,
                               env=self.env, check=True, timeout=30)
                if under_wine():
                    set_wine_dpi(self.env, self.dpi)
            if self.window_manager:
                self._start_window_manager()
            if self.panel_height:
                self._start_panel()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_window_manager(self):
        """openbox, which frames windows and reports the frame's extents."""
        self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
            capture_output=True, text=True).stdout, TIMEOUT, "openbox to manage the screen")

    def _start_panel(self):
        self._panel = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                              "screen_panel.py"), str(self.panel_height)],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        usable = (0, 0, self.size[0], self.size[1] - self.panel_height)
        wait_until(lambda: self.work_area() == usable, TIMEOUT,
                   lambda: f"the work area to become {usable} (it is {self.work_area()})")

    def work_area(self):
        """(left, top, width, height) of the window manager's work area: the
        screen less its panels; the whole screen without a window manager."""
        out = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], env=self.env,
                             capture_output=True, text=True).stdout
        if "=" not in out:
            return (0, 0, *self.size)
        return tuple(int(v) for v in out.split("=")[1].split(",")[:4])

    def frame_extents(self, window, timeout=10):
        """(left, right, top, bottom) of the frame the window manager drew,
        once it reports them; (0, 0, 0, 0) without a window manager."""
        if not self._wm:
            return (0, 0, 0, 0)

        def reported():
            out = subprocess.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"],
                                 env=self.env, capture_output=True, text=True).stdout
            return tuple(int(v) for v in out.split("=")[1].split(",")) if "=" in out else None

        return wait_until(reported, timeout, f"the frame extents of window {window}")

    def __exit__(self, *exc):
        # Windows programs leave wine's server and desktop process behind,
        # tied to this screen; they go with it.
        if self.dpi is not None and under_wine():
            set_wine_dpi(self.env, 96)
        stop_wine_server(self.env)
        if self._panel and self._panel.poll() is None:
            self._panel.terminate()
            self._panel.wait(5)
        if self._wm and self._wm.poll() is None:
            self._wm.terminate()
            self._wm.wait(5)
        if self._server and self._server.poll() is None:
            self._server.terminate()
            try:
                self._server.wait(5)
            except subprocess.TimeoutExpired:
                self._server.kill()
        return False

    # --- programs and windows -------------------------------------------

    def start(self, argv, cwd=None, stdout=subprocess.DEVNULL, text=None,
              stderr=subprocess.DEVNULL, extra_env=None):
        """Starts a program of the build under test (through its launcher,
        wine for the Windows build), with `extra_env` added to the session's
        environment."""
        env = dict(self.env, **extra_env) if extra_env else self.env
        return ProgramProcess(launcher() + list(argv), env=env, cwd=cwd,
                              stdout=stdout, stderr=stderr, text=text)

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise X11Error(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout.strip()

    def visible_windows(self, pid, pattern="."):
        """Ids of the mapped windows of process `pid` (or one below it,
        see family) whose title matches `pattern`."""
        found = []
        for p in family(pid):
            # --all: without it xdotool takes a window that matches either
            # condition, any program's window whose title matches.
            out = self.xdotool("search", "--all", "--onlyvisible", "--pid", p, "--name", pattern,
                               check=False)
            found += [int(w) for w in out.split()]
        return found

    def find_window(self, name, timeout=TIMEOUT, pid=None):
        """The id of the first visible window whose title is exactly `name`
        (of process `pid` when given), once one is mapped."""
        pattern = "^" + name.replace("(", r"\(").replace(")", r"\)") + "$"
        if pid is not None:
            return wait_until(lambda: next(iter(self.visible_windows(pid, pattern)), None),
                              timeout, lambda: f"a window named {name!r} to appear; "
                              f"{self.describe_windows(pid)}")
        out = wait_until(lambda: self.xdotool("search", "--onlyvisible", "--name", pattern,
                                              check=False), timeout,
                         f"a window named {name!r} to appear")
        return int(out.split()[0])

    def describe_windows(self, pid):
        """What a failed search for a window of `pid` saw: the state of each
        process of its family and the titles of its windows, mapped or not."""
        parts = []
        for p in family(pid):
            try:
                with open(f"/proc/{p}/status") as f:
                    state = next(line.split(":", 1)[1].strip() for line in f
                                 if line.startswith("State:"))
            except (OSError, StopIteration):
                state = "gone"
            windows = self.xdotool("search", "--pid", p, check=False).split()
            names = [self.window_name(w) for w in windows]
            parts.append(f"process {p} {state}, windows {names}")
        return "; ".join(parts) or f"process {pid} gone"

    def window_name(self, window):
        name = self.xdotool("getwindowname", window, check=False)
        if "\x1b" not in name and "\ufffd" not in name:
            return name
        # A title in COMPOUND_TEXT (Qt gives a popup menu's so), which
        # xdotool passes on undecoded: xprop decodes it, in a UTF-8 locale.
        out = subprocess.run(["xprop", "-id", str(window), "-notype", "WM_NAME"],
                             env=dict(self.env, LC_ALL="C.UTF-8"), capture_output=True,
                             text=True).stdout
        value = out.partition(" = ")[2].strip()
        return value[1:-1] if value.startswith('"') and value.endswith('"') else name

    def transient_for(self, window):
        """The window that `window` is a dialog of (WM_TRANSIENT_FOR), or None."""
        out = subprocess.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], env=self.env,
                             capture_output=True, text=True).stdout
        if "window id #" not in out:
            return None
        return int(out.split("#")[1].split()[0], 16)

    def wait_window_gone(self, window, timeout=10):
        """True once the window is unmapped or destroyed."""
        def gone():
            r = subprocess.run(["xwininfo", "-id", str(window)], env=self.env,
                               capture_output=True, text=True)
            return r.returncode != 0 or "IsUnMapped" in r.stdout

        return wait_until(gone, timeout, f"window {window} to go away")

    def focused_window(self):
        """The window that has the keyboard focus (not its frame's)."""
        out = self.xdotool("getwindowfocus", "-f", check=False)
        return int(out) if out.isdigit() else None

    def wait_focused(self, window, timeout=10):
        wait_until(lambda: self.focused_window() == window, timeout,
                   lambda: f"window {window} to have the keyboard focus (it is on {self.focused_window()})")

    def focus(self, window):
        """Gives `window` the keyboard focus: through the window manager when
        there is one, else directly; returns once it has it."""
        self.xdotool("windowactivate" if self._wm else "windowfocus", window, check=False)
        self.wait_focused(window)

    def geometry(self, window):
        """(left, top, width, height) of a window's outer rectangle on the screen."""
        out = subprocess.run(["xwininfo", "-id", str(window)], env=self.env,
                             capture_output=True, text=True, check=True).stdout
        values = {}
        for line in out.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    values[key] = int(line.split(":")[1])
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def outer_geometry(self, window):
        """(left, top, width, height) of the window together with its frame."""
        x, y, w, h = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, w + left + right, h + top + bottom)

    def wait_outer_geometry(self, window, expected, timeout=10):
        """Waits until the window with its frame covers `expected` (left, top,
        width, height), as it does once the program has fitted it to the frame."""
        wait_until(lambda: self.outer_geometry(window) == tuple(expected), timeout,
                   lambda: f"window {window} to span {tuple(expected)} with its frame "
                           f"(it spans {self.outer_geometry(window)})")

    def key(self, window, *keys):
        self.focus(window)
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", "20", text)

    def set_clipboard_text(self, text, target="UTF8_STRING"):
        """Makes xclip the clipboard's owner with `text`, once it serves it."""
        self.set_clipboard_bytes(text.encode(), target)

    def set_clipboard_bytes(self, data, target):
        """Makes xclip the clipboard's owner with `data` as `target`, once it
        serves it; it serves it from the background until another program
        takes the clipboard."""
        subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-i"],
                       env=self.env, input=data, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30, check=True)
        wait_until(lambda: subprocess.run(
            ["xclip", "-selection", "clipboard", "-o", "-t", target], env=self.env,
            capture_output=True, timeout=30).stdout == data, 20, "xclip to own the clipboard")

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.splitlines())
        return int(values["X"]), int(values["Y"])

    def click(self, x, y, button=1):
        """Clicks at screen point (x, y) once the pointer is there."""
        # Not `mousemove --sync`: that waits out a long timeout when the
        # pointer is already at the point.
        self.move_pointer(x, y)
        self.xdotool("click", button)

    def move_pointer(self, x, y):
        """Moves the pointer to screen point (x, y); returns once it is there."""
        self.xdotool("mousemove", x, y)
        wait_until(lambda: self.pointer() == (x, y), 10, f"the pointer to reach {(x, y)}")

    def click_and_hold(self, x, y, button=1):
        """Presses a button at (x, y) and keeps it down (to drag)."""
        self.move_pointer(x, y)
        self.xdotool("mousedown", button)

    def release_button(self, button=1):
        self.xdotool("mouseup", button)

    # --- pixels -------------------------------------------------------------

    def screenshot(self):
        """The whole screen as (width, height, rgb bytes), read exactly."""
        data = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, check=True, timeout=60).stdout
        return parse_ppm(data)

    def region(self, rect):
        """rgb bytes of a (left, top, width, height) rectangle of the screen."""
        return crop(self.screenshot(), *rect)

    def wait_region(self, rect, expected, timeout=10, what="the region", explain=None):
        """The rgb bytes of a rectangle of the screen once they equal
        `expected`; on timeout the failure names `what` and, given `explain`,
        explain(last_seen, expected)."""
        seen = [None]

        def shows():
            seen[0] = self.region(rect)
            return seen[0] == expected

        wait_until(shows, timeout, lambda: f"{what} at {tuple(rect)} to show the expected pixels"
                   + (f" ({explain(seen[0], expected)})" if explain else ""))
        return seen[0]

    def wait_region_changes(self, rect, before, timeout=10, what="the region"):
        """The rgb bytes of a rectangle of the screen once they differ from `before`."""
        def changed():
            now = self.region(rect)
            return now if now != before else None

        return wait_until(changed, timeout, f"{what} at {tuple(rect)} to change")

    def save_screenshot_png(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       env=self.env, check=True, timeout=60)


def parse_ppm(data):
    """(width, height, rgb bytes) of a binary PPM (P6, maxval 255)."""
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            while data[i:i + 1] not in (b"\n", b""):
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    i += 1  # the single white-space byte before the raster
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise X11Error("unexpected screenshot format")
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[i:i + w * h * 3]


def crop(image, left, top, width, height):
    """rgb bytes of a rectangle of a (width, height, rgb) image."""
    w, _h, rgb = image
    rows = [rgb[((top + y) * w + left) * 3:((top + y) * w + left + width) * 3]
            for y in range(height)]
    return b"".join(rows)


def launcher():
    """What the build's programs are started with: [] for a Linux build, the
    build's wine wrapper for the Windows build (SORVANE_LAUNCHER)."""
    wrapper = os.environ.get("SORVANE_LAUNCHER")
    return [wrapper] if wrapper else []


def under_wine():
    return bool(os.environ.get("SORVANE_LAUNCHER"))


# Where wine keeps the display's scale, as Windows keeps its own: the system
# DPI, 96 at 100 %.
WINE_DPI_KEYS = [r"HKCU\Control Panel\Desktop", r"HKCC\Software\Fonts"]


def set_wine_dpi(env, dpi):
    """Sets the wine prefix's display scale (LogPixels) for the programs
    started after it."""
    for key in WINE_DPI_KEYS:
        result = subprocess.run([*launcher(), "reg", "add", key, "/v", "LogPixels", "/t",
                                 "REG_DWORD", "/d", str(dpi), "/f"], env=env,
                                capture_output=True, text=True, errors="replace", timeout=120)
        if result.returncode != 0:
            raise X11Error(f"wine's reg could not set LogPixels in {key} to {dpi} "
                           f"(status {result.returncode}): {result.stdout} {result.stderr}")


def stop_wine_server(env):
    """Ends wine's server for the end-to-end prefix, and with it every
    Windows program still running there; a next session starts a fresh
    one on its own screen."""
    if not under_wine() or env is None:
        return
    subprocess.run([launcher()[0], "--stop"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)


def program_path():
    path = os.environ.get("SORVANE_PROGRAM")
    if not path or not os.path.exists(path):
        raise X11Error("SORVANE_PROGRAM must name the built program")
    return path


def scratch_dir(prefix="sorvane-e2e-"):
    return tempfile.mkdtemp(prefix=prefix)


def remove_dir(path):
    shutil.rmtree(path, ignore_errors=True)
