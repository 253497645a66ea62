// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleContainer.h"

#include "AccessibilityMarks.h"

#include <QGroupBox>

AccessibleContainer::AccessibleContainer(QWidget *container, QAccessible::Role role)
    : AccessibleControl(container, role)
{
}

int AccessibleContainer::childCount() const
{
    return int(spokenChildren().size());
}

QAccessibleInterface *AccessibleContainer::child(int index) const
{
    const QList<QWidget *> children = spokenChildren();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int AccessibleContainer::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return int(spokenChildren().indexOf(static_cast<QWidget *>(child->object())));
}

QString AccessibleContainer::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        if (const auto *group = qobject_cast<const QGroupBox *>(widget()))
            return group->title();
    return AccessibleControl::text(t);
}

// In the order of the widget's children, as Qt lists them for any widget.
QList<QWidget *> AccessibleContainer::spokenChildren() const
{
    QList<QWidget *> children;
    for (QObject *object : widget()->children()) {
        auto *control = qobject_cast<QWidget *>(object);
        if (control && !control->isWindow() && !AccessibilityMarks::isLeftOut(control))
            children.append(control);
    }
    return children;
}
