# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop tests run by hand as the README says, from build/tests/desktop with DROBI,
DROBI_EXPECTED and DROBI_ART alone: every file is collected and the install test installs, with
nothing of what else CTest gives them; without DROBI the run stops and names it."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

HERE = Path(__file__).resolve().parent
# What only CTest sets, and what a hand run is given.
CTEST_ONLY = ("DROBI_QT_VERSION", "DROBI_BUILD_DIR", "CMAKE_COMMAND", "DROBI_SHOTS")
HAND = ("DROBI", "DROBI_EXPECTED", "DROBI_ART")


@pytest.mark.parametrize("given, arguments, code, said", [
    (HAND, ["--collect-only"], 0, "tests collected"),
    (HAND, ["-k", "test_program_is_installed or test_version_is_the_same_in_every_text"], 0, "2 passed"),
    (("DROBI_EXPECTED", "DROBI_ART"), ["--collect-only"], 2, "DROBI is not set"),
], ids=["collected", "installed", "without-DROBI"])
def test_run_by_hand(tmp_path, given, arguments, code, said):
    env = {k: v for k, v in os.environ.items() if k not in CTEST_ONLY + HAND}
    env.update({k: os.environ[k] for k in given})
    env["DROBI_SHOTS"] = str(tmp_path)
    run = subprocess.run([sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-q", str(HERE), *arguments],
                         env=env, capture_output=True, text=True)
    output = run.stdout + run.stderr
    assert (run.returncode, said in output) == (code, True), output[-3000:]
