# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source of the program is compiled with the warnings on (-Wall -Wextra, which CMakeLists.txt
asks for): a probe that each of them warns about, compiled with the very command the build gives
each source (compile_commands.json), draws the warning.

CTest runs it with DROBI_BUILD_DIR (the build folder) and DROBI_SOURCE_DIR set.
"""
import json
import os
import pathlib
import shlex
import subprocess

import pytest

BUILD = pathlib.Path(os.environ["DROBI_BUILD_DIR"])
SOURCE = pathlib.Path(os.environ["DROBI_SOURCE_DIR"]).resolve()
# The folders of the program's own sources; the tests, tools and benchmarks are built with the same
# flags, but the program is what must stay clean.
PROGRAM_FOLDERS = ["app", "controls", "exercise", "pictures", "stopwatch"]

# One warning of each group, with code that draws it from gcc and clang alike and nothing else.
PROBES = [
    ("-Wall", "unused-variable", "int probe() { int unused = 0; return 1; }\n"),
    ("-Wextra", "missing-field-initializers",
     "struct Pair { int first; int second; };\nPair probe() { Pair pair = {1}; return pair; }\n"),
]


def program_commands():
    """(source, arguments) for each source of the program the build compiles."""
    entries = json.loads((BUILD / "compile_commands.json").read_text())
    commands = []
    for entry in entries:
        source = pathlib.Path(entry["file"]).resolve()
        if source.is_relative_to(SOURCE) and source.relative_to(SOURCE).parts[0] in PROGRAM_FOLDERS:
            arguments = entry.get("arguments") or shlex.split(entry["command"])
            commands.append((str(source.relative_to(SOURCE)), entry["directory"], arguments))
    return commands


def probe_command(arguments, probe):
    """The compiler and its options as the build gives them, for the probe alone and no output."""
    kept, skip = [], False
    for argument in arguments[1:]:
        if skip:
            skip = False
        elif argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif argument not in ("-c", "-MD", "-MMD") and not argument.endswith((".cpp", ".cc", ".cxx")):
            kept.append(argument)
    return [arguments[0], *kept, "-fsyntax-only", str(probe)]


@pytest.mark.parametrize("group, warning, code", PROBES, ids=[probe[0] for probe in PROBES])
def test_program_is_compiled_with_warnings_on(tmp_path, group, warning, code):
    commands = program_commands()
    assert len({source.split("/")[0] for source, _, _ in commands}) == len(PROGRAM_FOLDERS), (
        "compile_commands.json has no source of some folders of %s" % PROGRAM_FOLDERS)
    probe = tmp_path / "probe.cpp"
    probe.write_text(code)
    silent = []
    for source, directory, arguments in commands:
        result = subprocess.run(probe_command(arguments, probe), cwd=directory, capture_output=True, text=True)
        # gcc names it [-Wunused-variable] or [-Werror=unused-variable], clang [-Werror,-Wunused-variable].
        if not any(tag in result.stderr for tag in ("-W%s]" % warning, "=%s]" % warning)):
            silent.append(source)
    assert silent == [], "compiled without %s (no -W%s warning): %s" % (group, warning, ", ".join(silent))
