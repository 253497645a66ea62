// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for drobi's start-up: a bare Qt Widgets program with one window of drobi's size and
// flags holding one label, ended at its first frame the same way as firstframe_drobi.

#include "FirstFrame.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                                | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.setFixedSize(1004, 542);
    QLabel label(QStringLiteral("Тавеника"), &window);
    label.move(18, 10);
    FirstFrame firstFrame(&window);
    window.show();
    return QApplication::exec();
}
