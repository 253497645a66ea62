// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A button that never takes the focus: it goes down while the mouse holds it and reports a
// click when the mouse is released over it.
class SpeedButton : public QPushButton
{
    Q_OBJECT

public:
    explicit SpeedButton(const QString &caption, QWidget *parent = nullptr);
};
