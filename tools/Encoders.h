// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

#include <cstdint>

// Writers for the file formats the program embeds, each built on the library that owns the
// format (libjpeg, giflib) or, for the icon, on the bytes themselves.
namespace Encoders {

// An RGB colour as the colour tables hold it.
struct Rgb
{
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// A picture already reduced to a palette: one index a pixel, row by row.
struct IndexedImage
{
    int width = 0;
    int height = 0;
    QVector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[y * width + x]; }
};

// A baseline JFIF 1.01 file, 8-bit YCbCr with 2x2 luma sampling, at the given quality.
QByteArray jpeg(const QImage &image, int quality);

// The file at the highest quality, in steps of 5 from 85 down to 30, that stays within
// limitBytes. The quality used goes to *used.
QByteArray jpegUnder(const QImage &image, int limitBytes, int *used);

// A GIF file as it is laid out: the logical screen and its global colour table, a graphic
// control extension if any, then one image at its place on the screen, with a local colour table
// if any, its rows in order or interlaced. A colour table holds a power of two colours.
struct GifLayout
{
    bool gif89 = true; // the version the header names: GIF89a, else GIF87a
    int screenWidth = 0;
    int screenHeight = 0;
    QVector<Rgb> globalPalette; // none where empty
    int controlFlags = -1;      // the packed byte of a graphic control extension; none where -1
    int transparentIndex = 0;   // the extension's transparent colour index
    int left = 0;               // the image's place on the screen
    int top = 0;
    IndexedImage image;
    QVector<Rgb> localPalette; // none where empty
    bool interlaced = false;
};

// The file's bytes, or none where giflib refuses the layout.
QByteArray gif(const GifLayout &layout);

// A GIF87a file: one image, the palette as global colour table, no extensions.
bool gif87(const QString &fileName, const IndexedImage &image, const QVector<Rgb> &palette);

// A GIF89a file: a global colour table, a graphic control extension naming the transparent
// index, then one image that carries its own local colour table.
bool gif89Transparent(const QString &fileName, const IndexedImage &image,
                      const QVector<Rgb> &globalPalette, const QVector<Rgb> &localPalette,
                      int transparentIndex);

// A Windows icon holding one 4-bit image: BITMAPINFOHEADER, a 16-entry palette, the XOR
// bitmap and the AND mask (set where the icon is transparent).
QByteArray ico4(const IndexedImage &image, const QVector<Rgb> &palette,
                const QVector<bool> &transparent);

bool writeFile(const QString &fileName, const QByteArray &bytes);

} // namespace Encoders
