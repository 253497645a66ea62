# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a school's administrator meets beyond a fresh install: an upgrade, an older version over
a newer one, the other installer over the first, drobi running while it is replaced or removed,
a Windows drobi.exe does not start on, a package built again. An exit code of 0 means it was
done; one program has one entry in the list of installed programs. The previous release is the
one scripts/windows builds from its commit (--previous-release). The newer version is made
here, by scripts/windows-installers, from the build's drobi.exe with bytes after its end, so
that which drobi.exe is installed can be told."""

import pathlib
import re
import subprocess
import time

import pytest

from installers import INSTALLED, KINDS, SETUP_FOLDER, Leftovers, Msi, Nsis, check_installed, check_nothing_left, entries, text
from pupil import Program
from wine import UNINSTALL_KEY

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parents[1]
# The exit codes of resources/drobi.nsi: refused, drobi.exe in use.
NSIS_REFUSED, NSIS_IN_USE = 2, 3
# msiexec's: a launch condition failed or drobi runs (ERROR_INSTALL_FAILURE, 1603), as a Unix
# exit status holds it: its low 8 bits.
MSI_REFUSED = 1603 & 0xFF
# and the user's cancel (ERROR_INSTALL_USEREXIT).
MSI_CANCELLED = 1602 & 0xFF
# A message box's buttons.
IDCANCEL, IDRETRY = 2, 4
# Where msiexec writes what it did (/l*v).
MSI_LOG = "C:\\msi.log"


def refusal_in(log):
    """Whether msiexec's log holds the refusal's message where the package's custom action
    (resources/refuse-while-running.c) ran: it names the folder drobi runs from (Wine writes the
    letters its code page lacks as "?")."""
    folder = re.escape(INSTALLED.rsplit("\\", 1)[0])
    return re.search(r"^Action start [\d:]+: RefuseWhileRunning\.\r?\n.* " + folder + r"\. ", log, re.M) is not None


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
    """The build at the next minor version."""
    major, minor, _ = build.version.split(".")
    version = f"{major}.{int(minor) + 1}.0"
    folder = tmp_path_factory.mktemp("newer")
    exe = folder / "drobi.exe"
    # Windows loads a program's sections and ignores what follows them.
    exe.write_bytes(build.exe.read_bytes() + b"drobi " + version.encode())
    return Installers(version, exe, folder)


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


def uninstall(wine, kind, package, *arguments, settle=True):
    """The entry's own silent uninstall, or msiexec's with ARGUMENTS: the exit code. SETTLE as
    above: the NSIS uninstaller leaves a copy of itself behind to remove it."""
    if kind is Nsis:
        assert not arguments, "the entry's command is run as it is"
        found = entries(wine, Nsis.name)
        assert len(found) == 1, sorted(found)
        code = wine.run_command_line(text(next(iter(found.values()))["QuietUninstallString"])).returncode
    else:
        code = wine.run("msiexec", "/x", wine.copy_in(package, SETUP_FOLDER), "/qn", *arguments).returncode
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


def shortcuts(wine):
    """Every file in the Start menu of all users and in the user's own, as paths on drive C:."""
    return {str((menu / name).relative_to(wine.drive_c))
            for menu in (wine.start_menu, wine.user_start_menu) for name in wine.files_under(menu)}


@pytest.mark.parametrize("kind", KINDS)
def test_upgrades_the_previous_release(wine, build, previous, kind):
    """The previous release's installer, built from its commit, then this tree's: one entry, one
    shortcut, this drobi.exe; its uninstall then leaves nothing of either release."""
    before = Leftovers(wine, kind(build))
    menus_before = shortcuts(wine)
    assert run_installer(wine, kind, kind(previous).package) == 0
    assert run_installer(wine, kind, kind(build).package) == 0
    check_installed(wine, kind(build), build)
    shortcut = kind(build).start_menu(wine) / f"{kind.name}.lnk"
    assert sorted(shortcuts(wine) - menus_before) == [str(shortcut.relative_to(wine.drive_c))]
    assert uninstall(wine, kind, kind(build).package) == 0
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


def pending_renames(wine):
    """The files Windows is to replace or delete when it next starts, as the registry lists them
    (reg export's hex(7) value), or None."""
    keys = wine.registry_keys(r"HKLM\System\CurrentControlSet\Control\Session Manager")
    return next(iter(keys.values()), {}).get("PendingFileRenameOperations")


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("step", ["upgrade", "uninstall"])
def test_refuses_while_drobi_runs(wine, build, newer, running, step, kind):
    """drobi.exe cannot be replaced or deleted while it runs: each installer says so in its exit
    code (msiexec in its log too) and leaves the installed drobi and its entry as they were, with
    nothing left to be done when Windows next starts; once drobi is closed, the same step is
    done."""
    in_use = NSIS_IN_USE if kind is Nsis else MSI_REFUSED
    log = [] if kind is Nsis else ["/l*v", MSI_LOG]
    assert run_installer(wine, kind, kind(build).package) == 0
    program = running()
    if step == "upgrade":
        code = run_installer(wine, kind, kind(newer).package, *log, settle=False)
    else:
        code = uninstall(wine, kind, kind(build).package, *log, settle=False)
    assert code == in_use
    check_installed(wine, kind(build), build)
    assert pending_renames(wine) is None
    if kind is Msi:
        written = wine.unix_path(MSI_LOG).read_bytes().decode("cp1252", "replace")
        assert refusal_in(written), f"msiexec's log says nothing of drobi running:\n{written}"
    program.stop()
    wine.wait()
    if step == "upgrade":
        assert run_installer(wine, kind, kind(newer).package) == 0
        check_installed(wine, kind(newer), newer)
    else:
        assert uninstall(wine, kind, kind(build).package) == 0
        assert versions(wine) == []
        assert not wine.unix_path(INSTALLED).exists()


