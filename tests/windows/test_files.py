# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi.exe, its installer and its Windows Installer package as Windows reads them, without running
them; the uninstaller, which only the installer writes, as an install under Wine leaves it."""

import pathlib
import re
import struct
import subprocess
from xml.etree import ElementTree

import pytest

OBJDUMP = "x86_64-w64-mingw32-objdump"


def objdump(path):
    return subprocess.run([OBJDUMP, "-p", "-h", str(path)], capture_output=True, text=True, check=True).stdout


def resource(exe, *selection):
    """A resource of EXE as wrestool extracts it."""
    return subprocess.run(["wrestool", "-x", *selection, str(exe)], capture_output=True, check=True).stdout


def version_strings(data):
    """The string tables of a VS_VERSIONINFO resource, as {language and code page: {name:
    value}}, its translation list as (language, code page) pairs, and its fixed part's file
    version as four numbers."""
    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        end = data.index(b"\0\0", offset + 6)
        while (end - offset - 6) % 2:
            end = data.index(b"\0\0", end + 1)
        key = data[offset + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        value_size = value_length * 2 if kind == 1 else value_length
        value = data[value_at:value_at + value_size]
        children, child = [], (value_at + value_size + 3) & ~3
        while child < offset + length:
            children.append(node(child))
            child = (child + children[-1][3] + 3) & ~3
        return key, value, children, length

    key, fixed, children, _ = node(0)
    assert key == "VS_VERSION_INFO"
    signature, _, ms, ls = struct.unpack_from("<IIII", fixed)
    assert signature == 0xFEEF04BD
    strings, translations = {}, []
    for block_key, _, tables, _ in children:
        if block_key == "StringFileInfo":
            for table_key, _, entries, _ in tables:
                strings[table_key.upper()] = {name: value.decode("utf-16-le").rstrip("\0") for name, value, _, _ in entries}
        elif block_key == "VarFileInfo":
            for _, value, _, _ in tables:
                words = struct.unpack(f"<{len(value) // 2}H", value)
                translations += list(zip(words[::2], words[1::2]))
    return strings, translations, (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def test_is_a_windows_gui_program(build):
    assert "(Windows GUI)" in re.search(r"^Subsystem.*$", objdump(build.exe), re.M).group(0)


def test_carries_the_main_icon(build, tmp_path):
    """The group icon holds the window's own image first, 32 by 32 in 16 colours, byte for byte
    drobi.ico's (after its 22 bytes of header and directory), and beside it the desktop icon's
    other sizes, each byte for byte its PNG file."""
    icon = tmp_path / "icon.ico"
    icon.write_bytes(resource(build.exe, "-t", "14"))
    listed = subprocess.run(["icotool", "-l", str(icon)], capture_output=True, text=True).stdout.split("\n")
    assert listed[0] == "--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16"
    assert resource(build.exe, "--raw", "-t", "3", "-n", "1") == (build.resources / "drobi.ico").read_bytes()[22:]
    sizes = [16, 24, 48, 64, 128, 256]
    assert [re.search(r"--width=(\d+)", line).group(1) for line in listed[1:] if line] == [str(n) for n in sizes]
    for number, size in enumerate(sizes, start=2):
        assert resource(build.exe, "--raw", "-t", "3", "-n", str(number)) == \
            (build.resources / "icons" / f"drobi-{size}.png").read_bytes(), f"{size} by {size}"


def icon_images(data):
    """The images of an icon file as (width, height, bytes), in its directory's order."""
    _, kind, count = struct.unpack_from("<HHH", data)
    assert kind == 1, "not an icon"
    images = []
    for index in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * index)
        # 256 is written as 0.
        images.append((width or 256, height or 256, data[offset:offset + size]))
    return images


def installed_uninstaller(build, wine):
    """uninstall.exe as the installer writes it, from its own data, into a Wine prefix."""
    assert wine.run(wine.copy_in(build.setup, "C:\\setup"), "/S").returncode == 0
    return wine.unix_path("C:\\Program Files\\drobi\\uninstall.exe").read_bytes()


