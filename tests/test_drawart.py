# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The committed pictures and icons are what tools/drawart draws from the task table today: a
change to tools/ or to the table without the pictures redrawn fails here, and so does a picture
changed, added or left behind without tools/.

"What drawart draws" is the same picture, not the same bytes: Debian 12, 13 and unstable draw and
encode the same drawing into different files, and the pictures are committed once.
  - Every file has the form the program reads: the format, the size and the colour mode, and
    for a JPEG its chroma subsampling and baseline coding, for a GIF its version, the length of
    its colour table and its transparent index, for the .ico its images' sizes and colour depths.
  - GIF, PNG and .ico are lossless, and the same drawing gives the same pixels on every release
    tried: their pixels are the same, every one.
  - A JPEG is the encoder's approximation of the drawing, and the encoder (libjpeg-turbo) rounds
    differently from one release to the next (up to 20 levels of 255 at a pixel); and Qt's font
    metrics place a line of text up to 2 pixels lower on one release than on another. So each
    9 by 9 neighbourhood of the committed picture must be found in the drawn one displaced by at
    most SHIFT pixels, with a mean difference of at most NOISE levels in every colour channel.
    Measured: Debian unstable's drawing of the committed pictures differs by at most 7 levels so,
    a committed picture encoded once more by 10; a letter of an option changed ("да" drawn as
    "до") by 63, the test's own fixtures below by 48 and more. A line of text moved by a pixel
    or two is not something a pupil sees; a glyph, an option, a figure or a colour changed is.
  - The scalable icon's drawing is the same: the same elements with the same attributes, and
    the same outlines (numbers as numbers; a subpath closed with "Z" or by a line back to its
    start is the same closed outline: Qt 6.11 writes the "Z", Qt 6.4 and 6.8 do not).
  - A licence file is the same text.

CTest runs it with DROBI_DRAWART (the drawart executable) and DROBI_SOURCE_DIR set.
"""
import os
import pathlib
import re
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest
from PIL import Image, ImageChops, ImageFilter, JpegImagePlugin

SOURCE = pathlib.Path(os.environ["DROBI_SOURCE_DIR"])
# The folders drawart writes, as its two arguments, and where each lies in the source tree.
FOLDERS = {"art": SOURCE / "pictures/art", "resources": SOURCE / "resources"}
# The displacement and the mean difference a JPEG's neighbourhood may show (see above).
SHIFT = 3
NEIGHBOURHOOD = 4  # the box's half width: 9 by 9
NOISE = 24


def committed_files():
    """Every committed file of the folders drawart alone fills, as drawart names it."""
    files = [path for path in (SOURCE / "pictures/art").iterdir()]
    files += (SOURCE / "resources/icons").iterdir()
    files += (SOURCE / "resources").glob("drobi.ico*")
    return sorted("art/" + p.name if p.parent.name == "art" else str(p.relative_to(SOURCE)) for p in files)


def source_path(name):
    folder, rest = name.split("/", 1)
    return FOLDERS[folder] / rest


@pytest.fixture(scope="module")
def drawn(tmp_path_factory):
    out = tmp_path_factory.mktemp("drawn")
    for folder in FOLDERS:
        (out / folder).mkdir()
    run = subprocess.run([os.environ["DROBI_DRAWART"], str(out / "art"), str(out / "resources")],
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), capture_output=True, text=True)
    assert run.returncode == 0, "drawart did not draw the pictures: %s%s" % (run.stdout, run.stderr)
    return out


def test_drawart_writes_the_committed_files_and_no_other(drawn):
    written = sorted(str(p.relative_to(drawn)) for p in drawn.rglob("*") if p.is_file())
    committed = committed_files()
    assert [f for f in written if f not in committed] == [], "drawart writes files that are not committed"
    assert [f for f in committed if f not in written] == [], "files are committed that drawart does not write"


# ------------------------------------------------------------ what "the same picture" is

def form(path):
    """What the program's decoders and the desktop take from a picture, besides its pixels."""
    image = Image.open(path)
    found = {"format": image.format, "size": image.size, "mode": image.mode}
    data = path.read_bytes()
    if image.format == "JPEG":
        found.update(subsampling=JpegImagePlugin.get_sampling(image), progressive=bool(image.info.get("progressive")))
    elif image.format == "GIF":
        found.update(version=data[:6], colours=len(image.getpalette() or []) // 3,
                     transparency=image.info.get("transparency"))
    elif image.format == "ICO":
        # Each entry of the directory: width, height, colour count, planes, bits per pixel.
        count = int.from_bytes(data[4:6], "little")
        found.update(entries=[data[6 + 16 * i:6 + 16 * i + 8] for i in range(count)])
    return found


