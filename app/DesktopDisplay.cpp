// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopDisplay.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <dlfcn.h>

namespace {

// The client libraries are opened only to try a connection; they are the ones Qt's xcb and
// Wayland plugins link, so no build of this program needs their headers.
template<typename Function>
Function symbol(void *library, const char *name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

bool x11Opens(const QByteArray &display)
{
    void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return false;
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = symbol<Connect>(xcb, "xcb_connect");
    const auto hasError = symbol<HasError>(xcb, "xcb_connection_has_error");
    const auto disconnect = symbol<Disconnect>(xcb, "xcb_disconnect");
    bool opens = false;
    if (connect && hasError && disconnect) {
        // xcb_connect returns a connection in an error state rather than none.
        void *connection = connect(display.constData(), nullptr);
        opens = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return opens;
}

bool waylandAnswers(const QByteArray &display)
{
    void *wayland = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!wayland)
        return false;
    using Connect = void *(*)(const char *);
    using Disconnect = void (*)(void *);
    const auto connect = symbol<Connect>(wayland, "wl_display_connect");
    const auto disconnect = symbol<Disconnect>(wayland, "wl_display_disconnect");
    bool answers = false;
    if (connect && disconnect) {
        if (void *connection = connect(display.constData())) {
            answers = true;
            disconnect(connection);
        }
    }
    dlclose(wayland);
    return answers;
}

// Where Qt looks for its platform plugins.
bool waylandPluginInstalled()
{
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString &folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

struct Attempt
{
    const char *platform;
    bool named;          // whether the environment names a display for it
    std::string failure; // empty when the display can be used
};

Attempt tryX11()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return {"xcb", false, "DISPLAY is unset"};
    if (!x11Opens(display))
        return {"xcb", true, "the X display \"" + display.toStdString() + "\" cannot be opened"};
    return {"xcb", true, {}};
}

Attempt tryWayland()
{
    const QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        return {"wayland", false, "WAYLAND_DISPLAY is unset"};
    const std::string name = "the Wayland display \"" + display.toStdString() + "\"";
    if (!waylandPluginInstalled())
        return {"wayland", true, name + " needs Qt's Wayland plugin, which is not installed (Debian package qt6-wayland)"};
    if (!waylandAnswers(display))
        return {"wayland", true, name + " does not answer"};
    return {"wayland", true, {}};
}

} // namespace

std::string DesktopDisplay::choose()
{
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    const bool waylandFirst = requested.startsWith("wayland");
    if (!requested.isEmpty() && !requested.startsWith("xcb") && !waylandFirst)
        return {};
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return "drobi needs a graphical desktop, and none was found (DISPLAY and WAYLAND_DISPLAY are unset).";

    const Attempt first = waylandFirst ? tryWayland() : tryX11();
    if (first.failure.empty()) {
        if (!waylandFirst)
            qputenv("QT_QPA_PLATFORM", first.platform);
        return {};
    }
    const Attempt second = waylandFirst ? tryX11() : tryWayland();
    if (second.failure.empty()) {
        qputenv("QT_QPA_PLATFORM", second.platform);
        return {};
    }
    // A display the environment does not name is not worth a word when the other one is named.
    const std::string why = !first.named ? second.failure
        : !second.named                  ? first.failure
                                         : first.failure + ", and " + second.failure;
    return "drobi cannot show its window: " + why + ".";
}
