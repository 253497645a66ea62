#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# debian/tests as Debian's CI runs them: the source and binary packages built with
# dpkg-buildpackage, then autopkgtest on them with its null virtualisation server, which installs
# the package and what the tests depend on into this very system and runs the tests there.
#
#   tests/package/autopkgtest.sh       as root, from the source tree, on a system that may be
#                                      changed (a fresh one: it installs packages)
#
# It needs root and some minutes, so it is not part of the CTest suite; the suite runs the same
# tests against the program it builds (tests/package/test_debian_tests.py).
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "$0: run it as root, on a system it may change" >&2; exit 2; }

export DEBIAN_FRONTEND=noninteractive
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "set-up and autopkgtest"
scripts/setup >/dev/null
apt-get -o DPkg::Lock::Timeout=600 install -y -q autopkgtest >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
step "dpkg-buildpackage"
mkdir "$work/drobi"
tar --exclude=./.git --exclude='./build*' -cf - . | tar -xf - -C "$work/drobi"
(cd "$work/drobi" && dpkg-buildpackage -us -uc >"$work/build.log" 2>&1) || { tail -40 "$work/build.log"; fail "dpkg-buildpackage"; }
changes=$(ls "$work"/drobi_*.changes)

step "autopkgtest $(basename "$changes") -- null"
# Exit code 0 only when every test ran and passed (2: one was skipped, 4: one failed, 8: none).
status=0
autopkgtest --output-dir "$work/output" "$changes" -- null || status=$?
if [ "$status" -ne 0 ]; then
    # What the programs the tests started wrote, left in the tests' artifacts.
    find "$work/output" -path '*artifacts*' -type f -name '*.log' -exec tail -n 20 -v {} + || true
    fail "autopkgtest ended with $status"
fi
echo "autopkgtest: all tests passed"
