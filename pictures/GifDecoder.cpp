// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GifDecoder.h"

#include "BitmapLimit.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

#include <gif_lib.h>

GifDecoder::GifDecoder(const QByteArray &bytes, const QString &name)
    : m_bytes(bytes)
    , m_name(name)
{
}

bool GifDecoder::decode()
{
    int error = D_GIF_SUCCEEDED;
    GifFileType *gif = DGifOpen(this, &GifDecoder::readBytes, &error);
    if (!gif)
        return fail(GifErrorString(error));
    bool ok = false;
    if (DGifSlurp(gif) == GIF_ERROR)
        fail(GifErrorString(gif->Error));
    else
        ok = convert(gif);
    DGifCloseFile(gif, &error);
    return ok;
}

int GifDecoder::readBytes(GifFileType *gif, unsigned char *buffer, int length)
{
    auto *self = static_cast<GifDecoder *>(gif->UserData);
    const qsizetype count = std::min<qsizetype>(length, self->m_bytes.size() - self->m_position);
    std::memcpy(buffer, self->m_bytes.constData() + self->m_position, size_t(count));
    self->m_position += count;
    return int(count);
}

bool GifDecoder::fail(const char *reason)
{
    qWarning("Picture %s is damaged: %s", qUtf8Printable(m_name), reason ? reason : "unknown error");
    m_bitmap = QImage();
    m_transparentColor.reset();
    return false;
}

bool GifDecoder::convert(GifFileType *gif)
{
    if (gif->ImageCount < 1)
        return fail("no image");
    const SavedImage &image = gif->SavedImages[0];
    const GifImageDesc &desc = image.ImageDesc;
    const ColorMapObject *colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours || colours->ColorCount < 1)
        return fail("no colour table");
    if (desc.Width < 1 || desc.Height < 1 || !image.RasterBits)
        return fail("empty image");

    auto rgb = [colours](int index) {
        if (index >= colours->ColorCount)
            return qRgb(0, 0, 0);
        const GifColorType &c = colours->Colors[index];
        return qRgb(c.Red, c.Green, c.Blue);
    };

    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK
        && control.TransparentColor != NO_TRANSPARENT_COLOR
        && control.TransparentColor < colours->ColorCount)
        m_transparentColor = rgb(control.TransparentColor);

    // The picture is the logical screen; a screen too small for its image is widened to hold it.
    const int width = std::max(gif->SWidth, desc.Left + desc.Width);
    const int height = std::max(gif->SHeight, desc.Top + desc.Height);
    // A few bytes can claim a screen of 65535 by 65535, which is filled in full below.
    if (!BitmapLimit::allows(width, height))
        return fail("too large");
    m_bitmap = QImage(width, height, QImage::Format_RGB32);
    if (m_bitmap.isNull())
        return fail("too large");

    // Around the image lies the transparent colour if there is one, else the screen background.
    QRgb background = m_transparentColor.value_or(qRgb(0, 0, 0));
    if (!m_transparentColor && gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        const GifColorType &c = gif->SColorMap->Colors[gif->SBackGroundColor];
        background = qRgb(c.Red, c.Green, c.Blue);
    }
    m_bitmap.fill(background);

    // DGifSlurp has already put the rows of an interlaced image in display order.
    for (int y = 0; y < desc.Height; ++y) {
        const GifByteType *source = image.RasterBits + qsizetype(y) * desc.Width;
        auto *target = reinterpret_cast<QRgb *>(m_bitmap.scanLine(desc.Top + y)) + desc.Left;
        for (int x = 0; x < desc.Width; ++x)
            target[x] = rgb(source[x]);
    }
    return true;
}
