// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleLabel.h"

#include "AccessibilityMarks.h"
#include "Label.h"

AccessibleLabel::AccessibleLabel(Label *label)
    : AccessibleControl(label, QAccessible::StaticText)
{
}

void *AccessibleLabel::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return showsValue() ? static_cast<QAccessibleValueInterface *>(this) : nullptr;
    return AccessibleControl::interface_cast(type);
}

QString AccessibleLabel::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return showsValue() ? AccessibilityMarks::namePattern(label()).arg(label()->caption()) : label()->caption();
    case QAccessible::Value:
        return showsValue() ? label()->caption() : QString();
    default:
        return AccessibleControl::text(t);
    }
}

QAccessible::State AccessibleLabel::state() const
{
    QAccessible::State state = AccessibleControl::state();
    if (label()->caption().isEmpty())
        state.invisible = true;
    return state;
}

QVariant AccessibleLabel::currentValue() const
{
    bool number = false;
    const int value = label()->caption().toInt(&number);
    return number ? QVariant(value) : QVariant();
}

void AccessibleLabel::setCurrentValue(const QVariant &)
{
}

// A count has no upper bound of its own.
QVariant AccessibleLabel::maximumValue() const
{
    return currentValue();
}

QVariant AccessibleLabel::minimumValue() const
{
    return 0;
}

QVariant AccessibleLabel::minimumStepSize() const
{
    return 1;
}

Label *AccessibleLabel::label() const
{
    return static_cast<Label *>(widget());
}

bool AccessibleLabel::showsValue() const
{
    return !AccessibilityMarks::namePattern(label()).isEmpty();
}
