// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "IconFile.h"

#include <QtEndian>

namespace {

// Where the file's little-endian fields are read from; a read past the end fails the image.
class Reader
{
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool has(qsizetype offset, qsizetype length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }
    quint8 byte(qsizetype offset) const { return quint8(m_bytes[offset]); }
    quint16 word(qsizetype offset) const { return qFromLittleEndian<quint16>(m_bytes.data() + offset); }
    quint32 dword(qsizetype offset) const { return qFromLittleEndian<quint32>(m_bytes.data() + offset); }

private:
    QByteArrayView m_bytes;
};

// Bitmap rows are stored bottom-up, each padded to four bytes.
qsizetype rowBytes(int width, int bitsPerPixel)
{
    return (qsizetype(width) * bitsPerPixel + 31) / 32 * 4;
}

// The image whose bitmap header starts at offset; a null image with the reason if it cannot be read.
QImage bitmapImage(const Reader &file, qsizetype offset, qsizetype length, const char **reason)
{
    constexpr qsizetype headerSize = 40;
    if (!file.has(offset, length) || length < headerSize || file.dword(offset) < headerSize) {
        *reason = "an image lies outside the file";
        return QImage();
    }
    const qsizetype end = offset + length;
    const int width = int(file.dword(offset + 4));
    // The height counts the colour bitmap and the mask below it.
    const int height = int(file.dword(offset + 8)) / 2;
    const int bits = file.word(offset + 14);
    const quint32 compression = file.dword(offset + 16);
    if (width < 1 || width > 256 || height < 1 || height > 256 || compression != 0
        || !(bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) {
        *reason = "an image is not a bitmap this program reads";
        return QImage();
    }
    qsizetype pixels = offset + file.dword(offset);
    QList<QRgb> palette;
    if (bits <= 8) {
        const quint32 used = file.dword(offset + 32);
        const qsizetype colours = used != 0 && used < (1u << bits) ? used : (1 << bits);
        if (!file.has(pixels, colours * 4)) {
            *reason = "the colour table is cut short";
            return QImage();
        }
        for (qsizetype i = 0; i < colours; ++i)
            palette.append(qRgb(file.byte(pixels + 4 * i + 2), file.byte(pixels + 4 * i + 1), file.byte(pixels + 4 * i)));
        pixels += colours * 4;
    }
    const qsizetype colourRow = rowBytes(width, bits);
    const qsizetype maskRow = rowBytes(width, 1);
    const qsizetype mask = pixels + colourRow * height;
    if (!file.has(pixels, colourRow * height + maskRow * height) || mask + maskRow * height > end) {
        *reason = "the pixels are cut short";
        return QImage();
    }

    QImage image(width, height, QImage::Format_ARGB32);
    bool ownAlpha = false;
    for (int y = 0; y < height; ++y) {
        const qsizetype row = pixels + colourRow * (height - 1 - y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits <= 8) {
                const int bit = x * bits;
                const int index = (file.byte(row + bit / 8) >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                line[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
            } else {
                const qsizetype at = row + qsizetype(x) * (bits / 8);
                const int alpha = bits == 32 ? file.byte(at + 3) : 255;
                ownAlpha = ownAlpha || (bits == 32 && alpha != 0);
                line[x] = qRgba(file.byte(at + 2), file.byte(at + 1), file.byte(at), alpha);
            }
        }
    }
    // An image without alpha of its own is cut out by its mask.
    for (int y = 0; y < height && !ownAlpha; ++y) {
        const qsizetype row = mask + maskRow * (height - 1 - y);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool transparent = (file.byte(row + x / 8) >> (7 - x % 8)) & 1;
            line[x] = transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xff000000u);
        }
    }
    return image;
}

} // namespace

namespace IconFile {

QList<QImage> images(const QByteArray &bytes, const QString &name)
{
    const Reader file(bytes);
    QList<QImage> images;
    const char *reason = nullptr;
    constexpr qsizetype entrySize = 16;
    if (!file.has(0, 6) || file.word(0) != 0 || file.word(2) != 1) {
        reason = "not an icon file";
    } else {
        const int count = file.word(4);
        for (int i = 0; i < count && !reason; ++i) {
            const qsizetype entry = 6 + i * entrySize;
            if (!file.has(entry, entrySize)) {
                reason = "the list of images is cut short";
                break;
            }
            const qsizetype length = file.dword(entry + 8);
            const qsizetype offset = file.dword(entry + 12);
            if (file.has(offset, 4) && bytes.mid(offset, 4) == "\x89PNG")
                continue;
            const QImage image = bitmapImage(file, offset, length, &reason);
            if (!image.isNull())
                images.append(image);
        }
    }
    if (reason)
        qWarning("Icon %s is damaged: %s", qUtf8Printable(name), reason);
    return images;
}

} // namespace IconFile
