# SPDX-FileCopyrightText: 2026 drobi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzzer for SECONDS on a fresh copy of its seeds (the files matching SEEDS), so that
# what it adds to its corpus never lands among the embedded pictures.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(GLOB seeds "${SEEDS}")
file(COPY ${seeds} DESTINATION "${WORK}")

execute_process(
    COMMAND "${FUZZER}" "${WORK}" -max_total_time=${SECONDS} -max_len=${MAX_LEN}
            -timeout=10 -print_final_stats=1
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); the input that did it is saved in the current directory")
endif()
