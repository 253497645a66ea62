// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// The display the program opens, chosen before Qt starts: Qt aborts when the platform it is
// given cannot connect, so each display is tried here first, the way Qt will open it.
class DesktopDisplay
{
public:
    // Chooses X11 where its display opens (only there can the window keep itself above other
    // programs' windows), else Wayland where its display answers and Qt's Wayland plugin is
    // installed; a platform named in QT_QPA_PLATFORM is tried first, the other one after it.
    // Sets QT_QPA_PLATFORM and returns an empty string, or returns the one line that says which
    // display could not be used. A platform other than X11 or Wayland is left to Qt.
    static std::string choose();
};
