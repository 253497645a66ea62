# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind pupil finds the stopwatch's keys by ear, in Orca's review of the window (orca.py).

The stopwatch's buttons take no focus, so the pupil meets them only in Orca's flat review, on
the window's bottom line. Orca presents the object under the review cursor (Insert+KP_Begin)
with its accelerator: each button must say its key ("старт нажимаемая кнопка F5"). That the
window says all four keys at start is held in test_screenreader.py, with the rest of what Orca
says at start. The whole transcript is printed, whether the test passes or fails (`ctest -R
screenreader-keys -V` shows it).
"""

import pytest

from orca import BUTTON, Orca, has, words
from xsession import Program, WindowManager, XServer

# Orca speaks within a fraction of a second; what it has not said in this time it does not say.
HEARING = 10.0
# The stopwatch's buttons from the right end of the bottom line leftwards, and their keys.
BUTTONS = [("сброс", "F7"), ("пауза", "F6"), ("старт", "F5")]


@pytest.fixture
def orca_session(drobi, folder):
    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), Orca(x, folder) as orca:
        start = len(orca.said())
        with Program(drobi, x, folder, env=orca.environment):
            yield orca, start


def test_the_stopwatch_buttons_say_their_keys_in_the_review(orca_session, capsys):
    orca, start = orca_session
    assert orca.wait_for(lambda said: has(said, "Задание 1"), HEARING, start) is not None, \
        "at start Orca did not say task 1: %s" % orca.said()[start:]
    transcript, faults = [], []

    def press(key, what, until=bool):
        heard = orca.press(key, until=until, timeout=HEARING)
        transcript.append((key, what, heard))
        return heard

    press("KP_Subtract", "flat review on")
    press("Insert+KP_Page_Up", "the end of the bottom line")
    for k, (caption, key) in enumerate(BUTTONS):
        if k:
            press("KP_Left", "the item to the left", until=lambda said: has(said, caption))
        expected = "%s %s %s" % (caption, BUTTON, key)
        heard = press("Insert+KP_Begin", "the object under the review cursor",
                      until=lambda said: has(said, expected))
        if not has(heard, expected):
            faults.append("%s: expected %r; Orca said: %s" % (caption, expected, " | ".join(heard)))
    press("KP_Subtract", "flat review off")

    # Past pytest's capture, so that the transcript is printed whether the test passes or fails.
    with capsys.disabled():
        print("\nWhat Orca said:")
        for key, what, heard in transcript:
            print("  %-18s %s" % (key, what))
            for text in heard:
                print("                     %s" % words(text))
    assert not faults, "\n".join(faults)
