// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AccessibleControl.h"

class QAbstractButton;

// What a screen reader sees of a push or speed button, as Qt's own button interface shows it (its
// caption or accessible name, pressed, its press action with the button's shortcut as the key),
// only with its box where it is drawn (AccessibleControl).
class AccessibleButton : public AccessibleControl
{
public:
    explicit AccessibleButton(QAbstractButton *button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QAbstractButton *button() const;
};
