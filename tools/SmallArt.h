// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Encoders.h"

#include <QImage>
#include <QPainter>
#include <QVector>

// The small pictures: the stopwatch digits, the mascot and the window icon, each drawn and
// then reduced to the palette its file format holds.
namespace SmallArt {

struct Indexed
{
    Encoders::IndexedImage image;
    QVector<Encoders::Rgb> palette;
};

// A 26 by 40 seven-segment digit on a light grey ground, 64 shades from ground to segment;
// scale 2 draws it 52 by 80.
Indexed digit(int d, int scale = 1);

// The 67 by 78 owl, or 134 by 156 at scale 2. palette has 256 entries; index 255 is black, the
// only pure black entry, and marks every pixel outside the owl. overview is a 32-entry table of
// the owl's main colours.
struct Owl
{
    Indexed indexed;
    QVector<Encoders::Rgb> overview;
};
Owl owl(int scale = 1);

// The window icon's one drawing, on a box of iconSide by iconSide, outlined lineWidth wide: every
// size and format of the icon is drawn from it.
constexpr int iconSide = 32;
void paintIcon(QPainter &painter, qreal lineWidth = 1);

// The 32 by 32 window icon in the 16 colours of the classic palette, drawn without smoothing;
// transparent marks the pixels outside it.
struct Icon
{
    Indexed indexed;
    QVector<bool> transparent;
};
Icon icon();

// The icon smoothed, painted over size by size pixels of the painter.
void paintSmoothIcon(QPainter &painter, int size);

// The icon smoothed, in full colour with an alpha channel, size by size pixels.
QImage smoothIcon(int size);

} // namespace SmallArt
