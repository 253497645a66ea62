// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Label;

// The controls' side of Qt's accessibility, which screen readers read through AT-SPI; what a
// control carries for it is in AccessibilityMarks.h.
class Accessibility
{
public:
    // Makes image boxes, labels and speed buttons known to screen readers by their own
    // interfaces. Call it before the first control is made: Qt keeps the interface it first made
    // for an object.
    static void install();

    // Says that the number a count label shows changed.
    static void valueChanged(Label *count);
};
