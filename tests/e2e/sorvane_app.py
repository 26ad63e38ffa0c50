"""The running program as the end-to-end tests see it: where its controls
are on the screen, how to press them, and how to answer its dialogs."""

import functools
import os
import subprocess

from xvfb_session import program_path, wait_process_ends, wait_until

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICTURES = os.path.join(ROOT, "app", "pictures")

# Client-area rectangles of the controls (left, top, width, height).
DISPLAY_AREA = (1, 0, 460, 878)
UPLOAD_BUTTON = (467, 13, 40, 64)
SAVE_BUTTON = (467, 77, 40, 56)
TOGGLE_BUTTON = (467, 133, 40, 88)
PANEL = (36, 169, 372, 435)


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


class RunningSorvane:
    def __init__(self, session):
        self.session = session
        self.process = session.start([program_path()])
        self.window = session.find_window("Sorvane", pid=self.process.pid)
        left, top, _w, _h = session.geometry(self.window)
        self.origin = (left, top)
        # The panel is painted over the pictures under it, so once the screen
        # shows it the whole first frame is there.
        session.wait_region(self.screen_rect(PANEL), panel_rgb(), what="the first frame's panel")

    def screen_rect(self, rect):
        """A client-area rectangle in screen coordinates."""
        x, y, w, h = rect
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

    def dialogs(self):
        """The program's visible windows besides the main one: dialogs and prompts."""
        return [w for w in self.session.visible_windows(self.process.pid) if w != self.window]

    def dialog(self, besides=(), timeout=20):
        """The newest file dialog or prompt, once one other than `besides` is shown."""
        shown = wait_until(lambda: [w for w in self.dialogs() if w not in besides], timeout,
                           "a dialog to appear" + (f" besides {list(besides)}" if besides else ""))
        return shown[-1]

    def wait_dialogs_closed(self, timeout=20):
        wait_until(lambda: not self.dialogs(), timeout, "the dialogs to close")

    def key_to_dialog(self, *keys, besides=()):
        """Sends keys to the newest dialog other than `besides` once it has
        the keyboard focus; returns the dialog."""
        dialog = self.dialog(besides)
        self.session.focus(dialog)
        self.session.xdotool("key", *keys)
        return dialog

    def choose_file(self, path):
        """Types a full path into the open or save dialog and confirms it;
        returns the dialog."""
        dialog = self.key_to_dialog("ctrl+a")
        self.session.type_text(path)
        self.session.xdotool("key", "Return")
        return dialog

    def display_pixels(self):
        """The display area's pixels as the screen shows them."""
        return self.session.region(self.screen_rect(DISPLAY_AREA))

    def wait_display(self, expected, what, explain=None, timeout=10):
        """The display area's pixels once they equal `expected`."""
        return self.session.wait_region(self.screen_rect(DISPLAY_AREA), expected, timeout,
                                        what, explain)
