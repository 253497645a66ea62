// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which scale factors the program refuses before it shows its window, on two screens side by
// side, 1280 by 1024 pixels each, with the window on the first: on the screen it opens on, a
// factor at which it is larger than the screen; on any screen, one at which the window would be
// more pixels either way than X11 can address (32767) or less than one.

#include "ScreenCheck.h"

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QWidget>
#include <private/qhighdpiscaling_p.h>

class TestScreenCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    void scaleFactors_data()
    {
        QTest::addColumn<qreal>("first");  // the factor of the screen the window opens on
        QTest::addColumn<qreal>("second"); // of the other screen
        QTest::addColumn<QString>("refusal"); // the line's end, empty where the window is shown

        QTest::newRow("both at 1") << 1.0 << 1.0 << QString();
        QTest::newRow("largest that fits its screen") << 1.27 << 1.0 << QString();
        QTest::newRow("wider than its screen")
            << 1.28 << 1.0
            << QStringLiteral("the screen \"first\" has the scale factor 1.28, and drobi's window needs one from 0.00185 "
                              "to 1.27 to fit on it");
        QTest::newRow("32 on its screen")
            << 32.0 << 1.0
            << QStringLiteral("the screen \"first\" has the scale factor 32, and drobi's window needs one from 0.00185 "
                              "to 1.27 to fit on it");
        // The window may go to the other screen: there only X11's largest window limits it.
        QTest::newRow("32 on the other screen") << 1.0 << 32.0 << QString();
        QTest::newRow("32.7 on the other screen")
            << 1.0 << 32.7
            << QStringLiteral("the screen \"second\" has the scale factor 32.7, and drobi's window needs one from "
                              "0.00185 to 32.6");
        QTest::newRow("60 on the other screen")
            << 1.0 << 60.0
            << QStringLiteral("the screen \"second\" has the scale factor 60, and drobi's window needs one from "
                              "0.00185 to 32.6");
        QTest::newRow("below one pixel on the other screen")
            << 1.0 << 0.0018
            << QStringLiteral("the screen \"second\" has the scale factor 0.0018, and drobi's window needs one from "
                              "0.00185 to 32.6");
    }
    void scaleFactors()
    {
        QFETCH(qreal, first);
        QFETCH(qreal, second);
        QFETCH(QString, refusal);
        const QList<QScreen *> screens = QGuiApplication::screens();
        QHighDpiScaling::setScreenFactor(screens[0], first);
        QHighDpiScaling::setScreenFactor(screens[1], second);
        const auto restore = qScopeGuard([&] {
            QHighDpiScaling::setScreenFactor(screens[0], 1);
            QHighDpiScaling::setScreenFactor(screens[1], 1);
        });
        QWidget window;
        window.setFixedSize(1004, 542);
        window.setScreen(screens[0]);
        QCOMPARE(QString::fromStdString(ScreenCheck::problem(window)), refusal);
    }
};

int main(int argc, char *argv[])
{
    // The offscreen platform's screens, from a configuration of its own.
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "dpr": 1},
        {"name": "second", "x": 1280, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "dpr": 1}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication application(argc, argv);
    TestScreenCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screencheck.moc"
