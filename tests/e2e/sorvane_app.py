"""The running program as the end-to-end tests see it: where its controls
are on the screen, how to press them, and how to answer its dialogs."""

import functools
import os
import subprocess
import threading
import time

from area_layout import (AREA_HEIGHT, AREA_LEFT, AREA_TOP, AREA_WIDTH, PANEL_HEIGHT, PANEL_LEFT,
                         PANEL_TOP, PANEL_WIDTH)
from xvfb_session import program_path, under_wine, wait_process_ends, wait_until

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICTURES = os.path.join(ROOT, "app", "pictures")

# The titles of the file dialogs, Qt's on Linux and the system's on
# Windows, both in Chinese.
OPEN_DIALOG_TITLE = "打开"
SAVE_DIALOG_TITLE = "另存为"
WHOLE_SAVE_DIALOG_TITLE = "保存整张截图"
# The display area's context menu carries a title of its own.
CONTEXT_MENU_TITLE = "显示区菜单"


def native_path(path):
    """A path as the program's dialogs take it: a Unix path as it is, or
    the same file on wine's Z: drive."""
    return "Z:" + path.replace("/", "\\") if under_wine() else path


# Client-area rectangles of the controls (left, top, width, height).
DISPLAY_AREA = (AREA_LEFT, AREA_TOP, AREA_WIDTH, AREA_HEIGHT)
UPLOAD_BUTTON = (467, 13, 40, 64)
SAVE_BUTTON = (467, 77, 40, 56)
TOGGLE_BUTTON = (467, 133, 40, 88)
PANEL = (AREA_LEFT + PANEL_LEFT, AREA_TOP + PANEL_TOP, PANEL_WIDTH, PANEL_HEIGHT)


def system_python(code, *args):
    """Runs a snippet in Debian's python3, which has PIL."""
    return subprocess.run(["/usr/bin/python3", "-c", code, *args], check=True,
                          capture_output=True, timeout=120).stdout


def decode_rgb(path):
    """(width, height, rgb bytes, alpha bytes or None) of a picture, as PIL decodes it."""
    out = system_python(
        "import sys,PIL.Image as I\n"
        "im=I.open(sys.argv[1]); a=im.getchannel('A').tobytes() if 'A' in im.getbands() else b''\n"
        "rgb=im.convert('RGB').tobytes()\n"
        "sys.stdout.buffer.write(b'%d %d %d\\n'%(im.width,im.height,len(a))+rgb+a)", path)
    header, rest = out.split(b"\n", 1)
    w, h, alpha_len = map(int, header.split())
    return w, h, rest[:w * h * 3], (rest[w * h * 3:] if alpha_len else None)


@functools.lru_cache(maxsize=None)
def panel_rgb():
    """The panel picture's rgb bytes, as the first frame shows them."""
    w, h, rgb, _alpha = decode_rgb(os.path.join(PICTURES, "panel.jpg"))
    assert (w, h) == PANEL[2:], f"panel.jpg is {w}x{h}"
    return rgb


