// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>

// A captioned, etched frame round a group of controls. The frame starts at half the caption's
// height and is broken under the caption, which begins 8 pixels from the left edge. The inside
// can be filled with a colour of its own.
class GroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit GroupBox(const QString &caption, QWidget *parent = nullptr);

    void setFill(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
};
