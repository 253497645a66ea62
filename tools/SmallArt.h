// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Encoders.h"

#include <QVector>

// The small pictures: the stopwatch digits, the mascot and the window icon, each drawn and
// then reduced to the palette its file format holds.
namespace SmallArt {

struct Indexed
{
    Encoders::IndexedImage image;
    QVector<Encoders::Rgb> palette;
};

// A 26 by 40 seven-segment digit on a light grey ground, 64 shades from ground to segment.
Indexed digit(int d);

// The 67 by 78 owl. palette has 256 entries; index 255 is black, the only pure black entry,
// and marks every pixel outside the owl. overview is a 32-entry table of the owl's main colours.
struct Owl
{
    Indexed indexed;
    QVector<Encoders::Rgb> overview;
};
Owl owl();

// The 32 by 32 window icon in the 16 colours of the classic palette; transparent marks the
// pixels outside it.
struct Icon
{
    Indexed indexed;
    QVector<bool> transparent;
};
Icon icon();

} // namespace SmallArt
