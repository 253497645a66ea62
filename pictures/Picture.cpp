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

void warnNotTwice(const QString &name, QSize size)
{
    qWarning("Picture %s is %d by %d, not twice the size of the picture itself; it is left out",
             qUtf8Printable(doubleName(name)), size.width(), size.height());
}
} // namespace

Picture::Picture(const Picture &other)
    : m_kind(other.m_kind)
    , m_name(other.m_name)
    , m_single(other.m_single)
    , m_double(other.m_kind == Kind::Jpeg && other.m_double ? std::make_shared<Raster>(*other.m_double)
                                                            : other.m_double)
{
}

Picture &Picture::operator=(const Picture &other)
{
    if (this != &other)
        *this = Picture(other);
    return *this;
}

Picture Picture::load(Kind kind, const QByteArray &bytes, const QString &name,
                      const QByteArray &doubleBytes)
{
    Picture picture;
    picture.m_name = name;
    Raster &single = picture.m_single;
    switch (kind) {
    case Kind::None:
        return picture;
    case Kind::Jpeg:
        single.size = JpegDecoder(bytes, name).readSize();
        break;
    case Kind::Gif: {
        GifDecoder decoder(bytes, name);
        if (decoder.decode()) {
            single.bitmap = decoder.bitmap();
            single.transparentColor = decoder.transparentColor();
            single.size = single.bitmap.size();
        }
        break;
    }
    }
    if (single.size.isEmpty())
        return picture;
    picture.m_kind = kind;
    single.bytes = bytes;
    // Not even the double's header is read before a paint wants it.
    if (!doubleBytes.isEmpty())
        picture.m_double = std::make_shared<Raster>(Raster{doubleBytes, 2 * single.size, {}, {}, {}});
    return picture;
}

const QByteArray &Picture::doubleBytes() const
{
    static const QByteArray none;
    return m_double ? m_double->bytes : none;
}

const QImage &Picture::decoded(const Raster &raster, int scale) const
{
    if (!raster.bitmap.isNull() || raster.size.isEmpty())
        return raster.bitmap;
    // Only a JPEG, or the double of a GIF, is still to be decoded here.
    const QString name = scale > 1 ? doubleName(m_name) : m_name;
    if (m_kind == Kind::Jpeg) {
        raster.bitmap = JpegDecoder(raster.bytes, name).decode(reducedColourScreen);
    } else if (m_kind == Kind::Gif) {
        GifDecoder decoder(raster.bytes, name);
        if (decoder.decode()) {
            raster.bitmap = decoder.bitmap();
            raster.transparentColor = decoder.transparentColor();
        }
    }
    // A double picture's size is known only now; one that is not twice the picture is left out.
    if (!raster.bitmap.isNull() && raster.bitmap.size() != raster.size) {
        warnNotTwice(m_name, raster.bitmap.size());
        raster.bitmap = QImage();
    }
    if (raster.bitmap.isNull())
        raster.size = QSize();
    else if (scale != 1)
        raster.bitmap.setDevicePixelRatio(scale);
    return raster.bitmap;
}

const QImage &Picture::bitmap(int scale) const
{
    if (scale > 1 && hasDouble()) {
        const QImage &image = decoded(*m_double, 2);
        // A double picture found damaged is left out from now on.
        if (!image.isNull())
            return image;
    }
    return decoded(m_single, 1);
}

std::optional<QRgb> Picture::transparentColor(int scale) const
{
    // A double GIF's colour is known once its bytes are decoded; a JPEG has none to decode for.
    if (m_kind == Kind::Gif)
        bitmap(scale);
    return raster(scale).transparentColor;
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
