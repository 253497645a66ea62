// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Says when a property of a window changes on the X server. A window manager publishes the size
// of the frame it puts round a window that way, at a time of its own choosing: some before the
// window is first painted, metacity only after the window has been activated.
class WindowPropertyWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowPropertyWatch(QWidget *window);
    ~WindowPropertyWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // Sent through the event queue, so that Qt has taken the change in when it arrives.
    void changed();

private:
    QWidget *m_window;
};
