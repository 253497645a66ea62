// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

// Says a short text to the pupil's screen reader at once, whatever has the focus: a verdict, the
// new task, the end of the set. It draws nothing and takes no focus.
//
// Screen readers say a change of a label only when the label has the focus, so a verdict shown
// in a label goes unheard. Where Qt has announcements (6.8 on), the text is sent as one. Before
// that, this is an object with the role of a notification that is hidden and shown again with the
// text: Orca speaks a notification as it is shown, the same text twice included. The text is
// the name of a label inside the notification, not the notification's own: Orca 43 speaks the
// notification's role and then its labels, and puts on the braille display only those labels
// (the notification's own name never reaches it). Texts said in one turn of the event loop (the
// stopwatch's reset and the new task on "повторить") are shown together at the end of the turn:
// Orca 43 reads a notification shown twice before it looks as it last was, and says it once.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void say(const QString &text);

private:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    void showWaiting();

    QLabel *m_text;
    QStringList m_waiting;
#endif
};
