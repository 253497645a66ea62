# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fixtures of the desktop tests. CTest gives them the program and the facts through the
environment: DROBI (the executable), DROBI_EXPECTED (expected.json, written by the build from
tests/support/Expected.h), DROBI_ART (pictures/art); DROBI_SHOTS names the folder the
screenshots and logs go to, one folder per test (desktop-shots/ of the working directory)."""

from pathlib import Path

import pytest

from helpers import running, setting, shots_folder
from window import Facts, References
from xsession import Program, WindowManager, XServer


@pytest.fixture(scope="session")
def drobi():
    return setting("DROBI")


@pytest.fixture(scope="session")
def facts():
    return Facts(setting("DROBI_EXPECTED"))


@pytest.fixture(scope="session")
def art():
    return setting("DROBI_ART")


@pytest.fixture(scope="session")
def references(art):
    return References(art)


@pytest.fixture
def folder(request):
    return shots_folder(request.node.name)


@pytest.fixture(scope="module")
def desktop(request):
    """Xvfb at 1280 by 1024 with openbox, for the tests of one file."""
    folder = shots_folder(Path(request.node.name).stem)
    with running(XServer(1280, 1024, folder)) as server, running(WindowManager("openbox", server, folder)):
        yield server


@pytest.fixture
def window(desktop, drobi, folder):
    """drobi started on the desktop, its window framed and placed; ended after the test."""
    desktop.park_pointer()
    with running(Program(drobi, desktop, folder)) as program:
        yield program
