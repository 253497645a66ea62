// drawart: draws the pictures drobi carries and writes them in the formats it embeds.
//
//   QT_QPA_PLATFORM=offscreen drawart <pictures-art-dir> <resources-dir>
//
// Writes task1.jpg ... task10.jpg, digit0.gif ... digit9.gif and owl.gif into the first
// directory and drobi.ico into the second, and prints the size of each file.

#include "Encoders.h"
#include "SmallArt.h"
#include "TaskSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

namespace {

void report(const QString &fileName, const QString &note = QString())
{
    std::printf("%-14s %6lld bytes%s\n", qPrintable(QFileInfo(fileName).fileName()),
                QFileInfo(fileName).size(), qPrintable(note));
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
    for (int n = 1; n <= 10; ++n) {
        const QString name = art.filePath(QStringLiteral("task%1.jpg").arg(n));
        int quality = 0;
        const QByteArray bytes = Encoders::jpegUnder(TaskSheet::draw(n), 22000, &quality);
        ok = Encoders::writeFile(name, bytes) && ok;
        report(name, QStringLiteral("  quality %1").arg(quality));
    }
    for (int d = 0; d <= 9; ++d) {
        const QString name = art.filePath(QStringLiteral("digit%1.gif").arg(d));
        const SmallArt::Indexed glyph = SmallArt::digit(d);
        ok = Encoders::gif87(name, glyph.image, glyph.palette) && ok;
        report(name);
    }
    {
        const QString name = art.filePath(QStringLiteral("owl.gif"));
        const SmallArt::Owl owl = SmallArt::owl();
        ok = Encoders::gif89Transparent(name, owl.indexed.image, owl.overview,
                                        owl.indexed.palette, 255)
             && ok;
        report(name);
    }
    {
        const QString name = resources.filePath(QStringLiteral("drobi.ico"));
        const SmallArt::Icon icon = SmallArt::icon();
        ok = Encoders::writeFile(name, Encoders::ico4(icon.indexed.image, icon.indexed.palette,
                                                      icon.transparent))
             && ok;
        report(name);
    }
    return ok ? 0 : 1;
}
