# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Debian package and its source package as dpkg-buildpackage makes them from a copy of the
source tree, held against Debian's own checks: lintian with no error and no warning,
hardening-check, and the files an administrator's machine gets.

CTest runs it with DROBI_SOURCE_DIR and DROBI_VERSION (the project's version) set.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

import pytest

# The X server and the program as the desktop tests start them.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "desktop"))
from xsession import Program, XServer  # noqa: E402

SOURCE = pathlib.Path(os.environ.get("DROBI_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
APP_ID = "io.github.drobi.drobi"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


@pytest.fixture(scope="module")
def built(tmp_path_factory):
    """The folder dpkg-buildpackage left the .changes and .deb files in."""
    out = tmp_path_factory.mktemp("package")
    tree = out / "drobi"
    # The files git would commit, with what is changed and not yet committed: what a clone has.
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           cwd=SOURCE, check=True, capture_output=True).stdout.split(b"\0")
    for name in filter(None, files):
        source = SOURCE / os.fsdecode(name)
        if source.is_file():
            (tree / os.fsdecode(name)).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, tree / os.fsdecode(name))
    jobs = min(os.cpu_count() or 1, 6)
    env = dict(os.environ, DEB_BUILD_OPTIONS=f"parallel={jobs}")
    log = out / "build.log"
    with log.open("w") as output:
        # The source package as well, so that lintian checks debian/ too.
        result = subprocess.run(["dpkg-buildpackage", "-us", "-uc"], cwd=tree, env=env,
                                stdout=output, stderr=subprocess.STDOUT)
    assert result.returncode == 0, log.read_text()[-4000:]
    return out


@pytest.fixture(scope="module")
def deb(built):
    return next(built.glob("drobi_*.deb"))


@pytest.fixture(scope="module")
def unpacked(deb, tmp_path_factory):
    root = tmp_path_factory.mktemp("unpacked")
    subprocess.run(["dpkg-deb", "-x", str(deb), str(root)], check=True)
    return root


def test_copyright_file_is_the_reuse_data():
    result = subprocess.run([str(SOURCE / "scripts/debian-copyright"), "--check"],
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr


def test_lintian_finds_no_error_and_no_warning(built):
    changes = next(built.glob("drobi_*.changes"))
    result = subprocess.run(["lintian", "--fail-on", "error,warning", str(changes)],
                            capture_output=True, text=True)
    print(result.stdout)
    findings = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    assert result.returncode == 0 and not findings, result.stdout + result.stderr


# What Debian's hardening flags give a program on Debian 12 and 13 alike, as hardening-check names
# it; its other findings (control-flow and branch protection, which Debian 12's flags do not ask
# for, and which Debian 13's checker counts differently) are printed, not held against.
HARDENING = ["Position Independent Executable", "Stack protected", "Fortify Source functions",
             "Read-only relocations", "Immediate binding"]


def test_binary_is_hardened(unpacked):
    result = subprocess.run(["hardening-check", str(unpacked / "usr/bin/drobi")], capture_output=True, text=True)
    print(result.stdout)
    found = dict(line.strip().split(": ", 1) for line in result.stdout.splitlines()[1:] if ": " in line)
    missing = {name: found.get(name, "not reported") for name in HARDENING
               if not found.get(name, "").startswith("yes")}
    assert missing == {}, result.stdout + result.stderr


def test_package_holds_the_installed_files(unpacked):
    files = {str(path.relative_to(unpacked)) for path in unpacked.rglob("*") if not path.is_dir()}
    assert files == {
        "usr/bin/drobi",
        f"usr/share/applications/{APP_ID}.desktop",
        f"usr/share/metainfo/{APP_ID}.metainfo.xml",
        "usr/share/icons/hicolor/scalable/apps/drobi.svg",
        *(f"usr/share/icons/hicolor/{size}x{size}/apps/drobi.png" for size in ICON_SIZES),
        "usr/share/man/man1/drobi.1.gz",
        "usr/share/doc/drobi/changelog.gz",
        "usr/share/doc/drobi/copyright",
    }
    assert (unpacked / "usr/share/doc/drobi/copyright").read_bytes() == (SOURCE / "debian/copyright").read_bytes()


def test_package_build_makes_only_the_program(built):
    """What the package's build compiled and linked: the program, and none of drawart, the
    benchmarks or the tests, which it does not ship."""
    build = next((built / "drobi").glob("obj-*"))
    linked = sorted(str(path.relative_to(build)) for path in build.rglob("*")
                    if path.is_file() and "CMakeFiles" not in path.parts and os.access(path, os.X_OK)
                    and path.read_bytes()[:4] == b"\x7fELF")
    assert linked == ["app/drobi"]


def files_the_build_used(build, tree):
    """The system's files the package's build read: the headers in the compiler's dependency files,
    the CMake files its configure step read and the libraries and tools its link lines name."""
    files = set()
    for dependencies in build.rglob("*.o.d"):
        for rule in dependencies.read_text().replace("\\\n", " ").splitlines():
            files.update(rule.split(":", 1)[1].split() if ":" in rule else ())
    files.update(re.findall(r'"(/[^"]+)"', (build / "CMakeFiles/Makefile.cmake").read_text()))
    for link in build.rglob("link.txt"):
        files.update(word for word in link.read_text().split() if word.startswith("/"))
    return {name for name in files if name.startswith("/")
            and not any(pathlib.Path(name).resolve().is_relative_to(ours) for ours in (tree, build))}


def owners(paths):
    """{path: the packages that hold it} for the paths that dpkg knows, as given or with their links
    resolved (a merged /usr names one file two ways)."""
    found = {}
    for names in (sorted(paths), sorted({os.path.realpath(path) for path in paths})):
        listing = subprocess.run(["dpkg", "-S", *names], capture_output=True, text=True).stdout
        for line in listing.splitlines():
            if not line.startswith("diversion ") and ": " in line:
                packages, path = line.split(": ", 1)
                found.setdefault(path, {package.split(":")[0] for package in packages.split(", ")})
    return {path: found.get(path) or found.get(os.path.realpath(path)) for path in paths}


def control_field(path, field):
    """A field of the source paragraph of debian/control, its lines joined; comments left out."""
    value, taking = [], False
    for line in path.read_text(encoding="utf-8").split("\n\n")[0].splitlines():
        if line.startswith("#"):
            continue
        if not line[:1].isspace():
            taking = line.startswith(field + ":")
            line = line.split(":", 1)[1] if taking else line
        if taking:
            value.append(line.strip())
    return " ".join(value)


def installed_depends(package):
    """The packages an installed package depends on, every alternative included."""
    query = subprocess.run(["dpkg-query", "-W", "-f", "${Depends}, ${Pre-Depends}", package],
                           capture_output=True, text=True)
    return {alternative.split()[0].split(":")[0] for relation in query.stdout.split(",")
            for alternative in relation.split("|") if alternative.strip()}


def test_build_depends_name_every_package_the_build_uses(built):
    """Every package that holds a file the package's build used is one that debian/control's
    Build-Depends names, one that build-essential brings, or one that one of these or another
    package the build used depends on itself (Qt's headers include GL's, cmake's modules are
    cmake-data's). A package the build needs only because
    this machine has it (libxcb1-dev, which libx11-dev happens to pull in) fails to build on a
    builder that installs Build-Depends alone."""
    tree = built / "drobi"
    build = next(tree.glob("obj-*"))
    files = files_the_build_used(build, tree)
    found = owners(files)
    assert [path for path, packages in found.items() if not packages] == [], "files of no package"
    used = {}
    for path, packages in sorted(found.items()):
        for package in packages:
            used.setdefault(package, path)
    named = {alternative.split()[0] for relation in control_field(tree / "debian/control", "Build-Depends").split(",")
             for alternative in relation.split("|") if alternative.strip()}
    named = {"debhelper" if name == "debhelper-compat" else name for name in named}
    essential, todo = set(), ["build-essential"]
    while todo:
        package = todo.pop()
        if package not in essential:
            essential.add(package)
            todo += installed_depends(package)
    depended = set().union(*(installed_depends(package) for package in set(used) | named))
    missing = {package: path for package, path in used.items() if package not in named | essential | depended}
    assert missing == {}, "Build-Depends (%s) does not name these packages, whose files the build used: %s" % (
        ", ".join(sorted(named)), missing)


def test_package_version_is_the_projects(deb):
    version = subprocess.run(["dpkg-deb", "-f", str(deb), "Version"], check=True,
                             capture_output=True, text=True).stdout.strip()
    assert version == os.environ["DROBI_VERSION"]


def test_binary_has_no_run_path(unpacked):
    """The dynamic linker looks for the program's libraries in the system's folders alone: any
    folder a run path names (beside the program, $ORIGIN, included) is one a library can be left in."""
    dynamic = subprocess.run(["readelf", "--dynamic", str(unpacked / "usr/bin/drobi")], check=True,
                             capture_output=True, text=True).stdout
    assert [line for line in dynamic.splitlines() if "(RPATH)" in line or "(RUNPATH)" in line] == []


# A library named as one the program links, whose constructor leaves a mark when it is loaded.
PLANTED_SOURCE = r"""
#include <fcntl.h>
#include <unistd.h>
__attribute__((constructor)) static void leave_mark(void) { close(open(MARK, O_WRONLY | O_CREAT, 0600)); }
"""
# Where the library is left, beside a copy of the installed program in stick/bin/ as a pupil
# takes it along: the folder it is started from, its own folder, and the library folder beside
# that, where a program that looks beside itself would look.
PLANTED_PLACES = [("current-folder", "here"), ("beside-the-program", "stick/bin"),
                  ("library-folder-beside", "stick/lib/{multiarch}")]


@pytest.mark.parametrize("place", [p[1] for p in PLANTED_PLACES], ids=[p[0] for p in PLANTED_PLACES])
def test_installed_program_loads_no_planted_library(unpacked, tmp_path, place):
    multiarch = subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], check=True,
                               capture_output=True, text=True).stdout.strip()
    planted = tmp_path / place.format(multiarch=multiarch)
    planted.mkdir(parents=True)
    (tmp_path / "here").mkdir(exist_ok=True)
    (tmp_path / "stick/bin").mkdir(parents=True, exist_ok=True)
    program = tmp_path / "stick/bin/drobi"
    shutil.copy2(unpacked / "usr/bin/drobi", program)
    mark = tmp_path / "library-loaded"
    source = tmp_path / "planted.c"
    source.write_text(PLANTED_SOURCE)
    subprocess.run(["cc", "-shared", "-fPIC", "-o", str(planted / "libgif.so.7"), "-Wl,-soname,libgif.so.7",
                    '-DMARK="%s"' % mark, str(source)], check=True)
    # No display: the program gets as far as its own first words, every library loaded by then.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    run = subprocess.run([str(program)], cwd=tmp_path / "here", env=env, capture_output=True, text=True,
                         timeout=10)
    assert not mark.exists(), "the program loaded the libgif.so.7 left in %s" % place
    assert run.returncode == 1 and "needs a graphical desktop" in run.stderr, (
        "exit code %d: %s" % (run.returncode, run.stderr))


