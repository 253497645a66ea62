// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class Label;

// What a screen reader sees of a label. Without an accessible name of its own the label is
// named by its caption. With one (a count named by its group) the caption is its value, read
// through the value interface too, so that a change of the count can be sent as ValueChanged.
class AccessibleLabel : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit AccessibleLabel(Label *label);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    // An empty caption draws nothing, so the label is not shown to a screen reader either.
    QAccessible::State state() const override;

    // The caption as a number; read only.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    Label *label() const;
    bool showsValue() const;
};
