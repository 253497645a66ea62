// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QHash>

// The look the window is drawn in: its own colours, or the high-contrast look the desktop may ask
// for, in which each colour the window gives a control that has a stand-in is drawn as that
// stand-in. The controls keep the colours they were given (what the exercise reads back); only
// what they paint changes. One look for the whole program, which has one window.
class HighContrast
{
public:
    struct StandIn
    {
        QColor color;
        // Drawn as a broken bar, so that it is told from a whole one without its colour.
        bool broken = false;
    };

    static bool isOn();
    // The window's colours and their stand-ins, given once; then the look turned on or off. The
    // controls learn it from the palette change that comes with it.
    static void setStandIns(const QHash<QRgb, StandIn> &standIns);
    static void setOn(bool on);

    // What a colour is drawn as in the look now on.
    static StandIn drawn(const QColor &color);
};