@pytest.mark.parametrize("file", ["setup", "uninstall", "msi"])
def test_installer_carries_the_main_icon(build, request, tmp_path, file):
    """What Explorer shows for the installer and the uninstaller, and the list of installed
    programs for the .msi's entry (its ARPPRODUCTICON, from its Icon table), is drobi.exe's icon:
    the window's own 32 by 32 16-colour image first, then the desktop icon's other sizes, each
    byte for byte its file."""
    if file == "msi":
        icon = subprocess.run(["msiinfo", "extract", str(build.msi), "Icon.drobi.ico"], capture_output=True, check=True).stdout
    else:
        exe = tmp_path / f"{file}.exe"
        exe.write_bytes(build.setup.read_bytes() if file == "setup" else installed_uninstaller(build, request.getfixturevalue("wine")))
        icon = resource(exe, "-t", "14")
    window = icon_images((build.resources / "drobi.ico").read_bytes())
    desktop = [(size, size, (build.resources / "icons" / f"drobi-{size}.png").read_bytes()) for size in (16, 24, 48, 64, 128, 256)]
    images = icon_images(icon)
    assert [(width, height) for width, height, _ in images] == [(width, height) for width, height, _ in window + desktop]
    assert images == window + desktop


def manifest_values(path, selector):
    """What the application manifest of PATH says at SELECTOR: element names from the root down,
    whatever their namespace, then @attribute or nothing for the text; one value for each
    element found."""
    root = ElementTree.fromstring(resource(path, "--raw", "-t", "24", "-n", "1"))
    steps, _, attribute = selector.partition("@")
    found = [root]
    for step in steps.split("/"):
        found = [child for element in found for child in element if child.tag.rpartition("}")[2] == step]
    return [element.get(attribute) if attribute else element.text for element in found]


WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


@pytest.mark.parametrize("file, selector, expected", [
    # The version Windows' side-by-side loader reads is the program's own.
    ("exe", "assemblyIdentity@version", ["VERSION.0"]),
    ("exe", "dependency/dependentAssembly/assemblyIdentity@name", ["Microsoft.Windows.Common-Controls"]),
    ("exe", "dependency/dependentAssembly/assemblyIdentity@version", ["6.0.0.0"]),
    # Without it, Windows guesses whether to elevate and virtualises a legacy program's writes.
    ("exe", "trustInfo/security/requestedPrivileges/requestedExecutionLevel@level", ["asInvoker"]),
    # Without a supportedOS, Windows 10 gives the program Windows 8's behaviour and version.
    ("exe", "compatibility/application/supportedOS@Id", [WINDOWS_10]),
    # Sharp at every scale from the first window on, before Qt sets the same at run time.
    ("exe", "application/windowsSettings/dpiAwareness", ["PerMonitorV2"]),
    ("exe", "application/windowsSettings/dpiAware", ["true/pm"]),
    # The installer's wizard drawn at the screen's scale rather than stretched.
    ("setup", "application/windowsSettings/dpiAware", ["true"]),
    ("setup", "trustInfo/security/requestedPrivileges/requestedExecutionLevel@level", ["requireAdministrator"]),
])
def test_carries_the_manifest(build, file, selector, expected):
    path = build.exe if file == "exe" else build.setup
    expected = [value.replace("VERSION", build.version) for value in expected]
    assert manifest_values(path, selector) == expected


# REUSE-IgnoreStart: the program's own copyright notice, not this file's
@pytest.mark.parametrize("table, product, description, copyright_notice", [
    pytest.param("040904B0", "drobi", "Exercises on common fractions", "Copyright (C) 2026 drobi developers", id="english"),
    # What Explorer shows on a Russian Windows.
    pytest.param("041904B0", "Обыкновенные дроби", "Упражнения на обыкновенные дроби для школьников",
                 "© 2026 разработчики drobi", id="russian"),
])
# REUSE-IgnoreEnd
def test_carries_the_version(build, table, product, description, copyright_notice):
    data = resource(build.exe, "--raw", "-t", "16", "-n", "1")
    assert data, "no version resource"
    tables, translations, numbers = version_strings(data)
    assert numbers == tuple(int(n) for n in build.version.split(".")) + (0,)
    assert table in tables, f"the string tables are {sorted(tables)}"
    # Explorer looks a table up by the translation list.
    assert (int(table[:4], 16), int(table[4:], 16)) in translations
    strings = tables[table]
    assert strings["ProductName"] == product
    assert strings["ProductVersion"] == strings["FileVersion"] == build.version
    assert strings["FileDescription"] == description
    assert strings["LegalCopyright"].startswith(copyright_notice)
    assert strings["OriginalFilename"] == "drobi.exe"


def test_holds_no_build_time_or_path(build):
    """What makes two builds of the same tree differ: the linker's time in drobi.exe's header is
    the date of debian/changelog's latest entry, and none of the three files holds the path of
    the tree it was built from."""
    changelog = build.resources.parent / "debian" / "changelog"
    epoch = int(subprocess.run(["dpkg-parsechangelog", "-l", str(changelog), "-S", "Timestamp"],
                               capture_output=True, text=True, check=True).stdout)
    exe = build.exe.read_bytes()
    header, = struct.unpack_from("<I", exe, 0x3C)
    assert exe[header:header + 4] == b"PE\0\0"
    stamp, = struct.unpack_from("<I", exe, header + 8)
    assert stamp == epoch
    tree = str(build.resources.parent).encode()
    assert [path.name for path in (build.exe, build.setup, build.msi) if tree in path.read_bytes()] == []


