# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The tests of debian/tests, which Debian's CI runs with autopkgtest against the installed
package, run here as autopkgtest runs them, against the program the suite built: from the top of
the source tree, with a temporary and an artifacts folder of their own; each passes when it ends
with 0, writes nothing on stderr (unless its Restrictions allow it) and nothing into the source
tree, and the packages its Depends names are packages of this system (scripts/setup test
installs them).

tests/package/autopkgtest.sh runs them with autopkgtest itself, against the package installed.
CTest runs this with DROBI_SOURCE_DIR, DROBI (the program) and DROBI_TESTS_DIR (the folder the
tests' artifacts are left in) set.
"""
import os
import pathlib
import re
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ["DROBI_SOURCE_DIR"])
# A test's programs may take a minute to start on a loaded machine; a test that hangs fails here.
TEST_TIMEOUT = 240


def stanzas():
    """debian/tests/control as deb822 stanzas: field names in lower case, continuation lines
    joined, comments left out."""
    found = []
    for block in re.split(r"\n\s*\n", (SOURCE / "debian/tests/control").read_text()):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0].isspace() and name:
                fields[name] += " " + line.strip()
            else:
                name, _, value = line.partition(":")
                name = name.strip().lower()
                fields[name] = value.strip()
        if fields:
            found.append(fields)
    return found


TESTS = [(name, stanza) for stanza in stanzas() for name in stanza.get("tests", "").replace(",", " ").split()]


def test_control_names_tests():
    assert TESTS, "debian/tests/control names no test"


@pytest.mark.parametrize("name, stanza", TESTS, ids=[name for name, _ in TESTS])
def test_depends_are_packages_of_this_system(name, stanza):
    """Each package the test depends on (the first of alternatives; drobi itself aside, which is
    the program built here) is installed, so that a misspelt or vanished name fails here rather than in Debian's CI."""
    wanted = {relation.split("|")[0].split()[0] for relation in stanza.get("depends", "").split(",")
              if relation.strip()} - {"drobi", "@"}
    missing = [package for package in sorted(wanted)
               if subprocess.run(["dpkg-query", "-W", "-f", "${Status}", package], capture_output=True,
                                 text=True).stdout != "install ok installed"]
    assert not missing, "%s depends on packages not installed here: %s" % (name, ", ".join(missing))


def source_files():
    """The files of the source tree, the build folders and git's own left out."""
    return {str(path.relative_to(SOURCE)) for top in SOURCE.iterdir()
            if not top.name.startswith((".git", "build", "obj-"))
            for path in ([top] if top.is_file() else top.rglob("*"))}


@pytest.mark.parametrize("name, stanza", TESTS, ids=[name for name, _ in TESTS])
def test_passes_against_the_built_program(name, stanza, tmp_path):
    script = SOURCE / "debian/tests" / name
    assert script.is_file() and os.access(script, os.X_OK), "debian/tests/%s is not an executable file" % name
    artifacts = pathlib.Path(os.environ["DROBI_TESTS_DIR"]) / name
    artifacts.mkdir(parents=True, exist_ok=True)
    env = dict(os.environ, AUTOPKGTEST_TMP=str(tmp_path), AUTOPKGTEST_ARTIFACTS=str(artifacts))
    before = source_files()
    run = subprocess.run([str(script)], cwd=SOURCE, env=env, capture_output=True, text=True,
                         timeout=TEST_TIMEOUT)
    print(run.stdout)
    # What a test writes into the tree the suite's reuse lint may read at that moment.
    assert sorted(source_files() - before) == [], "it wrote into the source tree"
    assert run.returncode == 0, "exit code %d: %s%s" % (run.returncode, run.stdout, run.stderr)
    if "allow-stderr" not in stanza.get("restrictions", "").replace(",", " ").split():
        assert run.stderr == "", "it wrote on stderr, which fails it in autopkgtest: %s" % run.stderr
