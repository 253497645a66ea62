// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FlatPanel.h"

#include "HighContrast.h"

#include <QPainter>

#include <algorithm>

FlatPanel::FlatPanel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FlatPanel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void FlatPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::WindowText));
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    const HighContrast::StandIn drawn = HighContrast::drawn(m_color);
    if (!drawn.broken) {
        painter.fillRect(inside, drawn.color);
        return;
    }
    painter.fillRect(inside, palette().color(QPalette::Window));
    constexpr int pieces = 4;
    const int gap = std::max(1, inside.width() / (2 * pieces - 1));
    const int piece = (inside.width() - (pieces - 1) * gap) / pieces;
    for (int n = 0; n < pieces; ++n) {
        // The last piece takes what the division leaves, so that both ends are drawn.
        const int left = inside.left() + n * (piece + gap);
        const int right = n == pieces - 1 ? inside.right() : left + piece - 1;
        painter.fillRect(QRect(QPoint(left, inside.top()), QPoint(right, inside.bottom())), drawn.color);
    }
}
