# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi started where its display cannot be used: it says so in one line on stderr and ends
with exit code 1, never with Qt's abort, a crash or a window that never shows; where one of the
two displays works it opens its window there, X11 when Wayland fails. The same where the display
works but what drobi was given cannot: a scale factor, a platform Qt does not have, too few file
handles, too few colours."""

import os
import re
import subprocess
from pathlib import Path

import pytest

from helpers import NotYet, Retry, ends, running, shots_folder
from xsession import Program, StartError, WindowManager, XServer

# A display number that no X server has: far above the numbers Xvfb -displayfd hands out (the
# lowest free ones), so that no test running beside this one can start a server there meanwhile.
GONE = ":%d" % next(n for n in range(6000, 6100)
                     if not Path("/tmp/.X11-unix/X%d" % n).exists() and not Path("/tmp/.X%d-lock" % n).exists())
NO_WAYLAND = "drobi-test-no-such-display-%d" % os.getpid()
# In a row: the display of the test's own desktop, which works.
OWN = object()

REFUSALS = [
    ("no-display", {}, r"DISPLAY and WAYLAND_DISPLAY are unset"),
    ("x-gone", {"DISPLAY": GONE}, r'X display "%s"' % GONE),
    ("wayland-gone", {"WAYLAND_DISPLAY": NO_WAYLAND}, r'Wayland display "%s" {wayland}' % NO_WAYLAND),
    ("both-gone", {"DISPLAY": GONE, "WAYLAND_DISPLAY": NO_WAYLAND},
     r'X display "%s".*Wayland display "%s" {wayland}' % (GONE, NO_WAYLAND)),
    ("wayland-asked-both-gone", {"QT_QPA_PLATFORM": "wayland", "DISPLAY": GONE, "WAYLAND_DISPLAY": NO_WAYLAND},
     r'Wayland display "%s" {wayland}.*X display "%s"' % (NO_WAYLAND, GONE)),
    # Both listed, X11 first, with no X display named: each platform with its own reason.
    ("both-listed-display-unset", {"QT_QPA_PLATFORM": "xcb;wayland", "WAYLAND_DISPLAY": NO_WAYLAND},
     r': DISPLAY is unset, and the Wayland display "%s" {wayland}\.$' % NO_WAYLAND),
    ("both-listed-wayland-display-unset", {"QT_QPA_PLATFORM": "wayland;xcb", "DISPLAY": GONE},
     r': WAYLAND_DISPLAY is unset, and the X display "%s" cannot be opened\.$' % GONE),
    # Scale factors Qt takes and then never shows the window at, or crashes drawing it.
    ("scale-0", {"DISPLAY": OWN, "QT_SCALE_FACTOR": "0"}, r"scale factor 0 \(QT_SCALE_FACTOR=0\)"),
    ("scale-nan", {"DISPLAY": OWN, "QT_SCALE_FACTOR": "nan"}, r"scale factor nan \(QT_SCALE_FACTOR=nan\)"),
    ("scale-negative", {"DISPLAY": OWN, "QT_SCALE_FACTOR": "-1"}, r"scale factor -1 \(QT_SCALE_FACTOR=-1\)"),
    ("scale-inf", {"DISPLAY": OWN, "QT_SCALE_FACTOR": "inf"}, r"scale factor inf \(QT_SCALE_FACTOR=inf\)"),
    ("scale-too-large", {"DISPLAY": OWN, "QT_SCALE_FACTOR": "1e6"}, r"scale factor 1e\+06 \(QT_SCALE_FACTOR=1e6\)"),
    ("screen-scale-inf", {"DISPLAY": OWN, "QT_SCREEN_SCALE_FACTORS": "inf"},
     r"scale factor inf \(QT_SCREEN_SCALE_FACTORS=inf\)"),
    # Factors at which the window (1004 by 542) is wider than the 1280 by 1024 screen: from
    # 1280 / 1004 = 1.2749 on; at 32 it would be a window of 2.2 GB.
    ("scale-window-wider-than-screen", {"DISPLAY": OWN, "QT_SCALE_FACTOR": "1.28"},
     r"scale factor 1\.28 \(QT_SCALE_FACTOR=1\.28\), and drobi's window needs one from 0\.00185 to 1\.27 to fit on it\.$"),
    ("scale-32", {"DISPLAY": OWN, "QT_SCALE_FACTOR": "32"},
     r"scale factor 32 \(QT_SCALE_FACTOR=32\), and drobi's window needs one from 0\.00185 to 1\.27 to fit on it\.$"),
    ("platform-unknown", {"DISPLAY": OWN, "QT_QPA_PLATFORM": "nonsense"},
     r'platform "nonsense", which this Qt does not have \(it has [^)]*\bxcb\b'),
]


def wayland_reason(drobi):
    """Why a Wayland display that does not exist cannot be used, by whether the Qt drobi is linked
    with has its Wayland platform plugin installed (qt6-wayland)."""
    linked = subprocess.run(["ldd", str(drobi)], check=True, capture_output=True, text=True).stdout
    gui = next(Path(line.split("=>")[1].split()[0]) for line in linked.splitlines() if "libQt6Gui.so" in line)
    if list((gui.resolve().parent / "qt6/plugins/platforms").glob("libqwayland*.so")):
        return "does not answer"
    return re.escape("needs Qt's Wayland plugin, which is not installed")


def quiet_suppressions(env):
    """A sanitizer build's leak checker says which of its suppressions it used, on stderr too:
    not there."""
    if "LSAN_OPTIONS" in env:
        env["LSAN_OPTIONS"] += ":print_suppressions=0"


def refusal(command, desktop, env):
    """drobi started with the environment given (and nothing of the desktop's display unless a
    row names it): its exit code and the lines it wrote on stderr."""
    clean = {k: v for k, v in desktop.environment.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env = {k: desktop.name if v is OWN else v for k, v in env.items()}
    quiet_suppressions(clean)
    try:
        run = subprocess.run(command, env=dict(clean, **env), capture_output=True, text=True, timeout=20)
    except subprocess.TimeoutExpired:
        pytest.fail("drobi still ran after 20 s", pytrace=False)
    return run.returncode, run.stderr


def one_line_and_exit_1(code, stderr, pattern):
    lines = stderr.splitlines()
    assert code == 1 and len(lines) == 1 and re.search(pattern, stderr.strip()), (
        "exit code %d, %d lines on stderr: %s" % (code, len(lines), stderr[:300].replace("\n", "|")))


@pytest.mark.parametrize("env,pattern", [r[1:] for r in REFUSALS], ids=[r[0] for r in REFUSALS])
def test_refuses_in_one_line(desktop, drobi, env, pattern):
    one_line_and_exit_1(*refusal([str(drobi)], desktop, env), pattern.replace("{wayland}", wayland_reason(drobi)))


# A process that may have only so many files open at once (ulimit -n): 4 let Qt fail to reach
# the X server, 5 ended in GLib's abort. drobi asks for 16 free besides the three standard files
# (measured as app/DesktopDisplay.cpp says), so 18 is one short; the limit it names is the one in
# force, not the hard limit above it. Rows: the limit in force, the hard limit.
FILE_HANDLES_NEEDED = 16
OPEN_AT_START = 3
FILE_LIMITS = [
    ("ulimit-n-4", 4, 4),
    ("ulimit-n-5", 5, 5),
    ("ulimit-n-one-short", OPEN_AT_START + FILE_HANDLES_NEEDED - 1, OPEN_AT_START + FILE_HANDLES_NEEDED - 1),
    ("ulimit-n-one-short-hard-limit-higher", OPEN_AT_START + FILE_HANDLES_NEEDED - 1, 4096),
]


@pytest.mark.parametrize("limit,hard", [f[1:] for f in FILE_LIMITS], ids=[f[0] for f in FILE_LIMITS])
def test_out_of_file_handles_said_in_one_line(desktop, drobi, limit, hard):
    enough = OPEN_AT_START + FILE_HANDLES_NEEDED
    one_line_and_exit_1(*refusal(["prlimit", "--nofile=%d:%d" % (limit, hard), str(drobi)], desktop, {"DISPLAY": OWN}),
                        r"the process is out of file handles \(ulimit -n allows %d open files, %d of them are open "
                        r"already, and drobi needs %d more when it starts: ulimit -n %d would do\)\.$"
                        % (limit, OPEN_AT_START, FILE_HANDLES_NEEDED, enough))


def test_starts_with_just_enough_file_handles(desktop, drobi, folder):
    """At the ulimit -n that the line above says would do, drobi starts and closes as usual."""
    enough = OPEN_AT_START + FILE_HANDLES_NEEDED
    with running(Program(["prlimit", "--nofile=%d" % enough, str(drobi)], desktop, folder)) as program:
        program.close_through_window_manager()
        ends(program, "closing through the window manager", 3.0)


OPENS = [
    ("wayland-asked-opens-on-x11", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": NO_WAYLAND}),
    ("both-named-opens-on-x11", {"WAYLAND_DISPLAY": NO_WAYLAND}),
    # The largest factor at which the window fits the 1280 by 1024 screen.
    ("scale-window-just-fits", {"QT_SCALE_FACTOR": "1.27"}),
]


@pytest.mark.parametrize("env", [o[1] for o in OPENS], ids=[o[0] for o in OPENS])
def test_opens_on_x11(desktop, drobi, folder, env):
    program = Program(drobi, desktop, folder)
    program.env.pop("QT_QPA_PLATFORM")
    program.env.update(env)
    with running(program):
        program.close_through_window_manager()
        ends(program, "closing through the window manager", 3.0)


# Qt's warnings while it starts are held back until it has opened a display (so that a start
# that fails says its one line and nothing else), and written then, as Qt writes them.
START_WARNINGS = [
    ("style-unknown", {"QT_STYLE_OVERRIDE": "nonsense"}, r"invalid style override 'nonsense' passed, ignoring it"),
    ("wayland-failed", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": NO_WAYLAND}, r'Qt platform plugin "wayland"'),
]


@pytest.mark.parametrize("env,pattern", [w[1:] for w in START_WARNINGS], ids=[w[0] for w in START_WARNINGS])
def test_qt_warnings_at_start_written(desktop, drobi, folder, env, pattern):
    program = Program(drobi, desktop, folder, env=env)
    with running(program):
        program.close_through_window_manager()
        ends(program, "closing through the window manager", 3.0)
    said = program.log.read_text(errors="replace")
    assert re.search(pattern, said), "Qt's warning /%s/ is not in what drobi wrote: %s" % (pattern, said[:300])


def idle_and_running(program):
    assert program.process.poll() is None, "drobi ended with exit code %d once its window showed: %s" % (
        program.process.returncode, program.output())
    busy = program.busy_threads()
    if busy:
        raise NotYet("drobi is still busy (%s running)" % ", ".join(busy))


# X servers of fewer colours than 24-bit. At 15 and 16 bits Qt draws; at 8 bits Qt 6.4's
# backing store has nothing to draw with.
DEPTHS = [("depth-8", 8), ("depth-15", 15), ("depth-16", 16)]


@pytest.mark.parametrize("depth", [d[1] for d in DEPTHS], ids=[d[0] for d in DEPTHS])
def test_colour_depth(drobi, depth):
    """The window shown and closed as usual where Qt can draw, or else the one line."""
    folder = shots_folder("colour-depth-%d" % depth)
    with running(XServer(1280, 1024, folder, depth=depth)) as x, running(WindowManager("openbox", x, folder)):
        program = Program(drobi, x, folder)
        quiet_suppressions(program.env)
        try:
            program.start()
        except StartError as error:
            code, stderr = program.process.returncode, program.log.read_text(errors="replace")
            assert depth < 15, str(error)
            one_line_and_exit_1(code, stderr, r"the display has %d-bit colour, and drobi needs at least 15-bit colour" % depth)
            return
        try:
            # Qt 6.4 crashed at the first paint at 8 bits: the window drawn, drobi idle and there.
            Retry(5)(idle_and_running, program)
            program.close_through_window_manager()
            ends(program, "closing through the window manager", 3.0)
        finally:
            program.__exit__()
