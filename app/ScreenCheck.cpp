// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreenCheck.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// The most pixels a window may have either way: what X11 can address, and far more than any
// screen has.
constexpr int largestWindow = 32767;

std::string number(double value)
{
    return QString::number(value, 'g', 3).toStdString();
}

// The most a factor may be, as number() writes it but rounded down, so that the factor it names
// is taken.
std::string mostFactor(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return number(value);
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
    return number(std::floor(value / unit) * unit);
}

// The scale variables the user has set, as "NAME=value", for the line that names the factor.
std::string scaleSettings()
{
    std::string settings;
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (qEnvironmentVariableIsSet(name))
            settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + qgetenv(name).toStdString();
    }
    return settings.empty() ? settings : " (" + settings + ")";
}

// Whether Qt has a paint engine for a window of that size on the screen: on a display of 8-bit
// colour Qt 6.4's backing store has an image of no format, and nothing can be drawn into it.
// What Qt says while it finds that out is the question's answer, not a message for the user.
bool drawable(QScreen *screen, const QSize &size)
{
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QWindow probe(screen);
    probe.resize(size);
    probe.create();
    QBackingStore store(&probe);
    store.resize(size);
    store.beginPaint(QRect(QPoint(), size));
    const QPaintDevice *device = store.paintDevice();
    const bool engine = device != nullptr && device->paintEngine() != nullptr;
    store.endPaint();
    qInstallMessageHandler(previous);
    return engine;
}

} // namespace

std::string ScreenCheck::problem(const QWidget &window)
{
    // At each screen's factor the window must be at least a pixel and at most the largest
    // window either way; a factor that is no number fails both comparisons.
    const QSize size = window.size();
    const double lowest = 1.0 / std::max(1, std::min(size.width(), size.height()));
    const double highest = double(largestWindow) / std::max({1, size.width(), size.height()});
    const auto refusal = [&](const QScreen *screen, double upTo, const char *why) {
        return "the screen \"" + screen->name().toStdString() + "\" has the scale factor "
            + number(screen->devicePixelRatio()) + scaleSettings() + ", and drobi's window needs one from "
            + number(lowest) + " to " + mostFactor(upTo) + why;
    };
    // On the screen it opens on, a factor above 1 may enlarge the window only as far as the screen
    // has room for it: beyond that the counts and the stopwatch are out of reach, and Qt draws and
    // keeps every pixel of it (2.2 GB at a factor of 32). At 1 and below the window is as the
    // screen shows it unscaled. Qt gives the screen's size divided by the factor: none at all at
    // a factor so large that it is refused below, and at 0, nan or inf a rectangle whose size
    // cannot be asked for (its edges at INT_MIN).
    QScreen *screen = window.screen();
    const double factor = screen->devicePixelRatio();
    if (factor > 1 && std::isfinite(factor)) {
        const QSize room = screen->geometry().size();
        if (!room.isEmpty() && (size.width() > room.width() || size.height() > room.height())) {
            const double fitting = factor * std::min(double(room.width()) / size.width(), double(room.height()) / size.height());
            return refusal(screen, std::clamp(fitting, 1.0, highest), " to fit on it");
        }
    }
    for (QScreen *other : QGuiApplication::screens()) {
        const double otherFactor = other->devicePixelRatio();
        if (!(otherFactor >= lowest && otherFactor <= highest))
            return refusal(other, highest, "");
    }
    // Qt draws at every depth from 15-bit colour up; below that it is asked.
    const int depth = screen->depth();
    if (depth < 15 && !drawable(screen, size))
        return "the display has " + std::to_string(depth) + "-bit colour, and drobi needs at least 15-bit colour";
    return {};
}
