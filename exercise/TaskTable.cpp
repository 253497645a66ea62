// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table of the tasks, in a file of its own beside TaskSet.cpp, so that drawart's test can
// draw a table of its own with the same TaskSet (tests/drawart-fit.sh).

#include "TaskSet.h"

// Builds the exercise's table of tasks on the first call and hands out a reference to that one
// constant table on every call. The order of the entries is the order of the tasks, so an entry
// put in the middle shifts the number of every task after it, and with it the taskN.jpg that
// belongs to each.
const std::vector<TaskSet::Task> &TaskSet::tasks()
{
    using L = Layout;
    using F = Figure;
    // Each entry fills Task by position, so a field added to or moved within Task shifts the
    // values here. Trailing fields may be left out, but one before a value that is given needs a
    // placeholder: {} for display ahead of the hatched parts, F::None ahead of a display line. The
    // answer counts from 1 and must follow its option when options are reordered: parts 1, 2 and 5
    // of the square's 8 are hatched, 3/8, which is option 2.
    static const std::vector<Task> set = {
        {QStringLiteral("Какую часть метра составляет один миллиметр?"),
         {QStringLiteral("{1/10}"), QStringLiteral("{1/100}"), QStringLiteral("{1/1000}"),
          QStringLiteral("{1/10000}")},
         3, 152, L::TwoColumns},
        {QStringLiteral("Какая часть квадрата заштрихована?"),
         {QStringLiteral("{3/10}"), QStringLiteral("{3/8}"), QStringLiteral("{1/2}"),
          QStringLiteral("{8/3}")},
         2, 242, L::TwoColumns, F::Square, {}, {1, 2, 5}},
        {QStringLiteral("Верно ли, что заштрихована {1/4} часть прямоугольника?"),
         {QStringLiteral("да"), QStringLiteral("нет")},
         1, 210, L::Column, F::Rectangle, {}, {3}},
        {QStringLiteral("Лев бегает со скоростью 80~км/ч, а крокодил на суше бегает со скоростью, "
                        "которая составляет {1/8} скорости льва. С какой скоростью бегает "
                        "крокодил по суше?"),
         {QStringLiteral("10~км/ч"), QStringLiteral("160~км/ч"), QStringLiteral("100~км/ч"),
          QStringLiteral("8~км/ч")},
         1, 260, L::TwoColumns},
        {QStringLiteral("Было 20 кг огурцов. Для засолки взяли {3/5} всей массы огурцов. Сколько "
                        "килограммов огурцов осталось?"),
         {QStringLiteral("16"), QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("8")},
         4, 200, L::TwoColumns},
        {QStringLiteral("В классе 8 отличников, что составляет {4/9} всех учеников класса. "
                        "Сколько учеников в классе?"),
         {QStringLiteral("32"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20")},
         3, 240, L::TwoColumns},
        {QStringLiteral("В корзине 18 яблок, из них 5 красных, а остальные жёлтые. Какую часть "
                        "всех яблок составляют жёлтые яблоки?"),
         {QStringLiteral("{13/18}"), QStringLiteral("{5/18}"), QStringLiteral("{5/13}"),
          QStringLiteral("{1/5}")},
         1, 283, L::TwoColumns},
        {QStringLiteral("Верно ли, что 1~>~{9/10}?"),
         {QStringLiteral("да"), QStringLiteral("нет")},
         1, 175, L::Column},
        {QStringLiteral("Какой знак нужно поставить в пустую клетку, чтобы неравенство было "
                        "верным?"),
         {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("=")},
         2, 278, L::Column, F::None, QStringLiteral("{17/45} {box} {13/45}")},
        {QStringLiteral("Какая дробь идёт следующей в ряду~{1/25},~{2/25},~{4/25},~{8/25},~…?"),
         {QStringLiteral("{10/25}"), QStringLiteral("{12/25}"), QStringLiteral("{16/25}"),
          QStringLiteral("{20/25}")},
         3, 257, L::Row},
    };
    // The table has static storage, so the reference outlives this call.
    return set;
}
