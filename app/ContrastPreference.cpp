// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ContrastPreference.h"

#include <QCoreApplication>
#include <QtEndian>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString contrastKey = QStringLiteral("contrast");

// The portal's value, inside as many variants as it comes in (Read wraps it in one more).
QVariant unwrapped(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

bool isHigherContrast(const QVariant &value)
{
    bool number = false;
    return unwrapped(value).toUInt(&number) == 1 && number;
}

xcb_connection_t *x11Connection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(name.size()), name.constData()),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The screen Qt opened, as DISPLAY names it (":0.1" is screen 1), and its root window.
int screenNumber()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const int dot = display.lastIndexOf(QLatin1Char('.'));
    return dot > display.lastIndexOf(QLatin1Char(':')) ? display.mid(dot + 1).toInt() : 0;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int n = screenNumber(); n > 0 && screens.rem > 1; --n)
        xcb_screen_next(&screens);
    return screens.data->root;
}

// Adds events to those this connection already asks of a window (Qt's own on the root window).
void askForEvents(xcb_connection_t *connection, xcb_window_t window, uint32_t events)
{
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr), &std::free);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask | events;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}
#endif

#ifdef Q_OS_WIN
bool systemHighContrast()
{
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)
           && (contrast.dwFlags & HCF_HIGHCONTRASTON);
}
#endif

} // namespace

ContrastPreference::ContrastPreference(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Not where Qt is told to leave the portal alone: by the user, or by main() where there is no
    // session bus, which asking for would cost a connection attempt for nothing.
    QDBusConnection bus = qEnvironmentVariableIsSet("QT_NO_XDG_DESKTOP_PORTAL")
                              ? QDBusConnection(QString())
                              : QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QDBusMessage)));
        askPortal("ReadOne");
    }
    const QString theme = qEnvironmentVariable("GTK_THEME");
    m_themeFromEnvironment = !theme.isEmpty();
    if (m_themeFromEnvironment)
        m_themeHigh = isHighContrastTheme(theme);
    else
        watchTheme();
#endif
#ifdef Q_OS_WIN
    m_systemHigh = systemHighContrast();
#endif
}

ContrastPreference::~ContrastPreference()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

QString ContrastPreference::themeNameIn(const QByteArray &settings)
{
    // XSETTINGS: a byte order, 3 bytes unused, a serial, the number of settings; each setting a
    // type (0 integer, 1 string, 2 colour), one unused byte, its name's length (16 bits), the
    // name padded to 4 bytes, a serial, then its value: 4 bytes, a string's length and the
    // string padded to 4 bytes, or 8 bytes.
    const auto padded = [](qsizetype length) { return (length + 3) & ~qsizetype(3); };
    if (settings.size() < 12)
        return {};
    const bool bigEndian = settings[0] == 1;
    const auto card = [&](qsizetype at, int bytes) -> quint32 {
        const auto *data = reinterpret_cast<const uchar *>(settings.constData()) + at;
        if (bytes == 2)
            return bigEndian ? qFromBigEndian<quint16>(data) : qFromLittleEndian<quint16>(data);
        return bigEndian ? qFromBigEndian<quint32>(data) : qFromLittleEndian<quint32>(data);
    };
    const quint32 count = card(8, 4);
    qsizetype at = 12;
    for (quint32 n = 0; n < count; ++n) {
        if (settings.size() - at < 4)
            return {};
        const int type = uchar(settings[at]);
        const qsizetype nameLength = card(at + 2, 2);
        const qsizetype nameAt = at + 4;
        at = nameAt + padded(nameLength) + 4;
        if (at > settings.size())
            return {};
        const QByteArray name = settings.mid(nameAt, nameLength);
        qsizetype valueLength = 0;
        switch (type) {
        case 0:
            valueLength = 4;
            break;
        case 1:
            if (settings.size() - at < 4)
                return {};
            valueLength = 4 + padded(card(at, 4));
            break;
        case 2:
            valueLength = 8;
            break;
        default:
            return {};
        }
        if (valueLength > settings.size() - at)
            return {};
        if (type == 1 && name == "Net/ThemeName")
            return QString::fromUtf8(settings.mid(at + 4, card(at, 4)));
        at += valueLength;
    }
    return {};
}

