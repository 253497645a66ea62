// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <csetjmp>

struct jpeg_common_struct;
struct jpeg_decompress_struct;

// Reads a JPEG from memory with libjpeg. A damaged or truncated stream (libjpeg only warns about
// a premature end) writes one line naming the picture and gives an empty result instead of
// ending the program.
class JpegDecoder
{
public:
    JpegDecoder(const QByteArray &bytes, const QString &name);

    // Only the frame header: an empty size when it cannot be read.
    QSize readSize();

    // Full size, float DCT, smooth upsampling, RGB into an RGB32 image; with reducedColours 236
    // colours dithered with Floyd-Steinberg into an Indexed8 image. Null when the stream is damaged.
    QImage decode(bool reducedColours);

private:
    // One pass over the stream: the header only when image is null. False once libjpeg has
    // reported damage; the caller then destroys the decompressor.
    bool read(jpeg_decompress_struct *info, QImage *image, bool reducedColours);

    static void errorExit(jpeg_common_struct *info);
    static void emitMessage(jpeg_common_struct *info, int level);
    static void outputMessage(jpeg_common_struct *info);

    QByteArray m_bytes;
    QString m_name;
    std::jmp_buf m_failure;
};
