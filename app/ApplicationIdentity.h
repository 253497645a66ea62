// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the desktop knows the program by, given to Qt once the QApplication is made: the name it
// shows, the desktop entry the program is started from (by which a Wayland desktop, and a
// taskbar that reads it, matches the window to the entry's name and icon), and the window's icon.
class ApplicationIdentity
{
public:
    static void apply();
};
