// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationIdentity.h"
#include "Picture.h"
#include "ScreenCheck.h"
#include "Unit1.h"
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "DesktopDisplay.h"
#endif

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

#include <cstdio>

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// At start-up Qt asks the desktop portal, over the session bus, whether it can pick colours from
// the screen, which drobi never does. Where there is no session bus (no address given and no
// socket in the runtime folder) nobody can answer, and Qt 6.8 then keeps the unanswered call to
// the end; so there Qt does not ask. The user's own QT_NO_XDG_DESKTOP_PORTAL wins.
void skipPortalWithoutSessionBus()
{
    if (qEnvironmentVariableIsSet("QT_NO_XDG_DESKTOP_PORTAL")
        || !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
}

// Qt 6.4 comes onto the accessibility bus only if, when it first finds the bus, the desktop says
// that a screen reader runs (org.a11y.Status), and it never asks again, unless the bus's launcher
// wrote its address on the X display's root window, which one started by the user's systemd
// before the session's display was known does not: a pupil who turns the screen reader on after
// drobi was opened would never hear it. So drobi comes onto the bus whenever there is one, at
// start or as soon as it appears, whatever that status says, as GTK's programs do.
void joinAccessibilityBusAlways()
{
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}
#endif

} // namespace

int main(int argc, char *argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const std::string failure = DesktopDisplay::choose();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    skipPortalWithoutSessionBus();
    joinAccessibilityBusAlways();
#endif

    QApplication application(argc, argv);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    DesktopDisplay::opened();
#endif
    // The window's own colours are drawn by one style, whatever style the desktop names: on
    // Windows the system's visual style, which the manifest asks for, elsewhere Qt's own.
#ifdef Q_OS_WIN
    QApplication::setStyle(QStringLiteral("windowsvista"));
#else
    QApplication::setStyle(QStringLiteral("Fusion"));
#endif
    ApplicationIdentity::apply();
    Picture::setReducedColours(QGuiApplication::primaryScreen()->depth() <= 8);

    TForm1 Form1;
    const std::string unusable = ScreenCheck::problem(Form1);
    if (!unusable.empty()) {
        std::fprintf(stderr, "drobi cannot show its window: %s.\n", unusable.c_str());
        return 1;
    }
    Form1.show();
    return QApplication::exec();
}
