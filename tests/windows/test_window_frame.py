# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi's window as Windows keeps it: a fixed size, so a frame without a sizing border (no resize
cursors at its edges, nothing for a window manager to maximize it by), with its title, its close
button alone and its place above other windows. The styles are read from Windows by a program
of the test's own (window_style.c, built with MinGW-w64), under this machine's Wine and Wine 10."""

import pathlib
import subprocess

import pytest

from pupil import Program
from wine10 import debian13, some_wine, wine10  # noqa: F401 (fixtures)

HERE = pathlib.Path(__file__).resolve().parent
TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"

# The window styles (GWL_STYLE) that say what frame and buttons Windows gives the window, and
# whether it has each; its extended style (GWL_EXSTYLE) WS_EX_TOPMOST, which keeps it above.
STYLES = {"WS_THICKFRAME": 0x00040000, "WS_MAXIMIZEBOX": 0x00010000, "WS_MINIMIZEBOX": 0x00020000,
          "WS_MAXIMIZE": 0x01000000, "WS_CAPTION": 0x00C00000, "WS_SYSMENU": 0x00080000}
WANTED = {"WS_THICKFRAME": False, "WS_MAXIMIZEBOX": False, "WS_MINIMIZEBOX": False, "WS_MAXIMIZE": False,
          "WS_CAPTION": True, "WS_SYSMENU": True}
WS_EX_TOPMOST = 0x00000008


@pytest.fixture(scope="session")
def window_style_exe(tmp_path_factory):
    """tests/windows/window_style.c, built."""
    exe = tmp_path_factory.mktemp("window-style") / "window_style.exe"
    subprocess.run(["x86_64-w64-mingw32-gcc", "-O1", "-Wall", "-Wextra", "-o", str(exe), str(HERE / "window_style.c")],
                   check=True)
    return exe


def test_window_has_a_fixed_frame(some_wine, build, window_style_exe, tmp_path):
    version = some_wine.run("--version").stdout.decode().strip()
    tool = some_wine.copy_in(window_style_exe, "C:\\tools")
    program = Program(some_wine, some_wine.copy_in(build.exe, "C:\\drobi"), build.expected, build.art,
                      tmp_path / "shots")
    try:
        assert program.start() is None
        windows = [line.split("\t")[1:] for line in some_wine.run(tool).stdout.decode().splitlines()
                   if line.startswith("window\t")]
        found = [(int(style, 16), int(extended, 16)) for style, extended, title in windows if title == TITLE]
        assert len(found) == 1, f"{version}: windows {windows}"
        ((style, extended),) = found
        assert {name: bool(style & bit) for name, bit in STYLES.items()} == WANTED, f"{version}: style {style:08x}"
        assert extended & WS_EX_TOPMOST, f"{version}: extended style {extended:08x}"
        assert (program.cw, program.ch) == (1004, 542), f"{version}: client area"
        program.click_box(build.expected.layout["Button2"])
        assert program.ends_within(30000) is None
    finally:
        program.stop()
