// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AccessibleControl.h"

class ImageBox;

// What a screen reader sees of an image box: a graphic with the box's accessible name and
// description, and the size of its picture.
class AccessibleImageBox : public AccessibleControl, public QAccessibleImageInterface
{
public:
    explicit AccessibleImageBox(ImageBox *box);

    void *interface_cast(QAccessible::InterfaceType type) override;

    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;

private:
    ImageBox *box() const;
};
