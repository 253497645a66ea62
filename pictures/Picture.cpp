// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Picture.h"

#include "GifDecoder.h"
#include "JpegDecoder.h"

namespace {
bool reducedColourScreen = false;

QString doubleName(const QString &name)
{
    return name + QStringLiteral(" (double size)");
}
} // namespace

Picture::Raster Picture::loadRaster(Kind kind, const QByteArray &bytes, const QString &name)
{
    Raster raster;
    switch (kind) {
    case Kind::None:
        return raster;
    case Kind::Jpeg:
        raster.size = JpegDecoder(bytes, name).readSize();
        break;
    case Kind::Gif: {
        GifDecoder decoder(bytes, name);
        if (decoder.decode()) {
            raster.bitmap = decoder.bitmap();
            raster.transparentColor = decoder.transparentColor();
            raster.size = raster.bitmap.size();
        }
        break;
    }
    }
    if (!raster.size.isEmpty())
        raster.bytes = bytes;
    return raster;
}

Picture Picture::load(Kind kind, const QByteArray &bytes, const QString &name,
                      const QByteArray &doubleBytes)
{
    Picture picture;
    picture.m_name = name;
    picture.m_single = loadRaster(kind, bytes, name);
    if (picture.m_single.size.isEmpty())
        return picture;
    picture.m_kind = kind;
    if (doubleBytes.isEmpty())
        return picture;

    Raster twice = loadRaster(kind, doubleBytes, doubleName(name));
    if (twice.size.isEmpty())
        return picture;
    if (twice.size != 2 * picture.m_single.size) {
        qWarning("Picture %s is %d by %d, not twice the size of the picture itself; it is left out",
                 qUtf8Printable(doubleName(name)), twice.size.width(), twice.size.height());
        return picture;
    }
    twice.bitmap.setDevicePixelRatio(2);
    picture.m_double = twice;
    return picture;
}

const QImage &Picture::decoded(const Raster &raster, int scale) const
{
    if (raster.bitmap.isNull() && m_kind == Kind::Jpeg && !raster.size.isEmpty()) {
        const QString name = scale > 1 ? doubleName(m_name) : m_name;
        raster.bitmap = JpegDecoder(raster.bytes, name).decode(reducedColourScreen);
        if (scale != 1)
            raster.bitmap.setDevicePixelRatio(scale);
        raster.size = raster.bitmap.isNull() ? QSize() : raster.size;
    }
    return raster.bitmap;
}

const QImage &Picture::bitmap(int scale) const
{
    if (scale > 1 && hasDouble()) {
        const QImage &image = decoded(m_double, 2);
        // A double picture found damaged is left out from now on.
        if (!image.isNull())
            return image;
    }
    return decoded(m_single, 1);
}

const QImage &Picture::transparentBitmap(int scale) const
{
    const QImage &pixels = bitmap(scale);
    const Raster &raster = this->raster(scale);
    if (!raster.transparentColor || pixels.isNull())
        return pixels;
    if (raster.transparentBitmap.isNull()) {
        QImage image = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRgb key = *raster.transparentColor & RGB_MASK;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] & RGB_MASK) == key)
                    line[x] = 0;
            }
        }
        raster.transparentBitmap = image;
    }
    return raster.transparentBitmap;
}

void Picture::setReducedColours(bool reduced)
{
    reducedColourScreen = reduced;
}

bool Picture::reducedColours()
{
    return reducedColourScreen;
}