@pytest.fixture
def windows_cache(request):
    folder = request.config.getoption("--windows-cache")
    if folder is None:
        pytest.skip("--windows-cache names the folder the Windows libraries were built in")
    return pathlib.Path(folder)


def test_holds_no_path_of_the_windows_libraries(build, windows_cache):
    """drobi.exe is the same whatever folder the Windows libraries were built in: the folder's
    path is nowhere in it (Qt's prefix, the names of Qt's source files in its warnings), as
    8-bit or as UTF-16 text."""
    exe = build.exe.read_bytes()
    found = []
    for folder in sorted({str(windows_cache.absolute()), str(windows_cache.resolve())}):
        for encoding, end in (("utf-8", b"\0"), ("utf-16-le", b"\0\0")):
            at = exe.find(folder.encode(encoding))
            while at != -1:
                # The whole string the path is in, for the message.
                start = exe.rfind(end, 0, at) + len(end)
                found.append(exe[start:exe.find(end, at)].decode(encoding, "replace"))
                at = exe.find(folder.encode(encoding), at + 1)
    assert found == []


def test_is_marked_for_aslr_and_dep(build):
    """Dynamic base with the relocations it needs (a file without them loads at its preferred
    address whatever the flag says), high-entropy addresses, NX compatible."""
    dump = objdump(build.exe)
    flags = re.search(r"^DllCharacteristics\s+[0-9a-f]+\n((?:\t+\S+\n)*)", dump, re.M).group(1).split()
    assert {"DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"} <= set(flags)
    assert re.search(r"^\s*\d+\s+\.reloc\s", dump, re.M), "no .reloc section"


def test_needs_only_windows_own_dlls(build, wine):
    """Every DLL drobi.exe imports is one of Windows' own (a fresh Wine prefix's system32 stands
    in for them) or an API set (api-ms-win-*, which Windows 10's loader maps onto its own DLLs):
    nothing of Qt's or MinGW's runtime is to be copied beside it."""
    system = {path.name.lower() for path in (wine.drive_c / "windows" / "system32").iterdir()}
    imported = re.findall(r"DLL Name: (\S+)", objdump(build.exe))
    assert imported
    assert [dll for dll in imported if dll.lower() not in system and not dll.lower().startswith("api-ms-win-")] == []


@pytest.mark.parametrize("plugin", ["QWindowsIntegrationPlugin", "QModernWindowsStylePlugin"])
def test_has_qt_plugin_linked_in(build, plugin):
    """The windows platform plugin and the Windows styles are in drobi.exe: their classes' names
    are in its data, as moc writes them."""
    linked = plugin.encode() in build.exe.read_bytes()
    assert linked, f"{plugin} is not in drobi.exe"


def test_has_no_image_format_plugin(build):
    """No image format plugin is linked in: the program reads its pictures and its icon itself."""
    exe = build.exe.read_bytes()
    assert [name for name in ("QICOPlugin", "QGifPlugin", "QJpegPlugin") if name.encode() in exe] == []


def test_msi_installs_for_all_users_with_icon_and_size(build, tmp_path):
    """A package for all users (ALLUSERS=1), which gives the list of installed programs the main
    icon and drobi.exe's size in KiB, and offers there removing only, neither "Change" nor
    "Repair" (ARPNOMODIFY, ARPNOREPAIR)."""
    properties = dict(line.split("\t", 1) for line in subprocess.run(
        ["msiinfo", "export", str(build.msi), "Property"], capture_output=True, text=True, check=True).stdout.splitlines()[3:])
    assert properties["ALLUSERS"] == "1"
    assert properties["ARPPRODUCTICON"] == "drobi.ico"
    assert properties.get("ARPNOMODIFY") == "1" and properties.get("ARPNOREPAIR") == "1", properties
    assert int(properties["ARPSIZE"]) == (build.exe.stat().st_size + 1023) // 1024
    # The icon's images: test_installer_carries_the_main_icon. msiinfo writes the table's
    # images into the folder it runs in.
    icons = subprocess.run(["msiinfo", "export", str(build.msi), "Icon"], capture_output=True, text=True, check=True,
                           cwd=tmp_path).stdout
    assert [line.split("\t")[0] for line in icons.splitlines()[3:]] == [properties["ARPPRODUCTICON"]]