@pytest.fixture(scope="session")
def dialog_text_exe(tmp_path_factory):
    """tests/windows/dialog_text.c, built."""
    exe = tmp_path_factory.mktemp("dialog") / "dialog_text.exe"
    subprocess.run(["x86_64-w64-mingw32-gcc", "-O1", "-Wall", "-Wextra", "-o", str(exe), str(HERE / "dialog_text.c")],
                   check=True)
    return exe


def message_boxes(wine, dialog_text):
    """The message boxes on the screen, as dialog_text.exe reads them from Windows: each one's
    title, text and buttons ({control id: label})."""
    found = []
    for line in wine.run(dialog_text).stdout.decode().splitlines():
        fields = [re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n"}.get(m[1], m[1]), field) for field in line.split("\t")]
        if fields[0] == "dialog":
            found.append({"title": fields[1], "text": None, "buttons": {}})
        elif fields[0] == "control" and found:
            kind, number, label = fields[1:]
            # A message box's text is its static control 0xFFFF (a wizard's nameless ones are -1).
            if kind == "Static" and int(number) == 0xFFFF:
                found[-1]["text"] = label
            elif kind == "Button":
                found[-1]["buttons"][int(number)] = label
    return [box for box in found if box["text"] is not None]


@pytest.mark.parametrize("answer", ["retry", "cancel"])
def test_msi_asks_to_close_drobi(wine, build, newer, running, dialog_text_exe, answer):
    """Run with its messages shown, the .msi asks to close drobi while it runs, with "Retry" and
    "Cancel": drobi closed as a pupil closes it and "Retry" pressed, the upgrade is done with exit
    code 0; "Cancel" ends it with 1602 (the user's cancel) and changes nothing."""
    dialog_text = wine.copy_in(dialog_text_exe, "C:\\tools")
    assert run_installer(wine, Msi, build.msi) == 0
    program = running()
    installer = wine.popen("msiexec", "/i", wine.copy_in(newer.msi, SETUP_FOLDER),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 60
    while not (boxes := message_boxes(wine, dialog_text)) and installer.poll() is None and time.monotonic() < deadline:
        time.sleep(0.5)
    assert len(boxes) == 1, f"message boxes: {boxes}; msiexec's exit code {installer.poll()}"
    (box,) = boxes
    folder = INSTALLED.rsplit("\\", 1)[0]
    assert box["text"] == f"«Обыкновенные дроби» запущены из {folder}. Закройте программу и нажмите «Повтор».", box
    assert sorted(box["buttons"]) == [IDCANCEL, IDRETRY], box
    if answer == "retry":
        program.click_box(build.expected.layout["Button2"])
        assert program.ends_within(5000) is None, '"закрыть" ends drobi'
    # "Retry" is the message box's default button, Escape its "Cancel"; pressed from the keyboard.
    window = program.x("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(box['title'])}$").split()
    assert window, f"no window named {box['title']}"
    key = "Return" if answer == "retry" else "Escape"
    program.x("xdotool", "windowactivate", "--sync", window[-1], "key", "--clearmodifiers", key)
    assert installer.wait(180) == (0 if answer == "retry" else MSI_CANCELLED)
    program.stop()
    wine.wait()
    installed = newer if answer == "retry" else build
    check_installed(wine, Msi(installed), installed)


def test_refusal_needs_nothing_beside_the_msi(build, tmp_path):
    """The .msi's custom action, a DLL that Windows Installer writes into a temporary file and
    loads into a process of its own (msiexec.exe, in System32), imports only DLLs that Windows
    has there, and none that MinGW-w64 would put beside a program (its C runtime, libgcc,
    winpthread)."""
    dll = tmp_path / "refuse-while-running.dll"
    dll.write_bytes(subprocess.run(["msiinfo", "extract", str(build.msi), "Binary.RefuseWhileRunning"],
                                   capture_output=True, check=True).stdout)
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(dll)], capture_output=True, text=True,
                          check=True).stdout
    assert sorted(name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)) == ["kernel32.dll", "msi.dll"], dump


@pytest.mark.parametrize("kind", KINDS)
def test_refuses_windows_older_than_10_1703(wine, build, kind):
    """Told it is Windows 8.1, each installer refuses and installs nothing."""
    before = Leftovers(wine, kind(build))
    wine.run("winecfg", "/v", "win81", check=True)
    wine.wait()
    refused = NSIS_REFUSED if kind is Nsis else MSI_REFUSED
    assert run_installer(wine, kind, kind(build).package) == refused
    check_nothing_left(wine, kind(build), before)
