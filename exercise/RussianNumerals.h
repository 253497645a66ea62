// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Numbers in Russian words, as a teacher reads a task aloud: common fractions ("три восьмых"),
// and the form of a noun that agrees with a count ("20 килограммов"). Numbers from 0 to 999,999.
class RussianNumerals
{
public:
    // The cases a fraction is read in: after "составляет" the accusative ("одну восьмую"),
    // after "больше" and "меньше" the genitive ("девяти десятых").
    enum class Case { Nominative, Accusative, Genitive };

    // A numerator that ends in 1 (but not 11) takes the feminine singular ("двадцать одна
    // пятая"); any other the genitive plural of the ordinal ("две пятых", "пять пятых").
    static QString fraction(int numerator, int denominator, Case grammaticalCase = Case::Nominative);

    // One of the three forms of a noun by the count before it: one ("1 километр", "21 километр"),
    // few ("2 километра" to "4", "22"), many ("5 километров", "11" to "14", "20").
    static QString agreeing(int count, const QString &one, const QString &few, const QString &many);
};
