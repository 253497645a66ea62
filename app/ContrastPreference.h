// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QDBusMessage;
class QDBusPendingCallWatcher;

// Whether the desktop asks programs for higher contrast, and when that changes while drobi runs.
// On Linux any of: the desktop's appearance setting (org.freedesktop.appearance "contrast" read
// over the settings portal, 1 meaning higher, and followed through its SettingChanged), or the
// GTK theme being one of the high-contrast ones (GTK_THEME, else the theme XSETTINGS names, as
// GTK takes it). On Windows: the system's high-contrast mode (SPI_GETHIGHCONTRAST, read again at
// each WM_SETTINGCHANGE). The portal answers a moment after start-up, so the first answer may
// come as a change; it is not asked where QT_NO_XDG_DESKTOP_PORTAL is set.
class ContrastPreference : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit ContrastPreference(QObject *parent = nullptr);
    ~ContrastPreference() override;

    bool high() const { return m_portalHigh || m_themeHigh || m_systemHigh; }

    // Whether a GTK theme of that name is a high-contrast one ("HighContrast",
    // "HighContrastInverse", with or without GTK_THEME's ":dark").
    static bool isHighContrastTheme(const QString &name);

    // The GTK theme an XSETTINGS property names (Net/ThemeName), empty where it names none or is
    // cut short.
    static QString themeNameIn(const QByteArray &settings);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void changed(bool high);

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
private slots:
    void portalSettingChanged(const QDBusMessage &message);
#endif

private:
    void update(bool &source, bool high);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    void askPortal(const char *method);
    void portalAnswered(QDBusPendingCallWatcher *call, const char *method);
    void watchTheme();
    void readTheme();

    bool m_themeFromEnvironment = false; // GTK_THEME set: it wins over XSETTINGS, as in GTK
    unsigned m_settingsAtom = 0;         // _XSETTINGS_SETTINGS, none without an X connection
    unsigned m_managerAtom = 0;          // MANAGER, sent to the root window by a new owner
    unsigned m_selectionAtom = 0;        // _XSETTINGS_S<screen>
    unsigned m_owner = 0;                // the window that holds the settings, none when unowned
#endif
    bool m_portalHigh = false;
    bool m_themeHigh = false;
    bool m_systemHigh = false;
};
