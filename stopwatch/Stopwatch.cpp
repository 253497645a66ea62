// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Stopwatch.h"

#include "ImageBox.h"

#include <QTimer>

Stopwatch::Stopwatch(const StopwatchControls &controls)
    : c(controls)
{
}

void Stopwatch::startUp()
{
    S_01 = S_e = S_d = M_e = M_d = H_e = 0;
}

// A second start while running must not restart the tenth that is under way.
void Stopwatch::start()
{
    if (!c.Timer1->isActive())
        c.Timer1->start();
}

void Stopwatch::pause()
{
    c.Timer1->stop();
}

void Stopwatch::reset()
{
    c.Timer1->stop();
    S_01 = S_e = S_d = M_e = M_d = H_e = 0;
    show(c.Img_s_01, 0);
    show(c.Img_se, 0);
    show(c.Img_sd, 0);
    show(c.Img_me, 0);
    show(c.Img_md, 0);
    show(c.Img_he, 0);
}

void Stopwatch::tick()
{
    if (++S_01 == 10) {
        S_01 = 0;
        ++S_e;
    }
    if (S_e == 10) {
        S_e = 0;
        ++S_d;
    }
    if (S_d == 6) {
        S_d = 0;
        ++M_e;
    }
    if (M_e == 10) {
        M_e = 0;
        ++M_d;
    }
    if (M_d == 6) {
        M_d = 0;
        ++H_e;
    }
    if (H_e == 10)
        reset();
    show(c.Img_s_01, S_01);
    show(c.Img_se, S_e);
    show(c.Img_sd, S_d);
    show(c.Img_me, M_e);
    show(c.Img_md, M_d);
    show(c.Img_he, H_e);
}

void Stopwatch::show(ImageBox *digit, int value)
{
    digit->copyPictureFrom(*c.glyphs.at(value));
}