bool ContrastPreference::isHighContrastTheme(const QString &name)
{
    const QString theme = name.section(QLatin1Char(':'), 0, 0);
    return theme == QLatin1String("HighContrast") || theme == QLatin1String("HighContrastInverse");
}

void ContrastPreference::update(bool &source, bool high)
{
    const bool before = this->high();
    source = high;
    if (this->high() != before)
        emit changed(this->high());
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// ReadOne is the portal's call from its version 2 on; an older portal has Read only.
void ContrastPreference::askPortal(const char *method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QString::fromLatin1(method));
    call << appearance << contrastKey;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher *answer) { portalAnswered(answer, method); });
}

void ContrastPreference::portalAnswered(QDBusPendingCallWatcher *answer, const char *method)
{
    answer->deleteLater();
    const QDBusMessage reply = answer->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")
            && std::strcmp(method, "ReadOne") == 0)
            askPortal("Read");
        // No portal, or one that does not know the setting: no preference.
        return;
    }
    if (!reply.arguments().isEmpty())
        update(m_portalHigh, isHigherContrast(reply.arguments().constFirst()));
}

void ContrastPreference::portalSettingChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() == 3 && arguments[0].toString() == appearance && arguments[1].toString() == contrastKey)
        update(m_portalHigh, isHigherContrast(arguments[2]));
}

// The settings are held by whichever program owns the screen's XSETTINGS selection; a new one
// says so to the root window (MANAGER), and each change of the settings is a change of the
// property on the owner's window.
void ContrastPreference::watchTheme()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    if (m_settingsAtom == XCB_ATOM_NONE) {
        m_settingsAtom = atom(connection, "_XSETTINGS_SETTINGS");
        m_managerAtom = atom(connection, "MANAGER");
        m_selectionAtom = atom(connection, "_XSETTINGS_S" + QByteArray::number(screenNumber()));
        askForEvents(connection, rootWindow(connection), XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    }
    const Owned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_selectionAtom), nullptr),
        &std::free);
    m_owner = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    if (m_owner != XCB_WINDOW_NONE)
        askForEvents(connection, m_owner, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    readTheme();
}

void ContrastPreference::readTheme()
{
    xcb_connection_t *connection = x11Connection();
    QByteArray settings;
    if (connection && m_owner != XCB_WINDOW_NONE) {
        const Owned<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                connection,
                xcb_get_property(connection, false, m_owner, m_settingsAtom, m_settingsAtom, 0, 1 << 16),
                nullptr),
            &std::free);
        if (reply && reply->format == 8)
            settings = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                  xcb_get_property_value_length(reply.get()));
    }
    update(m_themeHigh, isHighContrastTheme(themeNameIn(settings)));
}
#endif

bool ContrastPreference::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (m_themeFromEnvironment || m_settingsAtom == XCB_ATOM_NONE || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        if (notify->window == m_owner && notify->atom == m_settingsAtom)
            readTheme();
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto *manager = static_cast<const xcb_client_message_event_t *>(message);
        if (manager->type == m_managerAtom && manager->format == 32 && manager->data.data32[1] == m_selectionAtom)
            watchTheme();
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (static_cast<const xcb_destroy_notify_event_t *>(message)->window == m_owner) {
            m_owner = XCB_WINDOW_NONE;
            readTheme();
        }
        break;
    }
#endif
#ifdef Q_OS_WIN
    if (eventType == "windows_generic_MSG" && static_cast<const MSG *>(message)->message == WM_SETTINGCHANGE)
        update(m_systemHigh, systemHighContrast());
#else
    Q_UNUSED(message);
#endif
    return false;
}
