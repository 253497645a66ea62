// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class Label;
class QWidget;

// The controls' side of Qt's accessibility, which screen readers read through AT-SPI.
class Accessibility
{
public:
    // Makes image boxes and labels known to screen readers by their own interfaces. Call it
    // before the first control is made: Qt keeps the interface it first made for an object.
    static void install();

    // Leaves a control out of what a screen reader walks: one that only draws what another
    // control already says, only decorates, or only stores a picture.
    static void leaveOut(QWidget *control);
    static bool isLeftOut(const QWidget *control);

    // Names a label by its caption put into a pattern ("ошибки %1"), so that a screen reader's
    // review of the window reads the number with what it counts; the caption is its value too.
    static void nameByCaption(Label *label, const QString &pattern);
    static QString namePattern(const Label *label);

    // Says that the number a count label shows changed.
    static void valueChanged(Label *count);
};
