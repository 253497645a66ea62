// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

class QWidget;

// Whether Qt can draw the window on the screens it has, asked once the QApplication and the
// window are made and before the window is shown: Qt takes any scale factor it is given (0, a
// negative one, nan, inf) and then never shows the window or crashes drawing it, takes one at
// which the window is larger than its screen, and on a display of too few colours it has nothing
// to draw with.
class ScreenCheck
{
public:
    // Why the window cannot be shown, as the end of the program's one line, or an empty string
    // where it can.
    static std::string problem(const QWidget &window);
};
