// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Shape.h"

#include "HighContrast.h"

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
    const QColor pen = HighContrast::drawn(m_pen).color;
    const QColor fill = HighContrast::drawn(m_fill).color;
    if (m_form == Form::Rectangle) {
        // Filled areas, not lines: at any device pixel ratio they cover every device pixel of the
        // widget, the outline its outermost ones.
        const int w = width();
        const int h = height();
        painter.fillRect(rect(), fill);
        painter.fillRect(0, 0, w, 1, pen);
        painter.fillRect(0, h - 1, w, 1, pen);
        painter.fillRect(0, 0, 1, h, pen);
        painter.fillRect(w - 1, 0, 1, h, pen);
    } else {
        painter.setPen(QPen(pen, 1));
        painter.setBrush(fill);
        const QRect outline(0, 0, width() - 1, height() - 1);
        const qreal corner = std::min(width(), height()) / 4;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(QRectF(outline).translated(0.5, 0.5), corner / 2, corner / 2);
    }
}
