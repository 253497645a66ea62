// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Shape.h"

#include <QPainter>

#include <algorithm>

Shape::Shape(Form form, const QColor &pen, const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
    , m_pen(pen)
    , m_fill(fill)
{
    // A rectangle covers every one of its pixels, so nothing under it need be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, form == Form::Rectangle && fill.alpha() == 255);
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(m_pen, 1));
    painter.setBrush(m_fill);
    // A 1-pixel cosmetic pen on this rectangle covers exactly the widget's outermost pixels.
    const QRect outline(0, 0, width() - 1, height() - 1);
    if (m_form == Form::Rectangle) {
        painter.drawRect(outline);
    } else {
        const qreal corner = std::min(width(), height()) / 4;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(QRectF(outline).translated(0.5, 0.5), corner / 2, corner / 2);
    }
}
