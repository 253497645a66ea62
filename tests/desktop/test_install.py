# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What `cmake --install` puts on a desktop, checked as the desktop's own tools read it, and the
installed program's window against its installed desktop entry.

CTest runs it with DROBI_BUILD_DIR (the build folder to install), DROBI_SOURCE_DIR, DROBI_VERSION
(the project's version) and CMAKE_COMMAND set; run by hand, it installs from the build folder it is
run in, the source folder is the one it lies in and the version the one that build was configured
with.
"""
import os
import pathlib
import re
import struct
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

from helpers import build_folder
from xsession import Program, WindowManager, XServer

APP_ID = "io.github.drobi.drobi"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    root = tmp_path_factory.mktemp("prefix")
    subprocess.run([os.environ.get("CMAKE_COMMAND", "cmake"), "--install", str(build_folder()),
                    "--prefix", str(root)], check=True, stdout=subprocess.DEVNULL)
    return root


def desktop_entry(path):
    """The keys of the [Desktop Entry] group, as a launcher reads them."""
    entry, group = {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            group = line
        elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            entry[key] = value
    return entry


@pytest.fixture(scope="module")
def entry(prefix):
    entries = sorted((prefix / "share/applications").glob("*.desktop"))
    assert [e.name for e in entries] == [f"{APP_ID}.desktop"]
    return desktop_entry(entries[0])


def test_program_is_installed(prefix):
    program = prefix / "bin/drobi"
    assert program.is_file() and os.access(program, os.X_OK)


@pytest.mark.parametrize("size", ICON_SIZES)
def test_hicolor_png_icon(prefix, size):
    # A PNG's signature, then its header's width and height.
    data = (prefix / f"share/icons/hicolor/{size}x{size}/apps/drobi.png").read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    assert struct.unpack(">II", data[16:24]) == (size, size)


def test_scalable_icon_is_square(prefix):
    svg = (prefix / "share/icons/hicolor/scalable/apps/drobi.svg").read_text(encoding="utf-8")
    assert re.search(r'<svg[^>]*viewBox="0 0 32 32"', svg)


@pytest.mark.parametrize("key, value", [
    ("Exec", "drobi"),
    ("Icon", "drobi"),
    ("Name[ru]", "Обыкновенные дроби"),
    ("Categories", "Education;Math;"),
    # A launcher would open a terminal beside the window.
    ("Terminal", "false"),
])
def test_desktop_entry_key(entry, key, value):
    assert entry.get(key) == value


@pytest.fixture(scope="module")
def metainfo(prefix):
    return ElementTree.parse(prefix / f"share/metainfo/{APP_ID}.metainfo.xml").getroot()


def test_metainfo_provides_the_installed_program(prefix, metainfo):
    """A software centre finds the package that gives the command `drobi` by the binaries the
    metainfo says it provides: each is a program installed, and drobi is among them."""
    binaries = [element.text for element in metainfo.findall("provides/binary")]
    assert "drobi" in binaries, "the metainfo provides %s" % binaries
    assert [name for name in binaries if not (prefix / "bin" / name).is_file()] == []


def test_metainfo_rates_the_content_as_for_every_age(metainfo):
    """Without an OARS rating a software centre under parental controls hides the program from
    the pupils it is for; a rating with no attribute, or with each at "none", says the program
    has none of the content the rating names."""
    ratings = metainfo.findall("content_rating")
    assert [rating.get("type") for rating in ratings] in (["oars-1.0"], ["oars-1.1"]), ratings
    attributes = {attribute.get("id"): attribute.text for attribute in ratings[0].findall("content_attribute")}
    assert {key: value for key, value in attributes.items() if value != "none"} == {}


def test_metainfo_names_the_entry_and_icon(prefix):
    metainfo = (prefix / f"share/metainfo/{APP_ID}.metainfo.xml").read_text(encoding="utf-8")
    assert f"<id>{APP_ID}</id>" in metainfo
    assert f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>' in metainfo
    assert '<icon type="stock">drobi</icon>' in metainfo


@pytest.mark.parametrize("command, path", [
    (["desktop-file-validate"], f"share/applications/{APP_ID}.desktop"),
    (["appstreamcli", "validate", "--no-net"], f"share/metainfo/{APP_ID}.metainfo.xml"),
], ids=["desktop-file-validate", "appstreamcli"])
def test_validators_pass(prefix, command, path):
    result = subprocess.run(command + [str(prefix / path)], capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr


def test_manual_page_is_found_by_its_name(prefix):
    # lexgrog reads the NAME section as mandb does for `man -k` and whatis.
    page = prefix / "share/man/man1/drobi.1"
    result = subprocess.run(["lexgrog", str(page)], capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "drobi - exercise on common fractions" in result.stdout


def exit_statuses(page):
    """The manual page's EXIT STATUS section as {status: its text}, from the page's roff source."""
    section = page.read_text(encoding="utf-8").split(".SH EXIT STATUS", 1)[1].split("\n.SH", 1)[0]
    statuses = {}
    for item in section.split(".TP\n")[1:]:
        lines = item.splitlines()
        statuses[int(lines[0].split()[-1])] = " ".join(line for line in lines[1:] if not line.startswith("."))
    return statuses


def test_manual_page_gives_the_exit_statuses_the_program_ends_with(prefix, tmp_path):
    """What the installed program ends with, where it has no desktop and where its window is
    closed, is what its manual page says it ends with then, and the page says nothing else."""
    with XServer(1280, 1024, tmp_path) as x, WindowManager("openbox", x, tmp_path):
        # A session as the desktop's, with a runtime folder, but no display named.
        env = {k: v for k, v in x.environment.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        no_desktop = subprocess.run([str(prefix / "bin/drobi")], env=env, capture_output=True, timeout=10).returncode
        with Program(prefix / "bin/drobi", x, tmp_path) as program:
            program.close_through_window_manager()
            closed = program.process.wait(10)
    statuses = exit_statuses(prefix / "share/man/man1/drobi.1")
    said = {status: text for status, text in statuses.items()
            if ("closed" in text and status == closed) or ("No graphical desktop" in text and status == no_desktop)}
    assert said == statuses and len(said) == 2, (
        "closed: exit status %d, no desktop: %d; the manual page: %s" % (closed, no_desktop, statuses))


def test_window_class_matches_entry(prefix, entry, tmp_path):
    # A dock that matches windows to entries by class (GNOME's on X11) puts the running window at
    # its launcher only when StartupWMClass is the window's WM_CLASS.
    with XServer(1280, 1024, tmp_path) as x, Program(prefix / "bin/drobi", x, tmp_path) as program:
        wm_class = program.window.get_wm_class()
    assert wm_class is not None, "the installed drobi's window has no WM_CLASS"
    assert entry.get("StartupWMClass") == wm_class[1]


def project_version():
    """The version the build folder was configured with, from its CMake cache."""
    cache = (build_folder() / "CMakeCache.txt").read_text()
    return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)


def test_version_is_the_same_in_every_text(prefix, metainfo):
    """The program's version (the project's) is the newest release in the metainfo, with the date
    of the changelog's newest entry, the changelog's version and the one the manual page's header
    names."""
    version = os.environ.get("DROBI_VERSION") or project_version()
    source = os.environ.get("DROBI_SOURCE_DIR") or pathlib.Path(__file__).resolve().parents[2]
    changelog = pathlib.Path(source) / "debian/changelog"
    fields = subprocess.run(["dpkg-parsechangelog", "-l", str(changelog)], check=True, capture_output=True,
                            text=True).stdout
    newest = dict(re.findall(r"^(Version|Date): (.*)$", fields, re.M))
    # Newest first, as software centres read them.
    releases = metainfo.findall("releases/release")
    assert releases, "the metainfo has no releases"
    dates = [release.get("date") for release in releases]
    assert dates == sorted(dates, reverse=True), dates
    header = (prefix / "share/man/man1/drobi.1").read_text(encoding="utf-8").split("\n.TH ", 1)[1].splitlines()[0]
    changelog_date = subprocess.run(["date", "-u", "-d", newest["Date"], "+%Y-%m-%d"], check=True,
                                    capture_output=True, text=True).stdout.strip()
    assert {
        "changelog": newest["Version"],
        "metainfo": releases[0].get("version"),
        "manual page": re.match(r'DROBI 1 \S+ "drobi (\S+)"', header).group(1),
    } == dict.fromkeys(["changelog", "metainfo", "manual page"], version), header
    assert releases[0].get("date") == changelog_date
