# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi.exe run from a folder anyone may write to (Downloads, a USB stick) loads no DLL that was
put there under the name of one of Windows' own.

Windows loads the DLLs of its KnownDLLs list from System32 whatever folder a program is in; any
other DLL a program imports is looked for in the program's own folder first. drobi.exe imports
only KnownDLLs and API sets, and calls SetDefaultDllDirectories before anything else runs, so that
the others, loaded when first called, come from System32 only. The import table is read here as
Windows' loader reads it; the DLLs are planted beside the program under Wine 8 and Wine 10 (in
the search order Wine has of its own, and in Windows' order, native DLLs before Wine's), and the
program used as a pupil starts it."""

import pathlib
import re
import subprocess

import pytest

from installers import INSTALLED
from pupil import Program
from wine10 import debian13, some_wine, wine10  # noqa: F401 (fixtures)

HERE = pathlib.Path(__file__).resolve().parent

OBJDUMP = "x86_64-w64-mingw32-objdump"

# Windows 10's KnownDLLs (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs), and
# ntdll and kernelbase, which every process has loaded before a program's imports are looked at.
KNOWN_DLLS = {name + ".dll" for name in (
    "advapi32", "clbcatq", "combase", "comdlg32", "coml2", "difxapi", "gdi32", "gdiplus", "imagehlp", "imm32",
    "kernel32", "msctf", "msvcrt", "normaliz", "nsi", "ole32", "oleaut32", "psapi", "rpcrt4", "sechost",
    "setupapi", "shcore", "shell32", "shlwapi", "user32", "wldap32", "ws2_32", "ntdll", "kernelbase")}

# The DLLs Wine loaded from the program's folder when they were planted beside a drobi.exe that
# imported them directly: in Wine's own search order, and in Windows' order besides them. Not
# VERSION.dll in Windows' order: Wine's own user32 imports it, and loads it from the program's
# folder first as soon as user32 is loaded, which Wine's combase does at start for the WinRT API
# set drobi.exe imports, whatever drobi.exe does.
PLANTED_IN_WINE_ORDER = ["AUTHZ.dll", "dwmapi.dll", "shcore.dll", "USERENV.dll"]
PLANTED_IN_WINDOWS_ORDER = ["UxTheme.dll", "WINMM.dll", "WTSAPI32.dll", "NETAPI32.dll", "DWrite.dll",
                            "d3d9.dll", "d3d11.dll", "dxgi.dll", "UIAutomationCore.dll", "MPR.dll", "dcomp.dll",
                            "d3d12.dll"]
FOLDER = "C:\\Users\\Public\\Downloads"


def imported(exe):
    return re.findall(r"DLL Name: (\S+)", subprocess.run([OBJDUMP, "-p", str(exe)], capture_output=True, text=True,
                                                          check=True).stdout)


def test_imports_only_known_dlls(build):
    """Every DLL in the import table is a KnownDLL or an API set (api-ms-win-*, which Windows maps
    onto its own DLLs): nothing that Windows would look for in the program's folder first."""
    dlls = imported(build.exe)
    assert dlls
    assert [dll for dll in dlls if dll.lower() not in KNOWN_DLLS and not dll.lower().startswith("api-ms-win-")] == []


def test_restricts_the_dll_search_to_system32(build):
    """SetDefaultDllDirectories is among kernel32's functions that drobi.exe calls."""
    dump = subprocess.run([OBJDUMP, "-p", str(build.exe)], capture_output=True, text=True, check=True).stdout
    kernel32 = re.search(r"DLL Name: KERNEL32\.dll\n(.*?)(?:\n\s*\n|\Z)", dump, re.S | re.I)
    assert kernel32 and re.search(r"\bSetDefaultDllDirectories\b", kernel32.group(1))


@pytest.fixture(scope="session")
def planted_dll(tmp_path_factory):
    """tests/windows/planted_dll.c, built."""
    dll = tmp_path_factory.mktemp("planted") / "planted.dll"
    subprocess.run(["x86_64-w64-mingw32-gcc-posix", "-shared", "-O1", "-o", str(dll),
                    str(HERE / "planted_dll.c")], check=True)
    return dll


def plant_and_run(prefix, build, planted_dll, tmp_path, names, windows_order):
    """drobi.exe with planted DLLs beside it, started and closed as a pupil does: the names of the
    planted DLLs that were loaded, and what went wrong for the pupil, if anything."""
    exe = prefix.copy_in(build.exe, FOLDER)
    folder = prefix.unix_path(FOLDER)
    for name in names:
        (folder / name).write_bytes(planted_dll.read_bytes())
    if windows_order:
        prefix.env["WINEDLLOVERRIDES"] += ";" + ",".join(name.rsplit(".", 1)[0].lower() for name in names) + "=n,b"
    program = Program(prefix, exe, build.expected, build.art, tmp_path / "shots")
    try:
        problem = program.start() or program.until(15000, "task1", program.task(1), program.no_bar)
        if problem is None:
            program.click_box(build.expected.layout["Button2"])
            # Closed with exit code 0; how soon is the Wine tests' concern, not this one's.
            problem = program.ends_within(30000)
    finally:
        program.stop()
    return sorted(path.name[:-len(".loaded")] for path in folder.glob("*.loaded")), problem


ORDERS = [pytest.param(PLANTED_IN_WINE_ORDER, False, id="wine-order"),
          pytest.param(PLANTED_IN_WINE_ORDER + PLANTED_IN_WINDOWS_ORDER, True, id="windows-order")]


@pytest.mark.parametrize("names, windows_order", ORDERS)
def test_loads_no_planted_dll(some_wine, build, planted_dll, tmp_path, names, windows_order):
    version = some_wine.run("--version").stdout.decode().strip()
    loaded, problem = plant_and_run(some_wine, build, planted_dll, tmp_path, names, windows_order)
    assert (loaded, problem) == ([], None), f"{version}: loaded {loaded}; {problem}"


def test_installer_loads_no_planted_comctl32(some_wine, build, planted_dll):
    """The installer run from a Downloads folder where a COMCTL32.dll was left: its own program
    imports COMCTL32, which is no KnownDLL; it loads Windows' own and installs drobi. In Windows'
    order (native DLLs first): in Wine's own, Wine prefers its builtin COMCTL32 anyway."""
    version = some_wine.run("--version").stdout.decode().strip()
    setup = some_wine.copy_in(build.setup, FOLDER)
    folder = some_wine.unix_path(FOLDER)
    (folder / "COMCTL32.dll").write_bytes(planted_dll.read_bytes())
    some_wine.env["WINEDLLOVERRIDES"] += ";comctl32=n,b"
    try:
        code = some_wine.run(setup, "/S").returncode
        some_wine.wait()
    except subprocess.TimeoutExpired:
        code = "none: it did not end"
    loaded = sorted(path.name for path in folder.glob("*.loaded"))
    assert (loaded, code) == ([], 0), f"{version}: loaded {loaded}; exit code {code}"
    assert some_wine.unix_path(INSTALLED).is_file()
