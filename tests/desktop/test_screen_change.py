# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi's window when the screen changes its size while drobi runs, as when a projector is
plugged in and the desktop takes its smaller resolution (Xephyr, whose screen xrandr -s resizes,
with openbox): a window that no longer lies wholly on the screen is centred on it again by the
rule of the start, so that the counts and the stopwatch at its right are on it; one that still
lies on it stays where the pupil put it."""

import pytest

from helpers import NotYet, Retry, centred_by_the_rule, ends, running, settled_shot, shots_folder, step
from xsession import Program, ResizableXServer, WindowManager

START = (1280, 1024)

# The screen's new size, where the pupil moved the window's frame before (None: left where
# drobi placed it), and whether it is then centred again or stays.
CHANGES = [
    ("centred-window-screen-shrinks", (1024, 768), None, "centred"),
    ("moved-window-off-the-smaller-screen", (1024, 768), (270, 400), "centred"),
    ("moved-window-still-on-the-smaller-screen", (1024, 768), (0, 0), "stays"),
    ("centred-window-screen-grows", (1600, 1200), None, "stays"),
]


def frame_position(program):
    left, _, top, _ = program.frame_extents()
    x, y, _, _ = program.client_geometry()
    return x - left, y - top


def at(program, place):
    got = frame_position(program)
    if got != place:
        raise NotYet("the frame is at %d,%d, not yet at %d,%d" % (got + place))


def centred_again(x, program):
    try:
        centred_by_the_rule(x, program)
    except AssertionError as error:
        raise NotYet(str(error)) from None


def screen_is(x, size):
    root = x.root.get_geometry()
    if (root.width, root.height) != size:
        raise NotYet("the screen is %dx%d" % (root.width, root.height))


@pytest.mark.parametrize("size,moved,then", [c[1:] for c in CHANGES], ids=[c[0] for c in CHANGES])
def test_window_on_a_screen_that_changes_size(drobi, size, moved, then, request):
    folder = shots_folder(request.node.name)
    with running(ResizableXServer(*START, folder)) as x, running(WindowManager("openbox", x, folder)):
        x.park_pointer()
        with running(Program(drobi, x, folder)) as program:
            step("placed at start", Retry(), centred_by_the_rule, x, program)
            if moved is not None:
                program.move_to(*moved)
                step("moved by the pupil", Retry(), at, program, moved)
            before = frame_position(program)
            x.resize(*size)
            Retry()(screen_is, x, size)
            if then == "centred":
                step("centred on the %dx%d screen" % size, Retry(), centred_again, x, program)
            else:
                # Once drobi has handled what the change sent it, the frame is where it was.
                Retry()(settled_shot, program)
                assert frame_position(program) == before, "the frame moved from %d,%d to %d,%d" % (
                    before + frame_position(program))
            x.grab().save(folder / "after.png", compress_level=1)
            program.close_through_window_manager()
            ends(program, "closing through the window manager", 3.0)
