// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

class ImageBox;
class QTimer;

// The controls of the window that the stopwatch reads and changes.
struct StopwatchControls
{
    QTimer *Timer1;                            // ticks every 100 ms while the stopwatch runs
    std::array<const ImageBox *, 10> glyphs;   // Img_0 ... Img_9: glyph d shows the digit d
    ImageBox *Img_he;                          // hours
    ImageBox *Img_md;                          // tens of minutes
    ImageBox *Img_me;                          // minutes
    ImageBox *Img_sd;                          // tens of seconds
    ImageBox *Img_se;                          // seconds
    ImageBox *Img_s_01;                        // tenths of a second
};

// A stopwatch in tenths of a second up to 9.59.59.9, kept digit by digit. It counts the timer's
// ticks and reads no clock.
class Stopwatch
{
public:
    explicit Stopwatch(const StopwatchControls &controls);

    void startUp();
    void start();
    void pause();
    void reset();
    void tick();

    int S_01 = 0; // tenths of a second
    int S_e = 0;  // seconds
    int S_d = 0;  // tens of seconds
    int M_e = 0;  // minutes
    int M_d = 0;  // tens of minutes
    int H_e = 0;  // hours

private:
    void show(ImageBox *digit, int value);

    StopwatchControls c;
};
