# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Wine 10 for the tests that need a UI Automation client: Wine 8 (Debian 12) answers no client
(CUIAutomation is not registered, and UiaClientsAreListening is always false), Wine 10 (Debian 13)
does. Where this machine's Wine is older, a minimal Debian 13 with Wine is made once in the
folder given (debootstrap, then apt-get, as root: a few minutes) and each Wine command runs in it
with chroot, in a mount namespace of its own that sees /proc and /dev; Wine reaches the tests' X
server through its abstract socket, which a chroot does not hide."""

import os
import pathlib
import re
import shutil
import subprocess

import pytest

from wine import WINE, WINESERVER, WinePrefix

RELEASE = "trixie"
# Wine and the X libraries its display driver loads, which are only its recommendations.
PACKAGES = ["wine", "wine64", "libxrender1", "libxcursor1", "libxi6", "libxrandr2", "libxinerama1",
            "libxcomposite1", "libxfixes3", "libxxf86vm1", "libfreetype6", "libfontconfig1", "fonts-dejavu-core"]


def wine_version(command):
    found = re.search(r"wine-(\d+)", subprocess.run(command + ["--version"], capture_output=True, text=True).stdout)
    return int(found.group(1)) if found else 0


def mirror():
    """The Debian mirror this machine's own entries name."""
    entries = ""
    for path in [pathlib.Path("/etc/apt/sources.list"), *pathlib.Path("/etc/apt/sources.list.d").glob("*")]:
        if path.is_file():
            entries += path.read_text(errors="replace")
    found = re.search(r"^(?:URIs:|deb)\s+(https?://\S+/debian)/?\s", entries, re.M)
    return found.group(1) if found else "http://deb.debian.org/debian"


class Root:
    """A Debian 13 folder with Wine in it, made once."""

    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        self.stamp = self.folder / ".drobi-wine-ready"

    def make(self, log):
        if self.stamp.exists():
            return
        if os.geteuid() != 0:
            raise RuntimeError("making a Debian 13 system for Wine 10 needs root (debootstrap and chroot)")
        shutil.rmtree(self.folder, ignore_errors=True)
        with open(log, "w") as out:
            subprocess.run(["debootstrap", "--variant=minbase", RELEASE, str(self.folder), mirror()],
                           stdout=out, stderr=subprocess.STDOUT, check=True)
            self.run_as_root(["apt-get", "install", "-y", "-q", "--no-install-recommends", *PACKAGES], out)
            self.run_as_root(["apt-get", "clean"], out)
        self.stamp.touch()

    def run_as_root(self, command, out):
        subprocess.run(self.command(command, {"DEBIAN_FRONTEND": "noninteractive",
                                              "PATH": "/usr/sbin:/usr/bin:/sbin:/bin"}),
                       stdout=out, stderr=subprocess.STDOUT, check=True)

    def command(self, command, env):
        """COMMAND run in the folder with only the environment ENV; the process that runs it
        becomes COMMAND (each step execs the next), so that its pid is the program's."""
        variables = [f"{key}={value}" for key, value in env.items()]
        root = str(self.folder)
        return ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
                'mount -t proc proc "$0/proc" && mount --rbind /dev "$0/dev" && cd "$0" && exec chroot "$0" "$@"',
                root, "/usr/bin/env", "-i", *variables, *command]


class ChrootWinePrefix(WinePrefix):
    """A WinePrefix whose Wine is the Debian 13 folder's: its files are in that folder's /tmp and
    read from here through it."""

    def __init__(self, root, folder, desktop_env):
        self.root = root
        # Named after the test and this process, so that two runs at once keep apart.
        inside = root.folder / "tmp" / f"{pathlib.Path(folder).name}-{os.getpid()}"
        # A folder a stopped run left behind under the same name is of no use.
        shutil.rmtree(inside, ignore_errors=True)
        inside.mkdir(parents=True)
        super().__init__(inside, desktop_env)
        for name in ("WINEPREFIX", "HOME"):
            self.env[name] = "/" + str(pathlib.Path(self.env[name]).relative_to(root.folder))
        self.env["PATH"] = "/usr/bin:/bin"

    def wrapped(self, program, args):
        return self.root.command([program, *args], self.env)

    def run(self, *args, check=False, timeout=180):
        return subprocess.run(self.wrapped(WINE, args), capture_output=True, timeout=timeout, check=check)

    def popen(self, *args, **kwargs):
        return subprocess.Popen(self.wrapped(WINE, args), **kwargs)

    def wait(self):
        subprocess.run(self.wrapped(WINESERVER, ["-w"]), timeout=180, check=True)

    def kill(self):
        subprocess.run(self.wrapped(WINESERVER, ["-k"]))


@pytest.fixture(scope="session")
def debian13(request, tmp_path_factory):
    """None where this machine's Wine is 10 or later; else the Debian 13 folder with Wine 10,
    --wine10-root, made on first use."""
    if wine_version([WINE]) >= 10:
        return None
    root = Root(request.config.getoption("--wine10-root"))
    root.make(tmp_path_factory.mktemp("debian13") / "make.log")
    return root


@pytest.fixture
def wine10(tmp_path, desktop, debian13):
    """A Wine 10 prefix made for the test, its server ended after it."""
    prefix = WinePrefix(tmp_path, desktop.env) if debian13 is None else ChrootWinePrefix(debian13, tmp_path, desktop.env)
    prefix.boot()
    yield prefix
    prefix.kill()
    shutil.rmtree(prefix.folder if debian13 is not None else prefix.prefix, ignore_errors=True)


@pytest.fixture(params=["this-machine", "wine-10"])
def some_wine(request, debian13):
    """This machine's Wine (Debian 12's is 8), and Wine 10 where that is another."""
    if request.param == "wine-10" and debian13 is None:
        pytest.skip("this machine's Wine is Wine 10 already")
    return request.getfixturevalue("wine" if request.param == "this-machine" else "wine10")
