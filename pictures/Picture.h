// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// A raster picture as an image control holds it.
//
// A GIF is decoded when it is loaded. A JPEG keeps its compressed bytes and the size from its
// header, and is decoded the first time its pixels are asked for. Copying a Picture shares the
// bytes and any bitmap already decoded (both are reference counted); a copy made before the
// decode decodes for itself when it is drawn.
//
// A picture may carry the same drawing at twice its width and height, for screens that have two
// device pixels or more to each of the layout's pixels: scale 1 is the picture at its own size,
// scale 2 the double one, whose bitmap has a device pixel ratio of 2 so that it paints over the
// same area as the single one. A double picture is not even read before scale 2 is first asked
// for, so that a screen of ratio 1 never pays for it: then a double JPEG is decoded by each copy
// for itself, as the JPEG rules say, and a double GIF once for the picture and all its copies, so
// that copies still share every GIF bitmap.
//
// Damaged bytes never end the program: they give an empty picture and one line on stderr that
// names the picture. A damaged double picture is left out, and scale 2 gives the single one.
class Picture
{
public:
    enum class Kind { None, Jpeg, Gif };

    Picture() = default;
    Picture(const Picture &other);
    Picture &operator=(const Picture &other);
    Picture(Picture &&) noexcept = default;
    Picture &operator=(Picture &&) noexcept = default;

    // The kind names the decoder of both pictures; name is only used in messages. doubleBytes, if
    // not empty, hold the double picture: one found to have another size than twice the single
    // one is left out with a line on stderr.
    static Picture load(Kind kind, const QByteArray &bytes, const QString &name,
                        const QByteArray &doubleBytes = QByteArray());

    // The scale of the bitmap to paint into a device of this pixel ratio: 2 above 1, else 1.
    static int scaleFor(qreal devicePixelRatio) { return devicePixelRatio > 1 ? 2 : 1; }

    Kind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    const QByteArray &bytes() const { return m_single.bytes; }
    const QByteArray &doubleBytes() const;
    // In the layout's pixels, whichever bitmap is painted.
    QSize size() const { return m_single.size; }
    int width() const { return size().width(); }
    int height() const { return size().height(); }
    bool isEmpty() const { return size().isEmpty(); }
    // Whether scale 2 has a picture of its own: double bytes not found damaged or of a wrong size.
    bool hasDouble() const { return m_double && !m_double->size.isEmpty(); }

    // True once the pixels of that scale exist: for a GIF always at scale 1 and, at scale 2, once
    // any copy has asked for them; for a JPEG after this copy's first bitmap(scale). Scale 2 of a
    // picture without a double one is scale 1.
    bool isDecoded(int scale = 1) const { return !raster(scale).bitmap.isNull(); }

    // The pixels, decoding on the first call where the rules above say so. Null for an empty or
    // damaged picture; a picture found damaged while decoding becomes empty and is not decoded
    // again.
    const QImage &bitmap(int scale = 1) const;

    // The colour that a transparent image control leaves out, if the picture has one; a double
    // GIF's comes from its own bytes, so asking for it decodes them.
    std::optional<QRgb> transparentColor(int scale = 1) const;

    // The pixels with every pixel of the transparent colour made fully transparent; made once.
    const QImage &transparentBitmap(int scale = 1) const;

    // Whether JPEG pictures are reduced to 236 dithered colours, as on a screen of 8 or fewer bits
    // per pixel. Decided once at program start, before any picture is drawn.
    static void setReducedColours(bool reduced);
    static bool reducedColours();

private:
    // One of the two pictures: its bytes, its size and what has been decoded of it.
    struct Raster
    {
        QByteArray bytes;
        mutable QSize size; // the double's is twice the single one's; emptied when found wrong
        mutable std::optional<QRgb> transparentColor;
        mutable QImage bitmap;
        mutable QImage transparentBitmap;
    };

    const Raster &raster(int scale) const { return scale > 1 && hasDouble() ? *m_double : m_single; }
    const QImage &decoded(const Raster &raster, int scale) const;

    Kind m_kind = Kind::None;
    QString m_name;
    Raster m_single;
    // Copies of a GIF share the double raster itself; a copy of a JPEG takes a raster of its own,
    // sharing the bytes and any bitmap already decoded, as with the single one.
    std::shared_ptr<Raster> m_double;
};
