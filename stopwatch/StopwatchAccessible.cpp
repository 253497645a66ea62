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

// The time as the digits show it, e.g. "0.00.03.5".
QString timeText(const Stopwatch &s)
{
    return QStringLiteral("%1.%2%3.%4%5.%6")
        .arg(s.H_e)
        .arg(s.M_d)
        .arg(s.M_e)
        .arg(s.S_d)
        .arg(s.S_e)
        .arg(s.S_01);
}

} // namespace

StopwatchAccessible::StopwatchAccessible(QWidget *display, const Stopwatch &stopwatch)
    : QAccessibleWidget(display, QAccessible::StaticText)
    , m_stopwatch(stopwatch)
{
}

void StopwatchAccessible::attach(QWidget *display, const Stopwatch &stopwatch)
{
    static const bool installed = (QAccessible::installFactory(create), true);
    Q_UNUSED(installed);
    attached().insert(display, &stopwatch);
    QObject::connect(display, &QObject::destroyed, [display] { attached().remove(display); });
}

QString StopwatchAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name || t == QAccessible::Value)
        return timeText(m_stopwatch);
    return QAccessibleWidget::text(t);
}
