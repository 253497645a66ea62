#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# drawart on a table whose first task's picture is one pixel lower than its print needs and whose
# second is just high enough (tests/support/FitTaskTable.cpp): it says so of the first task alone,
# in its line, draws both pictures all the same, and exits with 1.
#   tests/drawart-fit.sh <drawart built on that table> <the height the task needs>
set -euo pipefail
drawart=$1
needs=$2
drawn=$(mktemp -d)
trap 'rm -rf "$drawn"' EXIT
mkdir "$drawn/art" "$drawn/resources"

code=0
QT_QPA_PLATFORM=offscreen "$drawart" "$drawn/art" "$drawn/resources" > "$drawn/out.log" 2> "$drawn/err.log" || code=$?
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[ "$code" -eq 1 ] || fail "drawart exited with $code, not 1"
expected="drawart: task 1 does not fit its picture (crowded, or cut off at the bottom): it is $((needs - 1)) px high in exercise/TaskTable.cpp and needs at least $needs"
grep -qxF "$expected" "$drawn/err.log" || fail "drawart did not say: $expected"
if grep -q "task 2 does not fit" "$drawn/err.log"; then
    fail "drawart says task 2, $needs px high, does not fit"
fi
for picture in task1.jpg task2.jpg; do
    [ -s "$drawn/art/$picture" ] || fail "drawart did not draw $picture"
done
if [ "$failures" -gt 0 ]; then
    echo "drawart said on stderr:" >&2
    grep -v '^QStandardPaths' "$drawn/err.log" >&2 || true
    exit 1
fi
echo "drawart refuses the task a pixel too low and takes the one just high enough ($needs px)"
