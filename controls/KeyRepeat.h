// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QKeyEvent;

// Tells a held key's repeats from its presses, for the whole program (the keyboard is one).
//
// Windows repeats a held key with presses alone, and Qt marks them as repeats. The X server
// repeats it as a release and a press of one time; Qt marks the pair as a repeat only when it
// finds the press already queued behind the release, which a busy program often does not, and
// what the server says of a key is the key now, not at the release. So the key events the X
// server sends are watched as they come in, before Qt makes key events of them: a press at the
// very time of the release of its key just before it is a repeat.
namespace KeyRepeat {
// From now on, watches the key events the X server sends.
void watchTheXServer();
// Whether the press repeats a key held down rather than pressing it anew. Give it the press's
// ShortcutOverride, which Qt sends before each press with the X server's time (Qt 6.4's press
// itself carries no time).
bool isRepeat(const QKeyEvent &press);
}
