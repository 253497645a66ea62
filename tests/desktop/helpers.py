# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the desktop tests share, imported by each of them (no test file imports another):

Retry, NotYet   waiting for a state to come: only NotYet ("not there yet") is tried again, with
                growing pauses; an AssertionError is a wrong state and fails at once.
settled_shot    the client area once drobi has handled what it was sent and holds still.
running, shots_folder, step, ends
                a part of the desktop entered and always left, the folder of a test's
                screenshots, a check's failure named by its step, how the program must end.
centred_by_the_rule, client_size, motif_without_minimise, openbox_close_box, above_another_program
                checks of the window that several files make.
tenths          the stopwatch's time, as its words say it, in tenths of a second.
setting, qt_version, build_folder
                what CTest gives a test through the environment, worked out from the program
                where it can be when a test is run by hand, and else named.
"""

import os
import re
import subprocess
import time
from contextlib import contextmanager
from pathlib import Path

import pytest

from window import SILVER
from xsession import StartError, activate, end_process


def setting(name):
    """The path CTest gives in the environment variable name; without it the run stops, naming it."""
    value = os.environ.get(name)
    if not value:
        pytest.exit("%s is not set: run the desktop tests through CTest (ctest -R desktop)" % name, 2)
    return Path(value).resolve()


def qt_version(drobi):
    """The Qt drobi runs with, as (major, minor, patch): DROBI_QT_VERSION (CTest gives the one it
    was built with), else the version in the file name of the libQt6Core it loads."""
    value = os.environ.get("DROBI_QT_VERSION")
    if not value:
        libraries = subprocess.run(["ldd", str(drobi)], capture_output=True, text=True).stdout
        core = re.search(r"^\s*libQt6Core\.so\S* => (\S+)", libraries, re.MULTILINE)
        found = core and re.search(r"\.so\.(\d+\.\d+\.\d+)$", os.path.realpath(core.group(1)))
        if not found:
            pytest.exit("DROBI_QT_VERSION is not set, and the Qt %s loads has no version in its file name: "
                        "set it to that Qt's version (6.4.2)" % drobi, 2)
        value = found.group(1)
    return tuple(int(part) for part in value.split("."))


def build_folder():
    """The build folder to install from: DROBI_BUILD_DIR, else the one the tests are run in (as
    the README's command runs them, from build/tests/desktop)."""
    if os.environ.get("DROBI_BUILD_DIR"):
        return setting("DROBI_BUILD_DIR")
    for folder in [Path.cwd(), *Path.cwd().parents]:
        if (folder / "CMakeCache.txt").is_file():
            return folder
    pytest.exit("DROBI_BUILD_DIR is not set, and %s is in no build folder: set it to the build folder "
                "to install" % Path.cwd(), 2)


class NotYet(Exception):
    """What is waited for has not come yet (the window not drawn, not placed, nothing said):
    Retry tries again. A state that has come and is wrong raises AssertionError instead."""


class Retry:
    """Calls a check until it returns, and returns what it returned. Only the exceptions named in
    retry_on (NotYet unless told) mean "not yet": the check is called again after a pause that
    starts at interval and grows by backoff up to longest. Any other exception, an
    AssertionError first of all, is a real failure and is raised at once. When the time is up,
    an AssertionError says what was still missing."""

    # A state that comes, comes within a fraction of a second on an idle machine; the time is for
    # a loaded one, and only a wrong state waits it out.
    def __init__(self, timeout=10.0, retry_on=(NotYet,), interval=0.02, backoff=1.5, longest=0.5):
        self.timeout = timeout
        self.retry_on = retry_on
        self.interval = interval
        self.backoff = backoff
        self.longest = longest

    def __call__(self, check, *args, **kwargs):
        end = time.monotonic() + self.timeout
        pause = self.interval
        while True:
            try:
                return check(*args, **kwargs)
            except self.retry_on as error:
                left = end - time.monotonic()
                if left <= 0:
                    raise AssertionError("not within %g s: %s" % (self.timeout, error)) from None
            time.sleep(min(pause, left))
            pause = min(pause * self.backoff, self.longest)


def _still(image, hidden):
    """The image with the boxes that change by themselves (the running stopwatch) blanked."""
    if not hidden:
        return image.tobytes()
    image = image.copy()
    for box in hidden:
        image.paste((0, 0, 0), box)
    return image.tobytes()


def settled_shot(program, before=None, hidden=()):
    """The client area once drobi has handled everything it was sent and the window holds
    still: NotYet while one of drobi's threads runs or waits to run, while two grabs in a row
    differ, or while the window still shows `before` (a shot from before the pupil's action).
    hidden: device boxes (left, top, right, bottom) of the client area left out of the
    comparisons, for a stopwatch that runs."""
    # Idle, two grabs, idle again and a third grab: whatever drobi was sent before the first
    # look either keeps one of its threads running at a look or changes one of the grabs.
    shots = []
    for look in ("idle", "grab", "grab", "idle", "grab"):
        if look == "idle":
            busy = program.busy_threads()
            if busy:
                raise NotYet("drobi is still busy (%s running)" % ", ".join(busy))
        else:
            shots.append(program.client_shot())
            if len(shots) > 1 and _still(shots[-1], hidden) != _still(shots[-2], hidden):
                raise NotYet("the window is still being drawn")
    second = shots[-1]
    if before is not None and _still(second, hidden) == _still(before, hidden):
        raise NotYet("the window still shows what it showed before")
    return second


def clock_box(facts, scale=1):
    """The stopwatch's frame in device pixels of the client area, for settled_shot's hidden."""
    left, top, width, height = facts.box("Shape2")
    return tuple(int(v * scale) for v in (left, top, left + width, top + height))


def shots_folder(name):
    folder = Path(os.environ.get("DROBI_SHOTS", "desktop-shots")) / re.sub(r"[^\w.=-]+", "-", name)
    folder.mkdir(parents=True, exist_ok=True)
    return folder.resolve()


@contextmanager
def running(context):
    """Enters the context manager, and leaves it whatever happens; a part that cannot be
    started fails the test in one line."""
    try:
        entered = context.__enter__()
    except StartError as error:
        pytest.fail(str(error), pytrace=False)
    try:
        yield entered
    finally:
        context.__exit__(None, None, None)


def step(what, action, *args):
    """Runs the action; its failure is reported under the step's name."""
    try:
        return action(*args)
    except AssertionError as error:
        raise AssertionError("%s: %s" % (what, error)) from None


def equal(got, expected):
    assert got == expected, "%r, expected %r" % (got, expected)


def ends(program, how, seconds):
    code, took = program.ends_within(seconds)
    assert code == 0 and took <= seconds, "%s: exit code %s after %.2f s (limit %g s, exit code 0); drobi said: %s" % (
        how, "none, still running" if code is None else code, took, seconds, program.output())


def centred_by_the_rule(x, program, tolerance=0):
    """The outer (frame) rectangle centred on the root window, halves rounded down, never above
    or left of 0. Where a window manager runs, the frame has a title bar above the client (every
    window manager here draws one); where none runs, the outer rectangle is the client's. NotYet
    until the window manager has said the frame, drobi has centred the window by it, and the
    window holds its place."""
    frame = program.frame_extents()
    if x.supporting_wm() is not None:
        if frame is None:
            raise NotYet("the window manager has not said the window's frame (_NET_FRAME_EXTENTS)")
        assert frame[2] > 0, "no title bar: frame extents left, right, top, bottom %s" % (frame,)
    left, right, top, bottom = frame or (0, 0, 0, 0)
    cx, cy, cw, ch = program.client_geometry()
    if (program.frame_extents(), program.client_geometry()) != (frame, (cx, cy, cw, ch)):
        raise NotYet("the window is still being placed")
    ow, oh = cw + left + right, ch + top + bottom
    root = x.root.get_geometry()
    ex, ey = centred_on(root.width, ow), centred_on(root.height, oh)
    if abs(cx - left - ex) <= tolerance and abs(cy - top - ey) <= tolerance:
        return
    # drobi centres the window by its client size when it shows it, and again by its outer size
    # when the window manager publishes the frame. The frame is on the window before drobi has
    # read it: on a loaded machine the window can be seen for a while where the first centring
    # put it, the client there or (metacity 3.58) the frame. Anywhere else it is wrong at once.
    first = centred_on(root.width, cw), centred_on(root.height, ch)
    for name, (px, py) in (("client", (cx, cy)), ("frame", (cx - left, cy - top))):
        if abs(px - first[0]) <= tolerance and abs(py - first[1]) <= tolerance:
            raise NotYet("the %s stands at %d,%d on %dx%d, where the client %dx%d is centred: not yet "
                         "centred again by the frame %s, which puts the outer rectangle at %d,%d"
                         % (name, px, py, root.width, root.height, cw, ch, (left, right, top, bottom), ex, ey))
    raise AssertionError("outer %dx%d at %d,%d on %dx%d, frame %s; centred is %d,%d"
                         % (ow, oh, cx - left, cy - top, root.width, root.height, (left, right, top, bottom),
                            ex, ey))


def centred_on(desktop, outer):
    """Where a length is centred on the desktop's: half the difference, rounded down, never below 0."""
    return max(0, (desktop - outer) // 2)


def client_size(x, program, facts, scale=1):
    _, _, w, h = program.client_geometry()
    expected = tuple(int(v * scale + 0.5) for v in facts.client)
    assert (w, h) == expected, "client %dx%d, expected %dx%d" % (w, h, *expected)


def motif_without_minimise(x, program):
    """The window's own request (openbox ignores it): Motif functions and decorations without
    minimise and maximise, with closing."""
    hints = x.property(program.window, "_MOTIF_WM_HINTS")
    assert hints and len(hints) >= 3, "no _MOTIF_WM_HINTS"
    flags, functions, decorations = hints[:3]
    # functions: all 1, minimise 8, maximise 16, close 32; decorations: all 1, minimise 32, maximise 64
    assert (flags & 1 and not functions & 1 and not functions & 24 and functions & 32
            and flags & 2 and not decorations & 1 and not decorations & 96), (
        "_MOTIF_WM_HINTS flags %d, functions %d, decorations %d" % (flags, functions, decorations))


def openbox_close_box(x, program):
    """The close box in openbox's title bar: the rightmost square button window in the frame
    above the client; its centre on the screen."""
    cx, cy, _, _ = program.client_geometry()
    top = cy - program.frame_extents()[2]
    frame = program.window
    while frame.query_tree().parent.id != x.root.id:
        frame = frame.query_tree().parent
    best = None
    for child in x.windows(frame):
        g = child.get_geometry()
        at = x.root.translate_coords(child, 0, 0)
        if g.width == g.height and 8 <= g.width <= 32 and at.y >= top and at.y + g.height <= cy:
            if best is None or at.x > best[0]:
                best = (at.x, at.x + g.width // 2, at.y + g.height // 2)
    assert best, "no close box found in the frame"
    return best[1:]


def active(x, window):
    """NotYet until the window is the active one."""
    now = x.active_window()
    if now != window.id:
        raise NotYet("%#x is not the active window yet (%#x is)" % (window.id, now or 0))


def above_another_program(x, program, facts, look):
    """Another program's window over the whole screen, made the active one: the window stays
    above it, and the screen (look(name) reads it) shows the window's task frame."""
    root = x.root.get_geometry()
    other = subprocess.Popen(["xmessage", "-geometry", "%dx%d+0+0" % (root.width, root.height), "another program"],
                             env=program.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # Asked for before the window manager manages the window, the activation is dropped:
        # the window is taken from the window manager's own list.
        def xmessage_window():
            managed = x.client_list()
            for w in x.windows():
                wm_class = x.property(w, "WM_CLASS")
                if w.id in managed and wm_class and bytes(wm_class).split(b"\0")[0] == b"xmessage":
                    return w
            raise NotYet("the window manager manages no xmessage window")
        window = Retry()(xmessage_window)
        activate(x, window)
        Retry()(active, x, window)
        l, t, w, _ = facts.box("Shp_z")
        look("above").plain(l, t, w, 1, SILVER)
    finally:
        end_process(other)


_NUMBERS = dict(
    [(word, n) for n, word in enumerate("ноль один два три четыре пять шесть семь восемь девять десять одиннадцать "
                                        "двенадцать тринадцать четырнадцать пятнадцать шестнадцать семнадцать "
                                        "восемнадцать девятнадцать".split())]
    + [("одна", 1), ("две", 2), ("двадцать", 20), ("тридцать", 30), ("сорок", 40), ("пятьдесят", 50)])
_UNITS = {"час": 36000, "мин": 600, "сек": 10, "и": 10, "дес": 1}


def tenths(time):
    """The tenths of a second in the stopwatch's time as its words say it ("две минуты пятнадцать
    и восемь десятых секунды" is 1358); a word that is neither a number nor a unit is a KeyError."""
    total = number = 0
    for word in time.split():
        if word in _NUMBERS:
            number += _NUMBERS[word]
        else:
            total, number = total + number * _UNITS[word if word == "и" else word[:3]], 0
    return total
