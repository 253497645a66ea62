// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PushButton.h"

#include "KeyRepeat.h"

#include <QKeyEvent>

#include <utility>

PushButton::PushButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
}

// Qt sends each key press to the focused button as a ShortcutOverride first, with the time the
// key went down.
bool PushButton::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride)
        m_pressRepeats = KeyRepeat::isRepeat(*static_cast<QKeyEvent *>(event));
    return QPushButton::event(event);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    const bool repeat = event->isAutoRepeat() || std::exchange(m_pressRepeats, false);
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
        if (repeat) {
            // Held all along, also where its repeat's release was taken for the key let go.
            m_heldKey = event->key();
            return;
        }
        if (event->key() == m_heldKey)
            return;
        m_heldKey = event->key();
        // Enter clicks at once; Space, as on any push button, shows the button down and clicks
        // when it is let go.
        if (event->key() == Qt::Key_Space)
            QPushButton::keyPressEvent(event);
        else
            click();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusSibling(false);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusSibling(true);
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

void PushButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != m_heldKey) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    if (event->isAutoRepeat())
        return;
    m_heldKey = 0;
    if (event->key() == Qt::Key_Space)
        QPushButton::keyReleaseEvent(event);
}

// A key let go elsewhere was let go all the same.
void PushButton::focusOutEvent(QFocusEvent *event)
{
    m_heldKey = 0;
    QPushButton::focusOutEvent(event);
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
