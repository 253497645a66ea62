# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind pupil reads the window in Orca's review of it, its flat review (orca.py).

  - The stopwatch's buttons take no focus, so the pupil meets them only in the review, on the
    window's bottom line. Orca presents the object under the review cursor (Insert+KP_Begin)
    with its accelerator: each button must say its key ("старт нажимаемая кнопка F5"; Orca 48
    says the key as a text of its own). That the window says all four keys is held in
    test_screenreader.py, with the rest of what Orca says at start and after "повторить".
  - While the stopwatch runs, the review's line of the time, read again (KP_Up), says the time
    as it is then, later each time, not the time from when the review began.
The whole transcript is printed, whether the test passes or fails (`ctest -R screenreader-review
-V` shows it).
"""

import re

import pytest

from helpers import NotYet, Retry, tenths
from orca import BUTTON, Orca, has, words
from xsession import Program, WindowManager, XServer

# Orca speaks within a fraction of a second; what it has not said in this time it does not say.
HEARING = 10.0
# A line of the review that is the stopwatch's time in words, and nothing else.
TIME = re.compile(r"(?:(?:ноль|одна|один|две|два|три|четыре|пять|шесть|семь|восемь|девять|десять|\w+дцать"
                  r"|сорок|пятьдесят|час\w*|минут\w*|секунд\w*|и|десят\w+) ?)+")
# The stopwatch's buttons from the right end of the bottom line leftwards, and their keys.
BUTTONS = [("сброс", "F7"), ("пауза", "F6"), ("старт", "F5")]


class Review:
    """Keys pressed to Orca, each with what it is for and what Orca said after it, and the
    faults found; report() prints the transcript and fails on the faults."""

    def __init__(self, orca):
        self.orca = orca
        self.transcript = []
        self.faults = []

    def press(self, key, what, until=bool):
        heard = self.orca.press(key, until=until, timeout=HEARING)
        self.transcript.append((key, what, heard))
        return heard

    def report(self, capsys):
        """Prints the transcript past pytest's capture, whether the test passes or fails, then
        fails on the faults."""
        with capsys.disabled():
            print("\nWhat Orca said:")
            for key, what, heard in self.transcript:
                print("  %-18s %s" % (key, what))
                for text in heard:
                    print("                     %s" % words(text))
        assert not self.faults, "\n".join(self.faults)


@pytest.fixture
def review(drobi, folder):
    """drobi under Orca, once Orca has said task 1."""
    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), Orca(x, folder) as orca:
        start = len(orca.said())
        with Program(drobi, x, folder, env=orca.environment):
            assert orca.wait_for(lambda said: has(said, "Задание 1"), HEARING, start) is not None, \
                "at start Orca did not say task 1: %s" % orca.said()[start:]
            yield Review(orca)


def test_the_stopwatch_buttons_say_their_keys(review, capsys):
    review.press("KP_Subtract", "flat review on")
    review.press("Insert+KP_Page_Up", "the end of the bottom line")
    for k, (caption, key) in enumerate(BUTTONS):
        if k:
            review.press("KP_Left", "the item to the left", until=lambda said: has(said, caption))
        expected = "%s %s %s" % (caption, BUTTON, key)
        heard = review.press("Insert+KP_Begin", "the object under the review cursor",
                             until=lambda said: says(said, expected))
        if not says(heard, expected):
            review.faults.append("%s: expected %r; Orca said: %s" % (caption, expected, " | ".join(heard)))
    review.press("KP_Subtract", "flat review off")
    review.report(capsys)


def says(heard, phrase):
    """Whether the texts Orca said hold the phrase word for word, in one text or running on from
    one to the next (Orca 48 says a button's key as a text of its own)."""
    said = re.findall(r"\w+", words(" ".join(heard)))
    wanted = re.findall(r"\w+", words(phrase))
    return any(said[i:i + len(wanted)] == wanted for i in range(len(said) - len(wanted) + 1))


def time_read(heard):
    """The tenths of the time a line of the review said, or None if it said none."""
    for text in heard:
        line = words(text).rstrip(".")
        if TIME.fullmatch(line) and re.search(r"секунд|минут|час", line):
            return tenths(line)
    return None


def test_the_review_reads_the_running_time_as_it_is_now(review, capsys):
    review.press("F5", "старт", until=lambda said: has(said, "секундомер запущен"))
    review.press("KP_Subtract", "flat review on")
    review.press("Insert+KP_Home", "the top line")
    # Line by line until the time, which stands below the answer buttons.
    first = None
    for _ in range(10):
        first = time_read(review.press("KP_Page_Up", "the next line"))
        if first is not None:
            break
    if first is None:
        review.faults.append("the review read no time in words")
    else:
        readings = [first]

        def later():
            read = time_read(review.press("KP_Up", "the line again"))
            readings.append(read)
            if read is None:
                raise NotYet("the line read no time")
            if read <= readings[0]:
                raise NotYet("the line still reads %d tenths" % read)
            return read

        try:
            Retry(timeout=HEARING)(later)
        except AssertionError as stale:
            review.faults.append("the review's line of the time, read again while the stopwatch runs, "
                          "never read a later time than %d tenths: %s (readings %s)" % (first, stale, readings))
    review.press("KP_Subtract", "flat review off")
    review.report(capsys)

