// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// drawart: draws the pictures drobi carries and writes them in the formats it embeds.
//
//   QT_QPA_PLATFORM=offscreen drawart <pictures-art-dir> <resources-dir>
//
// Writes task1.jpg, task2.jpg, ... (one for each task of exercise/TaskSet), digit0.gif ...
// digit9.gif and owl.gif into the first directory, each also drawn at twice its width and height
// as task1@2x.jpg and so on; into the second drobi.ico, and the desktop's icons in icons/:
// drobi-16.png ... drobi-256.png and drobi.svg. Each file comes with its REUSE licence file
// (task1.jpg.license, ...); drawart prints the size of each picture, and for each task the least
// height its print needs. It exits with 1 when a task's picture is lower than that (the picture is
// drawn all the same, crowded or cut off), or when a file cannot be written.

#include "Encoders.h"
#include "SmallArt.h"
#include "TaskSet.h"
#include "TaskSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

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

bool writePng(const QString &fileName, const QImage &image)
{
    if (!image.save(fileName, "PNG")) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(fileName));
        return false;
    }
    return true;
}

// The icon as a scalable picture, from the same drawing as every other size.
bool writeSvg(const QString &fileName)
{
    QSvgGenerator svg;
    svg.setFileName(fileName);
    svg.setSize(QSize(SmallArt::iconSide, SmallArt::iconSide));
    svg.setViewBox(QRect(0, 0, SmallArt::iconSide, SmallArt::iconSide));
    svg.setTitle(QStringLiteral("drobi"));
    svg.setDescription(QStringLiteral("A pie with one quarter taken out"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(fileName));
        return false;
    }
    SmallArt::paintSmoothIcon(painter, SmallArt::iconSide);
    return painter.end();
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
        const int height = TaskSheet::pictureSize(n).height();
        const int least = TaskSheet::leastHeight(n);
        if (height < least) {
            std::fprintf(stderr, "drawart: task %d does not fit its picture (crowded, or cut off at the bottom): "
                                 "it is %d px high in exercise/TaskTable.cpp and needs at least %d\n", n, height, least);
            ok = false;
        }
        const QString name = art.filePath(QStringLiteral("task%1.jpg").arg(n));
        int quality = 0;
        const QByteArray bytes = Encoders::jpegUnder(TaskSheet::draw(n), 22000, &quality);
        ok = Encoders::writeFile(name, bytes) && writeLicence(name) && ok;
        report(name, QStringLiteral("  quality %1, %2 px high (at least %3)").arg(quality).arg(height).arg(least));
        // The double picture at the quality of the single one, so that the print stays as clean.
        const QString twice = art.filePath(QStringLiteral("task%1@2x.jpg").arg(n));
        ok = Encoders::writeFile(twice, Encoders::jpeg(TaskSheet::draw(n, 2), quality)) && writeLicence(twice) && ok;
        report(twice, QStringLiteral("  quality %1").arg(quality));
    }
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        for (int d = 0; d <= 9; ++d) {
            const QString name = art.filePath(QStringLiteral("digit%1%2.gif").arg(d).arg(suffix));
            const SmallArt::Indexed glyph = SmallArt::digit(d, scale);
            ok = Encoders::gif87(name, glyph.image, glyph.palette) && writeLicence(name) && ok;
            report(name);
        }
        const QString name = art.filePath(QStringLiteral("owl%1.gif").arg(suffix));
        const SmallArt::Owl owl = SmallArt::owl(scale);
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
    }
    const QDir icons(resources.filePath(QStringLiteral("icons")));
    if (!icons.exists() && !resources.mkdir(QStringLiteral("icons"))) {
        std::fprintf(stderr, "drawart: cannot make %s\n", qPrintable(icons.path()));
        return 1;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString name = icons.filePath(QStringLiteral("drobi-%1.png").arg(size));
        ok = writePng(name, SmallArt::smoothIcon(size)) && writeLicence(name) && ok;
        report(name);
    }
    {
        const QString name = icons.filePath(QStringLiteral("drobi.svg"));
        ok = writeSvg(name) && writeLicence(name) && ok;
        report(name);
    }
    return ok ? 0 : 1;
}
