// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Picture.h"

#include "GifDecoder.h"
#include "JpegDecoder.h"

namespace {
bool reducedColourScreen = false;
}

Picture Picture::load(Kind kind, const QByteArray &bytes, const QString &name)
{
    Picture picture;
    picture.m_name = name;
    switch (kind) {
    case Kind::None:
        return picture;
    case Kind::Jpeg:
        picture.m_size = JpegDecoder(bytes, name).readSize();
        break;
    case Kind::Gif: {
        GifDecoder decoder(bytes, name);
        if (decoder.decode()) {
            picture.m_bitmap = decoder.bitmap();
            picture.m_transparentColor = decoder.transparentColor();
            picture.m_size = picture.m_bitmap.size();
        }
        break;
    }
    }
    if (!picture.m_size.isEmpty()) {
        picture.m_kind = kind;
        picture.m_bytes = bytes;
    }
    return picture;
}

const QImage &Picture::bitmap() const
{
    if (m_bitmap.isNull() && m_kind == Kind::Jpeg && !m_size.isEmpty()) {
        m_bitmap = JpegDecoder(m_bytes, m_name).decode(reducedColourScreen);
        m_size = m_bitmap.size();
    }
    return m_bitmap;
}

const QImage &Picture::transparentBitmap() const
{
    if (!m_transparentColor)
        return bitmap();
    if (m_transparentBitmap.isNull() && !bitmap().isNull()) {
        QImage image = m_bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QRgb key = *m_transparentColor & RGB_MASK;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] & RGB_MASK) == key)
                    line[x] = 0;
            }
        }
        m_transparentBitmap = image;
    }
    return m_transparentBitmap;
}

void Picture::setReducedColours(bool reduced)
{
    reducedColourScreen = reduced;
}

bool Picture::reducedColours()
{
    return reducedColourScreen;
}
