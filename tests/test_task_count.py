# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The number of tasks is stated once, by the task table (exercise/TaskTable.cpp, and the tests' own
statement of it in tests/support/Expected.h): no text beside them says it in words or digits
("ten tasks", "после десятого задания", "all ten", "10 заданий", "Задание  10"), nor names the
task after the last as the one to add ("an eleventh task", "task11.jpg"), so that a task added to
the table leaves nothing stale behind. Texts that speak of the set say "the tasks", "the last task".

CTest runs it with DROBI_SOURCE_DIR (the source tree) and DROBI_EXPECTED (expected.json, which
says how many tasks there are) set.
"""
import json
import os
import pathlib
import re
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("DROBI_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[1]))

# Each count's words: English cardinal and ordinal, and the stems of the Russian ones, which take
# every case's ending ("десять", "десяти", "десятого").
WORDS = {
    2: ("two", "second", r"дв[аеу]\w*|втор\w*"),
    3: ("three", "third", r"тр[иеё]\w*|трет\w*"),
    4: ("four", "fourth", r"четыр\w*|четв[её]рт\w*"),
    5: ("five", "fifth", r"пят[иьо]\w*"),
    6: ("six", "sixth", r"шест\w*"),
    7: ("seven", "seventh", r"сем[иьё]\w*|седьм\w*"),
    8: ("eight", "eighth", r"вос[еь]м\w*"),
    9: ("nine", "ninth", r"девят\w*"),
    10: ("ten", "tenth", r"десят\w*"),
    11: ("eleven", "eleventh", r"одиннадцат\w*"),
    12: ("twelve", "twelfth", r"двенадцат\w*"),
    13: ("thirteen", "thirteenth", r"тринадцат\w*"),
    14: ("fourteen", "fourteenth", r"четырнадцат\w*"),
    15: ("fifteen", "fifteenth", r"пятнадцат\w*"),
    16: ("sixteen", "sixteenth", r"шестнадцат\w*"),
    17: ("seventeen", "seventeenth", r"семнадцат\w*"),
    18: ("eighteen", "eighteenth", r"восемнадцат\w*"),
    19: ("nineteen", "nineteenth", r"девятнадцат\w*"),
    20: ("twenty", "twentieth", r"двадцат\w*"),
}
# Files that hold the table, or say in a test how a count is worded, and files that are not text.
LEFT_OUT = {"exercise/TaskTable.cpp", "tests/support/Expected.h", "tests/test_task_count.py"}


def count_statements(text, count):
    """The places where text states count as the number of tasks, or names the task that would
    come after the last as the next one to add ("an eleventh task", "task11.jpg")."""
    assert count + 1 in WORDS, "tests/test_task_count.py has no words for %d tasks: add them to WORDS" % (count + 1)
    cardinal, ordinal, russian = WORDS[count]
    words = r"(?:%s|%s|%s)" % (cardinal, ordinal, russian)
    next_cardinal, next_ordinal, _ = WORDS[count + 1]
    patterns = [
        # "Задание  10", the last task's heading
        r"Задание\s+%d\b" % count,
        # "an eleventh task", "all eleven", "task11.jpg"
        r"\b%s[\s-]+tasks?\b" % next_ordinal,
        r"\ball\s+%s\b" % next_cardinal,
        r"\btask%d\b" % (count + 1),
        # "ten tasks", "the tenth task", "десять заданий", "после десятого задания"
        r"\b%s(?:[\s-]+\w+)?[\s-]+(?:tasks?|задани[еяйю]\w*)\b" % words,
        # "10 tasks", "10 заданий"
        r"(?<![\w.])%d\s+(?:tasks?|задани[еяйю]\w*)\b" % count,
        # "all ten", "все десять", but not "all ten hours" of the stopwatch
        r"\b(?:all|все|всех|всем)\s+(?:%s|%s)\b(?!\s+(?:of|hours?|minutes?|seconds?|tenths?|часов|минут|секунд)\b)" % (
            cardinal, russian),
    ]
    found = sorted((m for p in patterns for m in re.finditer(p, text, re.IGNORECASE | re.UNICODE)),
                   key=lambda m: m.start())
    # One statement once, where two patterns find it.
    statements = []
    for m in found:
        if not statements or m.start() >= statements[-1].end():
            statements.append(m)
    return [(m.start(), " ".join(m.group(0).split())) for m in statements]


def task_count():
    with open(os.environ["DROBI_EXPECTED"], encoding="utf-8") as facts:
        return len(json.load(facts)["tasks"])


@pytest.mark.parametrize("text, count, stated", [
    ("One window shows ten tasks one at a time", 10, ["ten tasks"]),
    ("after the tenth task \"повторить\" starts the set again", 10, ["tenth task"]),
    ("Десять заданий на обыкновенные дроби", 10, ["Десять заданий"]),
    ("После десятого задания упражнение можно повторить", 10, ["десятого задания"]),
    ("a pupil can go through all eleven with the mouse", 11, ["all eleven"]),
    ("goes through the ten tasks with Tab", 10, ["ten tasks"]),
    ("compared for 12 tasks", 12, ["12 tasks"]),
    # The stopwatch's tenths, a fraction and a task named by its number are no count of tasks.
    ("a stopwatch in tenths of a second; ten hours; all ten minutes; the tenth that is under way", 10, []),
    ("shows ten\n    tasks, split over two lines", 10, ["ten tasks"]),
    ("одна десятая, девять десятых; десять двадцать пятых", 10, []),
    ("from task 10 to task 1; task10.jpg", 10, []),
    ("decoded the eleven double GIFs at load", 11, []),
    ("ten tasks", 11, []),
    ("To add an eleventh task ... writes pictures/art/task11.jpg", 10, ["eleventh task", "task11"]),
    ("\"Задание  10\" ends before its box", 10, ["Задание 10"]),
])
def test_what_counts_as_stating_the_count(text, count, stated):
    assert [words for _, words in count_statements(text, count)] == stated


def test_the_count_of_tasks_is_stated_once():
    count = task_count()
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           cwd=SOURCE, check=True, capture_output=True).stdout.decode().split("\0")
    found = []
    for name in filter(None, files):
        if name in LEFT_OUT or not (SOURCE / name).is_file():
            continue
        try:
            text = (SOURCE / name).read_text(encoding="utf-8")
        except UnicodeDecodeError:
            continue
        found += ["%s:%d: %r" % (name, text.count("\n", 0, at) + 1, words) for at, words in count_statements(text, count)]
    assert not found, (
        "these state the number of tasks (%d), which only the task table may; word them without it "
        "(\"the tasks\", \"the last task\"):\n  %s" % (count, "\n  ".join(found)))
