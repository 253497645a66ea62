// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationIdentity.h"

#include "EmbeddedPictures.h"

#include <QFileInfo>
#include <QGuiApplication>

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

void ApplicationIdentity::apply()
{
    QCoreApplication::setApplicationName(programName());
    QGuiApplication::setDesktopFileName(QStringLiteral(DROBI_APP_ID));
    QGuiApplication::setWindowIcon(EmbeddedPictures::windowIcon());
}
