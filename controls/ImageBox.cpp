// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ImageBox.h"

#include <QPaintEngine>
#include <QPainter>

ImageBox::ImageBox(QWidget *parent)
    : QWidget(parent)
{
    resize(105, 105);
    setAttribute(Qt::WA_OpaquePaintEvent, !m_transparent);
}

void ImageBox::setPicture(const Picture &picture)
{
    m_picture = picture;
    if (m_autoSize && m_picture.width() > 0 && m_picture.height() > 0)
        resize(m_picture.size());
    update();
}

void ImageBox::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (m_autoSize && m_picture.width() > 0 && m_picture.height() > 0)
        resize(m_picture.size());
}

void ImageBox::setTransparent(bool transparent)
{
    m_transparent = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !m_transparent);
    update();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isEmpty())
        return;
    QPainter painter(this);
    // The pixels painted into: the window's back buffer, or an image the box is rendered into.
    const qreal devicePixelRatio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    const int scale = Picture::scaleFor(devicePixelRatio);
    const QImage &image = m_transparent ? m_picture.transparentBitmap(scale) : m_picture.bitmap(scale);
    if (image.isNull())
        return;
    // The bitmap's own pixel ratio makes it cover the picture's size in the layout's pixels; where
    // the screen's ratio is another (1.25, 1.5), it is smoothed down rather than pixels dropped.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, image.devicePixelRatio() != devicePixelRatio);
    painter.drawImage(0, 0, image);
}
