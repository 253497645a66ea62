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
//
// The same words are its text too, read through the text interface each time a reader asks, and
// always of one length, padded with spaces: Orca 43's review of the window keeps a control's
// name from when the review began, but reads a text afresh between the offsets it found then.
class StopwatchAccessible : public AccessibleControl, public QAccessibleTextInterface
{
public:
    StopwatchAccessible(QWidget *display, const Stopwatch &stopwatch);

    // Makes display (the frame behind the digits) read as the stopwatch's time. Call it before
    // anything asks for display's interface. The text is only made when a screen reader asks,
    // which it does from the event loop, never while the window is being destroyed.
    static void attach(QWidget *display, const Stopwatch &stopwatch);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    // The time as a text of one line, read only, with no selection and no cursor.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QString paddedTime() const;

    const Stopwatch &m_stopwatch;
};
