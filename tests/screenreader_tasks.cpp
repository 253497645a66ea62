// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the tasks as the test of the real accessibility bus (screenreader.py) goes through
// them, as JSON: for each task, first to last, its right answer (from tests/Expected.h) and the
// description a screen reader is given of it (from the program's task set).

#include "Expected.h"
#include "TaskSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int main()
{
    QJsonArray tasks;
    for (int n = 1; n <= Expected::taskCount; ++n)
        tasks.append(QJsonObject{{QStringLiteral("answer"), Expected::answer(n)},
                                 {QStringLiteral("description"), TaskSet::description(TaskSet::task(n))}});
    std::fputs(QJsonDocument(tasks).toJson().constData(), stdout);
    return 0;
}
