#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package on a fresh Debian, as an administrator installs it: builds it with
# dpkg-buildpackage, installs it with apt, starts the installed program and closes it, finds its
# manual page with man -k, removes and purges it, and checks that no file of it is left and that
# the desktop's triggers updated the menu's and the icon theme's caches both times. Then the
# upgrade from the previous release (the newest tag vVERSION below HEAD of another version),
# built from its commit: its package installed, then this one, one package of this version with
# this one's files and none of the previous one's others, and nothing left after the purge.
#
#   tests/package/fresh-install.sh       as root, from the source tree, on a system that may be
#                                        changed (a fresh one: it installs and removes packages)
#
# It needs root and some minutes, so it is not part of the CTest suite.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "$0: run it as root, on a system it may change" >&2; exit 2; }

export DEBIAN_FRONTEND=noninteractive
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "set-up and the tools of this check"
scripts/setup >/dev/null
# What a desktop has that reacts to an installed program (the menu's and the icon theme's caches,
# updated by dpkg's triggers), and an X server with a window manager to start it in, made as the
# desktop tests make them (tests/xdesktop.sh).
# git makes the previous release's tree from its commit.
apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    desktop-file-utils gtk-update-icon-cache hicolor-icon-theme xvfb xauth openbox xdotool wmctrl \
    python3-xlib python3-ewmh python3-pil git >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
step "dpkg-buildpackage"
mkdir "$work/drobi"
tar --exclude=./.git --exclude='./build*' -cf - . | tar -xf - -C "$work/drobi"
(cd "$work/drobi" && dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) || { tail -40 "$work/build.log"; fail "dpkg-buildpackage"; }
deb=$(ls "$work"/drobi_*.deb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

# Every file outside the folders that change on their own, with its modification time.
snapshot() {
    find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run -o -path /root \
        -o -path /var/log -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg \
        -o -path /newcomer \) -prune -o -print | sort
}
icon_cache=/usr/share/icons/hicolor/icon-theme.cache
menu_cache=/usr/share/applications/mimeinfo.cache
stamp() { stat -c %Y.%y "$1" 2>/dev/null || echo none; }

step "the packages it depends on and recommends, then a system to compare with"
# Installed without the package itself, so that what it leaves behind is not part of the system
# it is compared with.
apt-get -o DPkg::Lock::Timeout=600 satisfy -y -q \
    "$(dpkg-deb -f "$deb" Depends), $(dpkg-deb -f "$deb" Recommends)" >/dev/null
snapshot >"$work/before"
icon_before=$(stamp "$icon_cache") menu_before=$(stamp "$menu_cache")
sleep 1.1

step "apt-get install $(basename "$deb")"
apt-get -o DPkg::Lock::Timeout=600 install -y "$deb" 2>&1 | tee "$work/install.log" | grep -E 'Setting up drobi|Processing triggers'
dpkg -L drobi >"$work/files"
grep -q 'Processing triggers for desktop-file-utils' "$work/install.log" || fail "the menu's trigger did not run on install"
grep -q 'Processing triggers for hicolor-icon-theme\|Processing triggers for gtk-update-icon-cache' "$work/install.log" \
    || fail "the icon theme's trigger did not run on install"
[ "$(stamp "$icon_cache")" != "$icon_before" ] || fail "$icon_cache was not rewritten on install"
[ "$(stamp "$menu_cache")" != "$menu_before" ] || fail "$menu_cache was not rewritten on install"
grep -q drobi "$icon_cache" || fail "$icon_cache does not hold the drobi icon"
echo "icon cache and menu cache rewritten; the icon cache holds drobi"

step "man -k drobi"
found=$(man -k drobi)
echo "$found"
grep -q '^drobi (1) *- exercise on common fractions' <<<"$found" || fail "man -k does not find drobi(1)"

step "start the installed drobi and close it"
tmp=$work
. tests/xdesktop.sh
start_desktop
mkdir -m 700 "$work/home" "$work/runtime"
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" drobi 2>"$work/drobi.err" &
app=$!
echo "$app" >"$work/app.pid"
window=$(timeout 30 xdotool search --sync --onlyvisible --class drobi | head -n 1) || fail "no drobi window: $(cat "$work/drobi.err")"
echo "window $window: $(xdotool getwindowname "$window")"
wmctrl -i -c "$window"
status=0
timeout 20 tail --pid="$app" -f /dev/null || fail "drobi did not end when its window was closed"
wait "$app" || status=$?
stop_desktop
[ "$status" -eq 0 ] || fail "drobi ended with $status: $(cat "$work/drobi.err")"
echo "drobi ended with 0"
written=$(find "$work/home" "$work/runtime" -mindepth 1)
[ -z "$written" ] || fail "drobi wrote into its home or runtime folder: $written"
echo "nothing written into its home or runtime folder"

