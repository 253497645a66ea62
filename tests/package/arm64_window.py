#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two builds of drobi for two processors, the same window pixel for pixel: each started in turn
in the same X server with openbox and an accessibility bus, its client area grabbed at start,
after the first wrong answer and after the right one (the answer buttons 1 to 4 clicked in turn
until one is right, the verdicts read from the counts over the bus).

    tests/package/arm64_window.py AMD64-DROBI ARM64-DROBI [QEMU [OPTION...]]

QEMU is the user-mode emulator that runs the arm64 program (qemu-aarch64, or
qemu-aarch64-static); without it the arm64 program is started as it is. The grabs and the logs go
into a temporary folder, which is kept and named when a grab differs. tests/package/arm64.sh runs
this after the cross-build.
"""

import os
import shutil
import sys
import tempfile
from pathlib import Path

# Nothing written into the source tree (the suite's reuse lint reads it meanwhile).
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "desktop"))

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from PIL import ImageChops  # noqa: E402

from bus_window import answer, click, window_on_bus  # noqa: E402
from helpers import Retry, settled_shot  # noqa: E402
from orca import AccessibilityBus  # noqa: E402
from xsession import Program, WindowManager, XServer  # noqa: E402

# The processor an ELF file is built for (e_machine, at byte 18, little-endian).
MACHINES = {62: "amd64", 183: "arm64"}


def machine(program):
    with open(program, "rb") as elf:
        header = elf.read(20)
    assert header[:4] == b"\x7fELF", "%s is not an ELF program" % program
    return MACHINES.get(int.from_bytes(header[18:20], "little"), "another processor")


def grabs(x, bus, command, folder):
    """The client area at start, after the first wrong answer and after the right one."""
    shots = {}
    with Program(command, x, folder, env=bus.environment) as program:
        # An emulated program may take a long time to come onto the bus.
        window = Retry(timeout=120)(window_on_bus, program)
        x.park_pointer()
        shots["at start"] = Retry(timeout=60)(settled_shot, program)
        for number in range(1, 5):
            verdict = answer(x, window, number)
            # The pointer off the window, so that no button shows it hovering.
            x.park_pointer()
            key = "after the right answer" if verdict == "right" else "after a wrong answer"
            shot = Retry(timeout=60)(settled_shot, program)
            shots.setdefault(key, shot)
            if verdict == "right":
                break
        assert len(shots) == 3, "the first task was not answered wrong and then right: %s" % sorted(shots)
        click(x, window, Atspi.Role.PUSH_BUTTON, lambda name: name == "закрыть", 'button "закрыть"')
        code, _ = program.ends_within(60)
        assert code == 0, "%s ended with %s: %s" % (command, code, program.output())
    return shots


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    amd64, arm64 = sys.argv[1], sys.argv[2]
    for program, wanted in ((amd64, "amd64"), (arm64, "arm64")):
        found = machine(program)
        assert found == wanted, "%s is built for %s, not %s" % (program, found, wanted)
    commands = {"amd64": [amd64], "arm64": sys.argv[3:] + [arm64]}
    for name, command in commands.items():
        print("%s: %s" % (name, " ".join(command)))
    folder = Path(tempfile.mkdtemp(prefix="drobi-arm64."))
    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), \
            AccessibilityBus(x, folder) as bus:
        # This process reads the bus as a screen reader does.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.environment["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = x.name
        Atspi.init()
        shots = {name: grabs(x, bus, command, folder / name) for name, command in commands.items()}
    differing = []
    for moment, reference in shots["amd64"].items():
        shot = shots["arm64"][moment]
        if shot.size != reference.size:
            differing.append("%s: the arm64 window is %dx%d, the amd64 one %dx%d" % ((moment,) + shot.size + reference.size))
            continue
        difference = ImageChops.difference(shot, reference)
        box = difference.getbbox()
        if box is not None:
            pixels = sum(1 for pixel in difference.getdata() if pixel != (0, 0, 0))
            differing.append("%s: %d pixels differ, within %s" % (moment, pixels, box))
            for name, image in (("amd64", reference), ("arm64", shot)):
                image.save(folder / ("%s %s.png" % (moment, name)))
        print("%s: %dx%d, %s" % (moment, shot.size[0], shot.size[1], "differs" if box else "the same pixels"))
    if differing:
        sys.exit("the arm64 window is not the amd64 one (grabs in %s):\n  %s" % (folder, "\n  ".join(differing)))
    shutil.rmtree(folder)
    print("the arm64 window is the amd64 one pixel for pixel at start, after a wrong and after the right answer")


if __name__ == "__main__":
    main()
