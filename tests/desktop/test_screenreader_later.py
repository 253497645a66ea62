# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A pupil turns the screen reader on after drobi was opened, and hears it (orca.py).

The teacher opens drobi, then the pupil starts Orca; or drobi is started at login before the
desktop's accessibility bus is up, and Orca comes after both. Either way Orca, once started,
must say drobi, which has the focus (its window, or the task on the focused control), and then
a Tab in drobi: the first answer button with its option. The bus's launcher runs without the
X display, as the user's systemd starts it at a login, so that it leaves no address on the
root window for Qt to find; nothing tells Qt to come onto the bus: drobi must do it by itself,
whatever the desktop said of a screen reader when drobi started.
"""

import pytest

from orca import FIRST_WORDS, AccessibilityBus, Orca, has
from xsession import Program, WindowManager, XServer

# Orca speaks within a fraction of a second when it is not busy; the time is for a loaded machine.
HEARING = 15.0
# What Orca says of drobi when it starts: Orca 43 the window, or the control with the focus.
AT_START = ("ОБЫКНОВЕННЫЕ ДРОБИ", "Задание 1")


@pytest.mark.parametrize("bus_first", [True, False], ids=["bus-before-drobi", "bus-after-drobi"])
def test_orca_turned_on_after_drobi_hears_it(drobi, folder, facts, bus_first):
    first_button = "1, " + facts.spoken["tasks"][0]["options"][0]
    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), \
            AccessibilityBus(x, folder, launch=bus_first, on_display=False) as bus, \
            Program(drobi, x, folder, env=bus.environment) as program:
        with Orca(x, folder, accessibility=bus) as orca:
            # What Orca says after its first words, some of which may have come already.
            start = next(n for n, text in enumerate(orca.said()) if FIRST_WORDS in text) + 1
            said = orca.wait_for(lambda said: any(has(said, text) for text in AT_START), HEARING, start)
            assert said is not None, "Orca did not say drobi at its start; it said: %s (drobi said: %s)" % (
                " | ".join(orca.said()[start:]) or "nothing", program.output())
            # A key pressed while Orca still reads the window waits for Orca (Qt hands each key to
            # the screen reader first).
            heard = orca.press("Tab", until=lambda said: has(said, first_button), timeout=HEARING)
            assert has(heard, first_button), "Orca did not say %r after Tab; it said: %s (drobi said: %s)" % (
                first_button, " | ".join(orca.said()[start:]), program.output())
