# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What scripts/setup asks apt to install, given what dpkg says is installed: the script run as it
is, against a small dpkg database of the test's own (DPKG_ADMINDIR, which dpkg-query reads) and
with apt-get, sudo and fc-cache replaced by stand-ins on PATH that write down what they are asked,
so that nothing on the machine changes.

CTest runs it with DROBI_SOURCE_DIR set.
"""
import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("DROBI_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[1]))

# Each stand-in writes its name and arguments, one a line, and a blank line after them.
STAND_IN = """#!/bin/sh
{ echo "$(basename "$0")"; for argument in "$@"; do echo "$argument"; done; echo; } >> "$SETUP_CALLS"
"""
# The package lists' folder, where apt keeps the lock scripts/setup waits for.
APT_CONFIG = """#!/bin/sh
echo "lists_folder='$SETUP_LISTS/'"
"""


def status_entry(package, status):
    return (f"Package: {package}\nStatus: {status}\nPriority: optional\nMaintainer: drobi developers\n"
            f"Architecture: all\nVersion: 1\nDescription: {package}\n\n")


def run_setup(tmp_path, statuses, mode=()):
    """Runs scripts/setup with dpkg's database holding statuses ({package: Status field}); gives its
    exit code, its output and the stand-ins' calls as (name, [arguments])."""
    admin = tmp_path / "dpkg"
    (admin / "updates").mkdir(parents=True, exist_ok=True)
    (admin / "status").write_text("".join(status_entry(p, s) for p, s in statuses.items()))
    (tmp_path / "lists").mkdir(exist_ok=True)
    stand_ins = tmp_path / "bin"
    stand_ins.mkdir(exist_ok=True)
    for name, text in [("apt-get", STAND_IN), ("sudo", STAND_IN + 'exec "$@"\n'), ("fc-cache", STAND_IN),
                       ("apt-config", APT_CONFIG)]:
        (stand_ins / name).write_text(text)
        (stand_ins / name).chmod(0o755)
    calls = tmp_path / "calls"
    calls.write_text("")
    env = dict(os.environ, PATH="%s:%s" % (stand_ins, os.environ["PATH"]), DPKG_ADMINDIR=str(admin),
               SETUP_CALLS=str(calls), SETUP_LISTS=str(tmp_path / "lists"))
    result = subprocess.run([str(SOURCE / "scripts/setup"), *mode], env=env, capture_output=True, text=True,
                            timeout=60)
    made = [block.split("\n") for block in calls.read_text().split("\n\n") if block]
    return result, [(lines[0], lines[1:]) for lines in made if lines[0] != "sudo"]


def installs(calls):
    """The packages apt-get was asked to install, each with whether recommends were left out."""
    asked = {}
    for name, arguments in calls:
        if name == "apt-get" and "install" in arguments:
            options = arguments[arguments.index("install") + 1:]
            bare = "--no-install-recommends" in options
            asked.update({package: bare for package in options if not package.startswith("-")})
    return asked


@pytest.mark.parametrize("statuses, asked, not_asked", [
    # Nothing of the build dependencies installed: the first of an alternative is asked for,
    # by its own name.
    ({}, {"cmake", "qt6-base-dev", "libjpeg62-turbo-dev"}, {"libjpeg-dev"}),
    # The second of an alternative is installed, which does as well as the first.
    ({"libjpeg-dev": "install ok installed"}, {"cmake"}, {"libjpeg62-turbo-dev", "libjpeg-dev"}),
    ({"libjpeg62-turbo-dev": "install ok installed"}, {"cmake"}, {"libjpeg62-turbo-dev", "libjpeg-dev"}),
    # Removed but not purged, half installed, unpacked only, or wanted but not there: not installed.
    ({"cmake": "deinstall ok config-files", "qt6-base-dev": "install reinstreq half-installed",
      "libgif-dev": "install ok unpacked", "libxcb1-dev": "install ok not-installed"},
     {"cmake", "qt6-base-dev", "libgif-dev", "libxcb1-dev"}, set()),
    # Installed, also when held or marked for removal.
    ({"cmake": "install ok installed", "qt6-base-dev": "hold ok installed", "libgif-dev": "deinstall ok installed"},
     {"libxcb1-dev"}, {"cmake", "qt6-base-dev", "libgif-dev"}),
], ids=["nothing-installed", "second-alternative", "first-alternative", "not-installed-states", "installed-states"])
def test_what_is_installed(tmp_path, statuses, asked, not_asked):
    result, calls = run_setup(tmp_path, statuses)
    assert result.returncode == 0, result.stdout + result.stderr
    installed = installs(calls)
    assert [name for name in installed if "|" in name or " " in name] == []
    assert asked - set(installed) == set(), "asked for: %s" % sorted(installed)
    assert not_asked & set(installed) == set(), "asked for: %s" % sorted(installed)


def test_lists_are_updated_before_installing(tmp_path):
    _, calls = run_setup(tmp_path, {})
    apt = [arguments for name, arguments in calls if name == "apt-get"]
    assert apt and "update" in apt[0] and all("install" in arguments for arguments in apt[1:]), apt


def test_the_tests_packages_with_devscripts_bare(tmp_path):
    """scripts/setup test asks for the tests' packages too, and for devscripts without what it
    recommends (its keyrings); the program's packages with theirs."""
    _, calls = run_setup(tmp_path, {}, ["test"])
    installed = installs(calls)
    assert {name: installed.get(name) for name in ("devscripts", "xvfb", "orca", "cmake")} == {
        "devscripts": True, "xvfb": False, "orca": False, "cmake": False}


@pytest.mark.parametrize("mode", [[], ["test"], ["windows"]], ids=["program", "test", "windows"])
def test_nothing_is_done_once_everything_is_installed(tmp_path, mode):
    """With every package it asked for installed, scripts/setup neither updates the package lists
    nor installs anything, and asks for no root."""
    _, first = run_setup(tmp_path, {}, mode)
    everything = {name: "install ok installed" for name in installs(first)}
    assert everything
    result, calls = run_setup(tmp_path, everything, mode)
    assert (result.returncode, calls, result.stdout) == (0, [], ""), result.stderr
