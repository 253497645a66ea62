# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi in a real X window (Xvfb and openbox), driven as a pupil drives it: clicks at the
controls' places on the screen and key presses, with screenshots to see what came of them."""

import time

import pytest

from window import LIME, RED, Look
from xsession import Retry


def centred_by_the_rule(x, program, tolerance=0):
    """The outer (frame) rectangle centred on the root window, halves rounded down, never above
    or left of 0."""
    left, right, top, bottom = program.frame_extents() or (0, 0, 0, 0)
    cx, cy, cw, ch = program.client_geometry()
    ow, oh = cw + left + right, ch + top + bottom
    root = x.root.get_geometry()
    ex, ey = max(0, (root.width - ow) // 2), max(0, (root.height - oh) // 2)
    assert abs(cx - left - ex) <= tolerance and abs(cy - top - ey) <= tolerance, (
        "outer %dx%d at %d,%d on %dx%d, frame %s; centred is %d,%d"
        % (ow, oh, cx - left, cy - top, root.width, root.height, (left, right, top, bottom), ex, ey))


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


def icon_32(x, program):
    """_NET_WM_ICON holds a 32 by 32 image that is not blank."""
    values = list(x.property(program.window, "_NET_WM_ICON") or [])
    i = 0
    while i + 1 < len(values):
        w, h = values[i], values[i + 1]
        pixels = values[i + 2:i + 2 + w * h]
        if (w, h) == (32, 32) and len(set(pixels)) > 1:
            return
        i += 2 + w * h
    raise AssertionError("no 32x32 image that is not blank in _NET_WM_ICON")


def actions_fixed(x, program):
    """Openbox offers no maximising and no resizing for a window of fixed size, and closing."""
    actions = x.atoms(program.window, "_NET_WM_ALLOWED_ACTIONS")
    assert ("_NET_WM_ACTION_CLOSE" in actions and "_NET_WM_ACTION_MAXIMIZE" not in actions
            and "_NET_WM_ACTION_RESIZE" not in actions), actions


def client_size(x, program, facts, scale=1):
    _, _, w, h = program.client_geometry()
    expected = tuple(int(v * scale + 0.5) for v in facts.client)
    assert (w, h) == expected, "client %dx%d, expected %dx%d" % (w, h, *expected)


WINDOW_MANAGER_VIEW = {
    "type-normal": lambda x, p, f: _equal(x.atoms(p.window, "_NET_WM_WINDOW_TYPE")[:1], ["_NET_WM_WINDOW_TYPE_NORMAL"]),
    "state-above": lambda x, p, f: _contains(x.atoms(p.window, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"),
    "no-maximise-no-resize": lambda x, p, f: actions_fixed(x, p),
    "motif-no-minimise": lambda x, p, f: motif_without_minimise(x, p),
    "client-1004x542": lambda x, p, f: client_size(x, p, f),
    "centred": lambda x, p, f: Retry(2)(centred_by_the_rule, x, p),
    "wm-class-drobi": lambda x, p, f: _equal(bytes(x.property(p.window, "WM_CLASS") or b"").split(b"\0")[0], b"drobi"),
    "icon-32": lambda x, p, f: icon_32(x, p),
}


def _equal(got, expected):
    assert got == expected, "%r, expected %r" % (got, expected)


def _contains(got, item):
    assert item in got, "%s not in %r" % (item, got)


@pytest.mark.parametrize("check", list(WINDOW_MANAGER_VIEW), ids=list(WINDOW_MANAGER_VIEW))
def test_window_manager_view(desktop, window, facts, check):
    WINDOW_MANAGER_VIEW[check](desktop, window, facts)


class Pupil:
    """Clicks a control and waits (up to 3 s) for the screen to show what it must."""

    def __init__(self, program, facts, folder):
        self.program, self.facts, self.folder = program, facts, folder

    def look(self, name=None):
        image = self.program.client_shot()
        if name:
            image.save(self.folder / (name + ".png"), compress_level=1)
        return Look(image, self.facts)

    def until(self, name, check, timeout=3.0):
        return Retry(timeout)(lambda: check(self.look(name)))

    def press(self, control, name, check):
        self.program.click(*self.facts.centre(control))
        return self.until(name, check)


def test_two_passes_with_the_mouse(desktop, window, facts, references, folder):
    pupil = Pupil(window, facts, folder)
    last = facts.count
    _step("task 1 in its frame: silver outline, white gap, the picture", pupil.until, "task1",
          lambda look: (look.task(1, references), look.no_bar()))
    desktop.grab().save(folder / "screen-task1.png", compress_level=1)

    before = pupil.look().verdict()
    _step("\"далее\" before any answer keeps task 1", pupil.press, "Btn_zd", "p1-task1-early",
          lambda look: (_changed(look.verdict(), before), look.task(1, references), look.no_bar()))
    _step("\"повторить\" is greyed at the start, \"далее\" works", pupil.until, "start",
          lambda look: (look.greyed("Btn_2"), look.enabled("Btn_zd")))

    for p in (1, 2):
        for n in range(1, last + 1):
            k = facts.answer(n)
            step = "pass %d, task %d: " % (p, n)
            if p == 1:
                wrong = facts.wrong(n)
                _step(step + "wrong answer %d shows a red bar over it" % wrong, pupil.press,
                      "k%d" % wrong, "p1-task%d-wrong" % n, lambda look: (look.task(n, references), look.bar(wrong, RED)))
                before = pupil.look().verdict()
                _step(step + "\"далее\" after a wrong answer keeps the task", pupil.press, "Btn_zd",
                      "p1-task%d-refused" % n, lambda look: (
                          _changed(look.verdict(), before), look.task(n, references), look.bar(wrong, RED)))
            _step(step + "right answer %d shows a lime bar over it" % k, pupil.press, "k%d" % k,
                  "p%d-task%d-right" % (p, n), lambda look: (look.task(n, references), look.bar(k, LIME)))
            if n < last:
                _step(step + "\"далее\" shows task %d without a bar" % (n + 1), pupil.press, "Btn_zd",
                      "p%d-task%d" % (p, n + 1), lambda look: (look.task(n + 1, references), look.no_bar()))
        _step("pass %d: after task %d \"далее\" is greyed and \"повторить\" works" % (p, last), pupil.until,
              "p%d-end" % p, lambda look: (look.greyed("Btn_zd"), look.enabled("Btn_2")))
        window.click(*facts.centre("Btn_zd"))
        # The stopwatch moving shows that the click on "далее" before it has been handled.
        window.click(*facts.centre("SpeedButton1"))
        _step("pass %d: the greyed \"далее\" keeps task %d" % (p, last), pupil.until, "p%d-next-refused" % p,
              lambda look: (_moving(look.clock(references)), look.task(last, references), look.bar(facts.answer(last), LIME)))
        if p == 1:
            _step("\"повторить\" shows task 1 again", pupil.press, "Btn_2", "p2-task1",
                  lambda look: (look.task(1, references), look.no_bar()))
            _step("after \"повторить\" it is greyed and \"далее\" works again", pupil.until, "p2-start",
                  lambda look: (look.greyed("Btn_2"), look.enabled("Btn_zd")))

    window.click(*facts.centre("Button2"))
    _ends(window, "\"закрыть\"", 1.0)


def _step(what, action, *args):
    try:
        action(*args)
    except AssertionError as error:
        raise AssertionError("%s: %s" % (what, error)) from None


def _changed(now, before):
    assert now != before, "the verdict line did not change"


def _moving(shown):
    assert shown != "000000", "the stopwatch still shows 0.00.00.0"


def _ends(program, how, seconds):
    code, took = program.ends_within(seconds)
    assert code == 0 and took <= seconds, "%s: exit code %s after %.2f s (limit %g s, exit code 0); drobi said: %s" % (
        how, "none, still running" if code is None else code, took, seconds, program.output())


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


def tabs(n):
    return ["Tab"] * n


def test_keyboard(desktop, window, facts, references, folder):
    pupil = Pupil(window, facts, folder)
    window.focus()
    Retry(3)(lambda: _equal(desktop.active_window(), window.window.id))
    pupil.until("k-task1", lambda look: (look.task(1, references), look.no_bar()))
    a = facts.answer(1)
    k1 = LIME if a == 1 else RED
    desktop.keys("Tab", "space")
    _step("Tab from the hidden button reaches k1, Space presses it", pupil.until, "k-space-k1",
          lambda look: look.bar(1, k1))
    if a != 1:
        desktop.keys(*tabs(a - 1), "Return")
        _step("Tab to k%d, Enter presses it (lime bar)" % a, pupil.until, "k-enter-k%d" % a,
              lambda look: look.bar(a, LIME))
    # From k$a past the answer buttons to "далее".
    desktop.keys(*tabs(5 - a), "Return")
    _step("Tab to \"далее\", Enter shows task 2", pupil.until, "k-task2",
          lambda look: (look.task(2, references), look.no_bar()))
    # From "далее" the focus goes to the hidden button ("повторить" is greyed), then to k1.
    desktop.keys("Tab", "Tab", "space")
    _step("Tab Tab from \"далее\" passes the hidden button and reaches k1", pupil.until, "k-k1-again",
          lambda look: look.bar(1, LIME if facts.answer(2) == 1 else RED))
    desktop.click(*openbox_close_box(desktop, window))
    _ends(window, "the close box in openbox's title bar", 1.0)


def test_stopwatch(desktop, window, facts, references, folder):
    pupil = Pupil(window, facts, folder)
    _step("the stopwatch shows 0.00.00.0 in its glyphs", pupil.until, "sw-start",
          lambda look: look.clock_shows(references, "000000"))
    window.click(*facts.centre("SpeedButton1"))
    time.sleep(3)  # the stopwatch runs for a while, as a pupil lets it
    _step("after \"старт\" and about 3 s", lambda: pupil.look("sw-3s").clock_shows(references, "0000[234][0-9]"))
    window.click(*facts.centre("SpeedButton2"))
    time.sleep(0.3)
    a = pupil.look("sw-paused-a")
    time.sleep(1)
    b = pupil.look("sw-paused-b")
    assert a.image.tobytes() == b.image.tobytes(), "after \"пауза\" two screenshots 1 s apart differ"
    _step("the paused time is still about 3 s", b.clock_shows, references, "0000[234][0-9]")
    _step("\"сброс\" shows 0.00.00.0", pupil.press, "Button3", "sw-reset",
          lambda look: look.clock_shows(references, "000000"))
    window.close_through_window_manager()
    _ends(window, "closing through the window manager (_NET_CLOSE_WINDOW)", 1.0)


def test_alt_f4(desktop, window):
    window.focus()
    Retry(3)(lambda: _equal(desktop.active_window(), window.window.id))
    desktop.keys("alt+F4")
    _ends(window, "Alt+F4", 1.0)
