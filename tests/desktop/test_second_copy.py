# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A second drobi started by the same user on the same desktop while the first runs: both show
their window, each answers on its own (one right, one wrong, neither seeing the other's answer),
both end with 0 when closed, and neither writes a file into the home and XDG folders they share.

CTest runs it with DROBI_PROGRAM (the program) set.
"""
import os
import subprocess
import time

import pytest
from Xlib import X, display as xdisplay

# Where the answer bar shows above an answer button, in the window's client area: the group box
# GB1 at 16, 398 holds the buttons at top 20 and the bar 27 by 5 at top 13, 2 pixels right of
# the button's left edge (tests/support/Expected.h).
GB1 = (16, 398)
BUTTON_LEFT = {1: 292, 2: 332, 3: 370, 4: 408}
LIME, RED = (0, 255, 0), (255, 0, 0)
RIGHT_ANSWER_TASK_1, WRONG_ANSWER_TASK_1 = 3, 1


def bar_centre(button):
    return GB1[0] + BUTTON_LEFT[button] + 2 + 13, GB1[1] + 13 + 2


def wait_for(condition, what, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    pytest.fail(f"timed out waiting for {what}")


@pytest.fixture
def desktop(tmp_path):
    """Xvfb, wide enough for two windows side by side, with openbox; the environment for X."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2200x700x24",
                               "-dpi", "96", "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as number:
        name = ":" + number.readline().strip()
    (tmp_path / "wm").mkdir()
    # Nothing of the caller's desktop session; the sanitizers' settings of a sanitizer build.
    env = {key: value for key, value in os.environ.items() if key == "PATH" or key.endswith("SAN_OPTIONS")}
    env["DISPLAY"] = name
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(env, HOME=str(tmp_path / "wm")),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        assert name != ":", "Xvfb did not start"
        wait_for(lambda: subprocess.run(["wmctrl", "-m"], env=env, capture_output=True).returncode == 0,
                 "openbox")
        yield env
    finally:
        manager.terminate()
        manager.wait()
        server.terminate()
        server.wait()


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout


def position(connection, window):
    """Where the window's client area lies on the screen."""
    origin = window.translate_coords(connection.screen().root, 0, 0)
    return -origin.x, -origin.y


def pixel(connection, window, x, y):
    """The colour on the screen at x, y of the window's client area."""
    left, top = position(connection, window)
    image = connection.screen().root.get_image(left + x, top + y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
    blue, green, red = image.data[0], image.data[1], image.data[2]
    return red, green, blue


def test_second_copy_runs_beside_the_first(desktop, tmp_path):
    home = tmp_path / "home"
    folders = {"HOME": home, "XDG_CONFIG_HOME": home / ".config", "XDG_CACHE_HOME": home / ".cache",
               "XDG_DATA_HOME": home / ".local/share", "XDG_STATE_HOME": home / ".local/state",
               "XDG_RUNTIME_DIR": tmp_path / "runtime", "TMPDIR": tmp_path / "tmp"}
    for folder in folders.values():
        folder.mkdir(mode=0o700, parents=True, exist_ok=True)
    env = dict(desktop, QT_QPA_PLATFORM="xcb", **{key: str(path) for key, path in folders.items()})

    copies, windows = [], []
    try:
        for left in (0, 1100):
            copy = subprocess.Popen([os.environ["DROBI_PROGRAM"]], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
            copies.append(copy)
            found = wait_for(lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--pid", str(copy.pid)], env=env,
                capture_output=True, text=True).stdout.split() or copy.poll() is not None,
                f"the window of copy {len(copies)}")
            assert copy.poll() is None, (f"copy {len(copies)} ended with {copy.returncode} before it showed a window: "
                                         + copy.stderr.read().decode())
            windows.append(int(found[0]))
            # Side by side once placed, so that each one's pixels are on the screen.
            time.sleep(0.5)
            xdotool(desktop, "windowmove", str(windows[-1]), str(left), "0")

        connection = xdisplay.Display(desktop["DISPLAY"])
        first, second = (connection.create_resource_object("window", w) for w in windows)
        width = first.get_geometry().width
        wait_for(lambda: position(connection, second)[0] >= position(connection, first)[0] + width,
                 "the windows side by side")

        # First Tab to answer 1, each further Tab to the next; Space presses.
        for window, answer in ((windows[0], RIGHT_ANSWER_TASK_1), (windows[1], WRONG_ANSWER_TASK_1)):
            xdotool(desktop, "windowactivate", "--sync", str(window))
            xdotool(desktop, "key", "--delay", "50", *["Tab"] * answer, "space")
        wait_for(lambda: pixel(connection, second, *bar_centre(WRONG_ANSWER_TASK_1)) == RED,
                 "the red bar in the second window")
        assert pixel(connection, first, *bar_centre(RIGHT_ANSWER_TASK_1)) == LIME
        assert pixel(connection, first, *bar_centre(WRONG_ANSWER_TASK_1)) not in (LIME, RED)
        assert pixel(connection, second, *bar_centre(RIGHT_ANSWER_TASK_1)) not in (LIME, RED)
        connection.close()

        for copy, window in zip(copies, windows):
            subprocess.run(["wmctrl", "-i", "-c", hex(window)], env=desktop, check=True)
            assert copy.wait(timeout=20) == 0, copy.stderr.read().decode()
    finally:
        for copy in copies:
            if copy.poll() is None:
                copy.kill()
                copy.wait()

    written = sorted(str(path.relative_to(tmp_path)) for folder in folders.values()
                     for path in folder.rglob("*") if not path.is_dir())
    assert written == []
