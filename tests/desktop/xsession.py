# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""X servers, window managers and the program for the tests that run drobi as a pupil does.

Everything here is a context manager that stops what it started, whatever happens:

    with XServer(1280, 1024, folder) as x, WindowManager("openbox", x, folder), \\
            Program(drobi, x, folder) as program:
        x.click(*program.client_point(500, 370))
        shot = x.grab()

XServer        an Xvfb on a display number it picks itself (-displayfd), its python-xlib
               connection, the environment a program started on it gets (nothing of the
               caller's desktop session reaches it), input through XTEST and screen grabs.
ResizableXServer
               the same with a screen whose size can change while it runs (Xephyr in an Xvfb).
WindowManager  openbox, xfwm4, metacity, marco or icewm (or any other command) on it,
               started and waited for until it names itself in _NET_SUPPORTING_WM_CHECK and
               manages a window mapped after that; those
               that want one get a D-Bus session bus of their own. replace() starts another one with --replace.
XSettings      xsettingsd serving a GTK theme's name over XSETTINGS, changed while it runs.
Program        drobi (or any X client) on it; waits for its window (found with QueryTree by
               _NET_WM_PID) to be mapped and settled, knows its frame and client area, and how
               it ended.

A set-up that cannot be made raises StartError with one line that says which part failed
(the X server did not start, the window manager is missing or did not start, the program showed
no window in time); pytest reports it as the test's error, after everything was stopped.
"""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from ewmh import EWMH
from PIL import ImageGrab
from Xlib import X, XK, display as xdisplay
from Xlib.error import XError
from Xlib.ext import xtest
from Xlib.protocol import event as xevent


class StartError(Exception):
    """A part of a test's desktop that could not be started, in one line."""


def log_tail(path, lines=8):
    try:
        text = Path(path).read_text(errors="replace").strip().splitlines()
    except OSError:
        return "no output"
    return " | ".join(text[-lines:]) if text else "no output"


def end_process(process, grace=3.0):
    """Asks the process to end and makes it end after the grace time (xfwm4 sometimes hangs
    in its own handler of the signal)."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# How long each part may take to start: a loaded machine (load 35 on 15 cores) took more than 15 s
# to show drobi's window. Each start returns as soon as its part is up, so these cost nothing on
# a sound one.
START_TIMEOUT = 60.0


# Variables of the caller's desktop session that would change how the program looks or where
# it goes.
SESSION_VARIABLES = (
    "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
    "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
    "GTK_THEME", "QT_IM_MODULE", "XMODIFIERS", "FONTCONFIG_FILE",
)


class XServer:
    server_name = "Xvfb"

    def __init__(self, width, height, folder, dpi=96, depth=24):
        self.size = (width, height)
        self.dpi = dpi
        self.depth = depth
        self.folder = Path(folder)
        self.process = None
        self.connection = None
        self.runtime = None

    def __enter__(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        log = open(self.folder / ("%s.log" % self.server_name.lower()), "w")
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(self.command(write_end), env=self.server_environment(),
                                            pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT)
        except FileNotFoundError:
            raise StartError("%s is not installed (scripts/setup test installs it)" % self.server_name) from None
        finally:
            os.close(write_end)
            log.close()
        number = b""
        end = time.monotonic() + START_TIMEOUT
        while not number.endswith(b"\n") and time.monotonic() < end:
            ready, _, _ = select.select([read_end], [], [], 0.1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.stop()
            raise StartError("%s did not start: %s" % (
                self.server_name, log_tail(self.folder / ("%s.log" % self.server_name.lower()))))
        self.name = ":" + number.decode().strip()
        self.connection = xdisplay.Display(self.name)
        self.root = self.connection.screen().root
        self.ewmh = EWMH(self.connection, self.root)
        self.environment = self.session_environment()
        return self

    def __exit__(self, *exc):
        self.stop()

    def command(self, display_fd):
        return ["Xvfb", "-displayfd", str(display_fd), "-screen", "0", "%dx%dx%d" % (self.size + (self.depth,)),
                "-dpi", str(self.dpi), "-nolisten", "tcp", "-noreset"]

    def server_environment(self):
        return None

    def stop(self):
        if self.connection is not None:
            self.connection.close()
            self.connection = None
        end_process(self.process)
        if self.runtime is not None:
            self.runtime.cleanup()
            self.runtime = None

    def session_environment(self):
        # Sockets are made in the runtime folder, and a socket's path may be at most 107 bytes
        # long: a folder of its own in /tmp, not one below the build folder, wherever that is.
        self.runtime = tempfile.TemporaryDirectory(prefix="drobi-run.")
        env = {k: v for k, v in os.environ.items() if k not in SESSION_VARIABLES}
        env.update(DISPLAY=self.name, QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=str(self.folder / "config"),
                   XDG_CACHE_HOME=str(self.folder / "cache"),
                   XDG_RUNTIME_DIR=self.runtime.name)
        for key in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            Path(env[key]).mkdir(parents=True, exist_ok=True)
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        return env

    # ------------------------------------------------------------ what the server holds

    def atom(self, name):
        return self.connection.intern_atom(name)

    def atom_name(self, atom):
        return self.connection.get_atom_name(atom)

    def property(self, window, name):
        """The property's values (a list of numbers, or bytes for a string), None if unset."""
        try:
            reply = window.get_full_property(self.atom(name), X.AnyPropertyType)
        except XError:
            return None
        return None if reply is None else reply.value

    # The window's EWMH lists of atoms, by name, as python-ewmh reads them.
    EWMH_LISTS = {"_NET_WM_WINDOW_TYPE": EWMH.getWmWindowType, "_NET_WM_STATE": EWMH.getWmState,
                  "_NET_WM_ALLOWED_ACTIONS": EWMH.getWmAllowedActions}

    def atoms(self, window, name):
        try:
            return self.EWMH_LISTS[name](self.ewmh, window, str=True)
        except XError:
            return []

    def client_list(self):
        """The ids of the windows a window manager manages (its taskbar's list)."""
        return [w.id for w in self.ewmh.getClientList()] if self.property(self.root, "_NET_CLIENT_LIST") else []

    def window(self, wid):
        return self.connection.create_resource_object("window", wid)

    def supporting_wm(self):
        check = self.property(self.root, "_NET_SUPPORTING_WM_CHECK")
        return check[0] if check else None

    def active_window(self):
        active = self.ewmh.getActiveWindow()
        return active.id if active else None

    def windows(self, window=None):
        """Every window below the given one (the root), depth first, through QueryTree."""
        window = window or self.root
        try:
            children = window.query_tree().children
        except XError:
            return
        for child in children:
            yield child
            yield from self.windows(child)

    def set_resources(self, text):
        self.root.change_property(self.atom("RESOURCE_MANAGER"), self.atom("STRING"), 8, text.encode())
        self.connection.sync()

    def client_message(self, window, name, data):
        """A client message to the root window about the window, as a pager sends it (python-ewmh's
        setActiveWindow and setCloseWindow say they come from an application, which a window
        manager's focus-stealing prevention may refuse)."""
        message = xevent.ClientMessage(window=window, client_type=self.atom(name),
                                       data=(32, (list(data) + [0] * 5)[:5]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.connection.flush()

    # ------------------------------------------------------------ the pupil's hands (XTEST)

    def move(self, x, y):
        xtest.fake_input(self.connection, X.MotionNotify, x=int(x), y=int(y))
        self.connection.sync()

    def click(self, x, y, hold=0.02):
        """A left click at the screen point, the pointer parked in the corner after it so that
        no control shows itself hovered; hold: seconds the button is held down."""
        self.move(x, y)
        # A pause before and after the press, as a hand makes: sent back to back, the three
        # events reached drobi as no click at all.
        time.sleep(0.02)
        self.press()
        time.sleep(hold)
        self.release()
        self.park_pointer()

    def press(self):
        """The left button pressed where the pointer is."""
        xtest.fake_input(self.connection, X.ButtonPress, 1)
        self.connection.sync()

    def release(self):
        xtest.fake_input(self.connection, X.ButtonRelease, 1)
        self.connection.sync()

    def park_pointer(self):
        self.move(4, 4)

    def keys(self, *names):
        """Presses and lets go of each key in turn; "alt+F4" holds Alt for F4."""
        for name in names:
            parts = [{"alt": "Alt_L", "shift": "Shift_L", "ctrl": "Control_L"}.get(p, p) for p in name.split("+")]
            codes = [self.connection.keysym_to_keycode(XK.string_to_keysym(p)) for p in parts]
            for code in codes:
                xtest.fake_input(self.connection, X.KeyPress, code)
            for code in reversed(codes):
                xtest.fake_input(self.connection, X.KeyRelease, code)
            self.connection.sync()

    def hold(self, name, seconds):
        """Holds a key down as a finger does, for the X server to repeat it, and lets it go."""
        code = self.connection.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.connection, X.KeyPress, code)
        self.connection.sync()
        time.sleep(seconds)
        xtest.fake_input(self.connection, X.KeyRelease, code)
        self.connection.sync()

    def grab(self):
        """The whole screen, read once."""
        return ImageGrab.grab(xdisplay=self.name).convert("RGB")


class ResizableXServer(XServer):
    """An X server whose screen can change its size while it runs, as when a projector is
    plugged in: Xephyr -resizeable, in an Xvfb of its own that is large enough for the largest
    size asked for (Xvfb cannot change its own). resize() does what xrandr -s does."""

    server_name = "Xephyr"

    def __init__(self, width, height, folder, largest=(1920, 1200)):
        super().__init__(width, height, folder)
        self.largest = largest
        self.host = None

    def __enter__(self):
        self.host = XServer(*self.largest, self.folder / "host").__enter__()
        try:
            return super().__enter__()
        except BaseException:
            self.host.stop()
            raise

    def command(self, display_fd):
        return ["Xephyr", "-displayfd", str(display_fd), "-screen", "%dx%dx%d" % (self.size + (self.depth,)),
                "-dpi", str(self.dpi), "-resizeable", "-nolisten", "tcp", "-noreset"]

    def server_environment(self):
        return dict(os.environ, DISPLAY=self.host.name)

    def resize(self, width, height):
        subprocess.run(["xrandr", "-s", "%dx%d" % (width, height)], env=self.environment, check=True,
                       capture_output=True, timeout=20)
        self.size = (width, height)

    def stop(self):
        super().stop()
        if self.host is not None:
            self.host.stop()
            self.host = None


class SessionBus:
    """A D-Bus session bus for a window manager that wants one (xfwm4 reads its settings over
    it, metacity asks for one). A service the bus starts when it is first called (at-spi2-core's
    accessibility bus among them) runs in the bus's environment: env, or this process's."""

    def __init__(self, env=None):
        self.env = env
        self.folder = None
        self.path = None
        self.process = None

    # The desktop portals the machine has are not this session's: the real one, started by the
    # bus for drobi's first question (the contrast setting; Qt 6.8 asks its version), would start
    # its GTK backend, which starts an accessibility bus of its own on this bus before a test's
    # launcher can take the name, and a document portal that mounts itself in the runtime folder.
    # A test that wants a portal registers one of its own (settings_portal.py); the others have
    # none, as a session without a portal, and drobi is told at once that there is none.
    NOT_HERE = ("org.freedesktop.portal.Desktop", "org.freedesktop.portal.Documents")

    def __enter__(self):
        # A socket's path may be at most 107 bytes long, so the bus lives in /tmp.
        self.folder = tempfile.TemporaryDirectory(prefix="drobi-bus.")
        self.path = Path(self.folder.name) / "bus"
        services = Path(self.folder.name) / "services"
        services.mkdir()
        for name in self.NOT_HERE:
            (services / ("%s.service" % name)).write_text("[D-BUS Service]\nName=%s\nExec=/bin/false\n" % name)
        # The directory named first wins over the standard ones the session's configuration names.
        config = Path(self.folder.name) / "session.conf"
        config.write_text(
            '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
            ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
            "<busconfig><servicedir>%s</servicedir><include>/usr/share/dbus-1/session.conf</include></busconfig>\n"
            % services)
        self.process = subprocess.Popen(
            ["dbus-daemon", "--config-file=%s" % config, "--nofork", "--nopidfile",
             "--address=unix:path=%s" % self.path],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.monotonic() + START_TIMEOUT
        while not self.path.exists() and time.monotonic() < end:
            time.sleep(0.02)
        if not self.path.exists():
            self.__exit__()
            raise StartError("dbus-daemon did not start a session bus")
        self.address = "unix:path=%s" % self.path
        return self

    def __exit__(self, *exc):
        end_process(self.process)
        if self.folder is not None:
            self.folder.cleanup()
            self.folder = None


class XSettings:
    """xsettingsd serving the desktop's GTK theme (Net/ThemeName) on the X server, as a GNOME or
    Xfce session's settings daemon does; set_theme() changes it while it runs."""

    def __init__(self, server, folder, theme):
        self.server = server
        self.config = Path(folder) / "xsettingsd.conf"
        self.log = Path(folder) / "xsettingsd.log"
        self.theme = theme
        self.process = None

    def __enter__(self):
        if shutil.which("xsettingsd") is None:
            raise StartError("xsettingsd is not installed (scripts/setup test installs it)")
        self.config.write_text('Net/ThemeName "%s"\n' % self.theme)
        self.process = subprocess.Popen(["xsettingsd", "-c", str(self.config)], env=self.server.environment,
                                        stdout=subprocess.DEVNULL, stderr=open(self.log, "w"))
        end = time.monotonic() + START_TIMEOUT
        while self.server.connection.get_selection_owner(self.server.atom("_XSETTINGS_S0")) == X.NONE:
            if self.process.poll() is not None or time.monotonic() > end:
                self.__exit__()
                raise StartError("xsettingsd did not start: " + log_tail(self.log))
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        end_process(self.process)

    def set_theme(self, theme):
        """The theme changed, as when the user picks another: xsettingsd reads its file again on
        SIGHUP."""
        self.config.write_text('Net/ThemeName "%s"\n' % theme)
        self.process.send_signal(signal.SIGHUP)


WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "metacity": ["metacity", "--compositor=none", "--sm-disable"],
    "marco": ["marco", "--no-composite", "--sm-disable"],
    "icewm": ["icewm"],
}
NEEDS_BUS = {"xfwm4", "metacity", "marco"}


class WindowManager:
    def __init__(self, name, server, folder):
        self.name = name
        self.server = server
        self.folder = Path(folder)
        self.process = None
        self.bus = None

    def __enter__(self):
        self.start(self.name)
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self, name, replace=False):
        command = WINDOW_MANAGERS.get(name, [name])
        if shutil.which(command[0]) is None:
            raise StartError("window manager %s is not installed (scripts/setup test installs it)" % name)
        env = dict(self.server.environment)
        if name in NEEDS_BUS:
            if self.bus is None:
                self.bus = SessionBus().__enter__()
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        before = self.server.supporting_wm() if replace else None
        log = self.folder / ("wm-%s.log" % name)
        with open(log, "w") as out:
            self.process = subprocess.Popen(command + (["--replace"] if replace else []), env=env,
                                            stdout=out, stderr=subprocess.STDOUT)
        self.name = name
        end = time.monotonic() + START_TIMEOUT
        while True:
            check = self.server.supporting_wm()
            if check and check != before and self.manages_a_window(end):
                return
            if self.process.poll() is not None or time.monotonic() > end:
                break
            time.sleep(0.05)
        self.stop()
        raise StartError("%s did not start on %s: %s" % (name, self.server.name, log_tail(log)))

    def manages_a_window(self, end):
        """Whether the window manager, once it has named itself, manages a window mapped now.
        It names itself before it handles map requests, and openbox loses one that comes in
        between: that window stays unmapped for good while openbox runs on (seen on a loaded
        machine, 4 starts of drobi in 50). So a probe is mapped and waited for until the window
        manager has taken it (WM_STATE), a new one, given longer, wherever one is not taken."""
        patience = 0.1
        while time.monotonic() < end and self.process.poll() is None:
            probe = self.server.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            probe.map()
            self.server.connection.sync()
            taken_by = min(end, time.monotonic() + patience)
            while time.monotonic() < taken_by and not self.server.property(probe, "WM_STATE"):
                time.sleep(0.02)
            taken = bool(self.server.property(probe, "WM_STATE"))
            probe.destroy()
            self.server.connection.sync()
            if taken:
                return True
            patience *= 1.5
        return False

    def replace(self, name):
        """Another window manager takes over with --replace; the old one ends by itself."""
        old = self.process
        self.start(name, replace=True)
        try:
            old.wait(5)
        except subprocess.TimeoutExpired:
            end_process(old)

    def stop(self):
        end_process(self.process)
        self.process = None
        if self.bus is not None:
            self.bus.__exit__()
            self.bus = None


class Program:
    """A program on the X server, with its window once mapped."""

    def __init__(self, command, server, folder, env=None, name="drobi", show_timeout=START_TIMEOUT):
        self.command = [str(c) for c in (command if isinstance(command, (list, tuple)) else [command])]
        self.server = server
        self.folder = Path(folder)
        self.env = dict(server.environment, **(env or {}))
        self.name = name
        self.show_timeout = show_timeout
        self.process = None
        self.window = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        end_process(self.process)

    def start(self):
        self.folder.mkdir(parents=True, exist_ok=True)
        self.log = self.folder / ("%s-%d.log" % (self.name, time.monotonic_ns()))
        with open(self.log, "w") as out:
            self.process = subprocess.Popen(self.command, env=self.env, stdout=out,
                                            stderr=subprocess.STDOUT)
        end = time.monotonic() + self.show_timeout
        while self.window is None:
            self.window = self.find_window()
            if self.window is not None:
                break
            if self.process.poll() is not None:
                raise StartError("%s ended with exit code %d before it showed a window: %s"
                                 % (self.name, self.process.returncode, self.output()))
            if time.monotonic() > end:
                self.keep_stacks()
                end_process(self.process)
                raise StartError("%s showed no window within %g s (its stacks beside its output): %s"
                                 % (self.name, self.show_timeout, self.output()))
            time.sleep(0.05)
        self.settle()
        return self

    def output(self):
        return log_tail(self.log)

    def find_window(self):
        for window in self.server.windows():
            # Read as a property: python-ewmh's getWmPid fails on a window without one.
            pid = self.server.property(window, "_NET_WM_PID")
            if pid and pid[0] == self.process.pid:
                try:
                    if window.get_attributes().map_state == X.IsViewable:
                        return window
                except XError:
                    pass
        return None

    # ------------------------------------------------------------ where the window is

    def frame_extents(self):
        """left, right, top, bottom of the frame, or None when no window manager said them."""
        extents = self.server.property(self.window, "_NET_FRAME_EXTENTS")
        return tuple(extents) if extents else None

    def client_geometry(self):
        """x, y of the client area on the screen, and its width and height."""
        geometry = self.window.get_geometry()
        origin = self.server.root.translate_coords(self.window, 0, 0)
        return origin.x, origin.y, geometry.width, geometry.height

    def settle(self, timeout=5.0):
        """Waits until the window manager has framed the window (when there is one) and the
        program has placed it: the frame and the place the same twice running."""
        last = None
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            now = (self.frame_extents(), self.client_geometry())
            framed = now[0] is not None or self.server.supporting_wm() is None
            if framed and now == last:
                break
            last = now
            time.sleep(0.1)

    def client_point(self, x, y):
        cx, cy, _, _ = self.client_geometry()
        return cx + x, cy + y

    def click(self, x, y):
        """A click at the client point."""
        self.server.click(*self.client_point(x, y))

    def client_shot(self, screen=None):
        """The client area out of a grab of the screen."""
        screen = screen or self.server.grab()
        x, y, w, h = self.client_geometry()
        return screen.crop((x, y, x + w, y + h))

    def focus(self):
        """The pupil clicks into the window (on white, no control) if it has not the focus."""
        if self.server.active_window() != self.window.id:
            self.click(500, 370)

    # ------------------------------------------------------------ how it ends

    def ends_within(self, seconds):
        """The exit code and the time the program took to end, waiting up to five seconds
        past the limit; None for a program still running, which is then ended."""
        start = time.monotonic()
        try:
            code = self.process.wait(seconds + 5)
        except subprocess.TimeoutExpired:
            self.keep_stacks()
            end_process(self.process)
            return None, time.monotonic() - start
        return code, time.monotonic() - start

    def keep_stacks(self):
        """What a program that does not end, or shows no window, shows of its windows, and where
        gdb is there its threads' stacks, left beside its output to see where it waits."""
        with open(str(self.log) + ".stacks", "w") as out:
            windows = [self.window] if self.window is not None else [
                w for w in self.server.windows() if (self.server.property(w, "_NET_WM_PID") or [None])[0] == self.process.pid]
            out.write("windows of pid %d on %s: %d\n" % (self.process.pid, self.server.name, len(windows)))
            for window in windows:
                try:
                    mapped = window.get_attributes().map_state == X.IsViewable
                except XError:
                    mapped = "gone"
                out.write("window %#x mapped: %s, WM_STATE %s, _NET_WM_STATE %s\n" % (
                    window.id, mapped, list(self.server.property(window, "WM_STATE") or []),
                    self.server.atoms(window, "_NET_WM_STATE")))
            out.flush()
            if shutil.which("gdb"):
                subprocess.run(["gdb", "-p", str(self.process.pid), "-batch", "-ex", "thread apply all bt"],
                               stdout=out, stderr=subprocess.STDOUT, timeout=60)

    def busy_threads(self):
        """The names of the program's threads that run or wait to run (state R in /proc): one
        that has not handled what the X server sent it yet is one of them."""
        busy = []
        for task in Path("/proc/%d/task" % self.process.pid).iterdir():
            try:
                stat = (task / "stat").read_text()
            except OSError:
                continue
            if stat[stat.rindex(")") + 2] == "R":
                busy.append(stat[stat.index("(") + 1:stat.rindex(")")])
        return busy

    def cpu_seconds(self):
        """The time all of the program's threads have run, from schedstat in nanoseconds (stat's
        10 ms ticks miss short wake-ups)."""
        total = 0
        for task in Path("/proc/%d/task" % self.process.pid).iterdir():
            try:
                total += int((task / "schedstat").read_text().split()[0])
            except (OSError, IndexError):
                pass
        return total / 1e9

    def move_to(self, x, y):
        """As a pager moves a window: _NET_MOVERESIZE_WINDOW to the root, the frame's top left
        corner to x, y."""
        # Static gravity would place the client; north-west (1) places the frame. Bits 8 and 9:
        # x and y are given; 12-15: the request comes from a pager (2).
        self.server.client_message(self.window, "_NET_MOVERESIZE_WINDOW", [1 | 1 << 8 | 1 << 9 | 2 << 12, x, y])

    def close_through_window_manager(self):
        """As a taskbar closes a window: _NET_CLOSE_WINDOW to the root."""
        self.server.client_message(self.window, "_NET_CLOSE_WINDOW", [X.CurrentTime, 2])


def activate(server, window):
    """As a taskbar asks for it: a request from a pager is never refused as focus stealing."""
    server.client_message(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])
