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
    // A drawing at the right of the sheet, cut into parts of which some are hatched.
    //   Square: its diagonals and midlines cut it into 8 equal triangles, numbered
    //   counter-clockwise from the upper half of the right side.
    //   Rectangle: its diagonals cut it into 4 triangles, numbered by the side each stands on (Side).
    enum class Figure { None, Square, Rectangle };
    // The sides of the rectangle, counter-clockwise from the right as its triangles are numbered.
    enum class Side { Right, Top, Left, Bottom };

    struct Task
    {
        QString question;
        QStringList options; // 1) to 4); a button beyond the last option is a wrong answer
        int answer;          // the number of the right option, 1 to 4
        int height;          // of the picture; every picture is pictureWidth wide
        Layout layout;
        Figure figure = Figure::None;
        QString display = {};      // a line set large and centred between the question and the options
        std::vector<int> hatched = {}; // the figure's parts drawn hatched, by their numbers above
    };

    static constexpr int pictureWidth = 730;

    static int count();
    static const Task &task(int number); // 1 to count()

    // Markup as it is printed: "~" becomes a no-break space, the rest stays.
    static QString printed(const QString &markup);
    static int parts(Figure figure);

    // Markup as a teacher reads it aloud, in words that a speech synthesizer reads as words
    // rather than naming signs: "{3/8}" becomes "три восьмых", "80~км/ч" "80 километров в час",
    // ">" "больше", "≤" "меньше или равно", "{box}" "пустая клетка", "5%" "5 процентов"; each
    // number in the case the word before it asks for ("меньше одного", "равно одной второй"); a
    // colon, semicolon, dash or bracket becomes the pause of a comma, and quotation marks are
    // left out.
    static QString spoken(const QString &markup);
    // An option as its answer button says it: "2, три восьмых", or that there is none.
    static QString spokenOption(const Task &task, int number);
    // What the figure shows a sighted pupil: how it is cut, into how many parts, how many hatched.
    static QString figureDescription(const Task &task);
    // The task as a screen reader reads it: the question, the display line and the figure if there
    // are any, then each option on a line of its own, as its answer button says it.
    static QString description(const Task &task);

private:
    static const std::vector<Task> &tasks();
};
