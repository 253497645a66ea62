# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows build's tests: drobi.exe as Windows would load it, and the program, its installer
and its Windows Installer package under Wine, on an X server (Xvfb) and window manager (openbox)
of the tests' own. scripts/windows builds the files and runs them:

    /usr/bin/python3 -m pytest tests/windows --windows-build=build-windows/dist --windows-version=1.0.0 \
        --expected=build-windows/expected.json --previous-release=FOLDER --previous-version=VERSION

The build folder holds drobi.exe, drobi-VERSION-setup.exe and drobi-VERSION.msi, and so does the
previous release's folder, which the upgrade tests install first; expected.json
the facts of tests/support/Expected.h (written by tests/support/expected_json.cpp). Each test
that runs Wine has a Wine prefix of its own, made for it, with no drive for the Unix file
system: the programs see only what a user would copy onto the machine.
"""

import json
import pathlib
import shutil
import sys

import pytest

from wine import WinePrefix

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tests" / "desktop"))
from xsession import StartError, WindowManager, XServer  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--windows-build", required=True, help="the folder scripts/windows leaves drobi.exe and its installers in")
    parser.addoption("--windows-version", required=True, help="the program's version, as in the installers' names")
    parser.addoption("--expected", required=True, help="tests/support/Expected.h as tests/support/expected_json.cpp writes it")
    parser.addoption("--windows-cache", help="the folder scripts/windows built the Windows libraries in")
    parser.addoption("--previous-release", help="the folder with the previous release's drobi.exe and installers, built from its commit")
    parser.addoption("--previous-version", help="the previous release's version, as in its installers' names")
    parser.addoption("--wine10-root", help="where a Debian 13 with Wine 10 is kept for the tests that need Wine 10, where this machine's Wine is older")


class Build:
    """The files scripts/windows made, and the repository's own that they were made from."""

    def __init__(self, folder, version, expected):
        self.folder = pathlib.Path(folder).resolve()
        self.version = version
        self.exe = self.folder / "drobi.exe"
        self.setup = self.folder / f"drobi-{version}-setup.exe"
        self.msi = self.folder / f"drobi-{version}.msi"
        self.resources = REPO / "resources"
        self.art = REPO / "pictures" / "art"
        self.expected = Expected(pathlib.Path(expected))


class Expected:
    """tests/support/Expected.h as expected_json writes it: the tasks' right answers and picture
    heights, and each control's place in the window's client area (left, top, width, height)."""

    def __init__(self, path):
        self.path = path
        facts = json.loads(path.read_text())
        self.answers = [task["answer"] for task in facts["tasks"]]
        self.heights = [task["height"] for task in facts["tasks"]]
        self.picture_width = facts["pictureWidth"]
        self.layout = {name: tuple(box) for name, box in facts["layout"].items()}


@pytest.fixture(scope="session")
def build(request):
    option = request.config.getoption
    built = Build(option("--windows-build"), option("--windows-version"), option("--expected"))
    for path in (built.exe, built.setup, built.msi):
        assert path.is_file(), f"{path} is missing: scripts/windows makes it"
    return built


@pytest.fixture(scope="session")
def previous(request, build):
    """The previous release's files, as scripts/windows builds them from its commit."""
    option = request.config.getoption
    if option("--previous-release") is None or option("--previous-version") is None:
        pytest.fail("--previous-release and --previous-version name the previous release's build (scripts/windows makes it)",
                    pytrace=False)
    built = Build(option("--previous-release"), option("--previous-version"), build.expected.path)
    for path in (built.exe, built.setup, built.msi):
        assert path.is_file(), f"{path} is missing: scripts/windows makes it"
    return built


class Desktop:
    """Xvfb on a free display, 1280x1024 at 96 dpi, and openbox on it, as the Linux tests make
    them (tests/desktop/xsession.py); env is the environment Wine runs in there."""

    def __init__(self, folder):
        self.folder = folder
        self.parts = []

    def start(self):
        try:
            server = XServer(1280, 1024, self.folder).__enter__()
            self.parts.append(server)
            self.parts.append(WindowManager("openbox", server, self.folder).__enter__())
        except StartError as error:
            pytest.fail(str(error), pytrace=False)
        self.server = server
        self.display = server.name
        # Nothing of the caller's Wine either: each test makes its prefix.
        self.env = {key: value for key, value in server.environment.items() if not key.startswith("WINE")}

    def stop(self):
        for part in reversed(self.parts):
            part.__exit__(None, None, None)


@pytest.fixture(scope="session")
def desktop(tmp_path_factory):
    screen = Desktop(tmp_path_factory.mktemp("desktop"))
    try:
        screen.start()
        yield screen
    finally:
        screen.stop()


@pytest.fixture
def wine(tmp_path, desktop):
    """A Wine prefix made for the test, its server ended after it."""
    prefix = WinePrefix(tmp_path, desktop.env)
    prefix.boot()
    yield prefix
    prefix.kill()
    # Made by this test and of no use after it: 0.7 GB each.
    shutil.rmtree(prefix.prefix, ignore_errors=True)
