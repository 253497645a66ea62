# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi's two installers as the Windows tests meet them: where they install, what their entries
in the list of installed programs hold, and what of the program a Wine prefix holds before and
after (test_wine.py, test_installers.py)."""

import re

import pytest

from wine import UNINSTALL_KEY

SETUP_FOLDER = "C:\\setup"
INSTALLED = "C:\\Program Files\\drobi\\drobi.exe"


def text(value):
    """A string value of reg export's file, unquoted."""
    assert value.startswith('"') and value.endswith('"'), value
    return re.sub(r"\\(.)", r"\1", value[1:-1])


def dword(value):
    assert value.startswith("dword:"), value
    return int(value[len("dword:"):], 16)


class Nsis:
    """drobi-VERSION-setup.exe (resources/drobi.nsi)."""
    name = "Обыкновенные дроби"

    def __init__(self, build):
        self.package = build.setup

    def start_menu(self, wine):
        # SetShellVarContext all: the Start menu of all users.
        return wine.start_menu

    def install(self, wine, package):
        return wine.run(package, "/S").returncode

    def uninstall(self, wine, package, entry):
        # As the list of installed programs does it: the entry's own command.
        code = wine.run_command_line(text(entry["QuietUninstallString"])).returncode
        wine.wait()
        return code

    def check_entry(self, wine, entry, build):
        installed = wine.unix_path(INSTALLED).parent
        size = sum(path.stat().st_size for path in installed.iterdir()) // 1024
        assert text(entry["DisplayIcon"]) == INSTALLED + ",0"
        assert dword(entry["EstimatedSize"]) == size, f"installed: {size} KiB"
        assert text(entry["InstallLocation"]) == INSTALLED.rsplit("\\", 1)[0]
        # The list of installed programs offers removing only: nothing to change or repair.
        assert dword(entry.get("NoModify", "dword:0")) == 1 and dword(entry.get("NoRepair", "dword:0")) == 1, entry

    # What the installed folder holds: the program and the uninstaller the entry names.
    folder = ["drobi.exe", "uninstall.exe"]


class Msi:
    """drobi-VERSION.msi (resources/drobi.wxs)."""
    name = "Обыкновенные дроби"

    def __init__(self, build):
        self.package = build.msi

    def start_menu(self, wine):
        # Windows puts ProgramMenuFolder into the Start menu of all users where ALLUSERS is 1 (a
        # package for all users); Wine 8's msiexec keeps it the user's.
        return wine.user_start_menu

    def install(self, wine, package):
        code = wine.run("msiexec", "/i", package, "/qn").returncode
        wine.wait()
        return code

    def uninstall(self, wine, package, entry):
        code = wine.run("msiexec", "/x", package, "/qn").returncode
        wine.wait()
        return code

    def check_entry(self, wine, entry, build):
        # Wine's msiexec writes the package's ARPSIZE as Size, where Windows writes EstimatedSize;
        # it writes no DisplayIcon, which Windows takes from ARPPRODUCTICON (test_files.py).
        assert int(text(entry["Size"])) == (build.exe.stat().st_size + 1023) // 1024

    folder = ["drobi.exe"]


KINDS = [pytest.param(Nsis, id="nsis"), pytest.param(Msi, id="msi")]


def entries(wine, name):
    """The entries in the list of installed programs with the display name NAME."""
    return {key: values for key, values in wine.registry_keys(UNINSTALL_KEY).items()
            if text(values.get("DisplayName", '""')) == name}


class Leftovers:
    """What of the program a prefix holds: files in Program Files and the Start menu, keys under
    the list of installed programs, and registry keys or values that name the program."""

    def __init__(self, wine, kind):
        self.program_files = wine.files_under(wine.program_files)
        self.start_menus = [wine.files_under(wine.start_menu), wine.files_under(wine.user_start_menu)]
        # The entries below the list, not the list's own key, which Wine's msiexec may leave
        # behind empty where the fresh prefix had none (seen once in two runs).
        self.uninstall_keys = sorted(key for key in wine.registry_keys(UNINSTALL_KEY)
                                     if not key.lower().endswith("\\currentversion\\uninstall"))
        exported = "".join(wine.registry(root) or "" for root in ("HKLM\\Software", "HKCU\\Software"))
        self.naming = sorted(line for line in exported.splitlines()
                             if "drobi" in line.lower() or kind.name in line)


def check_installed(wine, kind, build):
    installed = wine.unix_path(INSTALLED)
    assert sorted(p.name for p in installed.parent.iterdir()) == kind.folder
    assert installed.read_bytes() == build.exe.read_bytes()
    shortcut = kind.start_menu(wine) / f"{kind.name}.lnk"
    assert shortcut.is_file(), f"no shortcut; the Start menu holds {wine.files_under(kind.start_menu(wine))}"
    link = shortcut.read_bytes()
    assert INSTALLED.encode("utf-16-le") in link or INSTALLED.encode() in link, "the shortcut does not name drobi.exe"
    found = entries(wine, kind.name)
    assert len(found) == 1, f"entries named {kind.name}: {sorted(found)}"
    entry = next(iter(found.values()))
    assert text(entry["DisplayVersion"]) == build.version
    assert text(entry["Publisher"]) == "drobi developers"
    kind.check_entry(wine, entry, build)
    return entry


def check_nothing_left(wine, kind, before):
    after = Leftovers(wine, kind)
    assert after.program_files == before.program_files
    assert after.start_menus == before.start_menus
    assert after.uninstall_keys == before.uninstall_keys
    assert after.naming == before.naming
