#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The arm64 package, cross-built on amd64 as Debian's cross builds make it
# (dpkg-buildpackage -a arm64 -Pcross,nocheck), and its program run under qemu-user beside the
# amd64 package's: the two windows pixel for pixel the same at start, after a wrong answer and
# after the right one (tests/package/arm64_window.py).
#
#   tests/package/arm64.sh       as root, from the source tree, on an amd64 Debian that may be
#                                changed (a fresh one: it adds the arm64 architecture to dpkg and
#                                installs arm64 libraries and the arm64 package)
#
# It needs root and a quarter of an hour, so it is not part of the CTest suite.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "$0: run it as root, on a system it may change" >&2; exit 2; }
[ "$(dpkg --print-architecture)" = amd64 ] || { echo "$0: it cross-builds on amd64" >&2; exit 2; }

export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
started=$SECONDS

step "set-up: the arm64 architecture, the cross compiler, the arm64 Build-Depends and qemu-user"
scripts/setup >/dev/null
dpkg --add-architecture arm64
apt_get update >/dev/null
# The X server, the buses and the harness the comparison reads the windows with.
apt_get install crossbuild-essential-arm64 xvfb openbox dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 \
    python3-xlib python3-ewmh python3-pil python3-pytest >/dev/null
apt_get build-dep -a arm64 -P cross,nocheck ./ >/dev/null
# qemu-user-static has the emulator as qemu-aarch64-static; from Debian 13 qemu-user's own
# qemu-aarch64 is static too. No binfmt handler is registered: the emulator is named.
if apt-cache show qemu-user-static >/dev/null 2>&1; then
    apt_get install qemu-user-static >/dev/null
else
    apt_get install qemu-user >/dev/null
fi
qemu=$(command -v qemu-aarch64-static || command -v qemu-aarch64) || fail "no qemu-aarch64 installed"
echo "set-up: $((SECONDS - started)) s"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for arch in arm64 amd64; do
    step "dpkg-buildpackage for $arch"
    built=$SECONDS
    mkdir -p "$work/$arch/drobi"
    tar --exclude=./.git --exclude='./build*' -cf - . | tar -xf - -C "$work/$arch/drobi"
    if [ "$arch" = arm64 ]; then options=(-a arm64 -Pcross,nocheck); else options=(); fi
    (cd "$work/$arch/drobi" && dpkg-buildpackage "${options[@]}" -us -uc -b >"$work/$arch/build.log" 2>&1) \
        || { tail -40 "$work/$arch/build.log"; fail "dpkg-buildpackage for $arch"; }
    echo "$(basename "$work/$arch"/drobi_*.deb): $((SECONDS - built)) s"
done

step "the arm64 package installed with its arm64 libraries, the amd64 one unpacked"
apt_get install "$work"/arm64/drobi_*_arm64.deb >/dev/null
dpkg-deb -x "$work"/amd64/drobi_*_amd64.deb "$work/amd64/root"

step "the two windows"
compared=$SECONDS
tests/package/arm64_window.py "$work/amd64/root/usr/bin/drobi" /usr/bin/drobi "$qemu"
echo "the windows compared in $((SECONDS - compared)) s; all of it took $((SECONDS - started)) s"
