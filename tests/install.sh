#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks what a desktop reads there:
#   tests/install.sh <cmake> <build-dir>
set -euo pipefail
cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$prefix/bin/drobi" ] || fail "bin/drobi is missing"
desktop=$(find "$prefix/share/applications" -name '*.desktop')
[ "$(echo "$desktop" | wc -l)" -eq 1 ] || fail "expected one desktop entry, found: $desktop"
id=$(basename "$desktop" .desktop)
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo for the id $id"
[ -f "$prefix/share/icons/hicolor/32x32/apps/drobi.png" ] || fail "the hicolor icon is missing"
# A PNG's signature, then its header's width and height.
header=$(od -An -tx1 -N24 "$prefix/share/icons/hicolor/32x32/apps/drobi.png" | tr -d ' \n')
[ "${header:0:16}" = 89504e470d0a1a0a ] && [ "${header:32:16}" = 0000002000000020 ] \
    || fail "the hicolor icon is not a 32 x 32 PNG"

# The desktop entry starts the installed program under the installed icon.
grep -qx 'Exec=drobi' "$desktop" || fail "Exec is not drobi"
grep -qx 'Icon=drobi' "$desktop" || fail "Icon is not drobi"
grep -qx 'Name\[ru\]=Обыкновенные дроби' "$desktop" || fail "no Russian name"
grep -qx 'Categories=Education;Math;' "$desktop" || fail "Categories are not Education;Math;"
# The metainfo names the same id and launches the same desktop entry.
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $id.desktop"

desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
echo "installed and valid: $id"
