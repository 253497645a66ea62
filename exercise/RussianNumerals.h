// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Numbers in Russian words, as a teacher reads a task or a time aloud: common fractions ("три
// восьмых"), counts ("двадцать одна"), and the form of a noun that agrees with a count ("20
// килограммов"). A fraction is read in words
// whatever its numbers: any numerator from 0 and any denominator from 1, up to 2 147 483 647 (the
// largest int), "две миллиардных" included.
class RussianNumerals
{
public:
    // The cases a number is read in: after "составляет" the accusative ("одну восьмую"), after
    // "больше" and "меньше" the genitive ("девяти десятых"), after "равно" the dative ("одной
    // второй", "двум").
    enum class Case { Nominative, Accusative, Genitive, Dative };

    // The gender of the noun a count stands before: "одна минута", "один час".
    enum class Gender { Masculine, Feminine };

    // A count from 0 in words ("двадцать одна" for a feminine noun, "двадцати одному" in the
    // dative of a masculine one); a count below 0 comes back in digits.
    static QString count(int n, Gender gender, Case grammaticalCase = Case::Nominative);

    // Whether fraction() reads these numbers in words: a numerator from 0, a denominator from 1.
    static bool readable(int numerator, int denominator);

    // A numerator that ends in 1 (but not 11) takes the feminine singular ("двадцать одна
    // пятая"); any other the genitive plural of the ordinal ("две пятых", "пять пятых"). Numbers
    // that are not readable() come back as the digits they are printed in ("-3/5").
    static QString fraction(int numerator, int denominator, Case grammaticalCase = Case::Nominative);

    // One of the three forms of a noun by the count before it: one ("1 километр", "21 километр"),
    // few ("2 километра" to "4", "22"), many ("5 километров", "11" to "14", "20").
    static QString pluralForm(int count, const QString &one, const QString &few, const QString &many);
};
