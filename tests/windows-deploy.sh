#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's deployed folder, checked as Windows would load it:
#
#   windows-deploy.sh <deployed folder> <Windows system folder> <resources directory>
#
# drobi.exe is a GUI program that carries the main icon (32 by 32, 16 colours) and the manifest
# asking for the common controls 6.0, both as in the resources directory; and every DLL that
# drobi.exe, the DLLs and the plugins import is either in the folder or one of Windows' own,
# found in the system folder (a Wine prefix's system32 stands in for it). Needs
# x86_64-w64-mingw32-objdump, wrestool and icotool (scripts/setup windows installs them).
set -u -o pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 <deployed folder> <Windows system folder> <resources directory>" >&2
    exit 2
fi
folder=$1 system=$2 resources=$3
exe=$folder/drobi.exe
. "$(dirname "$(realpath "$0")")/realwindow-lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/windows-deploy.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

objdump=x86_64-w64-mingw32-objdump
imports() { "$objdump" -p "$1" | awk '/DLL Name:/ {print $3}'; }

gui_program() {
    why=$("$objdump" -p "$exe" | grep -m1 '^Subsystem')
    [[ $why == *"(Windows GUI)"* ]]
}

# The main icon: the group icon (wrestool rebuilds it into a .ico file) holds one image, 32 by 32
# in 4 bits (16 colours), and that image is byte for byte the one in drobi.ico (after its 22 bytes
# of header and directory).
main_icon() {
    wrestool -x -t 14 "$exe" >"$tmp/icon.ico" 2>/dev/null
    local listed
    listed=$(icotool -l "$tmp/icon.ico" 2>&1)
    why="icotool lists: ${listed:-nothing}"
    [ "$listed" = "--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16" ] || return 1
    wrestool -x --raw -t 3 -n 1 "$exe" >"$tmp/icon.bmp" 2>/dev/null
    tail -c +23 "$resources/drobi.ico" | cmp -s "$tmp/icon.bmp" - || { why="the icon's image differs from drobi.ico's"; return 1; }
}

# The manifest resource (type 24, id 1) is resources/drobi.manifest, which asks for the common
# controls 6.0.
manifest() {
    wrestool -x --raw -t 24 -n 1 "$exe" >"$tmp/manifest" 2>/dev/null
    cmp -s "$tmp/manifest" "$resources/drobi.manifest" || { why="no manifest 1 as drobi.manifest"; return 1; }
    grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$tmp/manifest" \
        || { why="the manifest does not ask for the common controls 6.0"; return 1; }
}

# Each PE file in the folder: its imports are in the folder (names compared as Windows does,
# ignoring case), in the system folder, or API sets (api-ms-win-*, names the loader of Windows 8
# and later maps onto its own DLLs; Qt 6 needs Windows 10), and no DLL in the folder is one
# nobody loads.
loads_alone() {
    local file dll missing=() used=() unused=() base
    declare -A beside=()
    for file in "$folder"/*.dll; do
        base=$(basename "$file")
        beside[${base,,}]=1
    done
    while IFS= read -r -d '' file; do
        while read -r dll; do
            if [ -n "${beside[${dll,,}]:-}" ]; then
                used+=("${dll,,}")
            elif [[ ${dll,,} != api-ms-win-* ]] && ! find "$system" -maxdepth 1 -iname "$dll" | grep -q .; then
                missing+=("${file#"$folder"/} needs $dll")
            fi
        done < <(imports "$file")
    done < <(find "$folder" -iname '*.exe' -print0 -o -iname '*.dll' -print0)
    for base in "${!beside[@]}"; do
        [[ " ${used[*]} " == *" $base "* ]] || unused+=("$base")
    done
    why="${missing[*]:+missing: ${missing[*]}}${unused[*]:+ unused: ${unused[*]}}"
    [ ${#missing[@]} -eq 0 ] && [ ${#unused[@]} -eq 0 ]
}

# Qt finds its plugins in the program's folder: the windows platform, the Windows styles and the
# ico reader (the window icon).
plugins() {
    local plugin absent=()
    for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll; do
        [ -f "$folder/$plugin" ] || absent+=("$plugin")
    done
    why="${absent[*]:+absent: ${absent[*]}}"
    [ ${#absent[@]} -eq 0 ]
}

check "drobi.exe is a Windows GUI program" gui_program
check "drobi.exe carries the main icon, 32x32 in 16 colours, as drobi.ico" main_icon
check "drobi.exe carries drobi.manifest, which asks for the common controls 6.0" manifest
check "the platform, style and ico plugins are in the folder" plugins
check "every DLL imported in the folder is beside drobi.exe or Windows' own, and every DLL beside it is used" loads_alone

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