def rgba(path):
    return Image.open(path).convert("RGBA")


def channel_max(image):
    """The largest of the channels at each pixel, as one grey image."""
    channels = image.split()
    result = channels[0]
    for channel in channels[1:]:
        result = ImageChops.lighter(result, channel)
    return result


def unmatched(committed, drawn):
    """The largest mean difference (0 to 255) of a neighbourhood of committed that no
    displacement of drawn by at most SHIFT pixels matches better, and where it is."""
    background = committed.getpixel((0, 0))
    best = None
    for dx in range(-SHIFT, SHIFT + 1):
        for dy in range(-SHIFT, SHIFT + 1):
            moved = Image.new(drawn.mode, drawn.size, background)
            moved.paste(drawn, (dx, dy))
            local = channel_max(ImageChops.difference(committed, moved)).filter(ImageFilter.BoxBlur(NEIGHBOURHOOD))
            best = local if best is None else ImageChops.darker(best, local)
    # The box at the border reaches past the picture, where the displaced drawing is background.
    inner = best.crop((SHIFT, SHIFT, best.width - SHIFT, best.height - SHIFT))
    worst = inner.getextrema()[1]
    left, top, right, bottom = inner.point(lambda v: 255 if v == worst else 0).getbbox()
    return worst, (left + SHIFT, top + SHIFT, right + SHIFT, bottom + SHIFT)


def difference(committed, drawn):
    """Why drawn is not the same picture as committed, or None when it is."""
    if committed.suffix == ".license":
        return None if committed.read_text() == drawn.read_text() else "another licence text"
    if committed.suffix == ".svg":
        a, b = svg_drawing(committed), svg_drawing(drawn)
        if a == b:
            return None
        first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        return "another drawing from element %d: %s, drawn %s" % (
            first, a[first] if first < len(a) else "none", b[first] if first < len(b) else "none")
    if form(committed) != form(drawn):
        return "another form: %s, drawn %s" % (form(committed), form(drawn))
    a, b = rgba(committed), rgba(drawn)
    if form(committed)["format"] != "JPEG":
        # Every channel: an RGBA image's own getbbox looks at the alpha channel alone.
        box = channel_max(ImageChops.difference(a, b)).getbbox()
        return None if box is None else "other pixels within %s" % (box,)
    worst, where = unmatched(a.convert("RGB"), b.convert("RGB"))
    if worst > NOISE:
        return "a neighbourhood within %s differs by %d levels on average, displaced by up to %d pixels" % (
            where, worst, SHIFT)
    return None


