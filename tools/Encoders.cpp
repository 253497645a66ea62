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

ColorMapObject *makeMap(const QVector<Rgb> &palette)
{
    std::vector<GifColorType> colours(palette.size());
    for (int i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    return GifMakeMapObject(int(colours.size()), colours.data());
}

bool putLines(GifFileType *gif, const IndexedImage &image)
{
    std::vector<GifPixelType> line(image.width);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            line[x] = image.at(x, y);
        if (EGifPutLine(gif, line.data(), image.width) == GIF_ERROR)
            return false;
    }
    return true;
}

bool finish(GifFileType *gif, bool ok, const QString &fileName)
{
    int error = 0;
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(fileName));
    return ok;
}

} // namespace

bool gif87(const QString &fileName, const IndexedImage &image, const QVector<Rgb> &palette)
{
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &error);
    if (!gif) {
        std::fprintf(stderr, "drawart: cannot create %s\n", qPrintable(fileName));
        return false;
    }
    EGifSetGifVersion(gif, false);

    ColorMapObject *map = makeMap(palette);
    bool ok = EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) != GIF_ERROR
              && EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr)
                     != GIF_ERROR
              && putLines(gif, image);
    GifFreeMapObject(map);
    return finish(gif, ok, fileName);
}

bool gif89Transparent(const QString &fileName, const IndexedImage &image,
                      const QVector<Rgb> &globalPalette, const QVector<Rgb> &localPalette,
                      int transparentIndex)
{
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &error);
    if (!gif) {
        std::fprintf(stderr, "drawart: cannot create %s\n", qPrintable(fileName));
        return false;
    }
    EGifSetGifVersion(gif, true);

    GraphicsControlBlock control;
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    control.DelayTime = 0;
    control.TransparentColor = transparentIndex;
    GifByteType extension[4];
    const size_t extensionLength = EGifGCBToExtension(&control, extension);

    ColorMapObject *global = makeMap(globalPalette);
    ColorMapObject *local = makeMap(localPalette);
    bool ok = EGifPutScreenDesc(gif, image.width, image.height, 8, 0, global) != GIF_ERROR
              && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extensionLength), extension)
                     != GIF_ERROR
              && EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, local)
                     != GIF_ERROR
              && putLines(gif, image);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return finish(gif, ok, fileName);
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
