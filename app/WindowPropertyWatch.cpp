// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowPropertyWatch.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

WindowPropertyWatch::WindowPropertyWatch(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowPropertyWatch::~WindowPropertyWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowPropertyWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
    if (m_window->internalWinId() != 0 && notify->window == m_window->internalWinId())
        QMetaObject::invokeMethod(this, &WindowPropertyWatch::changed, Qt::QueuedConnection);
    return false;
}
