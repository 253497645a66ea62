// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tests hold the program against, stated here once and apart from the program's own
// statement of it (exercise/TaskSet.cpp, app/Unit1.cpp), so that a wrong entry there is caught.
// The scripts in bash read the same facts from expected.sh, which the build
// writes from this header (tests/expected_sh.cpp).

namespace Expected {

// The tasks, in the order they are shown.
struct Task
{
    int answer; // the right answer button, 1 to 4
    int height; // of the picture
};
inline constexpr Task tasks[] = {
    {3, 152}, {2, 242}, {1, 210}, {1, 260}, {4, 200},
    {3, 240}, {1, 283}, {1, 175}, {2, 278}, {3, 257},
};
inline constexpr int taskCount = int(sizeof tasks / sizeof tasks[0]);
inline constexpr int pictureWidth = 730;

constexpr int answer(int task) { return tasks[task - 1].answer; }
constexpr int pictureHeight(int task) { return tasks[task - 1].height; }
// The frame runs 5 pixels outside the picture on every side.
constexpr int frameHeight(int task) { return pictureHeight(task) + 10; }

// Every control of the window with its parent, left, top, width and height (relative to the
// parent; the window is "Form1"), as the window shows them at start, task 1 on screen. A label
// sizes itself to its caption: fitted.
struct Control
{
    const char *name;
    const char *parent;
    int left, top, width, height;
};
inline constexpr int fitted = -1;
inline constexpr Control controls[] = {
    {"L_tema", "Form1", 18, 10, fitted, fitted},
    {"L_ver", "Form1", 360, 10, fitted, fitted},
    {"Lbl_zad", "Form1", 624, 10, fitted, fitted},
    {"Shp_z", "Form1", 16, 40, 740, frameHeight(1)},
    {"Img_zad", "Form1", 21, 45, pictureWidth, pictureHeight(1)},
    {"Image1", "Form1", 912, 256, 67, 78},
    {"GroupBox2", "Form1", 760, 30, 231, 73},
    {"GroupBox4", "Form1", 760, 102, 231, 73},
    {"GroupBox3", "Form1", 760, 174, 231, 73},
    {"GB1", "Form1", 16, 398, 740, 129},
    {"GroupBox1", "Form1", 760, 398, 231, 129},
    {"Button1", "Form1", 478, 464, 75, 25},
    {"Lbl_nz", "GroupBox2", 104, 24, fitted, fitted},
    {"Lbl_np", "GroupBox4", 104, 24, fitted, fitted},
    {"Lbl_nn", "GroupBox3", 104, 24, fitted, fitted},
    {"k1", "GB1", 292, 20, 28, 28},
    {"k2", "GB1", 332, 20, 28, 28},
    {"k3", "GB1", 370, 20, 28, 28},
    {"k4", "GB1", 408, 20, 28, 28},
    {"ind", "GB1", 294, 13, 27, 5},
    {"Btn_zd", "GB1", 606, 20, 118, 26},
    {"Btn_2", "GB1", 606, 55, 118, 25},
    {"Button2", "GB1", 606, 95, 118, 25},
    {"Shape2", "GroupBox1", 8, 22, 215, 70},
    {"Label1", "GroupBox1", 16, 20, fitted, fitted},
    {"Label8", "GroupBox1", 68, 20, fitted, fitted},
    {"Label9", "GroupBox1", 134, 20, fitted, fitted},
    {"Img_he", "GroupBox1", 16, 42, 26, 40},
    {"Label2", "GroupBox1", 40, 26, fitted, fitted},
    {"Img_md", "GroupBox1", 55, 42, 26, 40},
    {"Img_me", "GroupBox1", 81, 42, 26, 40},
    {"Label7", "GroupBox1", 105, 26, fitted, fitted},
    {"Img_sd", "GroupBox1", 120, 42, 26, 40},
    {"Img_se", "GroupBox1", 146, 42, 26, 40},
    {"Label3", "GroupBox1", 170, 26, fitted, fitted},
    {"Img_s_01", "GroupBox1", 185, 42, 26, 40},
    {"SpeedButton1", "GroupBox1", 8, 94, 65, 25},
    {"SpeedButton2", "GroupBox1", 83, 94, 65, 25},
    {"Button3", "GroupBox1", 158, 94, 65, 25},
};

} // namespace Expected