NUMBER = re.compile(r"-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
PATH_TOKEN = re.compile(r"[A-Za-z]|" + NUMBER.pattern)


def outline(d):
    """A path's subpaths as (command, rounded numbers) tuples, each subpath marked closed when it
    ends with Z or at its own start point. Qt writes absolute commands only."""
    subpaths, current, command = [], None, None
    for token in PATH_TOKEN.findall(d):
        if token.isalpha():
            command = token
            if command in "Mm":
                current = []
                subpaths.append(current)
            elif command in "Zz":
                current.append(("Z",))
            continue
        if current and current[-1][0] == command and len(current[-1]) < 1 + {"M": 2, "L": 2, "C": 6}.get(command, 99):
            current[-1] = current[-1] + (round(float(token), 3),)
        else:
            current.append((command, round(float(token), 3)))
    closed = []
    for subpath in subpaths:
        segments = [s for s in subpath if s != ("Z",)]
        start, end = segments[0][1:3], segments[-1][-2:]
        if segments[-1][0] in "LM" and end == start and len(segments) > 1:
            segments = segments[:-1]
        closed.append((tuple(segments), ("Z",) in subpath or end == start))
    return tuple(closed)


def svg_drawing(path):
    """The SVG's elements in document order: the tag, the attributes (numbers as numbers, a
    path's data as its outline) and the text."""
    def value(name, text):
        if name == "d":
            return outline(text)
        return tuple(round(float(t), 3) if NUMBER.fullmatch(t) else t
                     for t in re.split(r"[\s,()]+", text.strip()) if t)
    return [(element.tag, tuple(sorted((name, value(name, text)) for name, text in element.attrib.items())),
             (element.text or "").strip())
            for element in ElementTree.parse(path).getroot().iter()]


@pytest.mark.parametrize("name", committed_files())
def test_committed_file_is_what_drawart_draws(drawn, name):
    if not (drawn / name).is_file():
        pytest.skip("drawart does not write it (the test above fails)")
    found = difference(source_path(name), drawn / name)
    assert found is None, "%s is not what drawart draws: %s; redraw it as tools/README.md says and commit it" % (
        source_path(name).relative_to(SOURCE), found)


# ------------------------------------------------------------ the rule against small fixtures

def task_picture(tmp_path, change, name="task3.jpg"):
    """A committed task picture changed as a slip or another toolchain would change it, saved as
    a JPEG beside the test."""
    image = Image.open(SOURCE / "pictures/art" / name).convert("RGB")
    image = change(image) or image
    out = tmp_path / name
    image.save(out, "JPEG", quality=85, subsampling=2)
    return out


def reencoded(image):
    return None


def second_line_lower(image):
    # "прямоугольника?" two pixels lower, as Qt 6.11's metrics draw it.
    line = image.crop((20, 60, 230, 100))
    image.paste((255, 255, 255), (20, 60, 230, 100))
    image.paste(line, (20, 62))


def option_erased(image):
    # The "2)" of the second option gone, a glyph the pupil reads.
    image.paste(image.getpixel((5, 5)), (40, 168, 52, 188))


def fraction_changed(image):
    # The denominator "4" of the question's fraction drawn over with a stroke of another digit.
    from PIL import ImageDraw
    ImageDraw.Draw(image).line((341, 44, 353, 44), fill=(30, 30, 30), width=2)


def hatch_recoloured(image):
    # The hatching of the figure red where it is blue.
    pixels = image.load()
    for x in range(510, 705):
        for y in range(100, 166):
            r, g, b = pixels[x, y]
            if b > r + 40:
                pixels[x, y] = (b, g, r)


def figure_moved(image):
    # The figure ten pixels to the left.
    figure = image.crop((500, 30, 720, 180))
    image.paste(image.getpixel((5, 5)), (500, 30, 720, 180))
    image.paste(figure, (490, 30))


@pytest.mark.parametrize("change, same", [
    (reencoded, True),
    (second_line_lower, True),
    (option_erased, False),
    (fraction_changed, False),
    (hatch_recoloured, False),
    (figure_moved, False),
], ids=lambda v: v.__name__ if callable(v) else ("same" if v else "differs"))
def test_a_jpeg_is_the_same_picture_up_to_what_no_pupil_sees(tmp_path, change, same):
    committed = SOURCE / "pictures/art/task3.jpg"
    found = difference(committed, task_picture(tmp_path, change))
    assert (found is None) == same, found or "taken as the same picture"


def test_a_lossless_picture_differs_at_one_pixel(tmp_path):
    image = Image.open(SOURCE / "pictures/art/digit7.gif")
    pixels = image.load()
    # The next colour of the table, 4 levels darker: too little for a JPEG's rule to see.
    pixels[13, 20] = (pixels[13, 20] + 1) % 64
    image.save(tmp_path / "digit7.gif", optimize=False)
    assert difference(SOURCE / "pictures/art/digit7.gif", tmp_path / "digit7.gif") is not None


@pytest.mark.parametrize("edit, same", [
    (lambda text: text.replace('  version=', ' version='), True),
    (lambda text: re.sub(r'(d="M14,17 [^"]*L14,17)"', r'\1 Z "', text), True),
    (lambda text: text.replace("L14,17", "L14,18", 1), False),
    (lambda text: text.replace('fill="#ffff00"', 'fill="#ff0000"', 1), False),
], ids=["spaces", "closed-with-Z", "a-point-moved", "another-fill"])
def test_the_svg_is_the_same_drawing(tmp_path, edit, same):
    committed = SOURCE / "resources/icons/drobi.svg"
    text = committed.read_text()
    changed = edit(text)
    assert changed != text, "the fixture's edit does not apply to the committed icon"
    (tmp_path / "drobi.svg").write_text(changed)
    found = difference(committed, tmp_path / "drobi.svg")
    assert (found is None) == same, found or "taken as the same drawing"
