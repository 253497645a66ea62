// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

class PushButton;
class QWidget;
class TForm1;

// A pupil's hands on the window, for the Qt tests: clicks on the controls as a mouse gives them.
//
// A pass of clicks is written as a string: "1" to "4" press that answer button, "r" the right
// answer to the task on screen (from tests/Expected.h), "w" a wrong one (the button after the
// right one, "1" after "4"), "n" presses "далее" and "a" "повторить".
class Pupil
{
public:
    explicit Pupil(TForm1 &form);

    // k1 to k4.
    PushButton *answerButton(int number) const;

    // A left click in the middle of the control.
    static void click(QWidget *control);

    // Plays the clicks; returns the answer buttons pressed, in order.
    QList<int> play(const QString &clicks) const;

    // Every task answered right and moved on from, ending on the last task answered right.
    static QString rightPass();

    // Answers every task before task n right and moves on to it.
    void goToTask(int n) const;

private:
    TForm1 &m_form;
};
