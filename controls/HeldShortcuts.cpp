// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HeldShortcuts.h"

#include "KeyRepeat.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcutEvent>

HeldShortcuts::HeldShortcuts(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool HeldShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Sent for each press before its shortcut: a repeat keeps its key held, also where its
        // release was taken for the key let go.
        const auto *press = static_cast<QKeyEvent *>(event);
        if (KeyRepeat::isRepeat(*press))
            m_held.insert(press->keyCombination().toCombined());
        break;
    }
    case QEvent::Shortcut: {
        const QKeySequence &keys = static_cast<QShortcutEvent *>(event)->key();
        const int key = keys.isEmpty() ? 0 : keys[0].toCombined();
        if (key == 0)
            break;
        if (m_held.contains(key))
            return true;
        m_held.insert(key);
        break;
    }
    case QEvent::KeyRelease: {
        const auto *release = static_cast<QKeyEvent *>(event);
        if (!release->isAutoRepeat())
            m_held.remove(release->keyCombination().toCombined());
        break;
    }
    case QEvent::ApplicationDeactivate:
        // A key let go in another window was let go all the same.
        m_held.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
