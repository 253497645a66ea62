# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The keys the manual page names (its KEYS section, resources/drobi.1.in) do in the window what
the page says they do: each key is pressed in a drobi of its own, on openbox, and what came of it
is read off the window. A key the page names and this file does not try fails, so that the page
never offers a pupil a key the program does not have."""
import pathlib
import re
import shlex

import pytest

from helpers import NotYet, Retry, active, clock_box, ends, settled_shot, step
from window import LIME, RED, Look

PAGE = pathlib.Path(__file__).resolve().parents[2] / "resources/drobi.1.in"

# Keys whose effect is heard rather than seen, tried where a screen reader listens: the
# stopwatch's "пауза" (said with the time it stopped at) and its time in words.
HEARD = {"F6": "test_screenreader_stopwatch.py", "F8": "test_screenreader_stopwatch.py"}


def manual_keys():
    """The keys the KEYS section's tags name, in the page's order."""
    section = PAGE.read_text(encoding="utf-8").split("\n.SH KEYS\n", 1)[1].split("\n.SH ", 1)[0]
    keys = []
    for item in section.split(".TP\n")[1:]:
        macro, _, arguments = item.splitlines()[0].partition(" ")
        words = shlex.split(arguments)
        # .BR alternates the bold key names with the separators between them; .B is one name.
        keys += words[0::2] if macro == ".BR" else [" ".join(words)]
    return keys


def moving(look, facts, references):
    if look.clock(references) == "000000":
        raise NotYet("the stopwatch still shows 0.00.00.0")


def at_zero(look, facts, references):
    # A shot of the running stopwatch may hold still between two of its tenths.
    if look.clock(references) != "000000":
        raise NotYet("the stopwatch shows %s" % look.clock(references))


def answered(button):
    """The bar over the answer button the key pressed, in its colour for the first task."""
    def check(look, facts, references):
        look.bar(button, LIME if facts.answer(1) == button else RED)
    return check


# What the page says of each key, tried from the window as it starts: the keys pressed before it,
# the key itself as the X server names it (with Space after a key that moves the focus, to show
# where it went), and what the window shows then; None where the program ends.
TRIES = {
    "Tab": ([], ["Tab", "space"], answered(1)),
    "Shift+Tab": (["Tab", "Tab"], ["shift+Tab", "space"], answered(1)),
    "Right": (["Tab"], ["Right", "space"], answered(2)),
    "Down": (["Tab"], ["Down", "space"], answered(2)),
    "Left": (["Tab", "Tab"], ["Left", "space"], answered(1)),
    "Up": (["Tab", "Tab"], ["Up", "space"], answered(1)),
    "Space": (["Tab"], ["space"], answered(1)),
    "Enter": (["Tab"], ["Return"], answered(1)),
    "Alt+F4": ([], ["alt+F4"], None),
    "F5": ([], ["F5"], moving),
    "F7": (["F5"], ["F7"], at_zero),
}


def test_every_key_the_page_names_is_tried():
    keys = manual_keys()
    assert {"Tab", "F5", "F8"} <= set(keys), "the KEYS section was not read: %s" % keys
    assert [key for key in keys if key not in TRIES and key not in HEARD] == [], (
        "the manual page names keys that this file does not try")
    for key, test_file in HEARD.items():
        text = (PAGE.parents[1] / "tests/desktop" / test_file).read_text(encoding="utf-8")
        assert '"%s"' % key in text, "%s presses no %s" % (test_file, key)


@pytest.mark.parametrize("key", list(TRIES))
def test_key_does_what_the_page_says(desktop, window, facts, references, key):
    before_keys, keys, expected = TRIES[key]
    window.focus()
    Retry()(active, desktop, window.window)
    Retry()(lambda: Look(settled_shot(window), facts).task(1, references))
    for name in before_keys:
        desktop.keys(name)
        if name == "F5":
            Retry()(lambda: moving(Look(settled_shot(window, hidden=(clock_box(facts),)), facts), facts, references))
    before = window.client_shot()
    desktop.keys(*keys)
    if expected is None:
        ends(window, key, 1.0)
    elif expected is moving:
        # The stopwatch's own digits change; the rest of the window holds still.
        step("%s starts the stopwatch" % key, lambda: Retry()(
            lambda: moving(Look(settled_shot(window, hidden=(clock_box(facts),)), facts), facts, references)))
    elif expected is at_zero:
        step("%s sets the stopwatch to zero" % key,
             lambda: Retry()(lambda: at_zero(Look(settled_shot(window), facts), facts, references)))
    else:
        step("%s, as the manual page says" % key,
             lambda: Retry()(lambda: expected(Look(settled_shot(window, before), facts), facts, references)))
