# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a school's administrator meets beyond a fresh install: an upgrade, an older version over
a newer one, the other installer over the first, drobi running while it is replaced or removed,
a Windows drobi.exe does not start on, a package built again. An exit code of 0 means it was
done; one program has one entry in the list of installed programs. The newer version is made
here, by scripts/windows-installers, from the build's drobi.exe with bytes after its end, so
that which drobi.exe is installed can be told."""

import pathlib
import subprocess

import pytest

from installers import INSTALLED, KINDS, SETUP_FOLDER, Leftovers, Msi, Nsis, check_installed, check_nothing_left, entries, text
from pupil import Program
from wine import UNINSTALL_KEY

REPO = pathlib.Path(__file__).resolve().parents[2]
NEWER_VERSION = "1.1.0"
# The exit codes of resources/drobi.nsi: refused, drobi.exe in use.
NSIS_REFUSED, NSIS_IN_USE = 2, 3
# msiexec's: a launch condition failed (ERROR_INSTALL_FAILURE, 1603), as a Unix exit status
# holds it: its low 8 bits.
MSI_REFUSED = 1603 & 0xFF


class Installers:
    """drobi.exe and its two installers at one version, as scripts/windows-installers makes them."""

    def __init__(self, version, exe, folder):
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run([str(REPO / "scripts" / "windows-installers"), version, str(exe), str(folder)],
                       check=True, capture_output=True)
        self.version = version
        self.exe = exe
        self.setup = folder / f"drobi-{version}-setup.exe"
        self.msi = folder / f"drobi-{version}.msi"


@pytest.fixture(scope="session")
def newer(build, tmp_path_factory):
    folder = tmp_path_factory.mktemp("newer")
    exe = folder / "drobi.exe"
    # Windows loads a program's sections and ignores what follows them.
    exe.write_bytes(build.exe.read_bytes() + b"drobi " + NEWER_VERSION.encode())
    return Installers(NEWER_VERSION, exe, folder)


def run_installer(wine, kind, package, *arguments, settle=True):
    """Copies PACKAGE onto drive C: and runs it silently for KIND: the exit code. SETTLE waits
    for every process of the prefix to end, which a running drobi never does."""
    copied = wine.copy_in(package, SETUP_FOLDER)
    if kind is Nsis:
        code = wine.run(copied, "/S", *arguments).returncode
    else:
        code = wine.run("msiexec", "/i", copied, "/qn", *arguments).returncode
    if settle:
        wine.wait()
    return code


def uninstall(wine, kind, package, settle=True):
    """The entry's own silent uninstall, or msiexec's: the exit code. SETTLE as above: the NSIS
    uninstaller leaves a copy of itself behind to remove it."""
    if kind is Nsis:
        found = entries(wine, Nsis.name)
        assert len(found) == 1, sorted(found)
        code = wine.run_command_line(text(next(iter(found.values()))["QuietUninstallString"])).returncode
    else:
        code = wine.run("msiexec", "/x", wine.copy_in(package, SETUP_FOLDER), "/qn").returncode
    if settle:
        wine.wait()
    return code


def versions(wine):
    """The versions of drobi in the list of installed programs, whichever installer wrote them."""
    return sorted(text(values["DisplayVersion"]) for values in wine.registry_keys(UNINSTALL_KEY).values()
                  if text(values.get("DisplayName", '""')) == Nsis.name)


@pytest.mark.parametrize("kind", KINDS)
def test_upgrades_in_place(wine, build, newer, kind):
    before = Leftovers(wine, kind(build))
    assert run_installer(wine, kind, kind(build).package) == 0
    assert run_installer(wine, kind, kind(newer).package) == 0
    check_installed(wine, kind(newer), newer)
    assert uninstall(wine, kind, kind(newer).package) == 0
    check_nothing_left(wine, kind(build), before)


@pytest.mark.parametrize("kind", KINDS)
def test_refuses_an_older_version_over_a_newer(wine, build, newer, kind):
    refused = NSIS_REFUSED if kind is Nsis else MSI_REFUSED
    assert run_installer(wine, kind, kind(newer).package) == 0
    assert run_installer(wine, kind, kind(build).package) == refused
    check_installed(wine, kind(newer), newer)


@pytest.mark.parametrize("same_files", [pytest.param(True, id="same-files"), pytest.param(False, id="other-files")])
def test_msi_built_again_installs_over_itself(wine, build, newer, tmp_path, same_files):
    """A package made again at the same version, installed over the first, leaves one entry and
    its own drobi.exe: of the same drobi.exe it is the same bytes, and of another it replaces
    the first."""
    again = Installers(build.version, build.exe if same_files else newer.exe, tmp_path / "again")
    if same_files:
        assert again.msi.read_bytes() == build.msi.read_bytes(), "the .msi made again differs"
    assert run_installer(wine, Msi, build.msi) == 0
    assert run_installer(wine, Msi, again.msi) == 0
    check_installed(wine, Msi(again), again)


def test_installers_are_reproducible(build, tmp_path):
    """Made again from the same drobi.exe at another time and in another folder, both installers
    are byte for byte the build's."""
    again = Installers(build.version, build.exe, tmp_path / "again")
    assert again.setup.read_bytes() == build.setup.read_bytes(), "the installer differs"
    assert again.msi.read_bytes() == build.msi.read_bytes(), "the .msi differs"


