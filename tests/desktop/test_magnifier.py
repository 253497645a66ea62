# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where drobi's controls say they are, over the accessibility bus (AT-SPI), against where they
are drawn on the screen: what a screen magnifier follows the focus by, and what a screen
reader's mouse review asks at the pointer.

At drobi's own scale (QT_SCALE_FACTOR 1.25, 1.5, 2 on a desktop at 1) each push button's screen
extents are its box as drawn, found in the screen grab, and get_accessible_at_point at the
drawn centre (in the pointer's pixels) finds that button; its window extents start where it is
drawn in the window. On a desktop at the same scale (Xft.dpi 192, GDK_SCALE 2, as a HiDPI
desktop sets them) the extents times the desktop's scale are the drawn box, as its own
programs' are. Qt 6.4 adds the window's screen position to the width and height of the window
extents, which is Qt's and not checked here on it.
"""

import os

import gi
import pytest

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from helpers import NotYet, Retry, running, settled_shot, shots_folder  # noqa: E402
from orca import AccessibilityBus  # noqa: E402
from xsession import Program, WindowManager, XServer  # noqa: E402

TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"
BUTTONS = ["k1", "k2", "k3", "k4", "Btn_zd", "Btn_2", "Button2", "SpeedButton1", "SpeedButton2", "Button3"]
WHITE = (255, 255, 255)
# Qt keeps the window's place in logical pixels, rounded: a box may stand a pixel off.
SLACK = 1


def kids(element):
    return [element.get_child_at_index(i) for i in range(element.get_child_count())]


def buttons_on_bus(window):
    """Every push button under the window, with its name."""
    found = {}

    def visit(element):
        for kid in kids(element):
            if kid is None:
                continue
            if kid.get_role() == Atspi.Role.PUSH_BUTTON:
                found[kid] = kid.get_name()
            visit(kid)
    visit(window)
    return found


def drawn_box(shot, facts, name, scale):
    """The button's box as the grab shows it, in client pixels: the smallest box round what is
    not white near the place the layout gives it."""
    left, top, width, height = facts.box(name)
    near = (int(left * scale) - 2, int(top * scale) - 2,
            int((left + width) * scale) + 2, int((top + height) * scale) + 2)
    area = shot.crop(near)
    inked = [(x, y) for y in range(area.height) for x in range(area.width) if area.getpixel((x, y)) != WHITE]
    assert inked, "%s is not drawn near %r" % (name, near)
    xs, ys = [p[0] for p in inked], [p[1] for p in inked]
    return near[0] + min(xs), near[1] + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def off(got, wanted):
    return max(abs(a - b) for a, b in zip(got, wanted)) > SLACK


CELLS = {
    "QT_SCALE_FACTOR=1.25": (1.25, 1, {"QT_SCALE_FACTOR": "1.25"}, None),
    "QT_SCALE_FACTOR=1.5": (1.5, 1, {"QT_SCALE_FACTOR": "1.5"}, None),
    "QT_SCALE_FACTOR=2": (2, 1, {"QT_SCALE_FACTOR": "2"}, None),
    "desktop-scale2": (2, 2, {"GDK_SCALE": "2"}, 192),
}


@pytest.fixture(scope="module")
def desktop_bus():
    """One X server, window manager and accessibility bus for the cells: this process reads the
    bus as a screen reader does, and at-spi's library keeps the first bus it was given."""
    folder = shots_folder("test_magnifier")
    with running(XServer(2560, 1600, folder)) as x, running(WindowManager("openbox", x, folder)), \
            running(AccessibilityBus(x, folder)) as bus:
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.environment["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = x.name
        Atspi.init()
        yield x, bus


@pytest.mark.parametrize("cell", list(CELLS))
def test_extents_where_drawn(desktop_bus, drobi, facts, folder, cell):
    scale, desktop_scale, env, dpi = CELLS[cell]
    x, bus = desktop_bus
    x.set_resources("Xft.dpi:\t%d\n" % dpi if dpi else "")
    with running(Program(drobi, x, folder, env=dict(bus.environment, **env))) as program:
        def window():
            for app in kids(Atspi.get_desktop(0)):
                if app is not None and app.get_process_id() == program.process.pid:
                    for w in kids(app):
                        if w is not None and w.get_name() == TITLE:
                            return w
            raise NotYet("drobi's window is not on the accessibility bus")
        accessible = Retry(timeout=60)(window)
        shot = Retry(timeout=30)(settled_shot, program)
        shot.save(folder / "window.png")
        cx, cy, _, _ = program.client_geometry()
        on_bus = buttons_on_bus(accessible)
        faults = []
        for name in BUTTONS:
            box = drawn_box(shot, facts, name, scale)
            wanted = (cx + box[0], cy + box[1], box[2], box[3])
            button = on_bus_as(on_bus, name)
            got = button.get_extents(Atspi.CoordType.SCREEN)
            got = tuple(v * desktop_scale for v in (got.x, got.y, got.width, got.height))
            if off(got, wanted):
                faults.append("%s drawn at %r, its screen extents %r" % (name, wanted, got))
            inside = button.get_extents(Atspi.CoordType.WINDOW)
            if off((inside.x * desktop_scale, inside.y * desktop_scale), box[:2]):
                faults.append("%s drawn at %r in the window, its window extents at %r"
                              % (name, box[:2], (inside.x, inside.y)))
            centre = [(cx + box[0] + box[2] // 2) // desktop_scale, (cy + box[1] + box[3] // 2) // desktop_scale]
            hit = accessible.get_accessible_at_point(centre[0], centre[1], Atspi.CoordType.SCREEN)
            if hit is None or hit.get_name() != button.get_name():
                faults.append("at %s's drawn centre %r the bus finds %r" % (name, centre, hit and hit.get_name()))
        assert not faults, "; ".join(faults)


# What the bus names each button: its caption, an answer button its number and option ("3, ...").
CAPTIONS = {"k1": "1,", "k2": "2,", "k3": "3,", "k4": "4,", "Btn_zd": "далее", "Btn_2": "повторить",
            "Button2": "закрыть", "SpeedButton1": "старт", "SpeedButton2": "пауза", "Button3": "сброс"}


def on_bus_as(on_bus, name):
    caption = CAPTIONS[name]
    found = [b for b, n in on_bus.items() if (n.startswith(caption) if caption.endswith(",") else n == caption)]
    assert len(found) == 1, "%d buttons on the bus for %s (%r)" % (len(found), name, caption)
    return found[0]
