// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GroupBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int captionLeft = 8;

} // namespace

GroupBox::GroupBox(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
{
}

void GroupBox::setFill(const QColor &color)
{
    QPalette filled = palette();
    filled.setColor(QPalette::Window, color);
    setPalette(filled);
    setAutoFillBackground(true);
}

void GroupBox::paintEvent(QPaintEvent *event)
{
    const QFontMetrics metrics = fontMetrics();
    // A repaint inside the frame alone, as under a count whose caption changed, has nothing of
    // the frame or the caption to draw (the fill is painted before this): 3 pixels clear of the
    // lines at any device pixel ratio.
    if (rect().adjusted(3, metrics.height() + 3, -3, -3).contains(event->rect()))
        return;
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);

    // An etched line: a shadow line with a light line one pixel below and to the right of it.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));

    const QRect caption(captionLeft, 0, metrics.horizontalAdvance(title()), metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}
