# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as started (main()) draws its buttons the same whatever style the desktop
names: every button's pixels under another style name are those under the default. The
offscreen tests never run main(), which chooses the style."""

import subprocess
from pathlib import Path

import pytest

from helpers import Retry, running, settled_shot, shots_folder
from xsession import Program

BUTTONS = ("k1", "k2", "k3", "k4", "Btn_zd", "Btn_2", "Button2", "SpeedButton1", "SpeedButton2", "Button3")
# Qt's own other style, and the one a GNOME desktop names for Qt programs (adwaita-qt6).
STYLES = {
    "Windows": {"QT_STYLE_OVERRIDE": "Windows"},
    "adwaita-dark": {"QT_STYLE_OVERRIDE": "adwaita-dark"},
}


def buttons(desktop, drobi, folder, facts, name, env):
    """The buttons' pixels of task 1 as drobi first shows it under that environment."""
    desktop.park_pointer()
    with running(Program(drobi, desktop, folder, env=env)) as program:
        shot = Retry()(settled_shot, program)
        # Painted: the task frame's silver outline is there.
        assert shot.getpixel(facts.box("Shp_z")[:2]) == (192, 192, 192), "task 1 is not painted"
        shot.save(folder / (name + ".png"), compress_level=1)
        return {b: shot.crop((l, t, l + w, t + h)).tobytes()
                for b in BUTTONS for l, t, w, h in [facts.box(b)]}


@pytest.fixture(scope="module")
def default_buttons(desktop, drobi, facts):
    return buttons(desktop, drobi, shots_folder("style-default"), facts, "default", {})


@pytest.mark.parametrize("style", list(STYLES), ids=list(STYLES))
def test_buttons_as_under_the_default_style(desktop, drobi, folder, facts, default_buttons, style):
    if style == "adwaita-dark" and not list(Path("/usr/lib").glob("*/qt6/plugins/styles/adwaita.so")):
        # scripts/setup test installs it wherever the release has it.
        if subprocess.run(["apt-cache", "show", "adwaita-qt6"], capture_output=True).returncode == 0:
            pytest.fail("adwaita-qt6 is in this release but its style is not installed", pytrace=False)
        pytest.skip("no adwaita-qt6 in this release")
    got = buttons(desktop, drobi, folder, facts, "styled", STYLES[style])
    differing = [b for b in BUTTONS if got[b] != default_buttons[b]]
    assert not differing, "under %s these buttons differ from the default style's: %s" % (style, ", ".join(differing))


def test_buttons_have_round_corners(facts, default_buttons):
    """The style drobi chooses draws its buttons with round corners, each corner pixel the white
    under the button; a square bevel, as Qt's Windows style draws, darkens the lower right one."""
    square = []
    for b in BUTTONS:
        _, _, width, height = facts.box(b)
        pixels = default_buttons[b]
        corners = [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]
        if any(pixels[3 * (y * width + x):3 * (y * width + x) + 3] != b"\xff\xff\xff" for x, y in corners):
            square.append(b)
    assert not square, "these buttons have no round corners: %s" % ", ".join(square)
