# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi's window found and worked over the accessibility bus (AT-SPI), for the checks that know
nothing of the build's facts (the installed package's test in debian/tests, the arm64 program
against the amd64 one): the window by the program's process, a count by its group's name, an
answer button by its number, clicked with the pointer where the bus says it is.

    Atspi.init()    # once, with DBUS_SESSION_BUS_ADDRESS and DISPLAY those of the program
    window = Retry(timeout=60)(window_on_bus, program)
    verdict = answer(x, window, 2)     # "right" or "wrong", once the counts say which
"""

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from helpers import NotYet, Retry  # noqa: E402

TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"


def kids(element):
    return [kid for kid in (element.get_child_at_index(i) for i in range(element.get_child_count()))
            if kid is not None]


def find(root, role, name):
    """The first element under root of the role whose name the test given accepts."""
    for kid in kids(root):
        if kid.get_role() == role and name(kid.get_name()):
            return kid
        found = find(kid, role, name)
        if found is not None:
            return found
    return None


def window_on_bus(program):
    """The program's window on the bus; NotYet until the program and its window are there."""
    for application in kids(Atspi.get_desktop(0)):
        if application.get_process_id() == program.process.pid:
            windows = [w for w in kids(application) if w.get_name() == TITLE]
            if windows:
                return windows[0]
            raise NotYet("drobi is on the accessibility bus, its window %r not yet" % TITLE)
    raise NotYet("drobi is not on the accessibility bus")


def label(window, starts):
    window.clear_cache()
    found = find(window, Atspi.Role.LABEL, lambda name: name.startswith(starts))
    assert found is not None, "no label beginning %r on the accessibility bus" % starts
    return found.get_name()


def count(window, group):
    """The number a count label ("выполнено 0", "ошибки 2") reads, as the bus has it now."""
    return int(label(window, group + " ").split()[-1])


def click(x, window, role, name, what):
    """A click of the pointer at the middle of the element, where the bus says it is."""
    element = find(window, role, name)
    assert element is not None, "no %s on the accessibility bus" % what
    box = Atspi.Component.get_extents(element, Atspi.CoordType.SCREEN)
    x.click(box.x + box.width // 2, box.y + box.height // 2)


def answer(x, window, number):
    """Clicks answer button number ("1, ...") and returns "right" or "wrong" once one of the
    counts has gone up by one; a right answer leaves the errors as they were."""
    done, errors = count(window, "выполнено"), count(window, "ошибки")
    click(x, window, Atspi.Role.PUSH_BUTTON, lambda name: name.startswith("%d, " % number),
          "answer button %d" % number)

    def verdict():
        now = count(window, "выполнено"), count(window, "ошибки")
        if now == (done + 1, errors):
            return "right"
        if now == (done, errors + 1):
            return "wrong"
        assert now == (done, errors), "after answer %d the counts went from %s to %s" % (number, (done, errors), now)
        raise NotYet("neither count changed after the click on %d" % number)
    return Retry(timeout=30)(verdict)
