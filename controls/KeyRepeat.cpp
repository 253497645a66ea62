// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeyRepeat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeyEvent>

#include <array>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {
// A key press as the X server sent it, and whether it was the press of a repeat: one at the time
// of a release of its key that came just before it.
struct ServerPress
{
    quint32 keycode = 0;
    quint32 time = 0;
    bool repeats = false;
};

// The last presses: Qt reads the server's events a batch at a time and makes key events of them
// afterwards, so a press may reach a button a few presses after the watch saw it; 64 are more
// than a second and a half of a key repeated 40 times a second.
std::array<ServerPress, 64> presses;
std::size_t nextPress = 0;

#if QT_CONFIG(xcb)
class ServerWatch : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        // A key press and a key release have the same layout.
        const auto *key = static_cast<const xcb_key_press_event_t *>(message);
        switch (key->response_type & ~0x80) {
        case XCB_KEY_PRESS:
            presses[nextPress] = {key->detail, key->time,
                                  m_lastReleased[key->detail] && m_lastTime[key->detail] == key->time};
            nextPress = (nextPress + 1) % presses.size();
            m_lastReleased[key->detail] = false;
            m_lastTime[key->detail] = key->time;
            break;
        case XCB_KEY_RELEASE:
            m_lastReleased[key->detail] = true;
            m_lastTime[key->detail] = key->time;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Each key's last event: whether it was a release, and its time.
    std::array<bool, 256> m_lastReleased{};
    std::array<quint32, 256> m_lastTime{};
};
#endif
}

void KeyRepeat::watchTheXServer()
{
#if QT_CONFIG(xcb)
    static ServerWatch watch;
    QCoreApplication::instance()->installNativeEventFilter(&watch);
#endif
}

bool KeyRepeat::isRepeat(const QKeyEvent &press)
{
    if (press.isAutoRepeat())
        return true;
    // No key of the X server's keyboard, or no time: made by a program, and taken as marked.
    const quint32 keycode = press.nativeScanCode();
    const auto time = quint32(press.timestamp());
    if (keycode == 0 || time == 0)
        return false;
    // The oldest first: two presses of one key in one millisecond are two taps made by a program.
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const ServerPress &seen = presses[(nextPress + i) % presses.size()];
        if (seen.keycode == keycode && seen.time == time)
            return seen.repeats;
    }
    return false;
}
