#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The committed pictures are what tools/drawart draws today, byte for byte: a change to tools/ or
# to the task table without the pictures redrawn fails here, and so does a picture changed, added
# or left behind without tools/.
#   tests/drawart.sh <drawart> <source-dir>
set -euo pipefail
drawart=$1
source=$2
drawn=$(mktemp -d)
trap 'rm -rf "$drawn"' EXIT
mkdir "$drawn/art" "$drawn/resources"

QT_QPA_PLATFORM=offscreen "$drawart" "$drawn/art" "$drawn/resources" > "$drawn/drawart.log" \
    || { cat "$drawn/drawart.log"; echo "FAIL: drawart did not draw the pictures" >&2; exit 1; }

# Where each folder drawart writes into lies in the source tree.
committed_path() {
    case $1 in
        art/*) echo "$source/pictures/$1" ;;
        resources/*) echo "$source/$1" ;;
    esac
}

# An SVG is XML, where a run of spaces between attributes means what one does: Qt 6.4's SVG
# writer puts two before version=, Qt 6.8's one.
same() {
    case $1 in
        *.svg) cmp -s <(tr -s ' ' < "$1") <(tr -s ' ' < "$2") ;;
        *) cmp -s "$1" "$2" ;;
    esac
}

failures=0
while read -r file; do
    committed=$(committed_path "$file")
    if [ ! -f "$committed" ]; then
        echo "FAIL: drawart writes ${committed#"$source"/}, which is not committed" >&2
        failures=$((failures + 1))
    elif ! same "$drawn/$file" "$committed"; then
        echo "FAIL: ${committed#"$source"/} is not what drawart draws ($(stat -c %s "$committed") bytes committed, $(stat -c %s "$drawn/$file") drawn)" >&2
        failures=$((failures + 1))
    fi
done < <(cd "$drawn" && find art resources -type f | sort)

# Every committed file of the folders drawart alone fills comes from it.
while read -r committed; do
    relative=${committed#"$source"/}
    case $relative in
        pictures/art/*) file=art/${relative#pictures/art/} ;;
        *) file=$relative ;;
    esac
    if [ ! -f "$drawn/$file" ]; then
        echo "FAIL: $relative is committed, but drawart does not write it" >&2
        failures=$((failures + 1))
    fi
done < <(find "$source/pictures/art" "$source/resources/icons" "$source/resources"/drobi.ico* -type f | sort)

count=$(cd "$drawn" && find art resources -type f | wc -l)
if [ "$failures" -gt 0 ]; then
    echo "$failures files do not match the $count drawart draws; redraw them as tools/README.md says and commit them with the change" >&2
    exit 1
fi
echo "drawart draws all $count committed files byte for byte (an SVG up to runs of spaces)"
