# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind pupil works the stopwatch by ear, and Orca says it (orca.py).

The stopwatch's buttons take no focus, so the pupil has its keys: F5 "старт", F6 "пауза", F7
"сброс", and F8, which says the time. The test presses them as the pupil would, with the focus
where it is at start, and holds what Orca said against what the pupil must hear:
  - each key said as it is done: "секундомер запущен", "пауза" with the time it stands at,
    "секундомер сброшен";
  - the time in words, with units ("две минуты пятнадцать и восемь десятых секунды"), whenever
    F8 is pressed: at zero, running (later each time, so never a time kept from before), after
    "пауза" (where it stands), after "сброс" ("ноль секунд");
  - Orca's review of the window (its flat review) reads the time while it runs (to the second
    at least, not a time from before), and after "пауза" the time it stands at;
  - while the stopwatch runs and nobody presses a key, Orca says nothing;
  - a key held down, the X server repeating it, acts once;
  - the keys leave the focus where it was: the next Tab goes to "1".
Every fault is reported with what Orca said; the whole transcript is printed, whether the test
passes or fails (`ctest -R screenreader-stopwatch -V` shows it).
"""

import re
import time

import pytest

from helpers import tenths
from orca import Orca, has, words
from xsession import Program, WindowManager, XServer

# Orca speaks within a fraction of a second; what it has not said in this time it does not say.
HEARING = 4.0
# How long the stopwatch is left to run between two readings, so that the second is later.
RUNNING = 1.5
# How long a key is held: past the X server's repeat delay, some 45 repeats at its rate.
HOLD = 2.5
# A time in words as the pupil hears it, after what Orca says before it ("уведомление", a label).
TIME = re.compile(r"((?:(?:ноль|одна|один|две|два|три|четыре|пять|шесть|семь|восемь|девять|десять|\w+дцать|сорок"
                  r"|пятьдесят|час\w*|минут\w*|секунд\w*|и|десят\w+) ?)+)\.?$")


def time_in(said):
    """The tenths of the last time in words Orca said, or None."""
    for text in reversed(said):
        found = TIME.search(words(text).rstrip("."))
        if found and re.search(r"секунд|минут|час", found.group(1)):
            return tenths(found.group(1).strip())
    return None


class Pupil:
    def __init__(self, orca):
        self.orca = orca
        self.transcript = []
        self.faults = []

    def press(self, key, what, musts=(), until=None):
        """Presses a key and returns what Orca said after it, waiting for the musts (or until,
        a check of the texts) to be said."""
        if until is None:
            until = lambda said: all(has(said, m) for m in musts)  # noqa: E731
        heard = self.orca.press(key, until=until, timeout=HEARING)
        self.transcript.append((key, what, list(heard)))
        missing = [m for m in musts if not has(heard, m)]
        if missing:
            self.fault(what, key, "not said: %r" % missing, heard)
        return heard

    def fault(self, what, key, fault, heard):
        self.faults.append("%s [%s]: %s; Orca said: %s" % (what, key, fault, " | ".join(heard)))

    def time(self, what, key="F8", musts=()):
        """Presses a key that says the time and returns it in tenths, or None if none was said."""
        heard = self.press(key, what, musts, until=lambda said: time_in(said) is not None)
        told = time_in(heard)
        if told is None:
            self.fault(what, key, "no time in words", heard)
        return told

    def hold(self, key, what):
        """Holds a key down as a finger does, the X server repeating it, and returns what Orca said."""
        start = len(self.orca.said())
        self.orca.server.hold(key, HOLD)
        self.orca.quiet(1.0, HEARING)
        heard = self.orca.said()[start:]
        self.transcript.append((key, what, heard))
        return heard

    def wait(self, seconds, what):
        """Lets the stopwatch run with no key pressed; Orca must keep quiet meanwhile."""
        start = len(self.orca.said())
        time.sleep(seconds)
        heard = self.orca.said()[start:]
        self.transcript.append(("", what, heard))
        if heard:
            self.fault(what, "-", "Orca spoke with no key pressed", heard)

    def review(self, what):
        """Orca's flat review of the window, line by line from the top, and the time it read."""
        heard = self.press("KP_Subtract", what + ": flat review on", until=bool)
        heard += self.press("Insert+KP_Home", "the top line", until=bool)
        # Line by line until the time, which stands below the answer buttons.
        for _ in range(8):
            if time_in(heard) is not None:
                break
            heard += self.press("KP_Page_Up", "the next line", until=bool)
        self.press("KP_Subtract", "flat review off", until=bool)
        told = time_in(heard)
        if told is None:
            self.fault(what, "KP_Page_Up", "the review read no time in words", heard)
        return told


