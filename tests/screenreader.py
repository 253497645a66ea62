#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi as a screen reader meets it, read over the desktop's accessibility bus (AT-SPI).

    screenreader.py <drobi executable> <screenreader_tasks executable>

The second program tells each task's right answer and the description a screen reader is given
of it (tests/screenreader_tasks.cpp).

Starts an X server (Xvfb) and openbox of its own, a private D-Bus session in which at-spi2-core's
accessibility bus and registry start on demand, and drobi with Qt's AT-SPI bridge switched on.
Then, as a pupil with a screen reader would, it
  - walks what the window shows, at start, after a wrong answer and at the end of the set: every
    element a screen reader stops at must have a Russian name that means something, none may be
    nameless, and none may repeat another of its kind;
  - goes through the ten tasks with Tab, Space and Enter only, recording after each key what a
    screen reader is told: the element that takes the focus, and the names, descriptions, values
    and enabled states the program changes; each step is held against what the table of tasks
    says it must be;
  - starts the stopwatch through its button's action, as a screen reader's user can, and reads
    its time over the bus while it runs and after "повторить" has reset it;
  - presses "закрыть" through its action: the program must end with code 0.
The whole pass, as recorded, is printed at the end.

It is run with Debian's python3 (/usr/bin/python3), which has gi and, with gir1.2-atspi-2.0, the
Atspi bindings; scripts/setup test installs them with at-spi2-core, dbus-daemon, Xvfb, openbox and xdotool.
"""

import collections
import ctypes
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402  (connects to no bus until first used)

# What the pupil does on a task before moving on: "w" gives a wrong answer (the first button that
# is not the right one), a digit presses that answer button, "n" presses "далее", "r" gives the
# right answer with Space and "R" with Enter. A task not listed is answered right at once.
ROUTE = {1: "wr", 2: "nr", 3: "4r", 5: "wwr", 6: "R"}
WINDOW_TITLE = "ОБЫКНОВЕННЫЕ ДРОБИ"
WAIT = 15  # seconds for anything to arrive; generous, as the machine may be busy
CLOCK = re.compile(r"^\d\.[0-5]\d\.[0-5]\d\.\d$")


class Failure(Exception):
    pass


def task_name(n):
    return f"Задание {n}"


# ---------------------------------------------------------------- processes of our own

def die_with_parent():
    # A child of ours ends when this test ends, however it ends.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Desktop:
    """An X server, a window manager and a D-Bus session bus, all of this test's own."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.processes = []

    def start(self, *command, **options):
        process = subprocess.Popen(command, preexec_fn=die_with_parent, **options)
        self.processes.append(process)
        return process

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.start("Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-dpi", "96",
                   "-nolisten", "tcp", "-noreset", pass_fds=[write_end],
                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.tmp, "xvfb.log"), "w"))
        os.close(write_end)
        display = read_line(read_end, "Xvfb's display number")
        os.close(read_end)

        # Nothing of the caller's desktop session reaches the program, the window manager or the bus.
        for name in list(os.environ):
            if name.startswith("QT_") or name in ("WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER",
                                                 "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                                                 "XMODIFIERS", "GTK_MODULES"):
                del os.environ[name]
        os.environ["DISPLAY"] = ":" + display
        for name, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                             ("XDG_RUNTIME_DIR", "runtime"), ("XDG_DATA_HOME", "data")):
            os.environ[name] = os.path.join(self.tmp, folder)
            os.makedirs(os.environ[name], mode=0o700)

        self.start("openbox", "--sm-disable", stdout=subprocess.DEVNULL,
                   stderr=open(os.path.join(self.tmp, "openbox.log"), "w"))
        wait_for(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True).stdout, "openbox")

        read_end, write_end = os.pipe()
        self.start("dbus-daemon", "--session", "--nofork", f"--print-address={write_end}",
                   pass_fds=[write_end], stdout=subprocess.DEVNULL,
                   stderr=open(os.path.join(self.tmp, "dbus.log"), "w"))
        os.close(write_end)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = read_line(read_end, "the session bus's address")
        os.close(read_end)
        return self

    def __exit__(self, *exception):
        # The session bus goes last but for the X server: the accessibility bus and its registry,
        # which it started, end when it does.
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def read_line(fd, what):
    text = b""
    deadline = time.monotonic() + WAIT
    while not text.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Failure(f"no {what} within {WAIT} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise Failure(f"no {what}: the process ended")
        text += chunk
    return text.decode().strip()


def wait_for(condition, what, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.05)


# ---------------------------------------------------------------- the screen reader's side

class Reader:
    """Listens on the accessibility bus as a screen reader does, and writes down what it would
    say: one line for each element that takes the focus and each change the program tells of."""

    EVENTS = ("object:state-changed:focused", "object:state-changed:enabled",
              "object:property-change:accessible-name", "object:property-change:accessible-description",
              "object:property-change:accessible-value")

    def __init__(self):
        self.context = GLib.MainContext.default()
        self.heard = []
        self.listener = Atspi.EventListener.new(self.on_event)
        for event in self.EVENTS:
            self.listener.register(event)

    def on_event(self, event):
        # Qt's bridge sends the changed element, not the new text, so the text is asked for
        # afresh, past the reader's cache.
        source = event.source
        source.clear_cache()
        role = role_name(source)
        kind = event.type
        if kind == "object:state-changed:focused":
            if event.detail1:
                self.heard.append(f"focus: {describe(source)}")
        elif kind == "object:state-changed:enabled":
            self.heard.append(f"{'enabled' if event.detail1 else 'disabled'}: {role} \"{source.get_name()}\"")
        elif kind == "object:property-change:accessible-name":
            self.heard.append(f"name: {role} \"{source.get_name()}\"")
        elif kind == "object:property-change:accessible-description":
            self.heard.append(f"description: {role} \"{source.get_name()}\" — {one_line(source.get_description())}")
        elif kind == "object:property-change:accessible-value":
            value = source.get_current_value()
            self.heard.append(f"value: {role} \"{source.get_name()}\" = {value:g}")

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def pump_until(self, condition, what, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            if condition():
                return
            if time.monotonic() > deadline:
                raise Failure(f"timed out after {timeout} s waiting for {what}; heard: {self.heard}")
            time.sleep(0.01)


def role_name(element):
    """The element's role by the names at-spi2-core 2.46 (Debian 12) gives: 2.56 (Debian 13) names
    a push button "button", the role is the same."""
    if element.get_role() == Atspi.Role.PUSH_BUTTON:
        return "push button"
    return element.get_role_name()


def one_line(text):
    return " / ".join(str(text).split("\n"))


def describe(element):
    text = f"{role_name(element)} \"{element.get_name()}\""
    description = element.get_description()
    return f"{text} — {one_line(description)}" if description else text


def showing(element):
    return element.get_state_set().contains(Atspi.StateType.SHOWING)


def children(element):
    return [element.get_child_at_index(i) for i in range(element.get_child_count())]


# ---------------------------------------------------------------- the tree walk

def walk(window):
    """Every showing element under the window, with the faults a screen reader would meet."""
    faults = []
    stops = []

    def visit(element, where, group):
        kids = [kid for kid in children(element) if kid is not None and showing(kid)]
        role, name = role_name(element), element.get_name()
        here = f"{where}/{role} \"{name}\""
        if not name.strip():
            faults.append(f"nameless: {here}")
        if not kids:
            stops.append(element)
            if not re.search("[а-яё]", name, re.IGNORECASE) and not CLOCK.match(name):
                faults.append(f"no Russian word and no time: {here}")
            if role == "image" and not element.get_description():
                faults.append(f"a picture that does not say what it shows: {here}")
            # A count is named by its group and says its number; anything else named so only
            # repeats the group's caption.
            if name == group and "Value" not in element.get_interfaces():
                faults.append(f"says only its group's caption: {here}")
        for kid in kids:
            visit(kid, here, name)

    visit(window, "", None)
    same = collections.Counter((role_name(e), " ".join(e.get_name().split()).lower()) for e in stops)
    faults += [f"{count} times {role} \"{name}\"" for (role, name), count in same.items() if count > 1]
    return stops, faults


def check_walk(window, when, expected):
    """The walk's faults, and the names expected among its stops that are missing."""
    stops, faults = walk(window)
    seen = {(role_name(e), e.get_name()): e for e in stops}
    clocks = [e.get_name() for e in stops if CLOCK.match(e.get_name())]
    if len(clocks) != 1:
        faults.append(f"the stopwatch's time is not one text: {clocks}")
    for role, name, description in expected:
        element = seen.get((role, name))
        if element is None:
            faults.append(f"missing: {role} \"{name}\"")
        elif description is not None and element.get_description() != description:
            faults.append(f"{role} \"{name}\" describes itself as \"{element.get_description()}\"")
    print(f"walk {when}: " + "; ".join(f"{role_name(e)} \"{e.get_name()}\"" for e in stops))
    return [f"walk {when}: {fault}" for fault in faults]


# ---------------------------------------------------------------- the pass

class Pass:
    """The pupil's hands on the keyboard, and what the screen reader hears after each key."""

    def __init__(self, reader, window, tasks):
        self.reader = reader
        self.window = window
        self.descriptions = [task["description"] for task in tasks]
        self.answers = [task["answer"] for task in tasks]
        self.transcript = []
        # What the program shows, to know what it must say next.
        self.task = 1
        self.verdict = ""
        self.rights = 0
        self.wrongs = 0
        self.focus = "Button1"
        self.finished = False
        self.task_done = False

    def holder(self, n):
        return f"focus: push button \"{task_name(n)}\" — {one_line(self.descriptions[n - 1])}"

    def new_task(self, n):
        text = one_line(self.descriptions[n - 1])
        return [f"name: label \"Задание  {n}\"", f"name: image \"{task_name(n)}\"", f"description: image \"{task_name(n)}\" — {text}",
                f"name: push button \"{task_name(n)}\"", f"description: push button \"{task_name(n)}\" — {text}",
                f"value: label \"задания\" = {n}"]

    def verdict_becomes(self, text):
        said = [] if self.verdict == text else [f"name: label \"{text}\""]
        self.verdict = text
        return said

    def press(self, key, expected, what):
        """One key, and what the screen reader must hear of it: nothing more, nothing less. A key
        that must say nothing is followed by a Tab, whose focus then tells that it was handled."""
        self.reader.heard = []
        if not expected:
            key += " Tab"
            expected = [self.step_focus()]
        subprocess.run(["xdotool", "key", "--clearmodifiers", *key.split()], check=True)
        want = collections.Counter(expected)
        try:
            self.reader.pump_until(lambda: not want - collections.Counter(self.reader.heard), what)
        except Failure as failure:
            self.transcript.append((key, what, list(self.reader.heard)))
            raise Failure(f"{what} [{key}]: expected {expected}; {failure}") from None
        # Whatever the program sent while handling the key came before its answer to this call.
        self.window.get_extents(Atspi.CoordType.SCREEN)
        self.reader.pump()
        heard = list(self.reader.heard)
        self.transcript.append((key, what, heard))
        if collections.Counter(heard) != want:
            raise Failure(f"{what} [{key}]: expected {expected}, heard {heard}")

    # The keyboard order: the focus holder, "1" to "4", "далее" while the set runs on,
    # "повторить" once it is finished; "закрыть" is not a tab stop.
    def ring(self):
        return ["Button1", "k1", "k2", "k3", "k4"] + (["Btn_2"] if self.finished else ["Btn_zd"])

    def step_focus(self):
        """Moves the focus on by one Tab; what the screen reader hears of the newly focused."""
        ring = self.ring()
        self.focus = ring[(ring.index(self.focus) + 1) % len(ring)] if self.focus in ring else ring[0]
        names = {"Btn_zd": "далее", "Btn_2": "повторить"}
        if self.focus == "Button1":
            return self.holder(self.task)
        if self.focus in names:
            return f"focus: push button \"{names[self.focus]}\""
        return f"focus: push button \"Ответ {self.focus[1]}\""

    def tab_to(self, target):
        while self.focus != target:
            self.press("Tab", [self.step_focus()], f"Tab to {self.focus}")

    def answer(self, number, key="space"):
        self.tab_to(f"k{number}")
        if self.task_done:
            self.press(key, [], f"answer {number} again to task {self.task}")
        elif number == self.answers[self.task - 1]:
            self.rights += 1
            said = self.verdict_becomes("") + [f"value: label \"выполнено\" = {self.rights}"]
            if self.task == len(self.answers):
                said += ["disabled: push button \"далее\"", "enabled: push button \"повторить\""]
                self.finished = True
            self.task_done = True
            self.press(key, said, f"right answer {number} to task {self.task}")
        else:
            self.wrongs += 1
            said = self.verdict_becomes("неверно") + [f"value: label \"ошибки\" = {self.wrongs}"]
            self.press(key, said, f"wrong answer {number} to task {self.task}")

    def next(self):
        self.tab_to("Btn_zd")
        if self.task_done:
            self.task += 1
            self.task_done = False
            self.press("Return", self.new_task(self.task), f"далее to task {self.task}")
        else:
            self.press("Return", self.verdict_becomes("не выполнено "), f"далее before task {self.task} is done")

    def repeat(self):
        self.tab_to("Btn_2")
        self.task, self.task_done, self.finished = 1, False, False
        self.rights = self.wrongs = 0
        # The button greys itself out with the focus on it and hands the focus to the window.
        said = (self.verdict_becomes("") + self.new_task(1)
                + ["value: label \"выполнено\" = 0", "value: label \"ошибки\" = 0",
                   f"focus: frame \"{WINDOW_TITLE}\"",
                   "disabled: push button \"повторить\"", "enabled: push button \"далее\""])
        self.press("Return", said, "повторить")
        self.focus = "window"


def find(root, role, name):
    for kid in children(root):
        if kid is None:
            continue
        if role_name(kid) == role and kid.get_name() == name:
            return kid
        found = find(kid, role, name)
        if found is not None:
            return found
    return None


def clock_reading(element):
    element.clear_cache()
    return element.get_name()


def tenths(reading):
    hours, minutes, seconds, tenth = (int(part) for part in reading.split("."))
    return ((hours * 60 + minutes) * 60 + seconds) * 10 + tenth


def main():
    if len(sys.argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    drobi, tasks_program = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "openbox", "dbus-daemon", "xdotool", "xprop"):
        if shutil.which(tool) is None:
            print(f"screenreader: {tool} is missing (scripts/setup test installs it)", file=sys.stderr)
            return 1
    tasks = json.loads(subprocess.run([tasks_program], check=True, capture_output=True).stdout)
    descriptions = [task["description"] for task in tasks]
    last = len(tasks)

    started = time.monotonic()
    tmp = tempfile.mkdtemp(prefix="screenreader.")
    faults = []
    session = None
    try:
        with Desktop(tmp) as desktop:
            Atspi.init()
            # Listening before the program starts, so that the registry has told its bridge of us
            # before it sends anything, and its first focus is heard.
            reader = Reader()

            env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            program = desktop.start(drobi, env=env, stdout=subprocess.DEVNULL,
                                    stderr=open(os.path.join(tmp, "drobi.log"), "w"))
            desktop_root = Atspi.get_desktop(0)

            def application():
                for app in children(desktop_root):
                    if app is not None and app.get_process_id() == program.pid:
                        return app
                return None

            reader.pump_until(lambda: application() is not None, "drobi on the accessibility bus")
            app = application()
            reader.pump_until(lambda: any(line.startswith("focus:") for line in reader.heard),
                              "the first focus")
            start_focus = [line for line in reader.heard if line.startswith("focus:")]
            windows = [w for w in children(app) if w is not None and w.get_name() == WINDOW_TITLE]
            if len(windows) != 1:
                raise Failure(f"{len(windows)} windows named {WINDOW_TITLE!r} on the bus")
            window = windows[0]
            if role_name(window) != "frame":
                faults.append(f"the window is a {role_name(window)}, not a frame")

            session = Pass(reader, window, tasks)
            session.transcript.append(("", "start", start_focus))
            if start_focus != [session.holder(1)]:
                faults.append(f"at start the focus says {start_focus}, not {[session.holder(1)]}")

            everywhere = [("label", "Тавеника", None), ("label", "Задание  1", None),
                          ("image", task_name(1), descriptions[0]),
                          ("label", "задания", None), ("label", "выполнено", None), ("label", "ошибки", None),
                          ("push button", "Ответ 1", None), ("push button", "Ответ 2", None),
                          ("push button", "Ответ 3", None), ("push button", "Ответ 4", None),
                          ("push button", "далее", None), ("push button", "повторить", None),
                          ("push button", "закрыть", None), ("push button", "старт", None),
                          ("push button", "пауза", None), ("push button", "сброс", None)]
            faults += check_walk(window, "at start", everywhere + [("label", "0.00.00.0", None)])

            # The stopwatch runs while the pupil works, started by its button's action.
            clock = find(window, "label", "0.00.00.0")
            start_button = find(window, "push button", "старт")
            if clock is None or start_button is None:
                raise Failure("the stopwatch's time or its \"старт\" is not on the bus")
            start_button.do_action(0)
            reader.pump_until(lambda: clock_reading(clock) != "0.00.00.0", "the stopwatch's time to move")
            readings = [clock_reading(clock)]

            # Enter on the unseen focus holder does nothing; the first Tab goes to "1".
            session.press("Return", [], "Enter at start")
            walked_after_wrong = False
            for n, task in enumerate(tasks, 1):
                if n > 1:
                    session.next()
                right = task["answer"]
                for move in ROUTE.get(n, "r"):
                    if move == "n":
                        session.next()
                    elif move in "rR":
                        session.answer(right, key="space" if move == "r" else "Return")
                    else:
                        session.answer(next(b for b in (1, 2, 3, 4) if b != right) if move == "w" else int(move))
                        if not walked_after_wrong:
                            faults += check_walk(window, "after a wrong answer",
                                                 everywhere + [("label", "неверно", None)])
                            walked_after_wrong = True
                if n == last // 2:
                    readings.append(clock_reading(clock))
            session.answer(tasks[-1]["answer"])  # the finished set takes no more answers
            readings.append(clock_reading(clock))
            end = [e for e in everywhere if e[1] not in ("Задание  1", task_name(1))]
            faults += check_walk(window, "at the end of the set",
                                 [("label", f"Задание  {last}", None), ("image", task_name(last), descriptions[-1])]
                                 + end)
            session.repeat()
            session.tab_to("Button1")

            readings.append(clock_reading(clock))
            print("stopwatch readings: " + ", ".join(readings))
            if not all(CLOCK.match(r) for r in readings):
                faults.append(f"the stopwatch reads {readings}")
            elif [tenths(r) for r in readings[:-1]] != sorted(tenths(r) for r in readings[:-1]) \
                    or readings[0] == readings[-2]:
                faults.append(f"the running stopwatch read {readings[:-1]}")
            if readings[-1] != "0.00.00.0":
                faults.append(f"after \"повторить\" the stopwatch reads {readings[-1]}")
            # Stopped by "повторить": five tenths later it still reads zero.
            time.sleep(0.5)
            if clock_reading(clock) != "0.00.00.0":
                faults.append(f"the stopwatch runs on after \"повторить\": {clock_reading(clock)}")
            if program.poll() is not None:
                raise Failure(f"drobi ended during the pass with code {program.returncode}")

            # "закрыть", pressed through its action as a screen reader's user can, ends the program.
            find(window, "push button", "закрыть").do_action(0)
            try:
                code = program.wait(timeout=WAIT)
            except subprocess.TimeoutExpired:
                raise Failure(f"drobi still runs {WAIT} s after \"закрыть\"") from None
            if code != 0:
                faults.append(f"drobi ended with code {code} after \"закрыть\"")
    except Failure as failure:
        faults.append(str(failure))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)

    if session is not None:
        print("what the screen reader was told:")
        for key, what, heard in session.transcript:
            print(f"  {key or '-':6} {what}")
            for line in heard:
                print(f"           {line}")
    for fault in dict.fromkeys(faults):  # the same fault of six digits is told once
        print(f"FAIL  {fault}")
    print(f"{'FAIL' if faults else 'ok'}  in {time.monotonic() - started:.1f} s")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
