# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""drobi's installer and Windows Installer package under Wine, each in a prefix of its own, as a
school's administrator uses them: a silent install for all users, the program started from where
it was installed and used by a pupil, a silent uninstall that leaves nothing behind; and the one
drobi.exe run from wherever a teacher copied it."""

import shutil

import pytest

from installers import INSTALLED, KINDS, SETUP_FOLDER, Leftovers, Msi, Nsis, check_installed, check_nothing_left
from pupil import LIME, RED, Program


def install(wine, kind):
    package = wine.copy_in(kind.package, SETUP_FOLDER)
    assert kind.install(wine, package) == 0
    return package


def pupil_session(program, expected):
    """The pupil's session of the real-window tests: the window, task 1, a wrong and a right
    answer, "далее", the stopwatch, "закрыть"."""
    assert program.start() is None
    assert (program.cw, program.ch) == (1004, 542), "client area"
    assert program.state_above() is None, "window state has no _NET_WM_STATE_ABOVE"
    assert program.until(5000, "task1", program.task(1), program.no_bar) is None, "task 1"
    program.screen().save(program.shots / "screen-task1.png")
    assert program.stays_above_another() is None, "stays above another program's window"
    right = expected.answers[0]
    wrong = right % 4 + 1
    layout = expected.layout
    assert program.press(layout[f"k{wrong}"], "task1-wrong", program.task(1), program.bar(wrong, RED)) is None, \
        f"wrong answer {wrong} shows a red bar over it"
    assert program.press(layout[f"k{right}"], "task1-right", program.task(1), program.bar(right, LIME)) is None, \
        f"right answer {right} shows a lime bar over it"
    assert program.press(layout["Btn_zd"], "task2", program.task(2), program.no_bar) is None, \
        '"далее" shows task 2 without a bar'
    assert program.stopwatch_keeps_time(4) is None, "the stopwatch keeps the wall clock's time after 4 s"
    program.click_box(layout["Button2"])
    assert program.ends_within(1000) is None, '"закрыть" ends the program with exit code 0 within a second'


def short_session(program, expected):
    """Task 1, its right answer, "закрыть"."""
    assert program.start() is None
    assert program.until(5000, "task1", program.task(1), program.no_bar) is None, "task 1"
    right = expected.answers[0]
    assert program.press(expected.layout[f"k{right}"], "task1-right", program.task(1), program.bar(right, LIME)) is None
    program.click_box(expected.layout["Button2"])
    assert program.ends_within(1000) is None


@pytest.fixture
def program(wine, build, tmp_path):
    started = []

    def make(windows_path):
        started.append(Program(wine, windows_path, build.expected, build.art, tmp_path / "shots"))
        return started[-1]
    yield make
    for one in started:
        one.stop()


@pytest.mark.parametrize("kind", KINDS)
def test_installs_runs_and_uninstalls(wine, build, program, kind):
    kind = kind(build)
    before = Leftovers(wine, kind)
    package = install(wine, kind)
    entry = check_installed(wine, kind, build)
    pupil_session(program(INSTALLED), build.expected)
    assert kind.uninstall(wine, package, entry) == 0
    check_nothing_left(wine, kind, before)


@pytest.mark.parametrize("kind", KINDS)
def test_second_install_over_the_first(wine, build, kind):
    kind = kind(build)
    before = Leftovers(wine, kind)
    install(wine, kind)
    if kind.__class__ is Nsis:
        # The installer writes its files again: a damaged drobi.exe is replaced.
        wine.unix_path(INSTALLED).write_bytes(b"damaged")
    package = install(wine, kind)
    entry = check_installed(wine, kind, build)
    assert kind.uninstall(wine, package, entry) == 0
    check_nothing_left(wine, kind, before)


@pytest.mark.parametrize("kind, whole_folder", [
    # The program, while the uninstaller the entry names stays.
    pytest.param(Nsis, False, id="nsis"),
    # The whole folder: msiexec works from its own copy of the package.
    pytest.param(Msi, True, id="msi"),
])
def test_uninstall_after_files_removed_by_hand(wine, build, kind, whole_folder):
    kind = kind(build)
    before = Leftovers(wine, kind)
    package = install(wine, kind)
    entry = check_installed(wine, kind, build)
    installed = wine.unix_path(INSTALLED)
    if whole_folder:
        shutil.rmtree(installed.parent)
    else:
        installed.unlink()
    assert kind.uninstall(wine, package, entry) == 0
    check_nothing_left(wine, kind, before)


@pytest.mark.parametrize("folder", ["C:\\drobi", "C:\\Users\\Public\\Мои документы\\дроби 5 класс"],
                         ids=["plain", "cyrillic-and-spaces"])
def test_runs_alone_from_any_folder(wine, build, program, folder):
    copied = wine.copy_in(build.exe, folder)
    short_session(program(copied), build.expected)
    # It needs nothing beside it, and leaves nothing there.
    assert sorted(p.name for p in wine.unix_path(folder).iterdir()) == ["drobi.exe"]
