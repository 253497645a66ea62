// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

// What every one of drobi's controls tells a screen reader on Linux of where it is: its box in
// the pixels it is drawn in, divided by the scale the desktop itself sets (GDK_SCALE). Qt's own interfaces
// give the box in Qt's logical pixels (the drawn box divided by drobi's scale, QT_SCALE_FACTOR or
// Xft.dpi), which Qt's AT-SPI bridge passes on as the control's extents: a magnifier then follows
// the focus to the wrong place, and a screen reader asking at the pointer's position, which is in
// pixels as drawn, finds no control there. Where drobi's scale is the desktop's, the two are the
// same. A point asked for (childAt) is in the same pixels, as the extents are. On Windows the box
// is Qt's own, which Qt's UI Automation bridge scales to the screen's pixels.
class AccessibleControl : public QAccessibleWidget
{
public:
    AccessibleControl(QWidget *control, QAccessible::Role role);

    QRect rect() const override;

    // A widget's box in those pixels, the screen's top left corner at 0, 0.
    static QRect onDesktop(const QWidget *widget);
};