step "apt-get purge drobi"
sleep 1.1
icon_installed=$(stamp "$icon_cache") menu_installed=$(stamp "$menu_cache")
apt-get -o DPkg::Lock::Timeout=600 purge -y drobi 2>&1 | tee "$work/purge.log" | grep -E 'Removing drobi|Purging|Processing triggers'
grep -q 'Processing triggers for desktop-file-utils' "$work/purge.log" || fail "the menu's trigger did not run on removal"
[ "$(stamp "$icon_cache")" != "$icon_installed" ] || fail "$icon_cache was not rewritten on removal"
[ "$(stamp "$menu_cache")" != "$menu_installed" ] || fail "$menu_cache was not rewritten on removal"
# With no icon left in the theme, the trigger removes the cache.
[ ! -e "$icon_cache" ] || ! grep -q drobi "$icon_cache" || fail "$icon_cache still holds the drobi icon"
if [ -e "$icon_cache" ]; then
    echo "menu cache rewritten; icon cache rewritten without drobi"
else
    echo "menu cache rewritten; icon cache removed with the theme's last icon"
fi
left=()
while read -r file; do
    [ "$file" = /. ] && continue
    # Folders that other packages own stay, and must.
    [ -d "$file" ] && dpkg -S "$file" >/dev/null 2>&1 && continue
    [ -e "$file" ] && left+=("$file")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
dpkg-query -W drobi >/dev/null 2>&1 && fail "dpkg still knows drobi: $(dpkg-query -W -f='${Status}' drobi)"
snapshot >"$work/after"
diff "$work/before" "$work/after" >"$work/diff" || { cat "$work/diff"; fail "the system differs from before the install"; }
echo "none of its $(wc -l <"$work/files") files and folders is left; the system's files are those before the install"

version=$(dpkg-deb -f "$deb" Version)
previous_tag=$(git tag --merged HEAD --list 'v[0-9]*' --sort=-version:refname | grep -vxF "v$version" | head -n 1 || true)
[ -n "$previous_tag" ] || fail "no tag of an earlier release below HEAD (git fetch --tags)"
step "the previous release, $previous_tag, from its commit: dpkg-buildpackage"
# In a folder of its own, where dpkg-buildpackage leaves its package beside it.
mkdir "$work/previous"
git worktree add --quiet --detach "$work/previous/drobi" "$previous_tag" >/dev/null
trap 'git worktree remove --force "$work/previous/drobi" 2>/dev/null; rm -rf "$work"' EXIT
# What it needs to build that this tree does not.
apt-get -o DPkg::Lock::Timeout=600 build-dep -y -q "$work/previous/drobi" >/dev/null
# Its tests were run when it was released: its package is what it was without them.
(cd "$work/previous/drobi" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b >"$work/previous-build.log" 2>&1) ||
    { tail -40 "$work/previous-build.log"; fail "dpkg-buildpackage of $previous_tag"; }
previous_deb=$(ls "$work"/previous/drobi_*.deb)
previous_version=$(dpkg-deb -f "$previous_deb" Version)
echo "$(basename "$previous_deb"): $(stat -c %s "$previous_deb") bytes"
apt-get -o DPkg::Lock::Timeout=600 satisfy -y -q \
    "$(dpkg-deb -f "$previous_deb" Depends), $(dpkg-deb -f "$previous_deb" Recommends)" >/dev/null
snapshot >"$work/before-upgrade"

step "apt-get install $(basename "$previous_deb"), then $(basename "$deb")"
apt-get -o DPkg::Lock::Timeout=600 install -y "$previous_deb" 2>&1 | grep -E 'Setting up drobi'
dpkg -L drobi >"$work/previous-files"
apt-get -o DPkg::Lock::Timeout=600 install -y "$deb" 2>&1 | grep -E 'Unpacking drobi|Setting up drobi'
installed=$(dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' 'drobi*')
[ "$installed" = "drobi $version ii " ] || fail "installed after the upgrade: $installed"
dpkg -L drobi | cmp -s - "$work/files" || fail "the upgraded package lists other files than this one's: $(dpkg -L drobi | diff - "$work/files")"
dpkg --verify drobi || fail "the installed files are not this package's"
gone=()
while read -r file; do
    [ "$file" = /. ] || [ -d "$file" ] || grep -qxF "$file" "$work/files" || { [ -e "$file" ] && gone+=("$file"); }
done <"$work/previous-files"
[ ${#gone[@]} -eq 0 ] || fail "files of $previous_version left after the upgrade: ${gone[*]}"
echo "one package, drobi $version, with its own files; none of $previous_version's others left"

step "apt-get purge drobi after the upgrade"
apt-get -o DPkg::Lock::Timeout=600 purge -y drobi 2>&1 | grep -E 'Removing drobi|Purging'
dpkg-query -W drobi >/dev/null 2>&1 && fail "dpkg still knows drobi: $(dpkg-query -W -f='${Status}' drobi)"
snapshot >"$work/after-upgrade"
diff "$work/before-upgrade" "$work/after-upgrade" >"$work/diff" || { cat "$work/diff"; fail "the system differs from before the previous release's install"; }
echo "upgraded from $previous_version and purged: the system's files are those before"
echo "fresh install: all checks passed"
