// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tests hold the program against, stated here once and apart from the program's own
// statement of it (exercise/TaskTable.cpp, app/Unit1.cpp), so that a wrong entry there is caught.
// The tests in Python (tests/desktop/) and scripts/bench read the same facts from expected.json,
// which the build writes from this header (support/expected_json.cpp).

namespace Expected {

// The window's client area at a device pixel ratio of 1.
inline constexpr int clientWidth = 1004;
inline constexpr int clientHeight = 542;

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

// What each task's picture prints after "1)", "2)", ... in turn, as a reader would copy it: a
// stacked fraction as numerator/denominator. A task has two to four options.
inline constexpr int maxOptions = 4;
inline constexpr const char *printedOptions[][maxOptions] = {
    {"1/10", "1/100", "1/1000", "1/10000"},
    {"3/10", "3/8", "1/2", "8/3"},
    {"да", "нет"},
    {"10 км/ч", "160 км/ч", "100 км/ч", "8 км/ч"},
    {"16", "12", "4", "8"},
    {"32", "16", "18", "20"},
    {"13/18", "5/18", "5/13", "1/5"},
    {"да", "нет"},
    {"<", ">", "="},
    {"10/25", "12/25", "16/25", "20/25"},
};
static_assert(sizeof printedOptions / sizeof printedOptions[0] == taskCount,
              "Expected::printedOptions needs one row for each task of Expected::tasks: add the new "
              "task's options, as its picture prints them, to printedOptions in tests/support/Expected.h");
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

constexpr const Control &control(const char *name)
{
    for (const Control &c : controls) {
        int i = 0;
        while (c.name[i] && c.name[i] == name[i])
            ++i;
        if (c.name[i] == name[i])
            return c;
    }
    throw "no such control"; // in a constant expression, a name that is not in the table stops the build
}
// The tallest picture whose frame still ends above the answer box.
inline constexpr int tallestPicture = control("GB1").top - control("Shp_z").top - 10;
constexpr bool everyPictureFits()
{
    for (const Task &task : tasks)
        if (task.height > tallestPicture)
            return false;
    return true;
}
static_assert(everyPictureFits(), "a task's picture is so high that its frame runs into the answer box \"выбор "
                                  "ответа\": make the picture lower in exercise/TaskTable.cpp and in Expected::tasks");

// What a screen reader says of each task, as a teacher reads it aloud: each option (an answer
// button beyond them says that it has none), words of the question and of the figure that only
// a reading in words gives, and the question with the figure whole, on one line, as the pupil
// must hear it.
inline constexpr const char *noOption = "такого ответа нет";
struct SpokenTask
{
    const char *options[4];
    const char *phrases[3];
    const char *text;
};
inline constexpr SpokenTask spokenTasks[] = {
    {{"одна десятая", "одна сотая", "одна тысячная", "одна десятитысячная"},
     {"Какую часть метра составляет один миллиметр"},
     "Какую часть метра составляет один миллиметр?"},
    {{"три десятых", "три восьмых", "одна вторая", "восемь третьих"},
     {"квадрат", "8 равных треугольников", "Заштрихованы 3"},
     "Какая часть квадрата заштрихована? На рисунке квадрат. Диагонали и средние линии "
     "делят его на 8 равных треугольников. Заштрихованы 3 из них."},
    {{"да", "нет"}, {"заштрихована одна четвёртая часть прямоугольника", "4 треугольника", "Заштрихован 1"},
     "Верно ли, что заштрихована одна четвёртая часть прямоугольника? На рисунке "
     "прямоугольник. Диагонали делят его на 4 треугольника. Заштрихован 1 из них, у "
     "нижней стороны."},
    {{"10 километров в час", "160 километров в час", "100 километров в час", "8 километров в час"},
     {"80 километров в час", "одну восьмую скорости льва"},
     "Лев бегает со скоростью 80 километров в час, а крокодил на суше бегает со "
     "скоростью, которая составляет одну восьмую скорости льва. С какой скоростью "
     "бегает крокодил по суше?"},
    {{"16", "12", "4", "8"}, {"20 килограммов огурцов", "три пятых всей массы"},
     "Было 20 килограммов огурцов. Для засолки взяли три пятых всей массы огурцов. "
     "Сколько килограммов огурцов осталось?"},
    {{"32", "16", "18", "20"}, {"четыре девятых всех учеников"},
     "В классе 8 отличников, что составляет четыре девятых всех учеников класса. "
     "Сколько учеников в классе?"},
    {{"тринадцать восемнадцатых", "пять восемнадцатых", "пять тринадцатых", "одна пятая"}, {"18 яблок"},
     "В корзине 18 яблок, из них 5 красных, а остальные жёлтые. Какую часть всех яблок "
     "составляют жёлтые яблоки?"},
    {{"да", "нет"}, {"1 больше девяти десятых"},
     "Верно ли, что 1 больше девяти десятых?"},
    {{"меньше", "больше", "равно"}, {"семнадцать сорок пятых пустая клетка тринадцать сорок пятых"},
     "Какой знак нужно поставить в пустую клетку, чтобы неравенство было верным? "
     "семнадцать сорок пятых пустая клетка тринадцать сорок пятых."},
    {{"десять двадцать пятых", "двенадцать двадцать пятых", "шестнадцать двадцать пятых",
      "двадцать двадцать пятых"},
     {"одна двадцать пятая, две двадцать пятых, четыре двадцать пятых, восемь двадцать пятых"},
     "Какая дробь идёт следующей в ряду одна двадцать пятая, две двадцать пятых, "
     "четыре двадцать пятых, восемь двадцать пятых и так далее?"},
};
static_assert(sizeof spokenTasks / sizeof spokenTasks[0] == taskCount,
              "Expected::spokenTasks needs one row for each task of Expected::tasks: add what a screen "
              "reader says of the new task's options and question to spokenTasks in tests/support/Expected.h");
// What the window's own shapes draw. Colours as red, green, blue.
struct Rgb
{
    int red, green, blue;
};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb silver{192, 192, 192};
inline constexpr Rgb grey{128, 128, 128};
inline constexpr Rgb lime{0, 255, 0};
inline constexpr Rgb red{255, 0, 0};
inline constexpr Rgb windowFrame{0, 0, 0}; // the system colour of the standard scheme
// The light scheme the window keeps whatever the desktop's, Qt's own light one: the colours of
// the focus outline, the buttons' bevels and the greyed captions. Group and role by the names
// QPalette gives them.
struct SchemeColour
{
    const char *group;
    const char *role;
    Rgb colour;
};
inline constexpr SchemeColour lightScheme[] = {
    {"Active", "Highlight", {48, 140, 198}},    {"Inactive", "Highlight", {48, 140, 198}},
    {"Active", "HighlightedText", {255, 255, 255}},
    {"Active", "Light", {255, 255, 255}},        {"Active", "Midlight", {202, 202, 202}},
    {"Active", "Mid", {184, 184, 184}},          {"Active", "Dark", {159, 159, 159}},
    {"Active", "Shadow", {118, 118, 118}},       {"Active", "ButtonText", {0, 0, 0}},
    {"Disabled", "ButtonText", {190, 190, 190}}, {"Disabled", "WindowText", {190, 190, 190}},
};
// The task frame: a silver outline, then this many white pixels, then the picture.
inline constexpr int frameGap = 4;
// The stopwatch panel's round corners are as wide and high as a quarter of its smaller side
// (70), rounded down.
inline constexpr int stopwatchPanelCorner = 17;
// A group box's caption begins this far from the box's left edge; its frame starts at half the
// caption's height and is broken under the caption.
inline constexpr int groupCaptionLeft = 8;

} // namespace Expected
