# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A key held down presses a button of drobi.exe once, however often the keyboard repeats it: a
pupil who rests a finger on Enter or Space has answered once. The X server's own auto-repeat does
the repeating (the key held down through XTEST, as a finger holds it), and Wine makes Windows
messages of it as it does of a real keyboard's.

What Wine makes of a held key (Wine 8, seen with WINEDEBUG=+key,+keyboard): a hold of 2.5 s
reached Wine as 47 X key presses and one release, no release between them, and each press after
the first became a WM_KEYDOWN whose lParam has bit 30 set (the key was already down) and a
repeat count of 1 (the WM_CHAR made of each carries its lParam: Enter 0x401c0001, Space
0x40390001, the first press 0x001c0001 and 0x00390001): what Windows itself sends for a held
key, and what Qt marks as a repeat. Enter is the key that shows a fault here, since a button
clicks at its press; Space clicks at its release, and Qt's button ignores a marked repeat of it. What Wine
cannot show is a real Windows keyboard driver's repeat: here the X server repeats, and Wine makes
Windows messages of it.

The counts are read off the screen as the Linux test reads them (tests/desktop/test_held_keys.py):
the three count labels share one face and size, so "ошибки" showing 1 is pixel for pixel
"задания" showing task 1."""

import time
from pathlib import Path

import pytest
from Xlib import X

from pupil import LIME, RED, Look, Program

HOLD = 2.5  # seconds: past the repeat delay, some 45 repeats at the X server's rate
COUNT_AREA = (60, 40)  # a count label's digits, with the white beside them
FONTS = Path("/usr/share/fonts/truetype/liberation")


def tap(server, *names):
    """Taps each key in turn, a tenth of a second apart."""
    for name in names:
        server.keys(name)
        time.sleep(0.1)


def tabs(start, stop):
    """The Tabs from one stop of the keyboard order to another while "повторить" is greyed:
    0 the hidden button, 1 to 4 the answer buttons, 5 "далее"."""
    return ["Tab"] * ((stop - start) % 6)


def settled(program, name, before=None, timeout=20):
    """The client area once it held still for a second, so that drobi has handled the key and
    every repeat Wine passed on, and no longer shows BEFORE (a shot from before the key)."""
    deadline = time.monotonic() + timeout
    shots = []
    while time.monotonic() < deadline:
        shots.append(program.shot(name).convert("RGB").tobytes())
        last = shots[-5:]
        if len(last) == 5 and len(set(last)) == 1 and last[0] != before:
            return Look(program.shot(name).convert("RGB"), program.facts)
        time.sleep(0.25)
    raise AssertionError(f"the window did not settle within {timeout} s")


def count_shown(look, label):
    left, top, _, _ = look.facts.box(label)
    return look.image.crop(look.area(left, top, *COUNT_AREA)).tobytes()


def shows(look, label, count, group, number):
    """The count label shows what another showed (count_shown): the number."""
    if count_shown(look, label) != count:
        raise AssertionError(f'"{group}" does not show {number}')


@pytest.fixture
def program(wine, build, tmp_path):
    # The counts are drawn in Arial, which a Wine prefix lacks: without it they are boxes, the
    # same for every digit. Liberation Sans has Arial's metrics and is what drobi asks for next.
    fonts = sorted(FONTS.glob("LiberationSans-*.ttf"))
    assert fonts, f"no Liberation Sans in {FONTS} (fonts-liberation)"
    for font in fonts:
        wine.copy_in(font, "C:\\windows\\Fonts")
        wine.run("reg", "add", "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "/v",
                 f"{font.stem} (TrueType)", "/d", font.name, "/f", check=True)
    wine.wait()
    started = Program(wine, wine.copy_in(build.exe, "C:\\drobi"), build.expected, build.art, tmp_path / "shots")
    yield started
    started.stop()


@pytest.mark.parametrize("key", ["Return", "space"])
def test_a_held_key_answers_once(desktop, program, key):
    keyboard = desktop.server  # the X server whose auto-repeat does the repeating
    assert keyboard.connection.get_keyboard_control().global_auto_repeat == X.AutoRepeatModeOn, \
        "the X server's auto-repeat is off"
    assert program.start() is None
    program.x("xdotool", "windowactivate", "--sync", program.wid)
    assert program.until(5000, "task1", program.task(1), program.no_bar) is None, "task 1"
    look = settled(program, "task1")
    one = count_shown(look, "Lbl_nz")
    facts = program.facts

    # The focus starts on the hidden button.
    wrong, right = facts.wrong(1), facts.answer(1)
    tap(keyboard, *tabs(0, wrong))
    before = program.shot("before").convert("RGB").tobytes()
    keyboard.hold(key, HOLD)
    look = settled(program, f"held-wrong-{key}", before)
    look.task(1, program.references)
    look.bar(wrong, RED)
    shows(look, "Lbl_nn", one, "ошибки", 1)

    # The right answer held, then "далее" held: one task further, and no wrong answer more.
    tap(keyboard, *tabs(wrong, right))
    before = program.shot("before").convert("RGB").tobytes()
    keyboard.hold(key, HOLD)
    settled(program, f"held-right-{key}", before).bar(right, LIME)
    tap(keyboard, *tabs(right, 5))
    before = program.shot("before").convert("RGB").tobytes()
    keyboard.hold(key, HOLD)
    look = settled(program, f"held-next-{key}", before)
    look.task(2, program.references)
    shows(look, "Lbl_np", one, "выполнено", 1)
    shows(look, "Lbl_nn", one, "ошибки", 1)

    # After the held keys a tap is one answer again: a wrong one on task 2 makes "ошибки" 2.
    wrong = facts.wrong(2)
    tap(keyboard, *tabs(5, wrong))
    before = program.shot("before").convert("RGB").tobytes()
    tap(keyboard, key)
    look = settled(program, f"tap-wrong-{key}", before)
    look.bar(wrong, RED)
    shows(look, "Lbl_nn", count_shown(look, "Lbl_nz"), "ошибки", 2)
