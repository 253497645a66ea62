// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The GTK theme read from the desktop's XSETTINGS, by which drobi knows a high-contrast theme.

#include "ContrastPreference.h"

#include <QTest>

namespace {

// One XSETTINGS setting, laid out as freedesktop.org's XSETTINGS protocol lays it: in the byte
// order given, the name and a string's bytes padded to 4.
struct Setting
{
    int type; // 0 integer, 1 string, 2 colour
    QByteArray name;
    QByteArray text;
};

// Writes a 12-byte header, then the settings in the order given. Padding is counted from the start
// of the blob, which works because the header and each finished setting end on a multiple of 4.
QByteArray settingsBlob(bool bigEndian, const QList<Setting> &settings)
{
    QByteArray out;
    // Appends the low bytes of value in the chosen order: card(13, 2) adds 0, 13 when big-endian
    // and 13, 0 when little-endian.
    const auto card = [&](quint32 value, int bytes) {
        for (int n = 0; n < bytes; ++n)
            out += char(bigEndian ? value >> (8 * (bytes - 1 - n)) : value >> (8 * n));
    };
    const auto pad = [&] {
        while (out.size() % 4)
            out += '\0';
    };
    out += char(bigEndian ? 1 : 0);
    out += QByteArray(3, '\0');
    card(7, 4);
    card(quint32(settings.size()), 4);
    for (const Setting &setting : settings) {
        out += char(setting.type);
        out += '\0';
        card(quint32(setting.name.size()), 2);
        out += setting.name;
        pad();
        card(3, 4);
        if (setting.type == 0) {
            card(1, 4);
        } else if (setting.type == 1) {
            card(quint32(setting.text.size()), 4);
            out += setting.text;
            pad();
        } else {
            // A colour's value is eight bytes with no length before it, unlike a string's.
            card(0xffff, 4);
            card(0xffff, 4);
        }
    }
    return out;
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void themeName_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("theme");

        const Setting theme{1, "Net/ThemeName", "HighContrast"};
        // An integer, two strings and a colour take up different room, so the theme behind them is
        // found only if each is stepped over by its own size. Net/IconThemeName would also catch a
        // loose match on the name.
        const QList<Setting> before = {{0, "Xft/DPI", {}}, {1, "Net/IconThemeName", "Adwaita"},
                                       {2, "Gtk/Colour", {}}, {1, "Gtk/FontName", "Cantarell 11"}};
        for (const bool bigEndian : {false, true}) {
            const char *order = bigEndian ? "big-endian" : "little-endian";
            QTest::addRow("%s, alone", order) << settingsBlob(bigEndian, {theme}) << "HighContrast";
            QTest::addRow("%s, after settings of every type", order)
                << settingsBlob(bigEndian, before + QList<Setting>{theme}) << "HighContrast";
            QTest::addRow("%s, no theme named", order) << settingsBlob(bigEndian, before) << QString();
        }
        // Names and texts of every length modulo 4, so that each padding is crossed.
        for (const QByteArray &name : {QByteArray("a"), QByteArray("ab"), QByteArray("abc"), QByteArray("abcd")}) {
            QTest::addRow("after a %d-byte name", int(name.size()))
                << settingsBlob(false, {{1, name, name}, theme}) << "HighContrast";
        }
        const QByteArray whole = settingsBlob(false, before + QList<Setting>{theme});
        // HighContrast is 12 bytes and needs no padding, so losing two bytes cuts the text itself.
        QTest::addRow("cut inside the theme's text") << whole.left(whole.size() - 2) << QString();
        // The first name starts at offset 16, after the header and four bytes of type and name
        // length; 18 bytes leave just "Xf" of it.
        QTest::addRow("cut inside a name") << whole.left(18) << QString();
        // The header still promises five settings, and none follows.
        QTest::addRow("cut after the header") << whole.left(12) << QString();
        QTest::addRow("empty") << QByteArray() << QString();
        QByteArray unknownType = settingsBlob(false, {{1, "Gtk/X", "x"}, theme});
        // Offset 12 is the first setting's type. The size of an unknown type's value cannot be
        // told, so the theme after it is out of reach and no name is expected.
        unknownType[12] = 7;
        QTest::addRow("a setting of no known type") << unknownType << QString();
        QByteArray tooLong = settingsBlob(false, {theme});
        // Header 12, type and name length 4, the 13-byte name padded to 16, serial 4: offset 36 is
        // the low byte of the little-endian length, raised here from 12 to 255.
        tooLong[12 + 4 + 16 + 4] = char(0xff); // the theme's length, past the end
        QTest::addRow("a text longer than what is left") << tooLong << QString();
    }
    void themeName()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, theme);
        QCOMPARE(ContrastPreference::themeNameIn(settings), theme);
    }

    void highContrastTheme_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("high");
        QTest::newRow("HighContrast") << "HighContrast" << true;
        QTest::newRow("HighContrastInverse") << "HighContrastInverse" << true;
        QTest::newRow("GTK_THEME's variant") << "HighContrast:dark" << true;
        QTest::newRow("Adwaita") << "Adwaita" << false;
        QTest::newRow("Adwaita-dark") << "Adwaita:dark" << false;
        QTest::newRow("a name that only begins so") << "HighContrastish" << false;
        QTest::newRow("none") << "" << false;
    }
    void highContrastTheme()
    {
        QFETCH(QString, name);
        QFETCH(bool, high);
        QCOMPARE(ContrastPreference::isHighContrastTheme(name), high);
    }
};

// The functions under test take plain bytes and strings, so no display is needed.
QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
