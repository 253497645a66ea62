# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The screen reader Orca on a test's X server, and every word it says, written down.

    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), \\
            Orca(x, folder) as orca, Program(drobi, x, folder, env=orca.environment):
        heard = orca.press("Tab", until=check)   # what Orca said after the key

    with Orca(x, folder, braille=True) as orca, ...:
        orca.braille()                           # every line Orca put on the braille display

Orca speaks through speech-dispatcher, here with a configuration of the test's own whose one
output module is the generic one, its synthesizer a shell command that appends each text to a
file: what is written there is what a pupil would hear, after Orca chose what to say and
speech-dispatcher replaced the signs it reads by name. Everything lives in the test's folder:
a home, the session and accessibility buses, the ru_RU.UTF-8 locale (made with localedef, so
the machine needs none), and a null sound card for speech-dispatcher's audio check.

Orca will not start while another process of the user's named orca runs anywhere on the
machine, so it runs in a PID namespace of its own (pid_namespace), where it sees none; it is
never told to replace another, which would end a blind developer's own Orca. It needs no
terminal: what the test reads is what speech-dispatcher was given, not Orca's output. A speech path that does not work looks
like silence: the session fails unless Orca's first words come.

With braille=True Orca also writes its debug file, in which it records each line it puts on the
braille display ("BRAILLE LINE:  '...'"), whether or not a display is there: what a deafblind
pupil would read. The file records everything Orca does, so it is asked for only where the
braille is read.
"""

import json
import os
import re
import shutil
import signal
import string
import subprocess
import sys
import time
from pathlib import Path

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from helpers import NotYet, Retry  # noqa: E402
from xsession import START_TIMEOUT, SessionBus, StartError, end_process, log_tail  # noqa: E402

SEPARATOR = "\x1e"
FIRST_WORDS = "Чтение с экрана включено"
# How Orca echoes the keys the tests press. Orca interrupts itself at each key press and then
# echoes the key; while it is busy it may handle drobi's answer to the key (the new focus, an
# announcement) before the key itself, so that the echo comes after that answer, and a key
# pressed right after cuts the echo off. An echo is Orca's own and tells nothing of drobi: it may come anywhere or not at all.
ECHOES = {"табуляция", "пробел", "return", "ввод", "enter"}
# Orca writes its debug file through Python's buffer and never flushes it, so that the last
# lines it wrote before it fell idle (the braille line of a key's answer) stay unread until it
# does something else. Run as this, Orca writes it a line at a time.
LINE_BUFFERED_DEBUG_FILE = """
import builtins, runpy, sys
debug_file, plain_open = sys.argv[-1], builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
sys.argv = sys.argv[1:]
runpy.run_path(sys.argv[0], run_name="__main__")
"""
# How Orca names a push button, in Russian: Orca 43 (Debian 12) "нажимаемая кнопка", Orca 48
# (Debian 13) "кнопка"; `orca --version` prints "43.1" on the one and "Orca version 48.x" on
# the other.
ORCA_MAJOR = int(re.search(r"(\d+)\.\d", subprocess.run(["orca", "--version"], capture_output=True,
                                                          text=True).stdout).group(1))
BUTTON = "нажимаемая кнопка" if ORCA_MAJOR <= 43 else "кнопка"
# A line Orca put on the braille display, in its debug file: up to the quote that ends a line.
BRAILLE_LINE = re.compile(r"BRAILLE LINE:  '(.*?)'$", re.MULTILINE | re.DOTALL)


def pid_namespace():
    """The command that runs a program in a PID namespace of its own, with its own /proc; [] where
    none can be made (then Orca sees every process, and no other Orca of the user may run). An
    unprivileged user gets a user namespace that keeps its own uid, which D-Bus checks. unshare
    first makes every mount of its mount namespace private, which cannot be done in a chroot
    whose root is no mount point; told to leave the mounts as they are, it makes only /proc
    private before it mounts the namespace's own there, and nothing reaches the mounts outside."""
    command = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if os.geteuid() != 0:
        command[1:1] = ["--user", "--map-current-user"]
    for candidate in (command, command + ["--propagation", "unchanged"]):
        if subprocess.run(candidate + ["true"], capture_output=True).returncode == 0:
            return candidate
    return []


