// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ImageBox.h"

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
    const QImage &image = m_transparent ? m_picture.transparentBitmap() : m_picture.bitmap();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
