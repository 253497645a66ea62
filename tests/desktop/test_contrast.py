# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi in high contrast when the desktop asks for it, measured on the screen's pixels.

The desktop asks through its settings portal (org.freedesktop.appearance "contrast" = 1, read
with ReadOne, or Read from an older portal), or by a high-contrast GTK theme that XSETTINGS
names (xsettingsd here, as a settings daemon serves it) or GTK_THEME gives. Then every text of
the window stands at least 7:1 against its background and every mark (the verdict bar, the task's
frame, the groups' lines, the buttons' outlines, the greyed button's caption) at least 3:1, by
WCAG's ratio of relative luminances; the wrong answer's bar is told from the right one's by its
shape, not by its colour alone. Asked while drobi runs, the window changes, and asked no more it
is again exactly the window it was. A desktop that does not ask changes no pixel.
"""

import collections

import pytest

from helpers import NotYet, Retry, running, settled_shot
from settings_portal import SettingsPortal
from xsession import Program, SessionBus, XSettings


def luminance(colour):
    def linear(value):
        value /= 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    darker, lighter = sorted((luminance(a), luminance(b)))
    return (lighter + 0.05) / (darker + 0.05)


# Each text of the window in a box of client pixels, and the ratio it must reach: 7:1, that of
# WCAG's higher level, and 3:1 for the greyed caption, a mark that says the button does nothing.
TEXTS = {
    "the title": ((18, 10, 110, 28), 7),
    "the verdict": ((360, 10, 100, 28), 7),
    "the task's number": ((624, 10, 130, 28), 7),
    "the task's question": ((21, 45, 730, 50), 7),
    "caption задания": ((768, 30, 70, 16), 7),
    "caption выполнено": ((768, 102, 90, 16), 7),
    "caption ошибки": ((768, 174, 70, 16), 7),
    "caption выбор ответа": ((24, 398, 115, 16), 7),
    "caption секундомер": ((768, 398, 100, 16), 7),
    "count of the task": ((850, 54, 50, 36), 7),
    "count done": ((850, 126, 50, 36), 7),
    "count of mistakes": ((850, 198, 50, 36), 7),
    "the stopwatch's units": ((776, 418, 150, 16), 7),
    "the stopwatch's digits": ((776, 440, 195, 40), 7),
}
BUTTONS = ["k1", "k2", "k3", "k4", "Btn_zd", "Button2", "SpeedButton1", "SpeedButton2", "Button3"]
GREYED = "Btn_2"
# Marks as a pixel on the mark's line beside a pixel of the white it stands on (client pixels).
LINES = {
    "the task's frame": ((16, 100), (13, 100)),
    "a group's line": ((760, 210), (757, 210)),
    "an answer button's outline": ((308, 432), (305, 432)),
    "a push button's outline": ((622, 431), (619, 431)),
    "a stopwatch button's outline": ((768, 504), (765, 504)),
    "the stopwatch's frame": ((768, 455), (765, 455)),
}
FRAME_PIXEL, SILVER, BLACK = (16, 100), (192, 192, 192), (0, 0, 0)


def text_contrast(shot, box):
    """The text's ratio: its most contrasting pixel against the box's commonest colour, its
    background (the core of a stroke is the text's own colour, its edges blend)."""
    left, top, width, height = box
    pixels = list(shot.crop((left, top, left + width, top + height)).getdata())
    background = collections.Counter(pixels).most_common(1)[0][0]
    return max(ratio(p, background) for p in pixels)


def bar_row(shot, facts, k):
    """The middle row inside the verdict bar over answer button k, as ratios to the white
    beside the bar."""
    left = facts.box("k%d" % k)[0]
    y = facts.box("ind")[1] + 2
    white = shot.getpixel((left - 2, y))
    return [ratio(shot.getpixel((x, y)), white) for x in range(left + 1, left + 26)]


def contrast_faults(shot, facts, verdict_shown=True):
    """What stands below its ratio in a shot of the window: its texts (the verdict where one is
    shown), the buttons' captions and the marks' lines."""
    faults = []
    for name, (box, least) in TEXTS.items():
        if name == "the verdict" and not verdict_shown:
            continue
        got = text_contrast(shot, box)
        if got < least:
            faults.append("%s %.2f:1, at least %d:1" % (name, got, least))
    for name in BUTTONS + [GREYED]:
        left, top, width, height = facts.box(name)
        got = text_contrast(shot, (left + 3, top + 3, width - 6, height - 6))
        least = 3 if name == GREYED else 7
        if got < least:
            faults.append("the caption of %s %.2f:1, at least %d:1" % (name, got, least))
    for name, (on, beside) in LINES.items():
        got = ratio(shot.getpixel(on), shot.getpixel(beside))
        if got < 3:
            faults.append("%s %.2f:1, at least 3:1" % (name, got))
    return faults


def bar_faults(shot, facts, k, right):
    """The verdict bar over answer button k at 3:1 at least, and seen without colour the right
    one whole, the wrong one broken by the white between its pieces."""
    row = bar_row(shot, facts, k)
    name = "the right answer's bar" if right else "the wrong answer's bar"
    faults = [] if max(row) >= 3 else ["%s %.2f:1 at most, at least 3:1" % (name, max(row))]
    if right and min(row) < 3:
        faults.append("%s is not whole: %.2f:1 in places" % (name, min(row)))
    if not right and min(row) > 1.2:
        faults.append("%s has no gap: %.2f:1 at least, as whole as the right one's" % (name, min(row)))
    return faults


def in_high_contrast(program, facts):
    """The settled window once it measures as high contrast (the desktop's answer may come a
    moment after the first frame); the ratios it still misses when the time is up."""
    def check():
        shot = settled_shot(program)
        faults = contrast_faults(shot, facts, verdict_shown=False)
        if faults:
            raise NotYet("; ".join(faults))
        return shot
    return Retry(timeout=30)(check)


def answer(program, facts, k, before):
    program.click(*facts.centre("k%d" % k))
    return Retry(timeout=30)(settled_shot, program, before)


def look(program):
    """"high" or "normal", by the task's frame, once the window shows one of them."""
    shot = settled_shot(program)
    pixel = shot.getpixel(FRAME_PIXEL)
    if pixel == BLACK:
        return "high", shot
    if pixel == SILVER:
        return "normal", shot
    raise NotYet("the task's frame is %r" % (pixel,))


def showing(program, wanted):
    def check():
        seen, shot = look(program)
        if seen != wanted:
            raise NotYet("the window is in its %s look" % seen)
        return shot
    return Retry(timeout=30)(check)


def first_shot(program):
    return Retry(timeout=30)(settled_shot, program)


@pytest.mark.parametrize("asked_by", ["portal", "portal-read", "xsettings-HighContrast",
                                      "xsettings-HighContrastInverse", "gtk-theme"])
def test_high_contrast_when_asked(desktop, drobi, facts, folder, asked_by):
    desktop.park_pointer()
    with running(SessionBus()) as bus:
        env = {"DBUS_SESSION_BUS_ADDRESS": bus.address}
        if asked_by.startswith("portal"):
            asking = SettingsPortal(bus, folder, contrast=1, version=1 if asked_by == "portal-read" else 2)
        elif asked_by.startswith("xsettings"):
            asking = XSettings(desktop, folder, asked_by.split("-", 1)[1])
        else:
            asking = None
            env["GTK_THEME"] = "HighContrast"
        with running(asking) if asking else running(SessionBus()), \
                running(Program(drobi, desktop, folder, env=env)) as program:
            before = in_high_contrast(program, facts)
            wrong_k, right_k = facts.wrong(1), facts.answer(1)
            wrong = answer(program, facts, wrong_k, before)
            wrong.save(folder / "wrong.png")
            right = answer(program, facts, right_k, wrong)
            right.save(folder / "right.png")
            faults = contrast_faults(wrong, facts) + bar_faults(wrong, facts, wrong_k, right=False) \
                + bar_faults(right, facts, right_k, right=True)
            assert not faults, "in high contrast: " + "; ".join(faults)


def test_asked_while_running(desktop, drobi, facts, folder):
    """Turned on and off in the portal, then by the theme, while drobi shows a wrong answer: high
    contrast comes each time, and goes back to the very pixels of before."""
    desktop.park_pointer()
    with running(SessionBus()) as bus, running(SettingsPortal(bus, folder, contrast=0)) as portal, \
            running(XSettings(desktop, folder, "Adwaita")) as xsettings, \
            running(Program(drobi, desktop, folder, env={"DBUS_SESSION_BUS_ADDRESS": bus.address})) as program:
        wrong = answer(program, facts, facts.wrong(1), first_shot(program))
        normal = showing(program, "normal")
        for turn_on, turn_off in ((lambda: portal.set_contrast(1), lambda: portal.set_contrast(0)),
                                  (lambda: xsettings.set_theme("HighContrast"), lambda: xsettings.set_theme("Adwaita"))):
            turn_on()
            high = showing(program, "high")
            high.save(folder / "high.png")
            faults = contrast_faults(high, facts) + bar_faults(high, facts, facts.wrong(1), right=False)
            assert not faults, "turned on while running: " + "; ".join(faults)
            turn_off()
            back = showing(program, "normal")
            assert back.tobytes() == wrong.tobytes() == normal.tobytes(), \
                "turned off again, the window is not the one it was"


def test_a_desktop_that_does_not_ask_changes_nothing(desktop, drobi, facts, folder):
    """The portal saying 0 and a theme that is not high-contrast: the very pixels of a drobi that
    has no portal and no XSETTINGS to read."""
    desktop.park_pointer()
    with running(Program(drobi, desktop, folder)) as program:
        alone = first_shot(program)
    with running(SessionBus()) as bus, running(SettingsPortal(bus, folder, contrast=0)), \
            running(XSettings(desktop, folder, "Adwaita")), \
            running(Program(drobi, desktop, folder, env={"DBUS_SESSION_BUS_ADDRESS": bus.address})) as program:
        # The portal's answer comes after the first frame: the program has taken it once it has
        # asked the portal and is idle again, which the settled shot waits for.
        asked = first_shot(program)
    assert asked.tobytes() == alone.tobytes(), "a desktop that does not ask for high contrast changed the window"
