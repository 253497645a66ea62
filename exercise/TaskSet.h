// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The tasks of the exercise, in the order they are shown: what each printed sheet says, its right
// answer, and how tools/drawart lays out its sheet. Everything else about the tasks comes from
// here: how many there are, the Tag of each picture store, the texts a screen reader speaks, and
// the pictures drawart draws (pictures/art/taskN.jpg).
//
// Markup in the question, the options and the display line: "{3/8}" is a fraction set as
// numerator over denominator, "{box}" an empty square to write a sign in, and "~" a no-break
// space that keeps its neighbours on one line.
class TaskSet
{
public:
    // How the numbered options stand under the question.
    enum class Layout {
        TwoColumns, // 1) and 2) on the left, 3) and 4) to their right
        Column,     // one under another
        Row,        // all on one line
    };
    // A drawing at the right of the sheet.
    enum class Figure { None, Square, Rectangle };

    struct Task
    {
        QString question;
        QStringList options; // 1) to 4); a button beyond the last option is a wrong answer
        int answer;          // the number of the right option, 1 to 4
        int height;          // of the picture; every picture is pictureWidth wide
        Layout layout;
        Figure figure = Figure::None;
        QString display = {}; // a line set large and centred between the question and the options
    };

    static constexpr int pictureWidth = 730;

    static int count();
    static const Task &task(int number); // 1 to count()

    // Markup as it is printed: "~" becomes a no-break space, the rest stays.
    static QString printed(const QString &markup);
    // Markup as plain text for a screen reader: "{3/8}" becomes "3/8", "{box}" "□", "~" a space.
    static QString spoken(const QString &markup);
    // The task as a screen reader reads it: the question, the display line if there is one, then
    // each option on a line of its own, numbered as printed: "2) 3/8".
    static QString description(const Task &task);

private:
    static const std::vector<Task> &tasks();
};
