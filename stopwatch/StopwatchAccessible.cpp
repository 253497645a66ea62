// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StopwatchAccessible.h"

#include "Stopwatch.h"

#include <QAccessible>
#include <QHash>
#include <QWidget>

namespace {

// The stopwatch behind each attached display. Qt's factories are plain functions, so this is
// where the factory finds it.
QHash<const QObject *, const Stopwatch *> &attached()
{
    static QHash<const QObject *, const Stopwatch *> displays;
    return displays;
}

QAccessibleInterface *create(const QString &, QObject *object)
{
    const Stopwatch *stopwatch = attached().value(object);
    if (!stopwatch)
        return nullptr;
    return new StopwatchAccessible(static_cast<QWidget *>(object), *stopwatch);
}

} // namespace

StopwatchAccessible::StopwatchAccessible(QWidget *display, const Stopwatch &stopwatch)
    : AccessibleControl(display, QAccessible::StaticText)
    , m_stopwatch(stopwatch)
{
}

void StopwatchAccessible::attach(QWidget *display, const Stopwatch &stopwatch)
{
    static const bool installed = (QAccessible::installFactory(create), true);
    Q_UNUSED(installed);
    attached().insert(display, &stopwatch);
    QObject::connect(display, &QObject::destroyed, [display] { attached().remove(display); });
    // The time is told afresh to a screen reader that keeps what it last read (Orca 48's review
    // reads a name as it was when it last heard that it changed) whenever the stopwatch starts,
    // stops or goes back to zero, and once a second while it runs; not at every tick, which would
    // keep a screen reader busy ten times a second.
    const auto told = [display] {
        QAccessibleEvent event(display, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    };
    for (auto signal : {&Stopwatch::started, &Stopwatch::paused, &Stopwatch::cleared, &Stopwatch::secondCounted})
        QObject::connect(&stopwatch, signal, display, told);
}

QString StopwatchAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name || t == QAccessible::Value)
        return m_stopwatch.spokenTime();
    return AccessibleControl::text(t);
}
