// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AccessibleControl.h"

class Stopwatch;

// What a screen reader sees of the stopwatch's display: one static text, the time in words
// ("две минуты пятнадцать и восемь десятых секунды"), made from the stopwatch's counters each
// time it is asked for. Its change is told once a second while the stopwatch runs, not at each
// tick, and a screen reader does not speak it (the display never has the focus): a running
// stopwatch costs a screen reader little and never talks over the tasks.
class StopwatchAccessible : public AccessibleControl
{
public:
    StopwatchAccessible(QWidget *display, const Stopwatch &stopwatch);

    // Makes display (the frame behind the digits) read as the stopwatch's time. Call it before
    // anything asks for display's interface. The text is only made when a screen reader asks,
    // which it does from the event loop, never while the window is being destroyed.
    static void attach(QWidget *display, const Stopwatch &stopwatch);

    QString text(QAccessible::Text t) const override;

private:
    const Stopwatch &m_stopwatch;
};
