// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "JpegDecoder.h"

#include "BitmapLimit.h"

#include <QtGlobal>

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

JpegDecoder::JpegDecoder(const QByteArray &bytes, const QString &name)
    : m_bytes(bytes)
    , m_name(name)
{
}

QSize JpegDecoder::readSize()
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    const bool ok = read(&info, nullptr, false);
    const QSize size = ok ? QSize(int(info.image_width), int(info.image_height)) : QSize();
    jpeg_destroy_decompress(&info);
    return size;
}

QImage JpegDecoder::decode(bool reducedColours)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    QImage image;
    if (!read(&info, &image, reducedColours))
        image = QImage();
    jpeg_destroy_decompress(&info);
    return image;
}

bool JpegDecoder::read(jpeg_decompress_struct *info, QImage *image, bool reducedColours)
{
    info->err->error_exit = &JpegDecoder::errorExit;
    info->err->emit_message = &JpegDecoder::emitMessage;
    info->err->output_message = &JpegDecoder::outputMessage;
    info->client_data = this;
    // Nothing in this function that owns memory may be alive across a libjpeg call: a failure
    // jumps back here past any destructor.
    if (setjmp(m_failure))
        return false;

    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char *>(m_bytes.constData()),
                 static_cast<unsigned long>(m_bytes.size()));
    jpeg_read_header(info, TRUE);
    if (!image)
        return true;

    info->scale_num = 1;
    info->scale_denom = 1;
    // Full colour goes straight into QImage's 32-bit layout, the one the screen is painted in:
    // painting is then a plain copy, where a 24-bit bitmap was converted again on every paint.
    // The colour conversion is libjpeg's RGB one either way.
    info->out_color_space = reducedColours ? JCS_RGB
                                           : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB);
    info->dct_method = JDCT_FLOAT;
    info->do_fancy_upsampling = TRUE;
    if (reducedColours) {
        info->quantize_colors = TRUE;
        info->desired_number_of_colors = 236;
        info->dither_mode = JDITHER_FS;
    }
    // A few bytes of header can claim 65500 by 65500 pixels: such a picture is not even started on.
    if (!BitmapLimit::allows(info->image_width, info->image_height)) {
        qWarning("Picture %s is too large to decode", qUtf8Printable(m_name));
        return false;
    }
    jpeg_start_decompress(info);

    *image = QImage(int(info->output_width), int(info->output_height),
                    reducedColours ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (image->isNull()) {
        qWarning("Picture %s is too large to decode", qUtf8Printable(m_name));
        return false;
    }
    if (reducedColours) {
        image->setColorCount(info->actual_number_of_colors);
        for (int i = 0; i < info->actual_number_of_colors; ++i)
            image->setColor(i, qRgb(info->colormap[0][i], info->colormap[1][i],
                                    info->colormap[2][i]));
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = image->scanLine(int(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

void JpegDecoder::errorExit(jpeg_common_struct *info)
{
    (*info->err->output_message)(info);
    std::longjmp(static_cast<JpegDecoder *>(info->client_data)->m_failure, 1);
}

void JpegDecoder::emitMessage(jpeg_common_struct *info, int level)
{
    if (level >= 0)
        return;
    // The memory source pads a truncated stream with an end marker and only warns: a picture
    // cut short is damaged all the same.
    if (info->err->msg_code == JWRN_JPEG_EOF)
        errorExit(info);
    if (info->err->num_warnings++ == 0)
        (*info->err->output_message)(info);
}

void JpegDecoder::outputMessage(jpeg_common_struct *info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    qWarning("Picture %s is damaged: %s",
             qUtf8Printable(static_cast<JpegDecoder *>(info->client_data)->m_name), text);
}
