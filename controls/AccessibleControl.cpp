// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleControl.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

// The desktop's own scale, which its clients (GTK, a magnifier) multiply the extents they read by;
// 1 where it sets none.
qreal desktopScale()
{
    bool number = false;
    const int scale = qEnvironmentVariableIntValue("GDK_SCALE", &number);
    return number && scale >= 1 ? scale : 1;
}

} // namespace

AccessibleControl::AccessibleControl(QWidget *control, QAccessible::Role role)
    : QAccessibleWidget(control, role)
{
}

// Qt's UI Automation bridge on Windows scales the logical box to the screen's pixels itself;
// its AT-SPI bridge passes the box through as it is.
QRect AccessibleControl::rect() const
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return widget()->isVisible() ? onDesktop(widget()) : QRect();
#else
    return QAccessibleWidget::rect();
#endif
}

QRect AccessibleControl::onDesktop(const QWidget *widget)
{
    const QWindow *window = widget->window()->windowHandle();
    const qreal drawn = window ? window->devicePixelRatio() : 1;
    const qreal scale = drawn / desktopScale();
    // Qt's logical desktop has its screen's corner where the drawn one has it; the window's place
    // on it is rounded to a logical pixel, the rest is exact.
    const QPoint screen = window && window->screen() ? window->screen()->geometry().topLeft() : QPoint();
    const QRectF logical(QPointF(widget->mapToGlobal(QPoint(0, 0)) - screen), QSizeF(widget->size()));
    const QPointF topLeft = logical.topLeft() * scale + QPointF(screen);
    return QRect(QPoint(int(std::lround(topLeft.x())), int(std::lround(topLeft.y()))),
                 QSize(int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale))));
}