def enlarged(rgb, width, k):
    """rgb bytes of a picture `width` pixels wide with every pixel repeated
    as a k x k square, as a scaled display shows it."""
    if k == 1:
        return rgb
    out = bytearray()
    row_bytes = width * 3
    for y in range(len(rgb) // row_bytes):
        row = rgb[y * row_bytes:(y + 1) * row_bytes]
        wide = b"".join(row[i:i + 3] * k for i in range(0, row_bytes, 3))
        out += wide * k
    return bytes(out)


class Drag:
    """A drag from another program, as that program tells it line by line
    on its standard output: "dragging", "accepts", "copied T" or "ignored
    T", and "ended T" when the target has handed the drag back, T on the
    monotonic clock (a Linux program's) or, from a Windows program, the time
    the line came."""

    def __init__(self, source):
        self.source = source
        self.released = None  # when the button went up, on the monotonic clock
        self.outcome = None  # "copied" or "ignored"
        self._lines = []  # (word, time)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.source.stdout:
            came = time.monotonic()
            word, _, stamp = line.strip().partition(" ")
            self._lines.append((word, came if (under_wine() or not stamp) else float(stamp)))

    def said(self, word):
        """The time of the other program's first line `word`, or None."""
        return next((t for w, t in list(self._lines) if w == word), None)

    def ended(self):
        """When the target handed the drag back, or None while it has not."""
        return self.said("ended")


class RunningSorvane:
    """The program and its main window. `pixel_scale`: the device pixels a
    picture pixel takes each way on the screen (k on a scaled display),
    by which the picture controls' rectangles are enlarged."""

    def __init__(self, session, pixel_scale=1):
        self.session = session
        self.k = pixel_scale
        self.process = session.start([program_path()])
        self.window = session.find_window("Sorvane", pid=self.process.pid)
        self.origin = (0, 0)
        # The panel is painted over the pictures under it, so once the screen
        # shows it the whole first frame is there. On a scaled display the
        # window may first be placed again, once it knows its frame.
        expected_panel = enlarged(panel_rgb(), PANEL[2], self.k)

        def first_frame():
            left, top, _w, _h = session.geometry(self.window)
            self.origin = (left, top)
            return session.region(self.screen_rect(PANEL)) == expected_panel

        wait_until(first_frame, 20, "the first frame's panel")

    def screen_rect(self, rect):
        """A client-area rectangle of the picture controls in screen
        coordinates (at 100 %, any client-area rectangle)."""
        x, y, w, h = (v * self.k for v in rect)
        return (self.origin[0] + x, self.origin[1] + y, w, h)

    def close(self):
        if self.process.poll() is None:
            self.session.key(self.window, "Escape")
            try:
                return wait_process_ends(self.process)
            except AssertionError:
                self.process.kill()
        return self.process.poll()

    def press(self, rect):
        x, y, w, h = self.screen_rect(rect)
        self.session.click(x + w // 2, y + h // 2)

    # The program's other windows are found by what they are: a file dialog
    # by its title, as a dialog of the main window; a prompt as a dialog of
    # the window it asks about; a message by its title.

    def windows_of_kind(self, title=None, owner=None):
        """The program's visible windows other than the main one, with the
        given title and owner (WM_TRANSIENT_FOR) where these are given."""
        found = []
        for w in self.session.visible_windows(self.process.pid):
            if w == self.window:
                continue
            if title is not None and self.session.window_name(w) != title:
                continue
            if owner is not None and self.session.transient_for(w) != owner:
                continue
            found.append(w)
        return found

    def wait_window_of_kind(self, what, title=None, owner=None, timeout=20):
        def one():
            found = self.windows_of_kind(title, owner)
            return found[0] if len(found) == 1 else None
        return wait_until(one, timeout, what)

    def file_dialog(self, kind, title=None):
        """The open ("open") or save ("save") dialog over the main window, once
        shown; `title` for a dialog with a title of its own."""
        if title is None:
            title = OPEN_DIALOG_TITLE if kind == "open" else SAVE_DIALOG_TITLE
        return self.wait_window_of_kind(f"the {kind} dialog ({title!r})", title, self.window)

    def prompt_over(self, window):
        """The question a dialog asks about itself (replace the file?), once shown."""
        return self.wait_window_of_kind(f"a prompt over window {window}", owner=window)

    def context_menu(self):
        """The display area's context menu, once shown."""
        return self.wait_window_of_kind("the context menu", CONTEXT_MENU_TITLE)

    def message(self, title):
        """A message box of the main window with the given title, once shown."""
        return self.wait_window_of_kind(f"the message {title!r}", title, self.window)

    def wait_dialogs_closed(self, timeout=20):
        wait_until(lambda: not self.windows_of_kind(), timeout, "the dialogs to close")

    def key_to(self, window, *keys):
        """Sends keys to `window` once it has the keyboard focus."""
        self.session.focus(window)
        self.session.xdotool("key", *keys)
        return window

    def choose_file(self, kind, path, title=None):
        """Types a full path into the open or save dialog (the one titled
        `title`, where given) and confirms it; returns the dialog."""
        dialog = self.key_to(self.file_dialog(kind, title), "ctrl+a")
        name = native_path(path)
        if name.isascii():
            self.session.type_text(name)
        else:
            # xdotool cannot type what the keyboard map lacks (Chinese);
            # the name comes through the clipboard, as a user pastes it.
            self.session.set_clipboard_text(name)
            self.session.xdotool("key", "ctrl+v")
        self.session.xdotool("key", "Return")
        return dialog

    def drop_from_other_program(self, kind, value, test, source_program=None):
        """Drags from another program's window onto the display area and
        drops there; returns the Drag, once the other program has seen its
        drag end ("copied" or "ignored"). The program keeps serving the
        dragged data until it is ended (`test` ends it at its cleanup).
        `source_program` is the drag source to run (by default the build's
        own, SORVANE_DRAG_SOURCE)."""
        argument = value if kind == "--text" else native_path(value)
        program = source_program or os.environ["SORVANE_DRAG_SOURCE"]
        source = self.session.start([program, kind, argument], stdout=subprocess.PIPE, text=True)
        # Cleanups run last first: the program ends, then its output (which
        # the reader holds until the program has ended) is closed.
        test.addCleanup(source.stdout.close)
        test.addCleanup(lambda: (source.kill(), source.wait(10)))
        drag = Drag(source)
        self.session.find_window("drag source", pid=source.pid)
        self.session.click_and_hold(100, 100)
        # Moves made before the drag has started would be lost to it.
        wait_until(lambda: drag.said("dragging"), 20, "the other program to start its drag")
        x, y, w, h = self.screen_rect(DISPLAY_AREA)
        target = (x + w // 2, y + 100)
        # The pointer crosses into the window in steps; the drop waits until
        # the window has said that it takes this drag, when it does.
        for i in range(1, 11):
            self.session.move_pointer(100 + (target[0] - 100) * i // 10,
                                      100 + (target[1] - 100) * i // 10)
        if kind != "--text":
            wait_until(lambda: drag.said("accepts"), 20, "the window to accept the drag")
        drag.released = time.monotonic()
        self.session.release_button()
        drag.outcome = wait_until(lambda: drag.said("copied") and "copied" or
                                  drag.said("ignored") and "ignored", 20, "the drag to end")
        return drag

    def display_pixels(self):
        """The display area's pixels as the screen shows them."""
        return self.session.region(self.screen_rect(DISPLAY_AREA))

    def wait_display(self, expected, what, explain=None, timeout=10):
        """The display area's pixels once they equal `expected`."""
        return self.session.wait_region(self.screen_rect(DISPLAY_AREA), expected, timeout,
                                        what, explain)
