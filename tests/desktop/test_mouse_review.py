# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca's mouse review on drobi at its own scale (QT_SCALE_FACTOR 1.25 and 2): the pointer
moved onto each button where it is drawn, Orca says that button. Orca asks the bus for the
object at the pointer's position, in the pixels the window is drawn in."""

import pytest

from helpers import Retry, running, settled_shot
from orca import Orca
from xsession import Program, WindowManager, XServer

# What Orca's words for each button begin with: its caption, an answer button its number and
# option ("3, одна тысячная").
BUTTONS = {"k1": "1,", "k2": "2,", "k3": "3,", "k4": "4,", "Btn_zd": "далее", "Btn_2": "повторить",
           "Button2": "закрыть", "SpeedButton1": "старт", "SpeedButton2": "пауза", "Button3": "сброс"}


@pytest.mark.parametrize("scale", [1.25, 2])
def test_mouse_review_names_the_button_under_the_pointer(drobi, facts, folder, scale):
    with running(XServer(2560, 1600, folder)) as x, running(WindowManager("openbox", x, folder)), \
            running(Orca(x, folder, mouse_review=True)) as orca, \
            running(Program(drobi, x, folder, env=dict(orca.accessibility.environment,
                                                       QT_SCALE_FACTOR=str(scale)))) as program:
        Retry(timeout=30)(settled_shot, program)
        orca.quiet(1.0, 30)
        cx, cy, _, _ = program.client_geometry()
        for name, words in BUTTONS.items():
            start = len(orca.said())
            x.move(*(c + int(v * scale) for c, v in zip((cx, cy), facts.centre(name))))
            said = orca.wait_for(lambda said: any(text.startswith(words) for text in said), 10, start)
            assert said is not None, "the pointer on %s, Orca said %r" % (name, orca.said()[start:])