def relations(deb, field):
    """The packages a field of the package's control data names, alternatives included."""
    text = subprocess.run(["dpkg-deb", "-f", str(deb), field], check=True, capture_output=True, text=True).stdout
    return {alternative.split()[0] for relation in text.split(",") for alternative in relation.split("|")
            if alternative.strip()}


def owner(path):
    """The installed package a file of the system comes from."""
    found = subprocess.run(["dpkg", "-S", str(path)], capture_output=True, text=True)
    assert found.returncode == 0, "%s is in no installed package" % path
    return found.stdout.split(":")[0]


def through_transitional(packages):
    """What the named packages that are installed depend on themselves: from Debian 13 on,
    fonts-liberation2 is an empty package that depends on fonts-liberation, which has the faces;
    on Debian unstable qt6-wayland depends on libqt6waylandclient6, which has Qt's Wayland plugin."""
    found = set()
    for package in packages:
        query = subprocess.run(["dpkg-query", "-W", "-f", "${Depends}", package], capture_output=True, text=True)
        if query.returncode == 0:
            found |= {alternative.split()[0] for relation in query.stdout.split(",")
                      for alternative in relation.split("|") if alternative.strip()}
    return found


def test_package_depends_on_the_faces_its_window_is_drawn_with(unpacked, deb, tmp_path):
    """The font files the installed program has opened once its window shows come from
    packages that the package depends on, so that every machine it is installed on has them."""
    with XServer(1280, 1024, tmp_path) as x, Program(unpacked / "usr/bin/drobi", x, tmp_path) as program:
        # The window painted: its faces are open by then.
        time.sleep(1)
        maps = pathlib.Path("/proc/%d/maps" % program.process.pid).read_text().splitlines()
    faces = sorted({line.split()[-1] for line in maps
                    if line.split()[-1].endswith((".ttf", ".otf", ".pfb", ".pcf.gz"))})
    assert faces, "the window opened no font file"
    depends = relations(deb, "Depends")
    missing = {face: owner(face) for face in faces if owner(face) not in depends | through_transitional(depends)}
    assert not missing, "faces from packages that Depends does not name: %s (Depends: %s)" % (
        missing, ", ".join(sorted(depends)))


def test_package_recommends_qt_wayland_plugin(unpacked, deb):
    """drobi opens its window on a Wayland desktop too, which takes the Wayland platform plugin of
    the Qt it is linked with: the package that holds it is recommended or depended on."""
    linked = subprocess.run(["ldd", str(unpacked / "usr/bin/drobi")], check=True, capture_output=True,
                            text=True).stdout
    gui = next(pathlib.Path(line.split("=>")[1].split()[0]) for line in linked.splitlines() if "libQt6Gui.so" in line)
    plugins = sorted((gui.resolve().parent / "qt6/plugins/platforms").glob("libqwayland*.so"))
    assert plugins, "no Wayland platform plugin beside %s (qt6-wayland, scripts/setup test installs it)" % gui
    wanted = relations(deb, "Recommends") | relations(deb, "Depends")
    # Qt 6.11 (Debian unstable) has the plugin in libqt6waylandclient6, which qt6-wayland depends on.
    assert owner(plugins[0]) in wanted | through_transitional(wanted), (
        "%s holds Qt's Wayland plugin; Recommends and Depends name %s" % (owner(plugins[0]), ", ".join(sorted(wanted))))
