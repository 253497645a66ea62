# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind pupil does the whole set with the keys alone, and Orca says it (orca.py).

The pass goes through all the tasks with Tab, Space and Enter, wrong answers, the same wrong
answer twice and "далее" too early among them, to the end of the set and "повторить"; after each
key the test holds what Orca said of drobi against what the pupil must hear, word for word:
nothing more and nothing less (Orca's own echo of the key, which may come late or not at all,
aside), waiting for it as long as a loaded machine needs and no longer than it takes to come:
  - every verdict, at once and each time: "неверно", "верно", "не выполнено"; the end of the set
    with its counts;
  - after "далее" the new task's number and its whole text; after "повторить" the window, which
    has the focus then, task 1 and the counts back at 0;
  - each control as it takes the focus: the focus holder with the task, "далее" while the set
    runs on and "повторить" once it is finished, and "далее" again after "повторить";
  - each answer button, as it takes the focus, its number and its option in words, or that the
    task has none for it;
  - fractions, units and signs in words, the figures of tasks 2 and 3 as a sighted pupil sees
    them, and no sign read by its name;
  - Orca's review of the window (its flat review) reads the three counts with their numbers.
Every fault is reported with what Orca said around the key; the whole transcript is printed,
whether the test passes or fails (`ctest -R screenreader-orca -V` shows it).
"""

import itertools
import re
import shutil
import subprocess
from pathlib import Path

import pytest

from helpers import NotYet, Retry, qt_version, setting
from orca import BUTTON, ECHOES, FIRST_WORDS, ORCA_MAJOR, Orca, has, punctuation_names, words
from xsession import Program, WindowManager, XServer, end_process

# The route through each task: "w" a wrong answer (the first button that is not the right one),
# a digit that button, "n" "далее", "r" the right answer with Space, "R" with Enter. A task not
# listed is answered right at once.
ROUTE = {1: "wr", 2: "nr", 3: "4r", 5: "wwr", 6: "R"}
# Orca speaks within a fraction of a second when it is not busy; the time after which what has
# not come counts as not said is for a loaded machine.
HEARING = 15.0
# A pass that has gone wrong this often stops there, with what it heard so far.
ENOUGH_FAULTS = 6
# Words a pupil must never hear for drobi's texts, though they are names of signs; "меньше",
# "больше" and "равно" are the words for <, > and = that a teacher says too.
SIGN_WORDS = {"меньше", "больше", "равно"}
TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"
# The window says the stopwatch's keys with its title, for a pupil who does not see its buttons.
KEYS = "Секундомер. F5 старт, F6 пауза, F7 сброс, F8 время."
PANEL, FRAME = "панель", "рамка"
# drobi's verdicts and tasks reach Orca as Qt's announcements from Qt 6.8 on, which it says as
# they are; before (Qt 6.4, Debian 12) as an object with the role of a notification shown
# again, which it says with that role's name first.
QT_VERSION = qt_version(setting("DROBI"))
NOTICE = "уведомление" if QT_VERSION < (6, 8) else ""


def drobi_words(said):
    """The words of what Orca said of drobi, in order: every text but Orca's echoes of keys."""
    found = []
    for text in said:
        text_words = re.findall(r"\w+", words(text))
        if " ".join(text_words) not in ECHOES:
            found += text_words
    return found


class Enough(Exception):
    """The pass has failed often enough to stop."""


