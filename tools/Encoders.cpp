// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Encoders.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

namespace Encoders {

QByteArray jpeg(const QImage &image, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);

    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    jpeg_set_quality(&cinfo, quality, TRUE); // TRUE: baseline quantisation tables
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = 96;
    cinfo.Y_density = 96;
    cinfo.optimize_coding = FALSE;
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    QByteArray bytes(reinterpret_cast<const char *>(buffer), int(size));
    std::free(buffer);
    return bytes;
}

QByteArray jpegUnder(const QImage &image, int limitBytes, int *used)
{
    int quality = 85;
    QByteArray bytes = jpeg(image, quality);
    while (bytes.size() > limitBytes && quality > 30) {
        quality -= 5;
        bytes = jpeg(image, quality);
    }
    if (used)
        *used = quality;
    return bytes;
}

namespace {

// A colour table for giflib, which owns it until it is freed; none for an empty palette.
ColorMapObject *makeMap(const QVector<Rgb> &palette)
{
    if (palette.isEmpty())
        return nullptr;
    std::vector<GifColorType> colours(palette.size());
    for (int i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    return GifMakeMapObject(int(colours.size()), colours.data());
}

int append(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// The image's rows in the order the file holds them: an interlaced image every eighth row from
// row 0, then every eighth from row 4, every fourth from row 2 and every second from row 1.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    return rows;
}

bool putLines(GifFileType *gif, const IndexedImage &image, bool interlaced)
{
    std::vector<GifPixelType> line(image.width);
    for (const int y : rowOrder(image.height, interlaced)) {
        for (int x = 0; x < image.width; ++x)
            line[x] = image.at(x, y);
        if (EGifPutLine(gif, line.data(), image.width) == GIF_ERROR)
            return false;
    }
    return true;
}

bool writeGif(const QString &fileName, const GifLayout &layout)
{
    const QByteArray bytes = gif(layout);
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(fileName));
        return false;
    }
    return writeFile(fileName, bytes);
}

} // namespace

QByteArray gif(const GifLayout &layout)
{
    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, &append, &error);
    if (!gif)
        return {};
    EGifSetGifVersion(gif, layout.gif89);

    ColorMapObject *global = makeMap(layout.globalPalette);
    ColorMapObject *local = makeMap(layout.localPalette);
    bool ok = EGifPutScreenDesc(gif, layout.screenWidth, layout.screenHeight, 8, 0, global) != GIF_ERROR;
    if (ok && layout.controlFlags >= 0) {
        // Flags, a delay of 0 (two bytes), the transparent colour index.
        const GifByteType control[4] = {GifByteType(layout.controlFlags), 0, 0, GifByteType(layout.transparentIndex)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_ERROR;
    }
    const IndexedImage &image = layout.image;
    ok = ok
        && EGifPutImageDesc(gif, layout.left, layout.top, image.width, image.height, layout.interlaced, local)
            != GIF_ERROR
        && putLines(gif, image, layout.interlaced);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    if (EGifCloseFile(gif, &error) == GIF_ERROR || !ok)
        return {};
    return bytes;
}

bool gif87(const QString &fileName, const IndexedImage &image, const QVector<Rgb> &palette)
{
    GifLayout layout;
    layout.gif89 = false;
    layout.screenWidth = image.width;
    layout.screenHeight = image.height;
    layout.globalPalette = palette;
    layout.image = image;
    return writeGif(fileName, layout);
}

bool gif89Transparent(const QString &fileName, const IndexedImage &image,
                      const QVector<Rgb> &globalPalette, const QVector<Rgb> &localPalette,
                      int transparentIndex)
{
    GifLayout layout;
    layout.screenWidth = image.width;
    layout.screenHeight = image.height;
    layout.globalPalette = globalPalette;
    layout.controlFlags = 1; // a transparent colour; no disposal, no user input
    layout.transparentIndex = transparentIndex;
    layout.image = image;
    layout.localPalette = localPalette;
    return writeGif(fileName, layout);
}

namespace {

void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void put32(QByteArray &out, int v)
{
    put16(out, v & 0xffff);
    put16(out, (v >> 16) & 0xffff);
}

} // namespace

QByteArray ico4(const IndexedImage &image, const QVector<Rgb> &palette,
                const QVector<bool> &transparent)
{
    const int w = image.width;
    const int h = image.height;
    const int xorStride = ((w * 4 + 31) / 32) * 4;
    const int andStride = ((w + 31) / 32) * 4;
    const int xorSize = xorStride * h;
    const int andSize = andStride * h;
    const int dataSize = 40 + 16 * 4 + xorSize + andSize;

    QByteArray out;
    // ICONDIR
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, 1); // one image
    // ICONDIRENTRY
    out.append(char(w));
    out.append(char(h));
    out.append(char(16)); // colours
    out.append(char(0));
    put16(out, 1); // planes
    put16(out, 4); // bits per pixel
    put32(out, dataSize);
    put32(out, 6 + 16);
    // BITMAPINFOHEADER: the height counts the XOR bitmap and the AND mask
    put32(out, 40);
    put32(out, w);
    put32(out, h * 2);
    put16(out, 1);
    put16(out, 4);
    put32(out, 0); // BI_RGB
    put32(out, xorSize + andSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int i = 0; i < 16; ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{};
        out.append(char(c.b));
        out.append(char(c.g));
        out.append(char(c.r));
        out.append(char(0));
    }
    // Both bitmaps run bottom-up.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < w; ++x) {
            const int index = transparent[y * w + x] ? 0 : (image.at(x, y) & 0x0f);
            row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(andStride, '\0');
        for (int x = 0; x < w; ++x)
            if (transparent[y * w + x])
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(fileName));
        return false;
    }
    return true;
}

} // namespace Encoders
