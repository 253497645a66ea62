// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AccessibleControl.h"

// What a screen reader sees of the window or of a group box: the controls inside it, less those
// marked with AccessibilityMarks::leaveOut. A group box is named by its caption.
class AccessibleContainer : public AccessibleControl
{
public:
    AccessibleContainer(QWidget *container, QAccessible::Role role);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;

private:
    QList<QWidget *> spokenChildren() const;
};