class Pass:
    def __init__(self, orca, facts):
        self.orca = orca
        self.answers = facts.answers
        self.spoken = facts.spoken
        self.transcript = []
        self.faults = []
        self.task = 1
        self.rights = self.wrongs = 0
        self.done = self.finished = False
        self.focus = "Button1"

    def hears(self, said, units):
        """Whether Orca said the units and nothing else of drobi: each unit a list of texts said in
        that order, the units in any order. None while what it said is the start of that."""
        expected = [[w for unit in order for text in unit for w in re.findall(r"\w+", words(text))]
                    for order in itertools.permutations(units)]
        got = drobi_words(said)
        if got in expected:
            return True
        if any(e[:len(got)] == got for e in expected):
            return None
        return False

    def press(self, keys, what, *units):
        """The keys, and what Orca must say of drobi after them: the units (see hears), nothing
        more and nothing less; its echoes of the keys may come anywhere or not at all."""
        if len(self.faults) >= ENOUGH_FAULTS:
            raise Enough()
        keys = keys if isinstance(keys, tuple) else (keys,)
        heard = self.orca.press(*keys, until=lambda said: self.hears(said, units) is not None,
                                timeout=HEARING)
        self.transcript.append((" ".join(keys), what, list(heard)))
        if not self.hears(heard, units):
            self.faults.append("%s [%s]: expected %s; Orca said: %s" % (
                what, " ".join(keys), " | ".join(" ".join(unit) for unit in units), " | ".join(heard)))
        return heard

    def option(self, k):
        options = self.spoken["tasks"][self.task - 1]["options"]
        return "%d, %s" % (k, options[k - 1] if k <= len(options) else self.spoken["noOption"])

    def options(self, n):
        return ["%d, %s" % (k, option) for k, option in enumerate(self.spoken["tasks"][n - 1]["options"], 1)]

    def holder(self, n):
        """The focus holder as it takes the focus: the task's number, and the task."""
        return ["Задание %d %s" % (n, BUTTON), self.spoken["tasks"][n - 1]["text"]] + self.options(n)

    def ring(self):
        return ["Button1", "k1", "k2", "k3", "k4", "Btn_2" if self.finished else "Btn_zd"]

    def focus_said(self):
        """Moves the pupil's idea of the focus on by one Tab; what Orca says of the new focus."""
        ring = self.ring()
        came_from = self.focus
        self.focus = ring[(ring.index(self.focus) + 1) % len(ring)] if self.focus in ring else ring[0]
        if self.focus == "Button1":
            return self.holder(self.task)
        if self.focus.startswith("k"):
            # Into the group from outside it, Orca says the group first.
            group = ["выбор ответа " + PANEL] if not came_from.startswith("k") else []
            return group + ["%s %s" % (self.option(int(self.focus[1])), BUTTON)]
        return ["%s %s" % ({"Btn_zd": "далее", "Btn_2": "повторить"}[self.focus], BUTTON)]

    def tab(self):
        said = self.focus_said()
        self.press("Tab", "Tab to %s on task %d" % (self.focus, self.task), said)

    def tab_to(self, target):
        while self.focus != target:
            self.tab()

    def task_told(self, n):
        return ["%s Задание %d из %d" % (NOTICE, n, len(self.answers)), self.spoken["tasks"][n - 1]["text"]] + self.options(n)

    def answer(self, k, key="space"):
        self.tab_to("k%d" % k)
        what = "answer %d to task %d" % (k, self.task)
        if self.done:
            # Nothing at all: the Tab after it says that the key has been handled.
            said = self.focus_said()
            self.press((key, "Tab"), what + ", answered already, and Tab to %s" % self.focus, said)
        elif k == self.answers[self.task - 1]:
            self.rights += 1
            self.done = True
            said = ["%s верно" % NOTICE]
            if self.task == len(self.answers):
                self.finished = True
                said += ["Все задания выполнены", "Выполнено %d, ошибки %d" % (self.rights, self.wrongs)]
            self.press(key, what + ", right", said)
        else:
            self.wrongs += 1
            self.press(key, what + ", wrong", ["%s неверно" % NOTICE])

    def next(self):
        self.tab_to("Btn_zd")
        if self.done:
            self.task += 1
            self.done = False
            self.press("Return", "далее to task %d" % self.task, self.task_told(self.task))
        else:
            self.press("Return", "далее before task %d is answered" % self.task, ["%s не выполнено" % NOTICE])

    def repeat(self):
        self.tab_to("Btn_2")
        self.task, self.rights, self.wrongs = 1, 0, 0
        self.done = self.finished = False
        # "повторить" greys itself with the focus on it and hands the focus to the window.
        told = self.task_told(1)
        self.press("Return", "повторить", ["%s %s" % (TITLE, FRAME), KEYS], told[:1] + ["Выполнено 0, ошибки 0"] + told[1:])
        self.focus = "window"

    def review(self):
        """Orca's flat review of the window, line by line from the top."""
        heard = self.orca.press("KP_Subtract")
        heard += self.orca.press("Insert+KP_Home")
        for _ in range(12):
            heard += self.orca.press("KP_Page_Up")
        self.orca.press("KP_Subtract")
        self.transcript.append(("KP_Subtract ...", "flat review", list(heard)))
        counts = ["задание %d из %d" % (self.task, len(self.answers)), "выполнено %d" % self.rights,
                  "ошибки %d" % self.wrongs]
        missing = [c for c in counts if not has(heard, c)]
        if missing:
            self.faults.append("the review does not read %r; Orca read: %s" % (missing, " | ".join(heard)))