@pytest.fixture
def orca_session(drobi, folder):
    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), Orca(x, folder) as orca:
        start = len(orca.said())
        with Program(drobi, x, folder, env=orca.environment):
            yield orca, start


def test_a_blind_pupil_works_the_stopwatch_by_ear(orca_session, capsys):
    orca, start = orca_session
    pupil = Pupil(orca)
    said = orca.wait_for(lambda said: has(said, "Задание 1"), 15, start)
    pupil.transcript.append(("", "start", orca.said()[start:]))
    assert said is not None, "at start Orca did not say task 1: %s" % orca.said()[start:]

    try:
        if pupil.time("the time at start", musts=["ноль секунд"]) != 0:
            pupil.faults.append("at start the stopwatch was not at zero")
        held = [text for text in pupil.hold("F8", "the time key held down") if time_in([text]) is not None]
        if len(held) != 1:
            pupil.fault("F8 held down", "F8", "the time said %d times, not once" % len(held), held)
        pupil.press("F5", "старт", ["секундомер запущен"])
        pupil.wait(RUNNING, "the stopwatch runs")
        first = pupil.time("the time while running")
        pupil.wait(RUNNING, "the stopwatch runs on")
        second = pupil.time("the time again while running")
        if None not in (first, second) and not 0 < first < second:
            pupil.faults.append("the running stopwatch read %s, then %s tenths" % (first, second))
        reviewed = pupil.review("the review while running")
        if None not in (second, reviewed) and reviewed < second // 10 * 10:
            pupil.faults.append("while running the review read %s tenths, after %s had been said" % (reviewed, second))
        paused = pupil.time("пауза", "F6", ["пауза"])
        if None not in (reviewed, paused) and paused < reviewed:
            pupil.faults.append("paused at %s tenths, after %s had been read" % (paused, reviewed))
        time.sleep(RUNNING)
        if pupil.time("the time after пауза") != paused:
            pupil.faults.append("after пауза the time is not the one it was paused at")
        if pupil.review("the review after пауза") != paused:
            pupil.faults.append("after пауза the review does not read the time it was paused at")
        pupil.press("F5", "старт again", ["секундомер запущен"])
        pupil.wait(RUNNING, "the stopwatch runs again")
        pupil.press("F7", "сброс", ["секундомер сброшен"])
        if pupil.time("the time after сброс", musts=["ноль секунд"]) != 0:
            pupil.faults.append("after сброс the stopwatch is not at zero")
        # The keys took no focus: Tab goes on from the focus holder to the first answer button.
        heard = orca.press("Tab", timeout=HEARING, until=lambda said: has(said, "1, одна десятая"))
        pupil.transcript.append(("Tab", "Tab to the first answer button", heard))
        if not has(heard, "1, одна десятая"):
            pupil.fault("Tab after the stopwatch's keys", "Tab", "not on 1", heard)
    except AssertionError as dead:
        pupil.faults.append(str(dead))

    # Past pytest's capture, so that the transcript is printed whether the test passes or fails.
    with capsys.disabled():
        print("\nWhat Orca said:")
        for key, what, heard in pupil.transcript:
            print("  %-15s %s" % (key or "-", what))
            for text in heard:
                print("                  %s" % text)
    assert not pupil.faults, "\n".join(pupil.faults)
