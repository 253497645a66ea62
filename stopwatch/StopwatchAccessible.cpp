// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StopwatchAccessible.h"

#include "Stopwatch.h"

#include <QAccessible>
#include <QRect>
#include <QHash>
#include <QWidget>

#include <algorithm>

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

void *StopwatchAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return AccessibleControl::interface_cast(type);
}

QString StopwatchAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name || t == QAccessible::Value)
        return m_stopwatch.spokenTime();
    return AccessibleControl::text(t);
}

QString StopwatchAccessible::text(int startOffset, int endOffset) const
{
    const QString time = paddedTime();
    startOffset = qBound(0, startOffset, int(time.size()));
    endOffset = endOffset < 0 ? int(time.size()) : qBound(startOffset, endOffset, int(time.size()));
    return time.mid(startOffset, endOffset - startOffset);
}

int StopwatchAccessible::characterCount() const
{
    return int(paddedTime().size());
}

// The characters side by side across the display, each as wide as the others.
QRect StopwatchAccessible::characterRect(int offset) const
{
    const QRect display = rect();
    const int count = characterCount();
    if (offset < 0 || offset >= count || display.isEmpty())
        return QRect();
    const int left = display.left() + display.width() * offset / count;
    const int right = display.left() + display.width() * (offset + 1) / count;
    return QRect(left, display.top(), std::max(1, right - left), display.height());
}

int StopwatchAccessible::offsetAtPoint(const QPoint &point) const
{
    const QRect display = rect();
    if (!display.contains(point))
        return -1;
    return std::min(characterCount() - 1, (point.x() - display.left()) * characterCount() / display.width());
}

void StopwatchAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
}

int StopwatchAccessible::selectionCount() const
{
    return 0;
}

void StopwatchAccessible::addSelection(int, int) {}
void StopwatchAccessible::removeSelection(int) {}
void StopwatchAccessible::setSelection(int, int, int) {}

int StopwatchAccessible::cursorPosition() const
{
    return 0;
}

void StopwatchAccessible::setCursorPosition(int) {}
void StopwatchAccessible::scrollToSubstring(int, int) {}

QString StopwatchAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

// Longer than the longest time ("восемь часов пятьдесят восемь минут пятьдесят восемь и восемь
// десятых секунды" has 79 characters), so that a reader that keeps the text's length from before
// never cuts a longer time short.
QString StopwatchAccessible::paddedTime() const
{
    constexpr int length = 100;
    return m_stopwatch.spokenTime().leftJustified(length);
}
