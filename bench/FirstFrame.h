// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QWidget;

// Ends a start-up measurement at the first frame of a window: at the first Paint the window
// receives, once that frame is painted and handed to the screen, it prints on stdout
// "first-frame-ns N", the nanoseconds since the CLOCK_MONOTONIC instant that the launcher put in
// DROBI_BENCH_START_NS just before starting the process, and quits the application.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    QWidget *m_window;
    bool m_painted = false;
};
