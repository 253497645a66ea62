// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AccessibleControl.h"

class Label;

// What a screen reader sees of a label: its caption, or for a count its caption in a pattern
// ("ошибки 3", AccessibilityMarks::nameByCaption), the caption then also its value, read through the
// value interface, so that a change of the count can be sent as ValueChanged.
class AccessibleLabel : public AccessibleControl, public QAccessibleValueInterface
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
