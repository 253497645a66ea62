// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QSet>

// Makes the window's shortcuts (a button's key, a QShortcut) act once for each press of their
// key, however often the keyboard repeats it while it is held: a shortcut's key acts again only
// once it was let go, and a repeat never acts (KeyRepeat). Without this a key held for two
// seconds said the stopwatch's time forty times over.
class HeldShortcuts : public QObject
{
    Q_OBJECT

public:
    // Watches every shortcut of the application from now on.
    explicit HeldShortcuts(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSet<int> m_held; // the keys whose shortcut has acted and that are not let go yet
};
