// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Picture.h"

#include <QWidget>

// An image control: draws its picture one to one at its top-left corner, in the layout's pixels.
// Where a layout pixel has more than one device pixel, it draws the picture's double bitmap when
// the picture has one.
//
// A hidden image box only stores its picture. With auto-size on it takes the size of every
// picture it is given (when both sides are above 0). A transparent one leaves out the pixels of
// the picture's transparent colour; an opaque one paints over whatever lies under it without
// erasing it first.
class ImageBox : public QWidget
{
    Q_OBJECT

public:
    explicit ImageBox(QWidget *parent = nullptr);

    const Picture &picture() const { return m_picture; }

    // The picture copy: this box takes an equal picture sharing the source's bytes and bitmap,
    // releases its old one, takes the new size at once when auto-sized, and repaints.
    void setPicture(const Picture &picture);
    void copyPictureFrom(const ImageBox &source) { setPicture(source.picture()); }

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Picture m_picture;
    bool m_autoSize = false;
    bool m_transparent = false;
    int m_tag = 0;
};
