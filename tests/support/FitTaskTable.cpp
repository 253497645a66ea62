// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The task table of drawart's fit test (tests/drawart-fit.sh), in place of exercise/TaskTable.cpp:
// one task twice, its picture one pixel lower than its print needs and then just as high.
// FITTING_HEIGHT, what it needs, is what drawart printed as the task's least height when the test
// was written (tests/CMakeLists.txt): a change to how drawart lays out a sheet that changes it
// fails the test, and is measured again then, as the committed pictures are drawn again.

#include "TaskSet.h"

const std::vector<TaskSet::Task> &TaskSet::tasks()
{
    static const std::vector<Task> set = {
        {QStringLiteral("Какая из дробей больше?"), {QStringLiteral("{1/2}"), QStringLiteral("{1/3}")}, 1,
         FITTING_HEIGHT - 1, Layout::Column},
        {QStringLiteral("Какая из дробей больше?"), {QStringLiteral("{1/2}"), QStringLiteral("{1/3}")}, 1,
         FITTING_HEIGHT, Layout::Column},
    };
    return set;
}
