// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the facts of support/Expected.h as shell variables, for the Windows build's tests in bash
// (scripts/windows compiles it):
//   task_count, task_answers (array), task_heights (array), picture_width, and layout, an associative
//   array from a control's name to "left top width height" in the window's client coordinates
//   (-1 for the size of a label, which fits its caption).

#include "support/Expected.h"

#include <cstdio>
#include <cstring>

namespace {

const Expected::Control *find(const char *name)
{
    for (const Expected::Control &control : Expected::controls)
        if (std::strcmp(control.name, name) == 0)
            return &control;
    return nullptr;
}

} // namespace

int main()
{
    std::printf("# Written from tests/support/Expected.h.\n");
    std::printf("task_count=%d\n", Expected::taskCount);
    std::printf("task_answers=(");
    for (const Expected::Task &task : Expected::tasks)
        std::printf(" %d", task.answer);
    std::printf(" )\ntask_heights=(");
    for (const Expected::Task &task : Expected::tasks)
        std::printf(" %d", task.height);
    std::printf(" )\npicture_width=%d\n", Expected::pictureWidth);

    std::printf("declare -gA layout=(\n");
    for (const Expected::Control &control : Expected::controls) {
        int left = control.left, top = control.top;
        for (const Expected::Control *parent = find(control.parent); parent; parent = find(parent->parent)) {
            left += parent->left;
            top += parent->top;
        }
        std::printf("    [%s]=\"%d %d %d %d\"\n", control.name, left, top, control.width, control.height);
    }
    std::printf(")\n");
    return 0;
}