@pytest.mark.parametrize("first, second, refused", [
    pytest.param(Nsis, Msi, MSI_REFUSED, id="nsis-then-msi"),
    pytest.param(Msi, Nsis, NSIS_REFUSED, id="msi-then-nsis"),
])
def test_the_other_installer_refuses(wine, build, first, second, refused):
    """One program, one entry: the second installer refuses, and the first's uninstall then
    leaves nothing of either."""
    before = Leftovers(wine, first(build))
    assert run_installer(wine, first, first(build).package) == 0
    assert run_installer(wine, second, second(build).package) == refused
    check_installed(wine, first(build), build)
    assert versions(wine) == [build.version]
    assert uninstall(wine, first, first(build).package) == 0
    check_nothing_left(wine, first(build), before)


def test_upgrades_where_it_was_installed(wine, build, newer):
    """Installed with /D= into a folder of the administrator's, drobi is upgraded there."""
    folder = "C:\\Школа\\Обыкновенные дроби"
    # /D= takes the rest of the command line, unquoted.
    setup = wine.copy_in(build.setup, SETUP_FOLDER)
    assert wine.run_command_line(f"{setup} /S /D={folder}").returncode == 0
    assert run_installer(wine, Nsis, newer.setup) == 0
    installed = wine.unix_path(folder)
    assert sorted(path.name for path in installed.iterdir()) == Nsis.folder
    assert (installed / "drobi.exe").read_bytes() == newer.exe.read_bytes()
    assert not wine.unix_path(INSTALLED).parent.exists(), "a second copy in Program Files"
    (entry,) = entries(wine, Nsis.name).values()
    assert text(entry["InstallLocation"]) == folder
    assert text(entry["DisplayVersion"]) == newer.version
    assert uninstall(wine, Nsis, newer.setup) == 0
    assert not installed.exists()


@pytest.fixture
def running(wine, build, tmp_path):
    """drobi started from Program Files, as a pupil starts it, and ended after the test."""
    started = []

    def start():
        started.append(Program(wine, INSTALLED, build.expected, build.art, tmp_path / "shots"))
        assert started[-1].start() is None
        return started[-1]
    yield start
    for program in started:
        program.stop()


@pytest.mark.parametrize("step", ["upgrade", "uninstall"])
def test_refuses_while_drobi_runs(wine, build, newer, running, step):
    """drobi.exe cannot be replaced or deleted while it runs: the installer says so in its exit
    code and leaves the installed drobi and its entry as they were; once drobi is closed, the
    same step is done."""
    assert run_installer(wine, Nsis, build.setup) == 0
    program = running()
    if step == "upgrade":
        assert run_installer(wine, Nsis, newer.setup, settle=False) == NSIS_IN_USE
    else:
        assert uninstall(wine, Nsis, build.setup, settle=False) == NSIS_IN_USE
    check_installed(wine, Nsis(build), build)
    program.stop()
    wine.wait()
    if step == "upgrade":
        assert run_installer(wine, Nsis, newer.setup) == 0
        check_installed(wine, Nsis(newer), newer)
    else:
        assert uninstall(wine, Nsis, build.setup) == 0
        assert versions(wine) == []
        assert not wine.unix_path(INSTALLED).exists()


@pytest.mark.parametrize("kind", KINDS)
def test_refuses_windows_older_than_10_1703(wine, build, kind):
    """Told it is Windows 8.1, each installer refuses and installs nothing."""
    before = Leftovers(wine, kind(build))
    wine.run("winecfg", "/v", "win81", check=True)
    wine.wait()
    refused = NSIS_REFUSED if kind is Nsis else MSI_REFUSED
    assert run_installer(wine, kind, kind(build).package) == refused
    check_nothing_left(wine, kind(build), before)
