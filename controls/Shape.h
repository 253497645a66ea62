// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

// A rectangle or rounded rectangle: a 1-pixel outline on its outermost pixels in the pen colour,
// filled with the fill colour, each drawn as the look in force draws it (HighContrast). Rounded corners are a quarter of the smaller side wide and high.
class Shape : public QWidget
{
    Q_OBJECT

public:
    enum class Form { Rectangle, RoundedRectangle };

    Shape(Form form, const QColor &pen, const QColor &fill, QWidget *parent = nullptr);

    QColor pen() const { return m_pen; }
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Form m_form;
    QColor m_pen;
    QColor m_fill;
};
