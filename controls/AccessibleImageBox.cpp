// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleImageBox.h"

#include "ImageBox.h"

AccessibleImageBox::AccessibleImageBox(ImageBox *box)
    : AccessibleControl(box, QAccessible::Graphic)
{
}

void *AccessibleImageBox::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ImageInterface)
        return static_cast<QAccessibleImageInterface *>(this);
    return AccessibleControl::interface_cast(type);
}

QString AccessibleImageBox::imageDescription() const
{
    return box()->accessibleDescription();
}

QSize AccessibleImageBox::imageSize() const
{
    return box()->picture().size();
}

QPoint AccessibleImageBox::imagePosition() const
{
    return rect().topLeft();
}

ImageBox *AccessibleImageBox::box() const
{
    return static_cast<ImageBox *>(widget());
}
