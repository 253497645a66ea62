// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Picture.h"

#include <QIcon>

// The pictures carried inside the executable, each with its double-size drawing.
namespace EmbeddedPictures {

Picture task(int number);   // pictures/art/taskN.jpg, one for each task of the exercise
Picture digit(int digit);   // 0 to 9: a seven-segment glyph
Picture mascot();
QIcon windowIcon();          // resources/drobi.ico, the program's main icon

} // namespace EmbeddedPictures
