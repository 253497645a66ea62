// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// A raster picture as an image control holds it.
//
// A GIF is decoded when it is loaded. A JPEG keeps its compressed bytes and the size from its
// header, and is decoded the first time its pixels are asked for. Copying a Picture shares the
// bytes and any bitmap already decoded (both are reference counted); a copy made before the
// decode decodes for itself when it is drawn.
//
// Damaged bytes never end the program: they give an empty picture and one line on stderr that
// names the picture.
class Picture
{
public:
    enum class Kind { None, Jpeg, Gif };

    Picture() = default;

    // The kind names the decoder; name is only used in messages.
    static Picture load(Kind kind, const QByteArray &bytes, const QString &name);

    Kind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    const QByteArray &bytes() const { return m_bytes; }
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    bool isEmpty() const { return m_size.isEmpty(); }

    // True once the pixels exist: always for a loaded GIF, after the first bitmap() for a JPEG.
    bool isDecoded() const { return !m_bitmap.isNull(); }

    // The pixels, decoding a JPEG on the first call. Null for an empty or damaged picture; a JPEG
    // found damaged while decoding becomes empty and is not decoded again.
    const QImage &bitmap() const;

    // The colour that a transparent image control leaves out, if the picture has one.
    std::optional<QRgb> transparentColor() const { return m_transparentColor; }

    // The pixels with every pixel of the transparent colour made fully transparent; made once.
    const QImage &transparentBitmap() const;

    // Whether JPEG pictures are reduced to 236 dithered colours, as on a screen of 8 or fewer bits
    // per pixel. Decided once at program start, before any picture is drawn.
    static void setReducedColours(bool reduced);
    static bool reducedColours();

private:
    Kind m_kind = Kind::None;
    QString m_name;
    QByteArray m_bytes;
    mutable QSize m_size;
    std::optional<QRgb> m_transparentColor;
    mutable QImage m_bitmap;
    mutable QImage m_transparentBitmap;
};
