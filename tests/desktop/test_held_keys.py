# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A key held down presses a button once, however often the X server repeats it: a pupil who
rests a finger on Enter or Space has answered once. The X server's own auto-repeat does the
repeating here (keys held down through XTEST, as a finger holds them), not events made up by
the test; Qt marks most of those repeats as repeats, but not every one.

The counts are read off the screen: the three count labels share one face and size, so
"ошибки" showing 1 is pixel for pixel "задания" showing task 1."""

import pytest
from Xlib import X

from helpers import Retry, active, settled_shot, step
from window import RED, Look

HOLD = 2.5  # seconds: past the repeat delay, some 45 repeats at the server's rate
COUNT_AREA = (60, 40)  # a count label's digits, with the white beside them


def tabs(start, stop):
    """The Tabs from one stop of the keyboard order to another while "повторить" is greyed:
    0 the hidden button, 1 to 4 the answer buttons, 5 "далее"."""
    return ["Tab"] * ((stop - start) % 6)


def after(window, facts, action, *args):
    """What the window shows once drobi has handled the action and every repeat it brought."""
    before = window.client_shot()
    action(*args)
    return Look(Retry(10)(settled_shot, window, before), facts)


def count_shown(look, label):
    left, top, _, _ = look.facts.box(label)
    return look.image.crop(look.area(left, top, *COUNT_AREA)).tobytes()


def shows(look, label, count, group, number):
    """The count label shows what another showed (count_shown): the number."""
    if count_shown(look, label) != count:
        raise AssertionError("\"%s\" does not show %d" % (group, number))


@pytest.mark.parametrize("key", ["Return", "space"])
def test_a_held_key_answers_once(desktop, window, facts, references, folder, key):
    assert desktop.connection.get_keyboard_control().global_auto_repeat == X.AutoRepeatModeOn, \
        "the X server's auto-repeat is off"
    window.focus()
    Retry(3)(active, desktop, window.window)
    one = count_shown(Look(Retry(10)(settled_shot, window), facts), "Lbl_nz")

    # The focus starts on the hidden button.
    wrong, right = facts.wrong(1), facts.answer(1)
    desktop.keys(*tabs(0, wrong))
    look = after(window, facts, desktop.hold, key, HOLD)
    look.image.save(folder / ("held-wrong-%s.png" % key), compress_level=1)
    step("%s held on wrong answer %d" % (key, wrong), lambda: (
        look.task(1, references), look.bar(wrong, RED), shows(look, "Lbl_nn", one, "ошибки", 1)))

    # The right answer held, then "далее" held: one task further, and no wrong answer more.
    desktop.keys(*tabs(wrong, right))
    desktop.hold(key, HOLD)
    desktop.keys(*tabs(right, 5))
    look = after(window, facts, desktop.hold, key, HOLD)
    look.image.save(folder / ("held-next-%s.png" % key), compress_level=1)
    step("%s held on the right answer %d and then on \"далее\"" % (key, right), lambda: (
        look.task(2, references), shows(look, "Lbl_np", one, "выполнено", 1),
        shows(look, "Lbl_nn", one, "ошибки", 1)))

    # After the held keys a tap is one answer again: a wrong one on task 2 makes "ошибки" 2.
    wrong = facts.wrong(2)
    desktop.keys(*tabs(5, wrong))
    look = after(window, facts, desktop.keys, key)
    look.image.save(folder / ("tap-wrong-%s.png" % key), compress_level=1)
    step("%s tapped on wrong answer %d of task 2" % (key, wrong), lambda: (
        look.bar(wrong, RED), shows(look, "Lbl_nn", count_shown(look, "Lbl_nz"), "ошибки", 2)))
