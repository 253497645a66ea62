// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Picture.h"
#include "Unit1.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>

#include <cstdio>

namespace {

// The name the desktop shows for the program: the executable's file name up to its first '.',
// its first letter as it is and the rest in lower case.
QString programName()
{
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString stem = file.section(QLatin1Char('.'), 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

} // namespace

int main(int argc, char *argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
        if (!x11 && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            std::fputs("drobi needs a graphical desktop, and none was found (DISPLAY and WAYLAND_DISPLAY are unset).\n",
                       stderr);
            return 1;
        }
        // Only under X11 can the window keep itself above other programs' windows.
        if (x11)
            qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif

    QApplication application(argc, argv);
    QApplication::setApplicationName(programName());
    QGuiApplication::setDesktopFileName(QStringLiteral(DROBI_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/drobi.ico")));
    Picture::setReducedColours(QGuiApplication::primaryScreen()->depth() <= 8);

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