@pytest.fixture
def orca_session(drobi, folder):
    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), Orca(x, folder) as orca:
        start = len(orca.said())
        with Program(drobi, x, folder, env=orca.environment):
            yield orca, start


def test_a_blind_pupil_hears_the_whole_set(orca_session, facts, capsys):
    orca, start = orca_session
    session = Pass(orca, facts)
    # At start: the window, and the task on the focus holder.
    # Orca 48 says the window's description when the window itself takes the focus (after
    # "повторить"), not as the window is first activated.
    units = [["%s %s" % (TITLE, FRAME)] + ([KEYS] if ORCA_MAJOR <= 43 else []), session.holder(1)]
    said = orca.wait_for(lambda said: session.hears(said, units) is not None, HEARING, start)
    orca.quiet(0.3, HEARING)
    session.transcript.append(("", "start", orca.said()[start:]))
    if said is None or not session.hears(orca.said()[start:], units):
        session.faults.append("at start Orca did not say the window and task 1, and nothing else: %s"
                              % " | ".join(orca.said()[start:]))

    try:
        for n in range(1, len(session.answers) + 1):
            if n > 1:
                session.next()
            right = session.answers[n - 1]
            for move in ROUTE.get(n, "r"):
                if move == "n":
                    session.next()
                elif move in "rR":
                    session.answer(right, "space" if move == "r" else "Return")
                else:
                    session.answer(next(b for b in (1, 2, 3, 4) if b != right) if move == "w" else int(move))
            if n == 5:
                session.review()
            # The options the task has not: Tab on to "4" says that it has none.
            if len(facts.spoken["tasks"][n - 1]["options"]) < 4:
                session.tab_to("k4")
        session.answer(session.answers[-1])  # the finished set takes no more answers
        session.repeat()
        # Round to "далее", which works again.
        session.tab_to("Btn_zd")
    except Enough:
        session.faults.append("... and the pass stopped there")
    except AssertionError as dead:
        session.faults.append(str(dead))

    signs = punctuation_names() - SIGN_WORDS
    for key, what, heard in session.transcript:
        named = sorted(name for name in signs if has([t for t in heard if words(t) not in ECHOES], name))
        if named:
            session.faults.append("%s [%s]: signs read by name %r: %s" % (what, key, named, " | ".join(heard)))

    # Past pytest's capture, so that the transcript is printed whether the test passes or fails.
    with capsys.disabled():
        print("\nWhat Orca said:")
        for key, what, heard in session.transcript:
            print("  %-15s %s" % (key or "-", what))
            for text in heard:
                print("                  %s" % text)
    assert not session.faults, "\n".join(session.faults)


def test_orca_starts_beside_another_orca_and_leaves_it(folder):
    """Another Orca of the user runs on the machine, outside anything the test made (a program
    named orca: Orca looks for no more than the name): the test's Orca starts and speaks all the
    same, and the other one runs on, before and after."""
    other_folder = folder / "other-orca"
    other_folder.mkdir(exist_ok=True)
    other = shutil.copy("/bin/sleep", other_folder / "orca")
    other = subprocess.Popen([other, "600"])
    try:
        # Popen returns once the child has closed its end of a pipe at exec, which the kernel does
        # before it gives the process its new name: for a moment the name is still this one's.
        def named_orca():
            name = Path("/proc/%d/comm" % other.pid).read_text().strip()
            if name != "orca":
                raise NotYet("the other Orca is still named %r" % name)
        Retry()(named_orca)
        with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), Orca(x, folder) as orca:
            assert any(FIRST_WORDS in text for text in orca.said())
            assert other.poll() is None, "the other Orca ended when the test's started"
        assert other.poll() is None, "the other Orca ended with the test's"
    finally:
        end_process(other)
