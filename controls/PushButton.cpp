// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PushButton.h"

#include <QKeyEvent>

PushButton::PushButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Only the plain key presses the button: held with Ctrl, Shift or Alt it is left to the
        // window, which does nothing with it.
        if (event->modifiers() & ~Qt::KeypadModifier) {
            event->ignore();
            return;
        }
        if (event->key() != Qt::Key_Space) {
            click();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusSibling(false);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusSibling(true);
        return;
    default:
        break;
    }
    QPushButton::keyPressEvent(event);
}

// Walks the window's focus chain, which holds the keyboard order, and stops at the next button
// that shares this button's container and can take the focus; wraps round within the container.
void PushButton::focusSibling(bool forward)
{
    for (QWidget *candidate = forward ? nextInFocusChain() : previousInFocusChain();
         candidate != this;
         candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain()) {
        if (candidate->parentWidget() == parentWidget() && qobject_cast<PushButton *>(candidate)
            && candidate->isEnabled() && candidate->isVisibleTo(parentWidget())
            && candidate->focusPolicy() != Qt::NoFocus) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
