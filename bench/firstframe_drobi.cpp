// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// drobi's start-up up to its first frame: the real window from drobi_window, started as
// app/main.cpp starts it, ended at its first frame the same way as firstframe_minimal.

#include "FirstFrame.h"
#include "EmbeddedPictures.h"
#include "Picture.h"
#include "Unit1.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    // On the accessibility bus whatever the desktop says, as app/main.cpp starts drobi; off it
    // when told, as Qt 6.4 starts where no screen reader runs, to measure what that costs.
    if (!qEnvironmentVariableIsSet("DROBI_BENCH_OFF_BUS"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Drobi"));
    QApplication::setWindowIcon(EmbeddedPictures::windowIcon());
    Picture::setReducedColours(QGuiApplication::primaryScreen()->depth() <= 8);

    TForm1 Form1;
    FirstFrame firstFrame(&Form1);
    Form1.show();
    return QApplication::exec();
}
