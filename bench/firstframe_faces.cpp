// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bare window of firstframe_minimal with a label in each face and size that drobi's first
// frame draws text in, and nothing else: what those four fonts cost a start-up by themselves.
// Each face is asked for by the name drobi's window settles on where DejaVu and Liberation are
// installed.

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
    struct Caption
    {
        const char *face;
        int pixels;
        const char *text;
        int left, top;
    };
    // The heading, a count, a group box's caption and a separator dot, where drobi shows them.
    const Caption captions[] = {{"Liberation Sans", 24, "Тавеника", 18, 10},
                                {"Liberation Sans", 32, "0", 864, 54},
                                {"DejaVu Sans", 16, "задания", 770, 30},
                                {"Liberation Serif", 61, ".", 800, 440}};
    for (const Caption &caption : captions) {
        QFont font(QString::fromLatin1(caption.face));
        font.setPixelSize(caption.pixels);
        auto *label = new QLabel(QString::fromUtf8(caption.text), &window);
        label->setFont(font);
        label->move(caption.left, caption.top);
    }
    FirstFrame firstFrame(&window);
    window.show();
    return QApplication::exec();
}
