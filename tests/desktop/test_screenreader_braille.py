# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A deafblind pupil reads drobi on a braille display, as Orca puts it there (orca.py, braille=True).

Orca records each line it puts on the braille display in its debug file, whether or not a display
is there. The pupil works the window with the mouse and the stopwatch's keys; after each action
the test waits for the braille line that must follow it:
  - every verdict, each on a line of its own ("неверно", "не выполнено", "верно"), and the end of
    the set with its counts;
  - after "далее" the new task: its number, its question and its options, in words;
  - the stopwatch's keys: "секундомер запущен", the time in words, "пауза" with the time,
    "секундомер сброшен";
  - "повторить" while the stopwatch runs: its reset and task 1 with the counts back at 0, both
    on the display and both spoken.
Every fault is reported with the lines Orca put on the display meanwhile; the whole record is
printed, whether the test passes or fails (`ctest -R screenreader-braille -V` shows it).
"""

import re

import pytest

from helpers import NotYet, Retry
from orca import Orca, has
from xsession import Program, WindowManager, XServer

# Orca puts a line on the display within a fraction of a second when it is not busy; the time
# after which a line that has not come counts as missing is for a loaded machine.
READING = 15.0
TIME = r"(?:\w+ )*секунд[аы]?"
# A pass that has gone wrong this often stops there, with what it read so far.
ENOUGH_FAULTS = 4


class Enough(Exception):
    """The pass has failed often enough to stop."""


def tokens(text):
    return re.findall(r"\w+", text.lower().replace("ё", "е"))


def holds(line, text):
    """Whether a braille line holds the text, word for word, as a run of its own words."""
    line, text = tokens(line), tokens(text)
    return any(line[i:i + len(text)] == text for i in range(len(line) - len(text) + 1))


class Reader:
    def __init__(self, orca, program, facts):
        self.orca = orca
        self.program = program
        self.facts = facts
        self.record = []
        self.faults = []

    def task(self, n, counts=""):
        """A task as it is announced: its number in the set, the counts if given, its question
        and its options."""
        spoken = self.facts.spoken["tasks"][n - 1]
        options = " ".join("%d, %s." % (k, option) for k, option in enumerate(spoken["options"], 1))
        return "Задание %d из %d. %s%s %s" % (n, self.facts.count, counts, spoken["text"], options)

    def act(self, what, action, *texts, pattern=None):
        """Does the action (a control's name to click, or a key), then waits for braille lines
        that hold each text (or, for pattern, a line that is wholly that); returns how many
        texts Orca had said before the action."""
        if len(self.faults) >= ENOUGH_FAULTS:
            raise Enough()
        lines, said = len(self.orca.braille()), len(self.orca.said())
        if action.startswith("F"):
            self.orca.server.keys(action)
        else:
            self.program.click(*self.facts.centre(action))

        def read():
            shown = self.orca.braille()[lines:]
            missing = [t for t in texts if not any(holds(line, t) for line in shown)]
            if pattern and not any(re.fullmatch(pattern, " ".join(tokens(line))) for line in shown):
                missing.append("a line that is " + pattern)
            if missing:
                raise NotYet(missing)
            return shown

        try:
            shown = Retry(timeout=READING)(read)
        except AssertionError as missing:
            shown = self.orca.braille()[lines:]
            self.faults.append("%s: %s; the display showed: %s" % (what, missing, " | ".join(shown) or "nothing"))
        self.record.append((action, what, shown))
        return said


@pytest.fixture
def braille_session(drobi, folder):
    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), \
            Orca(x, folder, braille=True) as orca:
        start = len(orca.said())
        with Program(drobi, x, folder, env=orca.environment) as program:
            yield orca, program, start


def test_a_deafblind_pupil_reads_every_announcement(braille_session, facts, capsys):
    orca, program, start = braille_session
    reader = Reader(orca, program, facts)
    assert orca.wait_for(lambda said: has(said, "Задание 1"), READING, start) is not None, \
        "at start Orca did not say task 1: %s" % orca.said()[start:]

    try:
        reader.act("a wrong answer", "k%d" % facts.wrong(1), "неверно")
        reader.act("далее before the right answer", "Btn_zd", "не выполнено")
        reader.act("the right answer", "k%d" % facts.answer(1), "верно")
        reader.act("далее", "Btn_zd", reader.task(2))
        reader.act("старт", "F5", "секундомер запущен")
        reader.act("the time", "F8", pattern=TIME)
        reader.act("пауза", "F6", pattern="пауза " + TIME)
        reader.act("сброс", "F7", "секундомер сброшен")
        for n in range(2, facts.count):
            reader.act("task %d answered" % n, "k%d" % facts.answer(n), "верно")
            reader.act("далее", "Btn_zd", reader.task(n + 1))
        reader.act("the last task answered", "k%d" % facts.answer(facts.count),
                   "верно. Все задания выполнены. Выполнено %d, ошибки 1." % facts.count)
        reader.act("старт", "F5", "секундомер запущен")
        since = reader.act("повторить while the stopwatch runs", "Btn_2", "секундомер сброшен",
                           reader.task(1, "Выполнено 0, ошибки 0. "))
        # Both said too, where Orca 43 used to say only the last of two texts in one turn.
        both = ("секундомер сброшен", "Задание 1 из %d" % facts.count)
        orca.wait_for(lambda said: all(has(said, text) for text in both), READING, since)
        said = orca.said()[since:]
        for text in both:
            if not has(said, text):
                reader.faults.append("повторить: Orca did not say %r; it said: %s" % (text, " | ".join(said)))
    except Enough:
        reader.faults.append("... and the pass stopped there")

    # Past pytest's capture, so that the record is printed whether the test passes or fails.
    with capsys.disabled():
        print("\nWhat Orca put on the braille display:")
        for action, what, shown in reader.record:
            print("  %-8s %s" % (action, what))
            for line in shown:
                print("           %s" % line)
    assert not reader.faults, "\n".join(reader.faults)
