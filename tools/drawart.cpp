// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// drawart: draws the pictures drobi carries and writes them in the formats it embeds.
//
//   QT_QPA_PLATFORM=offscreen drawart <pictures-art-dir> <resources-dir>
//
// Writes task1.jpg, task2.jpg, ... (one for each task of exercise/TaskSet), digit0.gif ... digit9.gif and owl.gif into the first
// directory, and drobi.ico and drobi.png (the same icon, for the desktop's icon theme) into the
// second, each with its REUSE licence file (task1.jpg.license, ...), and prints the size of each
// picture.

#include "Encoders.h"
#include "SmallArt.h"
#include "TaskSet.h"
#include "TaskSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

// Every file drawart writes is the project's, under the project's licence; a REUSE sidecar file
// beside it says so. (The tags are split so that REUSE does not read them as this file's own.)
bool writeLicence(const QString &fileName)
{
    return Encoders::writeFile(fileName + QStringLiteral(".license"),
                               "SPDX-" "FileCopyrightText: 2026 drobi developers\n"
                               "SPDX-" "License-Identifier: GPL-3.0-or-later\n");
}

void report(const QString &fileName, const QString &note = QString())
{
    std::printf("%-14s %6lld bytes%s\n", qPrintable(QFileInfo(fileName).fileName()),
                QFileInfo(fileName).size(), qPrintable(note));
}

// The icon as a 32-bit PNG: its pixels in their palette colours, transparent outside it.
bool writePng(const QString &fileName, const SmallArt::Icon &icon)
{
    const Encoders::IndexedImage &indexed = icon.indexed.image;
    QImage image(indexed.width, indexed.height, QImage::Format_ARGB32);
    for (int y = 0; y < indexed.height; ++y) {
        for (int x = 0; x < indexed.width; ++x) {
            const Encoders::Rgb c = icon.indexed.palette[indexed.at(x, y)];
            const bool clear = icon.transparent[y * indexed.width + x];
            image.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : qRgb(c.r, c.g, c.b));
        }
    }
    if (!image.save(fileName, "PNG")) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(fileName));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: drawart <pictures-art-dir> <resources-dir>\n");
        return 2;
    }
    const QDir art(QString::fromLocal8Bit(argv[1]));
    const QDir resources(QString::fromLocal8Bit(argv[2]));
    if (!art.exists() || !resources.exists()) {
        std::fprintf(stderr, "drawart: both directories must exist\n");
        return 2;
    }
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Serif"))) {
        std::fprintf(stderr, "drawart: the font DejaVu Serif is not installed "
                             "(Debian package fonts-dejavu-core)\n");
        return 1;
    }

    bool ok = true;
    for (int n = 1; n <= TaskSet::count(); ++n) {
        const QString name = art.filePath(QStringLiteral("task%1.jpg").arg(n));
        int quality = 0;
        const QByteArray bytes = Encoders::jpegUnder(TaskSheet::draw(n), 22000, &quality);
        ok = Encoders::writeFile(name, bytes) && writeLicence(name) && ok;
        report(name, QStringLiteral("  quality %1").arg(quality));
    }
    for (int d = 0; d <= 9; ++d) {
        const QString name = art.filePath(QStringLiteral("digit%1.gif").arg(d));
        const SmallArt::Indexed glyph = SmallArt::digit(d);
        ok = Encoders::gif87(name, glyph.image, glyph.palette) && writeLicence(name) && ok;
        report(name);
    }
    {
        const QString name = art.filePath(QStringLiteral("owl.gif"));
        const SmallArt::Owl owl = SmallArt::owl();
        ok = Encoders::gif89Transparent(name, owl.indexed.image, owl.overview,
                                        owl.indexed.palette, 255)
             && writeLicence(name) && ok;
        report(name);
    }
    {
        const QString name = resources.filePath(QStringLiteral("drobi.ico"));
        const SmallArt::Icon icon = SmallArt::icon();
        ok = Encoders::writeFile(name, Encoders::ico4(icon.indexed.image, icon.indexed.palette,
                                                      icon.transparent))
             && writeLicence(name) && ok;
        report(name);
        const QString png = resources.filePath(QStringLiteral("drobi.png"));
        ok = writePng(png, icon) && writeLicence(png) && ok;
        report(png);
    }
    return ok ? 0 : 1;
}
