// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>

#include <optional>

struct GifFileType;

// Reads the first image of a GIF from memory with giflib into an RGB32 bitmap the size of the
// logical screen. A damaged GIF writes one line naming the picture and gives a null bitmap.
class GifDecoder
{
public:
    GifDecoder(const QByteArray &bytes, const QString &name);

    bool decode();

    const QImage &bitmap() const { return m_bitmap; }

    // Set only when the graphic control extension before the image has its transparency flag
    // and its index lies inside the colour table the image uses: the RGB at that index.
    std::optional<QRgb> transparentColor() const { return m_transparentColor; }

private:
    static int readBytes(GifFileType *gif, unsigned char *buffer, int length);

    bool fail(const char *reason);
    bool convert(GifFileType *gif);

    QByteArray m_bytes;
    QString m_name;
    qsizetype m_position = 0;
    QImage m_bitmap;
    std::optional<QRgb> m_transparentColor;
};
