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
# The icon in every size of the hicolor theme that launchers and software centres ask for: a
# PNG's signature, then its header's width and height.
for size in 16 24 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/drobi.png"
    [ -f "$png" ] || fail "the ${size}x${size} hicolor icon is missing"
    header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    side=$(printf '%08x' "$size")
    [ "${header:0:16}" = 89504e470d0a1a0a ] && [ "${header:32:16}" = "$side$side" ] \
        || fail "the ${size}x${size} hicolor icon is not a $size x $size PNG"
done
svg="$prefix/share/icons/hicolor/scalable/apps/drobi.svg"
[ -f "$svg" ] || fail "the scalable hicolor icon is missing"
grep -q '<svg[^>]*viewBox="0 0 32 32"' <(tr '\n' ' ' <"$svg") || fail "the scalable icon is not a square SVG"

# The desktop entry starts the installed program under the installed icon.
grep -qx 'Exec=drobi' "$desktop" || fail "Exec is not drobi"
grep -qx 'Icon=drobi' "$desktop" || fail "Icon is not drobi"
grep -qx 'Name\[ru\]=Обыкновенные дроби' "$desktop" || fail "no Russian name"
grep -qx 'Categories=Education;Math;' "$desktop" || fail "Categories are not Education;Math;"
# The metainfo names the same id and launches the same desktop entry.
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $id.desktop"
grep -q '<icon type="stock">drobi</icon>' "$metainfo" || fail "the metainfo does not name the icon drobi"

desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
echo "installed and valid: $id"