class AccessibilityBus:
    """A session bus with at-spi2-core's accessibility bus on it, and the environment in which
    a program (drobi, Orca, a reader of the bus) talks to them, with a home of its own.

    The bus starts the accessibility bus's launcher by itself for the first program that asks for
    it before the test's own launcher has taken its name, and that one runs in the session bus's
    environment: started in the caller's, it would make its bus where every other test's makes
    its own (the caller's ~/.cache/at-spi/bus), and a test would talk to another test's bus. So
    the session bus runs in the test's environment, and the launcher is waited for until it owns
    its name. launch=False leaves the launcher to launch(), for a program started before it.

    A launcher that knows the X display writes the bus's address on its root window
    (AT_SPI_BUS), where Qt finds it at start and comes onto the bus whatever the desktop says of a
    screen reader; one started by the user's systemd before the session's display is known, as
    at a login, does not. on_display=False starts it so."""

    NAME = "org.a11y.Bus"

    def __init__(self, server, folder, launch=True, on_display=True):
        self.server = server
        self.folder = Path(folder)
        self.start_launcher = launch
        self.on_display = on_display
        self.bus = None
        self.launcher = None

    def __enter__(self):
        home = self.folder / "home"
        config = home / ".config"
        for folder in (config, home / ".local" / "share", home / ".cache"):
            folder.mkdir(parents=True, exist_ok=True)
        # The runtime folder, where the buses and speech-dispatcher make their sockets, is the
        # X server's short one.
        self.environment = dict(
            self.server.environment, HOME=str(home), XDG_CONFIG_HOME=str(config),
            XDG_DATA_HOME=str(home / ".local" / "share"), XDG_CACHE_HOME=str(home / ".cache"))
        try:
            self.bus = SessionBus(env=self.environment).__enter__()
            self.environment["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
            if self.start_launcher:
                self.launch()
        except BaseException:
            self.__exit__()
            raise
        return self

    def launch(self):
        """Starts the accessibility bus and returns once its launcher owns the bus's name."""
        with open(self.folder / "at-spi.log", "w") as out:
            env = {k: v for k, v in self.environment.items() if self.on_display or k != "DISPLAY"}
            self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                             env=env, stdin=subprocess.DEVNULL, stdout=out,
                                             stderr=subprocess.STDOUT)
        connection = Gio.DBusConnection.new_for_address_sync(
            self.bus.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def owned():
            if self.launcher.poll() is not None:
                raise StartError("at-spi-bus-launcher ended with exit code %d: %s"
                                 % (self.launcher.returncode, log_tail(self.folder / "at-spi.log")))
            try:
                owner = connection.call_sync(
                    "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
                    GLib.Variant("(s)", (self.NAME,)), None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
            except GLib.Error:
                raise NotYet("nobody owns %s yet" % self.NAME) from None
            pid = connection.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "GetConnectionUnixProcessID", GLib.Variant("(s)", (owner,)), None, Gio.DBusCallFlags.NONE,
                -1, None).unpack()[0]
            assert pid == self.launcher.pid, "%s is owned by process %d, not by the test's launcher %d" % (
                self.NAME, pid, self.launcher.pid)
        try:
            Retry(timeout=START_TIMEOUT)(owned)
        finally:
            connection.close_sync(None)

    def __exit__(self, *exc):
        end_process(self.launcher)
        self.launcher = None
        if self.bus is not None:
            self.bus.__exit__()
            self.bus = None


class Orca:
    """Orca on the accessibility bus given (launched now if it is not yet), or on one of its own."""

    def __init__(self, server, folder, timeout=30.0, accessibility=None, mouse_review=False, braille=False):
        self.server = server
        self.folder = Path(folder)
        self.timeout = timeout
        # Orca's mouse review, off unless its user turns it on: the object under the pointer said.
        self.mouse_review = mouse_review
        self.debug_file = self.folder / "orca-debug.txt" if braille else None
        self.processes = []
        self.accessibility = accessibility
        self.own_bus = accessibility is None
        self.environment = None
        self.namespace = []
        # How many texts Orca had said when it was last heard to say one, and when.
        self.heard, self.last_heard = 0, time.monotonic()

    # ------------------------------------------------------------ setting up

    def __enter__(self):
        for tool in ("orca", "speech-dispatcher", "localedef", "unshare"):
            if shutil.which(tool) is None:
                raise StartError("%s is not installed (scripts/setup test installs it)" % tool)
        try:
            self._start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def _start(self):
        if self.own_bus:
            self.accessibility = AccessibilityBus(self.server, self.folder).__enter__()
        elif self.accessibility.launcher is None:
            self.accessibility.launch()
        config = Path(self.accessibility.environment["XDG_CONFIG_HOME"])
        for folder in (config / "speech-dispatcher" / "modules", self.folder / "locale",
                       self.folder / "speech-log"):
            folder.mkdir(parents=True, exist_ok=True)
        self.spoken = self.folder / "spoken.txt"
        self.spoken.write_text("")

        locales = self.folder / "locale"
        made = subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", str(locales / "ru_RU.UTF-8")],
                              capture_output=True, text=True)
        if not (locales / "ru_RU.UTF-8").is_dir():
            raise StartError("localedef could not make ru_RU.UTF-8: " + made.stderr.strip()[-200:])

        (config.parent / ".asoundrc").write_text("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        # The symbol dictionaries speech-dispatcher reads by default: they name the signs.
        (config / "speech-dispatcher" / "speechd.conf").write_text(
            'LogLevel 3\nLogDir "%s"\nAudioOutputMethod "alsa"\nDefaultModule generic\n'
            'AddModule "generic" "sd_generic" "generic.conf"\nDefaultLanguage "ru"\n'
            'SymbolsPreproc "char"\n' % (self.folder / "speech-log")
            + "".join('SymbolsPreprocFile "%s"\n' % name for name in (
                "gender-neutral.dic", "font-variants.dic", "symbols.dic", "emojis.dic", "orca.dic",
                "orca-chars.dic")))
        # Every GenericPunct* must be set: one that is empty makes the module fail without a word.
        (config / "speech-dispatcher" / "modules" / "generic.conf").write_text(
            'GenericExecuteSynth "printf \'%%s\\\\036\' \\\'$DATA\\\' >> %s"\n'
            'GenericCmdDependency "printf"\nGenericMaxChunkLength 100000\n'
            'GenericPunctNone "none"\nGenericPunctSome "some"\nGenericPunctMost "most"\nGenericPunctAll "all"\n'
            'GenericLanguage "ru" "ru" "utf-8"\nAddVoice "ru" "MALE1" "ru"\nDefaultVoice "ru"\n' % self.spoken)

        if self.mouse_review:
            settings = Path(self.accessibility.environment["XDG_DATA_HOME"]) / "orca"
            settings.mkdir(parents=True, exist_ok=True)
            (settings / "user-settings.conf").write_text(json.dumps({
                "general": {"enableMouseReview": True}, "keybindings": {}, "pronunciations": {},
                "profiles": {"default": {"profile": ["Default", "default"], "enableMouseReview": True}}}))

        self.environment = dict(self.accessibility.environment, LOCPATH=str(locales), LANG="ru_RU.UTF-8",
                                LC_ALL="ru_RU.UTF-8")
        self.namespace = pid_namespace()
        orca = ["orca"]
        if self.debug_file:
            orca = [sys.executable, "-c", LINE_BUFFERED_DEBUG_FILE, shutil.which("orca"), "--debug-file",
                    str(self.debug_file)]
        self.orca = self._spawn("orca", self.namespace + orca)
        if not self.wait_for(lambda said: any(FIRST_WORDS in s for s in said), self.timeout):
            raise StartError("Orca said nothing within %g s (no \"%s.\"): %s | speech-dispatcher: %s"
                             % (self.timeout, FIRST_WORDS, log_tail(self.folder / "orca.log"),
                                log_tail(self.folder / "speech-log" / "speech-dispatcher.log", 3)))

    def _spawn(self, name, command):
        with open(self.folder / ("%s.log" % name), "w") as out:
            process = subprocess.Popen(command, env=self.environment, stdin=subprocess.DEVNULL,
                                       stdout=out, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            end_process(process)
        self.processes = []
        self._end_speech_dispatcher()
        if self.own_bus and self.accessibility is not None:
            self.accessibility.__exit__()
            self.accessibility = None

    def _end_speech_dispatcher(self):
        """Orca starts speech-dispatcher, which leaves it and runs on by itself: where Orca had no
        PID namespace of its own to take it along, it is ended by the pid it wrote."""
        # In a namespace the pid is the namespace's own, and the namespace's end took it along.
        if self.environment is None or self.namespace:
            return
        pid_file = Path(self.environment["XDG_RUNTIME_DIR"]) / "speech-dispatcher" / "pid" / "speech-dispatcher.pid"
        try:
            pid = int(pid_file.read_text().split()[0])
            if Path("/proc/%d/comm" % pid).read_text().strip() != "speech-dispatch":
                return
            os.kill(pid, signal.SIGTERM)
        except (OSError, ValueError, IndexError):
            return
        end = time.monotonic() + 3
        while Path("/proc/%d" % pid).exists() and time.monotonic() < end:
            time.sleep(0.05)

    # ------------------------------------------------------------ what Orca says

    def said(self):
        """Every text spoken so far, in order, each on one line with its spaces made single."""
        texts = self.spoken.read_text(errors="replace").split(SEPARATOR)[:-1]
        return [" ".join(text.split()) for text in texts]

    def braille(self):
        """Every line Orca put on the braille display so far, in order, each with its spaces
        made single (a line may run over several lines of the file)."""
        if self.debug_file is None:
            raise ValueError("Orca was started without braille=True")
        try:
            text = self.debug_file.read_text(errors="replace")
        except FileNotFoundError:
            return []
        return [" ".join(line.split()) for line in BRAILLE_LINE.findall(text)]

    def wait_for(self, condition, timeout, since=0):
        end = time.monotonic() + timeout
        while True:
            said = self.said()[since:]
            if condition(said):
                return said
            if time.monotonic() > end:
                return None
            time.sleep(0.05)

    def press(self, *keys, until=None, quiet=0.3, timeout=10.0):
        """Presses the keys in turn and returns what Orca said after them, once `until` (a check
        of the texts, if given) holds and Orca has been quiet for a while; without `until`,
        whatever it said within a second and a half."""
        # What Orca still says of the key before belongs to that key, not to this one.
        self.quiet(quiet, timeout)
        start = len(self.said())
        for key in keys:
            self.server.keys(key)
        self.wait_for(until or bool, timeout if until else 1.5, start)
        self.quiet(quiet, timeout)
        return self.said()[start:]

    def quiet(self, quiet, timeout):
        """Waits until Orca has said nothing for `quiet` seconds, or `timeout` has passed."""
        end = time.monotonic() + timeout
        if len(self.said()) != self.heard:
            self.heard, self.last_heard = len(self.said()), time.monotonic()
        while time.monotonic() - self.last_heard < quiet and time.monotonic() < end:
            time.sleep(0.05)
            if len(self.said()) != self.heard:
                self.heard, self.last_heard = len(self.said()), time.monotonic()


def words(text):
    """A text Orca said as its words, lower case, ё as е, one space between them."""
    return " ".join(text.lower().replace("ё", "е").split())


def has(said, phrase):
    """Whether a text Orca said holds the phrase as whole words ("верно" is not in "неверно")."""
    pattern = r"(?<![\w])" + re.escape(words(phrase)) + r"(?![\w])"
    return any(re.search(pattern, words(text)) for text in said)


def punctuation_names(dictionary="/usr/share/speech-dispatcher/locale/ru/symbols.dic"):
    """The names speech-dispatcher reads, at Orca's default punctuation level (most), for the
    signs a task's text could hold: ASCII's punctuation and the typographer's dashes, ellipsis
    and box; from speech-dispatcher's own Russian dictionary."""
    signs = set(string.punctuation) | set("…—–□")
    names = set()
    in_symbols = False
    for line in Path(dictionary).read_text().splitlines():
        if line.startswith("symbols:"):
            in_symbols = True
            continue
        fields = line.split("\t")
        if not in_symbols or len(fields) < 3 or fields[0] not in signs:
            continue
        if fields[2].strip() in ("none", "some", "most") and fields[1].strip():
            names.add(fields[1].strip())
    return names
