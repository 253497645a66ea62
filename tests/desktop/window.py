# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What drobi's window holds and where (from tests/support/Expected.h, as the build writes it
to expected.json), and how to read it off a screenshot of its client area.

Coordinates are the window's client coordinates in layout pixels; a Look is one screenshot
at a scale (device pixels per layout pixel) and answers with an AssertionError that says what
it saw, so that it can be retried (xsession.Retry) until the screen shows it.
"""

import io
import json
import math
import re
import subprocess
from pathlib import Path

from PIL import Image, ImageChops

SILVER, WHITE, BLACK = (192, 192, 192), (255, 255, 255), (0, 0, 0)
RED, LIME = (255, 0, 0), (0, 255, 0)


def hex_colour(colour):
    return "%02X%02X%02X" % colour[:3]


class Facts:
    def __init__(self, path):
        data = json.loads(Path(path).read_text())
        self.client = tuple(data["client"])
        self.picture_width = data["pictureWidth"]
        self.answers = [t["answer"] for t in data["tasks"]]
        self.heights = [t["height"] for t in data["tasks"]]
        self.count = len(self.answers)
        self.layout = {name: tuple(box) for name, box in data["layout"].items()}
        self.spoken = data["spoken"]

    def box(self, name):
        return self.layout[name]

    def centre(self, name, scale=1):
        left, top, width, height = self.layout[name]
        return int((left + width // 2) * scale), int((top + height // 2) * scale)

    def answer(self, task):
        return self.answers[task - 1]

    def wrong(self, task):
        """The button after the right one, round from 4 to 1."""
        return self.answer(task) % 4 + 1


class References:
    """The pictures as they are stored, to hold the screen against."""

    def __init__(self, art, scale=1):
        art = Path(art)
        suffix = "" if scale == 1 else "@%dx" % scale
        self.tasks = {}
        self.scale = scale
        self.art = art
        self.suffix = suffix
        self.digits = [Image.open(art / ("digit%d%s.gif" % (d, suffix))).convert("RGB") for d in range(10)]
        self.digit_bytes = {digit.tobytes(): d for d, digit in enumerate(self.digits)}

    def task(self, n):
        if n not in self.tasks:
            path = self.art / ("task%d%s.jpg" % (n, self.suffix))
            if self.scale == 1:
                self.tasks[n] = Image.open(path).convert("RGB")
            else:
                # The double pictures exactly as libjpeg decodes them with the program's float
                # IDCT and smooth upsampling.
                ppm = subprocess.run(["djpeg", "-dct", "float", "-ppm", str(path)], check=True,
                                     capture_output=True).stdout
                self.tasks[n] = Image.open(io.BytesIO(ppm)).convert("RGB")
        return self.tasks[n]

    def owl_on_white(self):
        owl = Image.open(self.art / ("owl%s.gif" % self.suffix)).convert("RGBA")
        white = Image.new("RGBA", owl.size, WHITE + (255,))
        return Image.alpha_composite(white, owl).convert("RGB")


def differing(image, left, top, reference, tolerance=0):
    """How many pixels of the image at left, top differ from the reference picture by more
    than the tolerance in any channel."""
    crop = image.crop((left, top, left + reference.width, top + reference.height))
    difference = ImageChops.difference(crop, reference)
    bands = [band.point(lambda v: 255 if v > tolerance else 0) for band in difference.split()]
    mask = ImageChops.lighter(ImageChops.lighter(bands[0], bands[1]), bands[2])
    return mask.histogram()[255]


class Look:
    """One screenshot of the client area, read in layout coordinates at a scale."""

    def __init__(self, image, facts, scale=1):
        self.image = image
        self.facts = facts
        self.scale = scale

    def device(self, a, b):
        """The device pixels, first and count, whose centres lie inside the layout span [a, b)
        at the scale; a pixel whose centre lies on an end may show either side's colour."""
        lo, hi = a * self.scale - 0.5, b * self.scale - 0.5
        first = 0 if lo < 0 else int(math.floor(lo)) + 1
        last = hi - 1 if hi == int(hi) else int(math.floor(hi))
        return first, int(last) - first + 1

    def area(self, left, top, width, height):
        x, w = self.device(left, left + width)
        y, h = self.device(top, top + height)
        return (x, y, x + w, y + h)

    def colours(self, box):
        return self.image.crop(box).getcolors(4) or []

    def plain(self, left, top, width, height, colour):
        """Asserts the area shows the colour only."""
        box = self.area(left, top, width, height)
        colours = self.colours(box)
        assert len(colours) == 1 and colours[0][1] == colour, (
            "%dx%d at %d,%d is not all %s (colours: %s)"
            % (box[2] - box[0], box[3] - box[1], box[0], box[1], hex_colour(colour),
               ", ".join(hex_colour(c) for _, c in colours[:4]) or "more than four"))

    def plain_device(self, x, y, w, h, colour):
        """The same in device pixels."""
        colours = self.colours((x, y, x + w, y + h))
        assert len(colours) == 1 and colours[0][1] == colour, (
            "%dx%d at %d,%d (device) is not all %s (colours: %s)"
            % (w, h, x, y, hex_colour(colour),
               ", ".join(hex_colour(c) for _, c in colours[:4]) or "more than four"))

    def dark(self, left, top, width, height, threshold=0.4):
        """How many device pixels of the area are darker than the threshold (of white)."""
        grey = self.image.crop(self.area(left, top, width, height)).convert("L")
        limit = int(threshold * 255)
        return grey.point(lambda v: 255 if v < limit else 0).histogram()[255]

    # ------------------------------------------------------------ the task and the bar

    def task(self, n, references, tolerance=10, allowed=200):
        """Task N in its frame (Shp_z): a silver 1-pixel outline as wide as the frame and the
        picture's height plus 10 high, white inside it round the picture, the stored picture at
        Img_zad's place, and nothing of the frame below its bottom edge. Decoders may round a
        few pixels of a JPEG differently; a wrong or shifted picture differs in thousands."""
        fl, ft, fw, _ = self.facts.box("Shp_z")
        pl, pt, _, _ = self.facts.box("Img_zad")
        h = self.facts.heights[n - 1]
        bottom = ft + h + 10 - 1
        self.plain(fl, ft, fw, 1, SILVER)
        self.plain(fl, bottom, fw, 1, SILVER)
        self.plain(fl, ft, 1, h + 10, SILVER)
        self.plain(fl + fw - 1, ft, 1, h + 10, SILVER)
        self.plain(fl + 1, ft + 1, fw - 2, 4, WHITE)
        self.plain(fl + 1, bottom - 4, fw - 2, 4, WHITE)
        self.plain(fl + 1, pt, 4, h, WHITE)
        self.plain(fl + fw - 5, pt, 4, h, WHITE)
        self.plain(fl, bottom + 1, fw, 1, WHITE)
        off = differing(self.image, pl, pt, references.task(n), tolerance)
        assert off <= allowed, "the picture at %d,%d differs from task%d.jpg in %d pixels" % (pl, pt, n, off)

    def bar(self, k, colour):
        """The indicator, 27 by 5 at 13 in GB1 over answer button K, colour C inside a black
        border, and no indicator over the other buttons."""
        y = self.facts.box("ind")[1]
        x = self.facts.box("k%d" % k)[0]
        self.plain(x + 1, y + 1, 25, 3, colour)
        self.plain(x, y, 27, 1, BLACK)
        self.plain(x, y + 4, 27, 1, BLACK)
        self.plain(x, y + 1, 1, 3, BLACK)
        self.plain(x + 26, y + 1, 1, 3, BLACK)
        for other in range(1, 5):
            if other != k:
                self.plain(self.facts.box("k%d" % other)[0], y, 27, 5, WHITE)

    def no_bar(self):
        y = self.facts.box("ind")[1]
        for k in range(1, 5):
            self.plain(self.facts.box("k%d" % k)[0], y, 27, 5, WHITE)

    # ------------------------------------------------------------ buttons and the verdict

    def caption_dark_pixels(self, name):
        left, top, width, height = self.facts.box(name)
        return self.dark(left, top, width, height, threshold=0.25)

    def enabled(self, name):
        """A button's caption is drawn in black when it works and in grey when it is greyed."""
        n = self.caption_dark_pixels(name)
        assert n > 20, "%s has %d dark pixels, as if greyed" % (name, n)

    def greyed(self, name):
        n = self.caption_dark_pixels(name)
        assert n == 0, "%s has %d dark pixels, as if it worked" % (name, n)

    def verdict(self):
        """The verdict line (L_ver, room for the longer of "неверно" and "не выполнено")."""
        left, top, _, _ = self.facts.box("L_ver")
        return self.image.crop(self.area(left, top, 250, 30)).tobytes()

    # ------------------------------------------------------------ the stopwatch

    DIGITS = ("Img_he", "Img_md", "Img_me", "Img_sd", "Img_se", "Img_s_01")

    def clock(self, references):
        """The six digits, hours to tenths, each the digit whose stored glyph it is pixel for
        pixel, or ? for none."""
        shown = ""
        for name in self.DIGITS:
            left, top, width, height = self.facts.box(name)
            s = self.scale
            crop = self.image.crop((left * s, top * s, (left + width) * s, (top + height) * s))
            shown += str(references.digit_bytes.get(crop.tobytes(), "?"))
        return shown

    def clock_shows(self, references, pattern):
        shown = self.clock(references)
        assert re.fullmatch(pattern, shown), "the stopwatch shows %s.%s.%s.%s%s" % (
            shown[0], shown[1:3], shown[3:5], shown[5],
            "" if self.scale == 1 else " (? is no double glyph)")
