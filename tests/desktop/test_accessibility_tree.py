# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi's window as a screen reader's review walks it, read over the accessibility bus (AT-SPI)
with at-spi2-core's own client library, as a screen reader reads it.

What Orca says after each key is tested in test_screenreader.py; this holds the whole tree:
  - at start, after a wrong answer and at the end of the set, every element a screen reader
    stops at has a Russian name that means something, none is nameless, none repeats another
    of its kind, every picture says what it shows;
  - the task picture's description, and its image description where Qt's bridge gives the
    image interface (what a screen reader reads for a picture), say the task in words;
  - the stopwatch, started through its button's action, reads a time that runs on, and after
    "повторить" zero, stopped;
  - "закрыть", pressed through its action, ends the program with 0.
The pupil's answers are given through the buttons' actions, as a screen reader's user can.
Runs under Debian's own python3, which has the Atspi bindings (gir1.2-atspi-2.0).
"""

import collections
import os
import re
import time

import gi
import pytest

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from orca import AccessibilityBus  # noqa: E402
from helpers import NotYet, Retry, tenths  # noqa: E402
from xsession import Program, WindowManager, XServer  # noqa: E402

TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"
# The stopwatch's time, in words: "две минуты пятнадцать и восемь десятых секунды".
# A number, then units ("час" alone is the label over the hours).
CLOCK = re.compile(r"^[а-яё]+ [а-яё ]*\b(секунд[аы]?|минут[аы]?|час(а|ов)?)$")
ZERO = "ноль секунд"
# An answer button whose task's option is a number says its own number and that one: "1, 100".
NUMBER_OPTION = re.compile(r"^[1-4], \d+$")


def role(element):
    # at-spi2-core 2.46 (Debian 12) calls a push button "push button", 2.56 (Debian 13) "button".
    return "push button" if element.get_role() == Atspi.Role.PUSH_BUTTON else element.get_role_name()


def kids(element):
    return [element.get_child_at_index(i) for i in range(element.get_child_count())]


def showing(element):
    return element is not None and element.get_state_set().contains(Atspi.StateType.SHOWING)


def stops(window):
    """The leaves a screen reader stops at, each with its group's name. A notification (Qt 6.4's
    stand-in for an announcement) holds what drobi said last, not a place on the window: a
    review of the window finds no room of it on any line."""
    found = []

    def visit(element, group):
        if element.get_role() == Atspi.Role.NOTIFICATION:
            return
        shown = [kid for kid in kids(element) if showing(kid)]
        if not shown:
            found.append((element, group))
        for kid in shown:
            visit(kid, element.get_name())

    visit(window, None)
    return found


def faults_of(window, expected):
    faults = []
    leaves = stops(window)
    for element, group in leaves:
        name, here = element.get_name(), '%s "%s"' % (role(element), element.get_name())
        if not name.strip():
            faults.append("nameless: " + here)
        elif not re.search("[а-яё]", name, re.IGNORECASE) and not CLOCK.match(name) \
                and not (role(element) == "push button" and NUMBER_OPTION.match(name)):
            faults.append("no Russian word and no time: " + here)
        if role(element) == "image" and not element.get_description():
            faults.append("a picture that does not say what it shows: " + here)
        if name == group:
            faults.append("says only its group's caption: " + here)
    same = collections.Counter((role(e), " ".join(e.get_name().split()).lower()) for e, _ in leaves)
    faults += ['%d times %s "%s"' % (n, r, name) for (r, name), n in same.items() if n > 1]
    if len([e for e, _ in leaves if CLOCK.match(e.get_name())]) != 1:
        faults.append("the stopwatch's time is not one text")
    names = {(role(e), e.get_name()) for e, _ in leaves}
    faults += ['missing: %s "%s"' % item for item in expected if item not in names]
    return faults


def find(root, wanted_role, name):
    for kid in kids(root):
        if kid is None:
            continue
        if role(kid) == wanted_role and (name(kid.get_name()) if callable(name) else kid.get_name() == name):
            return kid
        found = find(kid, wanted_role, name)
        if found is not None:
            return found
    return None


def soon(get, what, timeout=10):
    """The first true value get() gives within the time; the bus answers what the program did
    a moment later."""
    def check():
        value = get()
        if not value:
            raise NotYet(what)
        return value
    return Retry(timeout=timeout)(check)


def fresh(element):
    element.clear_cache()
    return element


@pytest.fixture
def window(drobi, folder):
    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), \
            AccessibilityBus(x, folder) as bus:
        # This process reads the bus as a screen reader does.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.environment["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = x.name
        Atspi.init()
        with Program(drobi, x, folder, env=bus.environment) as program:
            def application():
                for app in kids(Atspi.get_desktop(0)):
                    if app is not None and app.get_process_id() == program.process.pid:
                        windows = [w for w in kids(app) if w is not None and w.get_name() == TITLE]
                        if not windows:
                            raise NotYet("drobi is on the accessibility bus, its window %r not yet" % TITLE)
                        assert len(windows) == 1, "%d windows named %r" % (len(windows), TITLE)
                        return windows[0]
                raise NotYet("drobi is not on the accessibility bus")
            # A loaded machine, or a sanitizer build, may take many seconds to bring drobi onto the bus.
            yield Retry(timeout=60)(application), program


def count_reads(window, group, now, before):
    """The count label of the group ("выполнено", "ошибки", "задание") reads now: NotYet while it
    still reads before, wrong as soon as it reads anything else."""
    label = find(fresh(window), "label", lambda name: name.startswith(group + " "))
    assert label is not None, "no count %r on the bus" % group
    name = label.get_name()
    if name == "%s %s" % (group, before):
        raise NotYet("the count still reads %r" % name)
    assert name == "%s %s" % (group, now), "the count reads %r, not %r" % (name, "%s %s" % (group, now))


def working(window, name):
    """Whether the button a screen reader finds by that name can be pressed."""
    button = find(fresh(window), "push button", name)
    assert button is not None, 'no button "%s" on the bus' % name
    return button.get_state_set().contains(Atspi.StateType.ENABLED)


def press(window, name, what=None):
    button = find(window, "push button", name)
    assert button is not None, 'no button %s on the bus' % (what or '"%s"' % name)
    button.do_action(0)


def test_the_tree_as_a_screen_reader_walks_it(window, facts):
    window, program = window
    spoken = facts.spoken
    assert role(window) == "frame"
    everywhere = {("label", "Тавеника"), ("label", "выполнено 0"), ("push button", "далее"),
                  ("push button", "повторить"), ("push button", "закрыть"), ("push button", "старт"),
                  ("push button", "пауза"), ("push button", "сброс")}
    faults = ["at start: " + f for f in faults_of(window, everywhere | {
        ("label", "Задание  1"), ("image", "Задание 1"), ("label", "задание 1 из %d" % facts.count),
        ("label", "ошибки 0"), ("label", ZERO), ("push button", "1, " + spoken["tasks"][0]["options"][0])})]

    clock = find(window, "label", ZERO)
    assert clock is not None, "the stopwatch's time is not on the bus"
    press(window, "старт")
    soon(lambda: fresh(clock).get_name() != ZERO, "the stopwatch does not run after \"старт\"")
    readings = [fresh(clock).get_name()]

    def answer(k):
        press(window, lambda name: name.startswith("%d, " % k), 'whose name begins "%d, "' % k)

    wrongs = rights = 0
    total = "из %d" % facts.count
    for n, right in enumerate(facts.answers, 1):
        if n > 1:
            press(window, "далее")
            Retry()(count_reads, window, "задание", "%d %s" % (n, total), "%d %s" % (n - 1, total))
        # Each task's picture reads as the task in words, through its image interface too.
        picture = soon(lambda: find(fresh(window), "image", "Задание %d" % n), "no picture named Задание %d" % n)
        # Where Qt's bridge gives no image interface (Qt 6.4's does not), a screen reader reads
        # the picture's description alone.
        texts = {"description": picture.get_description()}
        if "Image" in picture.get_interfaces():
            texts["image description"] = Atspi.Image.get_image_description(picture)
        for kind, text in texts.items():
            for phrase in spoken["tasks"][n - 1]["phrases"] + spoken["tasks"][n - 1]["options"]:
                if phrase not in text:
                    faults.append("task %d: the picture's %s has no %r: %r" % (n, kind, phrase, text))
        if n == 1:
            answer(right % 4 + 1)
            wrongs += 1
            Retry()(count_reads, window, "ошибки", wrongs, wrongs - 1)
            soon(lambda: find(fresh(window), "label", "неверно"), "no verdict after a wrong answer")
            faults += ["after a wrong answer: " + f for f in faults_of(window, everywhere - {("label", "выполнено 0")} | {
                ("label", "неверно"), ("label", "ошибки 1")})]
        answer(right)
        rights += 1
        # Each count as it is after each answer, the other one as it was.
        Retry()(count_reads, window, "выполнено", rights, rights - 1)
        Retry()(count_reads, window, "ошибки", wrongs, None)
        if n == facts.count // 2:
            readings.append(fresh(clock).get_name())
    soon(lambda: find(fresh(window), "label", "выполнено %d" % facts.count), "the set is not done")
    readings.append(fresh(clock).get_name())
    faults += ["at the end: " + f for f in faults_of(window, {
        ("label", "Задание  %d" % facts.count), ("image", "Задание %d" % facts.count),
        ("label", "ошибки %d" % wrongs), ("push button", "повторить")})]

    # The set done: "далее" is greyed, "повторить" works; after it, the other way round.
    if working(window, "далее") or not working(window, "повторить"):
        faults.append("at the end: \"далее\" %s, \"повторить\" %s" % (
            "works" if working(window, "далее") else "is greyed", "works" if working(window, "повторить") else "is greyed"))

    press(window, "повторить")
    soon(lambda: fresh(clock).get_name() == ZERO, "the stopwatch is not reset by \"повторить\"")
    Retry()(count_reads, window, "выполнено", 0, rights)
    Retry()(count_reads, window, "ошибки", 0, wrongs)
    if not working(window, "далее") or working(window, "повторить"):
        faults.append("after \"повторить\": \"далее\" %s, \"повторить\" %s" % (
            "works" if working(window, "далее") else "is greyed", "works" if working(window, "повторить") else "is greyed"))
    read = [tenths(r) for r in readings]
    if read != sorted(read) or read[0] == read[-1]:
        faults.append("the running stopwatch read %s" % readings)
    time.sleep(0.5)
    if fresh(clock).get_name() != ZERO:
        faults.append("the stopwatch runs on after \"повторить\": %s" % clock.get_name())

    press(window, "закрыть")
    assert program.process.wait(timeout=15) == 0, "drobi did not end with 0 after \"закрыть\""
    assert not faults, "\n".join(faults)
