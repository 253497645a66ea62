// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

FirstFrame::FirstFrame(QWidget *window)
    : m_window(window)
{
    window->installEventFilter(this);
}

bool FirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        // Queued: the children's paint and the flush of this frame come first.
        QMetaObject::invokeMethod(this, &FirstFrame::report, Qt::QueuedConnection);
    }
    return false;
}

void FirstFrame::report()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char *start = std::getenv("DROBI_BENCH_START_NS");
    if (start) {
        const long long elapsed = now.tv_sec * 1000000000LL + now.tv_nsec - std::atoll(start);
        std::printf("first-frame-ns %lld\n", elapsed);
    } else {
        std::fputs("DROBI_BENCH_START_NS is not set: start this program with firstframe_run\n", stderr);
    }
    std::fflush(stdout);
    QCoreApplication::quit();
}
