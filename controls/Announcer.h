// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// Says a short text to the pupil's screen reader at once, whatever has the focus: a verdict, the
// new task, the end of the set. It draws nothing and takes no focus.
//
// Screen readers say a change of a label only when the label has the focus, so a verdict shown
// in a label goes unheard. Where Qt has announcements (6.8 on), the text is sent as one. Before
// that, this is an object with the role of a notification that is hidden and shown again with the
// text as its name: Orca speaks a notification as it is shown, the same text twice included.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void say(const QString &text);
};
