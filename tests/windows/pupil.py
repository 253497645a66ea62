# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi's window under Wine as a pupil meets it: started, clicked, read off screenshots and
closed. Coordinates are client coordinates of drobi's window; boxes are (left, top, width,
height) from tests/Expected.h."""

import math
import re
import subprocess
import time

from PIL import Image, ImageGrab

SILVER, WHITE, BLACK = (0xC0, 0xC0, 0xC0), (0xFF, 0xFF, 0xFF), (0, 0, 0)
RED, LIME = (0xFF, 0, 0), (0, 0xFF, 0)
DIGITS = ("Img_he", "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01")


def now_ms():
    return time.monotonic_ns() // 1_000_000


class Program:
    def __init__(self, wine, windows_path, expected, art, shots):
        self.wine = wine
        self.env = wine.env
        self.windows_path = windows_path
        self.expected = expected
        self.layout = expected.layout
        self.shots = shots
        shots.mkdir(parents=True, exist_ok=True)
        self.tasks = {n: Image.open(art / f"task{n}.jpg").convert("RGB") for n in range(1, len(expected.answers) + 1)}
        self.glyphs = {str(d): Image.open(art / f"digit{d}.gif").convert("RGB").tobytes() for d in range(10)}
        self.process = None

    # ------------------------------------------------------------ the process and its window

    def start(self):
        """Starts drobi and waits for its window to be framed and placed; the reason it did not
        show one, or None."""
        self.park_pointer()
        self.log = open(self.shots / "drobi.log", "wb")
        # Wine's loader becomes the Windows process: this pid owns the window, and its exit code
        # is the program's.
        self.process = self.wine.popen(self.windows_path, stdout=self.log, stderr=subprocess.STDOUT)
        found = self.x("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid), timeout=60)
        if not found.split():
            return f"drobi showed no window (exit code {self.process.poll()})"
        self.wid = found.split()[0]
        last = None
        for _ in range(50):
            now = (self.x("xprop", "-id", self.wid, "_NET_FRAME_EXTENTS"), self.client_geometry())
            if "=" in now[0] and now == last:
                break
            last = now
            time.sleep(0.1)
        self.cx, self.cy, self.cw, self.ch = self.client_geometry()
        return None

    def x(self, *command, timeout=20):
        try:
            return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=timeout).stdout
        except subprocess.TimeoutExpired:
            return ""

    def client_geometry(self):
        info = self.x("xwininfo", "-id", self.wid)
        number = lambda label: int(re.search(label + r"\s+(-?\d+)", info).group(1))
        return (number("Absolute upper-left X:"), number("Absolute upper-left Y:"),
                number(r"\n  Width:"), number(r"\n  Height:"))

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def ends_within(self, limit_ms):
        """The reason the program did not end with exit code 0 within LIMIT_MS, or None."""
        start = now_ms()
        try:
            code = self.process.wait(timeout=(limit_ms + 5000) / 1000)
        except subprocess.TimeoutExpired:
            self.stop()
            return f"still running after {now_ms() - start} ms"
        took = now_ms() - start
        if code != 0 or took > limit_ms:
            return f"exit code {code} after {took} ms"
        return None

    def state_above(self):
        state = self.x("xprop", "-id", self.wid, "_NET_WM_STATE")
        return None if "_NET_WM_STATE_ABOVE" in state else state

    # ------------------------------------------------------------ the pupil's hands

    def park_pointer(self):
        """The pointer rests outside the window, so that no control shows itself hovered."""
        self.x("xdotool", "mousemove", "--sync", "4", "4")

    def click_box(self, box):
        left, top, width, height = box
        self.x("xdotool", "mousemove", "--sync", str(self.cx + left + width // 2), str(self.cy + top + height // 2),
               "click", "1")
        self.park_pointer()

    # ------------------------------------------------------------ what the screen shows

    def screen(self):
        return ImageGrab.grab(xdisplay=self.env["DISPLAY"])

    def shot(self, name):
        image = self.screen().crop((self.cx, self.cy, self.cx + self.cw, self.cy + self.ch))
        image.save(self.shots / f"{name}.png")
        return image

    def until(self, timeout_ms, name, *checks):
        """Takes screenshots until every check passes on one, or the time is up: the last
        reason, or None."""
        start = now_ms()
        while True:
            image = self.shot(name)
            why = next(filter(None, (check(image) for check in checks)), None)
            if why is None or now_ms() - start >= timeout_ms:
                return why
            time.sleep(0.05)

    def press(self, box, name, *checks):
        self.click_box(box)
        return self.until(3000, name, *checks)

    @staticmethod
    def plain(image, areas):
        """The first of the areas (left, top, width, height, colour) that is not all that colour."""
        for left, top, width, height, colour in areas:
            colours = image.crop((left, top, left + width, top + height)).getcolors(1)
            if colours is None or colours[0][1] != colour:
                return f"{width}x{height} at {left},{top} is not all {bytes(colour).hex()}"
        return None

    def task(self, n):
        """Task N in its frame: a silver 1-pixel outline as wide as the frame and the picture's
        height plus 10 high, white inside it around the picture, the stored picture at its place,
        and nothing of the frame below its bottom edge."""
        def check(image):
            height = self.expected.heights[n - 1]
            left, top, width, _ = self.layout["Shp_z"]
            picture_left, picture_top, _, _ = self.layout["Img_zad"]
            bottom = top + height + 10 - 1
            why = self.plain(image, [
                (left, top, width, 1, SILVER), (left, bottom, width, 1, SILVER),
                (left, top, 1, height + 10, SILVER), (left + width - 1, top, 1, height + 10, SILVER),
                (left + 1, top + 1, width - 2, 4, WHITE), (left + 1, bottom - 4, width - 2, 4, WHITE),
                (left + 1, picture_top, 4, height, WHITE), (left + width - 5, picture_top, 4, height, WHITE),
                (left, bottom + 1, width, 1, WHITE)])
            if why:
                return why
            shown = image.crop((picture_left, picture_top, picture_left + self.expected.picture_width,
                                picture_top + height))
            off = differing(shown, self.tasks[n])
            # Decoders may round a few pixels of a JPEG differently; a wrong or shifted picture
            # differs in thousands.
            return None if off <= 200 else f"the picture differs from task{n}.jpg in {off} pixels"
        return check

    def bar(self, k, colour):
        """The indicator, 27 by 5 over answer button K: COLOUR inside a black border; none over
        the other buttons."""
        def check(image):
            x, y = self.layout[f"k{k}"][0], self.layout["ind"][1]
            areas = [(x + 1, y + 1, 25, 3, colour), (x, y, 27, 1, BLACK), (x, y + 4, 27, 1, BLACK),
                     (x, y + 1, 1, 3, BLACK), (x + 26, y + 1, 1, 3, BLACK)]
            areas += [(self.layout[f"k{i}"][0], y, 27, 5, WHITE) for i in range(1, 5) if i != k]
            return self.plain(image, areas)
        return check

    def no_bar(self, image):
        y = self.layout["ind"][1]
        return self.plain(image, [(self.layout[f"k{i}"][0], y, 27, 5, WHITE) for i in range(1, 5)])

    def clock(self, image):
        """The six digits on the screen, each the stored glyph it is pixel for pixel, or ?."""
        top = self.layout["Img_he"][1]
        shown = ""
        for name in DIGITS:
            left = self.layout[name][0]
            pixels = image.crop((left, top, left + 26, top + 40)).tobytes()
            shown += next((d for d, glyph in self.glyphs.items() if glyph == pixels), "?")
        return shown

    # ------------------------------------------------------------ checks only Wine's tests make

    def stays_above_another(self):
        """Another program's window, over the whole screen and activated after drobi's: drobi's
        window stays above it in the stacking order and on the screen."""
        width, height = self.screen().size
        other = subprocess.Popen(["xmessage", "-geometry", f"{width}x{height}+0+0", "-name", "other", "another program"],
                                 env=self.env)
        try:
            found = ""
            for _ in range(50):
                found = self.x("xdotool", "search", "--onlyvisible", "--classname", "^other$").split()
                if found:
                    break
                time.sleep(0.1)
            if not found:
                return "the other window did not show"
            self.x("wmctrl", "-i", "-a", found[0])
            time.sleep(0.5)
            listed = self.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING").split("#")[-1]
            stacking = [int(w, 16) for w in listed.replace(",", " ").split()]
            mine, theirs = int(self.wid), int(found[0])
            if not (theirs in stacking and mine in stacking and stacking.index(theirs) < stacking.index(mine)):
                return f"stacking (bottom to top): {[hex(w) for w in stacking]}; other {hex(theirs)}, drobi {hex(mine)}"
            return self.until(2000, "above-other", self.task(1), self.no_bar)
        finally:
            other.kill()
            other.wait()

    def stopwatch_keeps_time(self, seconds):
        """After "старт" and SECONDS of the wall clock, the digits show the tenths that passed: no
        fewer than the wall clock counts up to the screenshot less half a second (the click
        reaching the program, one tick), and no more than it counts to the screenshot's end."""
        t0 = now_ms()
        self.click_box(self.layout["SpeedButton1"])
        time.sleep(seconds)
        t1 = now_ms()
        image = self.shot("stopwatch")
        t2 = now_ms()
        shown = self.clock(image)
        if not re.fullmatch(r"\d{6}", shown):
            return f"the stopwatch shows {shown}"
        tenths = int(shown[0]) * 36000 + int(shown[1:3]) * 600 + int(shown[3:5]) * 10 + int(shown[5])
        low, high = (t1 - t0) // 100 - 5, math.ceil((t2 - t0) / 100)
        if not low <= tenths <= high:
            return f"shows {tenths} tenths, not between {low} and {high}"
        return None


def differing(image, reference, fuzz=0.04):
    """How many pixels of IMAGE differ from REFERENCE by more than FUZZ (root mean square over
    the channels, of full scale)."""
    if image.size != reference.size:
        return image.size[0] * image.size[1]
    limit = 3 * (fuzz * 255) ** 2
    return sum(1 for a, b in zip(image.getdata(), reference.getdata())
               if sum((x - y) ** 2 for x, y in zip(a, b)) > limit)
