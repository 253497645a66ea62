// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Accessibility.h"

#include "AccessibleButton.h"
#include "AccessibleContainer.h"
#include "AccessibleImageBox.h"
#include "AccessibleLabel.h"
#include "ImageBox.h"
#include "Label.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QWidget>

namespace {

// Qt asks with each class name of the object, most derived first, so Label, ImageBox, GroupBox
// and the buttons are seen here before Qt makes its own interface for a QLabel, a QGroupBox or a
// QWidget. The window is a plain QWidget by the time the question reaches this factory.
QAccessibleInterface *create(const QString &className, QObject *object)
{
    if (className == QLatin1String("ImageBox"))
        return new AccessibleImageBox(static_cast<ImageBox *>(object));
    if (className == QLatin1String("Label"))
        return new AccessibleLabel(static_cast<Label *>(object));
    if (className == QLatin1String("Announcer"))
        return new AccessibleControl(static_cast<QWidget *>(object), QAccessible::Notification);
    if (className == QLatin1String("PushButton") || className == QLatin1String("SpeedButton"))
        return new AccessibleButton(static_cast<QAbstractButton *>(object));
    if (className == QLatin1String("GroupBox"))
        return new AccessibleContainer(static_cast<QWidget *>(object), QAccessible::Grouping);
    if (className == QLatin1String("QWidget") && static_cast<QWidget *>(object)->isWindow())
        return new AccessibleContainer(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void Accessibility::install()
{
    static const bool installed = (QAccessible::installFactory(create), true);
    Q_UNUSED(installed);
}

// A count's caption is its value too, so that a change of it can be sent as ValueChanged, which
// the AT-SPI bridge passes on as a change of the accessible value.
void Accessibility::valueChanged(Label *count)
{
    QAccessibleValueChangeEvent event(count, count->caption().toInt());
    QAccessible::updateAccessibility(&event);
}
