// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleButton.h"

#include <QAbstractButton>

AccessibleButton::AccessibleButton(QAbstractButton *button)
    : AccessibleControl(button, QAccessible::Button)
{
}

QString AccessibleButton::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && button()->accessibleName().isEmpty())
        return button()->text();
    return AccessibleControl::text(t);
}

QAccessible::State AccessibleButton::state() const
{
    QAccessible::State state = AccessibleControl::state();
    state.pressed = button()->isDown();
    return state;
}

// A greyed button offers no press, as Qt's buttons do.
QStringList AccessibleButton::actionNames() const
{
    QStringList names;
    if (button()->isEnabled())
        names << pressAction();
    return names + AccessibleControl::actionNames();
}

// As a click of the mouse, shown down for a moment.
void AccessibleButton::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        AccessibleControl::doAction(actionName);
        return;
    }
    if (button()->isEnabled())
        button()->animateClick();
}

// On AT-SPI a key binding is "mnemonic;sequence;accelerator": Qt's bare key ("F5") is taken by
// Orca for a key sequence and never said; given as the accelerator (";;F5"), Orca says it after
// the button's role wherever it presents the button ("старт нажимаемая кнопка F5"). UI Automation
// takes the key as Qt gives it.
QStringList AccessibleButton::keyBindingsForAction(const QString &actionName) const
{
    if (actionName != pressAction())
        return AccessibleControl::keyBindingsForAction(actionName);
#ifdef Q_OS_WIN
    return {button()->shortcut().toString()};
#else
    if (button()->shortcut().isEmpty())
        return {QString()};
    return {QString(), QString(), button()->shortcut().toString(QKeySequence::NativeText)};
#endif
}

QAbstractButton *AccessibleButton::button() const
{
    return static_cast<QAbstractButton *>(widget());
}
