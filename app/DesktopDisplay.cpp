// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopDisplay.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Qt opens files as it starts. A drobi built without this check, started under prlimit
// --nofile=N on Xvfb and openbox, started whole (its window drawn, a click answered, closed with
// exit code 0) with 8 open files allowed in a bare session, 13 with a session bus, the screen
// readers' bus and Qt's GTK theme, and 15 with the ibus input method as well; with one fewer its
// window showed and was never drawn (Qt waiting for the X server's answer for good), and with
// fewer still GLib or D-Bus aborted (docs/setup.md). That is 12 beyond the three standard files in
// the fullest session; 16 leave room for what other desktops load.
constexpr std::size_t fileHandlesNeeded = 16;

// Why the process cannot open the files Qt needs while it starts, or an empty string where it can.
std::string outOfFileHandles()
{
    std::vector<int> opened;
    int error = 0;
    while (opened.size() < fileHandlesNeeded) {
        const int handle = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) {
            error = errno;
            break;
        }
        opened.push_back(handle);
    }
    for (const int handle : opened)
        close(handle);
    if (error == ENFILE)
        return "the system is out of file handles";
    if (error != EMFILE)
        return {};
    // The limit in force, which the process may raise up to the hard one; what is open already
    // counts against it.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t taken = limit.rlim_cur - std::min<rlim_t>(limit.rlim_cur, opened.size());
    return "the process is out of file handles (ulimit -n allows " + std::to_string(limit.rlim_cur)
        + " open files, " + std::to_string(taken) + " of them are open already, and drobi needs "
        + std::to_string(fileHandlesNeeded) + " more when it starts: ulimit -n "
        + std::to_string(taken + fileHandlesNeeded) + " would do)";
}

// The names of the platforms Qt can load, from the plugins' own descriptions, which are read
// without loading them; in the folders Qt looks in, in lower case.
QStringList installedPlatforms()
{
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    QStringList names;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject description = QPluginLoader(dir.filePath(file)).metaData();
            for (const auto &key : description.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                names << key.toString().toLower();
        }
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

// Why a platform's display could not be used, once Qt has given up on every one listed.
std::string failure(const QByteArray &entry)
{
    const QByteArray platform = entry.split(':').first();
    const bool x11 = platform == "xcb";
    if (!x11 && !platform.startsWith("wayland")) {
        const QStringList installed = installedPlatforms();
        if (installed.contains(QString::fromUtf8(platform).toLower()))
            return "Qt's platform \"" + platform.toStdString() + "\" cannot be opened";
        return "QT_QPA_PLATFORM names the platform \"" + platform.toStdString()
            + "\", which this Qt does not have (it has " + installed.join(QStringLiteral(", ")).toStdString() + ")";
    }
    const QByteArray display = qgetenv(x11 ? "DISPLAY" : "WAYLAND_DISPLAY");
    if (display.isEmpty())
        return x11 ? "DISPLAY is unset" : "WAYLAND_DISPLAY is unset";
    if (x11)
        return "the X display \"" + display.toStdString() + "\" cannot be opened";
    const std::string name = "the Wayland display \"" + display.toStdString() + "\"";
    const QStringList installed = installedPlatforms();
    const bool waylandInstalled = std::any_of(installed.begin(), installed.end(),
                                              [](const QString &key) { return key.startsWith(QStringLiteral("wayland")); });
    return waylandInstalled
        ? name + " does not answer"
        : name + " needs Qt's Wayland plugin, which is not installed (Debian package qt6-wayland)";
}

// Whether the X display is reached over the network (as a thin client's server reaches the
// pupil's screen, or ssh -X): a host before the display number other than "unix", or the
// protocol tcp, inet or inet6 named; not a local socket, named by its path or by no host at all.
bool x11OverNetwork(const QByteArray &display)
{
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return false;
    const QByteArray host = display.left(colon);
    const qsizetype slash = host.indexOf('/');
    if (slash > 0) {
        const QByteArray protocol = host.left(slash);
        return protocol != "unix" && protocol != "local";
    }
    return !host.isEmpty() && host != "unix" && !host.startsWith('/');
}

struct HeldMessage
{
    QtMsgType type;
    std::string file, function, category, text;
    int line;
};

std::mutex heldLock;
std::vector<HeldMessage> held;
QList<QByteArray> listed; // the platforms QT_QPA_PLATFORM lists, in order

// Holds Qt's messages back while it opens its platform, so that a start that fails writes the
// program's one line and nothing else: Qt says why each platform it tries fails, and then, when
// none is left, aborts with a fatal message, the only one it sends before opened().
void holdBack(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::string why;
        for (const QByteArray &platform : listed)
            why += (why.empty() ? "" : ", and ") + failure(platform);
        std::fprintf(stderr, "drobi cannot show its window: %s.\n", why.c_str());
        std::fflush(stderr);
        // Nothing Qt has begun can be ended in order from inside its abort.
        std::_Exit(1);
    }
    const std::lock_guard<std::mutex> lock(heldLock);
    held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                    context.category ? context.category : "", text.toStdString(), context.line});
}

} // namespace

std::string DesktopDisplay::choose()
{
    const std::string handles = outOfFileHandles();
    if (!handles.empty())
        return "drobi cannot show its window: " + handles + ".";
    const bool x11Named = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool waylandNamed = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Over the network the X server cannot take the shared memory Qt hands it for each frame
    // (Qt passes it as a file, which only a local socket carries), and Qt then waits for its
    // answer forever: there the frames go over the connection itself, unless the user said.
    if (x11Named && x11OverNetwork(qgetenv("DISPLAY")) && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");

    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    const QList<QByteArray> entries = requested.split(';');
    const auto x11OrWayland = [](const QByteArray &entry) { return entry.startsWith("xcb") || entry.startsWith("wayland"); };
    if (!requested.isEmpty() && !std::all_of(entries.begin(), entries.end(), x11OrWayland)) {
        listed = entries;
        qInstallMessageHandler(holdBack);
        return {};
    }
    if (!x11Named && !waylandNamed)
        return "drobi needs a graphical desktop, and none was found (DISPLAY and WAYLAND_DISPLAY are unset).";

    if (entries.size() > 1) {
        listed = entries;
    } else {
        // The platform the user names comes first and keeps the options given with it; the
        // other one follows where the environment names its display.
        const bool waylandFirst = requested.startsWith("wayland");
        const QByteArray x11 = requested.startsWith("xcb") ? requested : QByteArray("xcb");
        const QByteArray wayland = waylandFirst ? requested : QByteArray("wayland");
        listed.clear();
        if (waylandFirst && waylandNamed)
            listed << wayland;
        if (x11Named)
            listed << x11;
        if (!waylandFirst && waylandNamed)
            listed << wayland;
        qputenv("QT_QPA_PLATFORM", listed.join(';'));
    }
    qInstallMessageHandler(holdBack);
    return {};
}

void DesktopDisplay::opened()
{
    qInstallMessageHandler(nullptr);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage &message : messages) {
        const auto orNull = [](const std::string &text) { return text.empty() ? nullptr : text.c_str(); };
        const QMessageLogger logger(orNull(message.file), message.line, orNull(message.function),
                                    orNull(message.category));
        const char *text = message.text.c_str();
        switch (message.type) {
        case QtDebugMsg: logger.debug("%s", text); break;
        case QtInfoMsg: logger.info("%s", text); break;
        case QtWarningMsg: logger.warning("%s", text); break;
        case QtCriticalMsg: logger.critical("%s", text); break;
        case QtFatalMsg: break;
        }
    }
}
