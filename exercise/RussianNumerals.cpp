// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RussianNumerals.h"

#include <QStringList>

namespace {

using Case = RussianNumerals::Case;

// Cardinal words by case: the nominative, then the genitive. Units and teens by their number,
// tens and hundreds by their first digit. "один" and "два" are read feminine where a fraction's
// numerator or the thousands need it.
struct Word
{
    const char *nominative;
    const char *genitive;
};
const Word units[20] = {
    {"", ""}, {"один", "одного"}, {"два", "двух"}, {"три", "трёх"}, {"четыре", "четырёх"},
    {"пять", "пяти"}, {"шесть", "шести"}, {"семь", "семи"}, {"восемь", "восьми"}, {"девять", "девяти"},
    {"десять", "десяти"}, {"одиннадцать", "одиннадцати"}, {"двенадцать", "двенадцати"},
    {"тринадцать", "тринадцати"}, {"четырнадцать", "четырнадцати"}, {"пятнадцать", "пятнадцати"},
    {"шестнадцать", "шестнадцати"}, {"семнадцать", "семнадцати"}, {"восемнадцать", "восемнадцати"},
    {"девятнадцать", "девятнадцати"}};
const Word tens[10] = {
    {"", ""}, {"", ""}, {"двадцать", "двадцати"}, {"тридцать", "тридцати"}, {"сорок", "сорока"},
    {"пятьдесят", "пятидесяти"}, {"шестьдесят", "шестидесяти"}, {"семьдесят", "семидесяти"},
    {"восемьдесят", "восьмидесяти"}, {"девяносто", "девяноста"}};
const Word hundreds[10] = {
    {"", ""}, {"сто", "ста"}, {"двести", "двухсот"}, {"триста", "трёхсот"}, {"четыреста", "четырёхсот"},
    {"пятьсот", "пятисот"}, {"шестьсот", "шестисот"}, {"семьсот", "семисот"}, {"восемьсот", "восьмисот"},
    {"девятьсот", "девятисот"}};

// Ordinal stems, to which an ending is added: units and teens, tens, hundreds, as above.
const char *const unitOrdinals[20] = {
    "", "перв", "втор", "трет", "четвёрт", "пят", "шест", "седьм", "восьм", "девят",
    "десят", "одиннадцат", "двенадцат", "тринадцат", "четырнадцат", "пятнадцат", "шестнадцат",
    "семнадцат", "восемнадцат", "девятнадцат"};
const char *const tenOrdinals[10] = {
    "", "", "двадцат", "тридцат", "сороков", "пятидесят", "шестидесят", "семидесят", "восьмидесят",
    "девяност"};
const char *const hundredOrdinals[10] = {
    "", "сот", "двухсот", "трёхсот", "четырёхсот", "пятисот", "шестисот", "семисот", "восьмисот",
    "девятисот"};

QString word(const Word &w, Case c)
{
    return QString::fromUtf8(c == Case::Genitive ? w.genitive : w.nominative);
}

// One and two in the feminine, as a fraction's numerator and the thousands take them.
QString feminineUnit(int unit, Case c)
{
    if (unit == 1)
        return QString::fromUtf8(c == Case::Nominative ? "одна" : c == Case::Accusative ? "одну" : "одной");
    if (unit == 2 && c != Case::Genitive)
        return QStringLiteral("две");
    return word(units[unit], c);
}

// The words of 1 to 999.
QStringList below1000(int n, Case c, bool feminine)
{
    QStringList words;
    if (n >= 100)
        words << word(hundreds[n / 100], c);
    const int rest = n % 100;
    if (rest >= 20) {
        words << word(tens[rest / 10], c);
        if (rest % 10)
            words << (feminine && rest % 10 <= 2 ? feminineUnit(rest % 10, c) : word(units[rest % 10], c));
    } else if (rest > 0) {
        words << (feminine && rest <= 2 ? feminineUnit(rest, c) : word(units[rest], c));
    }
    return words;
}

QStringList cardinal(int n, Case c, bool feminine)
{
    if (n == 0)
        return {QStringLiteral("ноль")};
    QStringList words;
    if (const int thousands = n / 1000) {
        words << below1000(thousands, c, true);
        const QString noun = c == Case::Genitive
            ? RussianNumerals::agreeing(thousands, QStringLiteral("тысячи"), QStringLiteral("тысяч"),
                                        QStringLiteral("тысяч"))
            : RussianNumerals::agreeing(thousands, QStringLiteral("тысяча"), QStringLiteral("тысячи"),
                                        QStringLiteral("тысяч"));
        words << noun;
    }
    words << below1000(n % 1000, c, feminine);
    return words;
}

bool takesSingular(int n)
{
    return n % 10 == 1 && n % 100 != 11;
}

// The ordinal of a denominator as its words but the last, and the stem of the last word.
QStringList ordinalStem(int n)
{
    const int thousands = n / 1000;
    const int rest = n % 1000;
    if (rest == 0) {
        // One word: "тысячн", "двухтысячн", "десятитысячн"; "сто" stays "сто" in "стотысячн".
        QString prefix;
        if (thousands > 1)
            prefix = thousands == 100 ? QStringLiteral("сто") : cardinal(thousands, Case::Genitive, false).join(QString());
        return {prefix + QStringLiteral("тысячн")};
    }
    QStringList words;
    // "тысяча первая", not "одна тысяча первая".
    if (thousands == 1)
        words << QStringLiteral("тысяча");
    else if (thousands)
        words << cardinal(thousands * 1000, Case::Nominative, false);
    if (rest % 100 == 0)
        return words << QString::fromUtf8(hundredOrdinals[rest / 100]);
    if (rest >= 100)
        words << word(hundreds[rest / 100], Case::Nominative);
    const int lastTwo = rest % 100;
    if (lastTwo < 20)
        return words << QString::fromUtf8(unitOrdinals[lastTwo]);
    if (lastTwo % 10 == 0)
        return words << QString::fromUtf8(tenOrdinals[lastTwo / 10]);
    return words << word(tens[lastTwo / 10], Case::Nominative) << QString::fromUtf8(unitOrdinals[lastTwo % 10]);
}

} // namespace

QString RussianNumerals::fraction(int numerator, int denominator, Case grammaticalCase)
{
    QStringList words = cardinal(numerator, grammaticalCase, true);
    QStringList ordinal = ordinalStem(denominator);
    // "третий" is the one soft stem: "третья", "третью", "третьей", "третьих".
    const bool soft = ordinal.last().endsWith(QStringLiteral("трет"));
    QString ending;
    if (!takesSingular(numerator))
        ending = soft ? QStringLiteral("ьих") : QStringLiteral("ых");
    else if (grammaticalCase == Case::Nominative)
        ending = soft ? QStringLiteral("ья") : QStringLiteral("ая");
    else if (grammaticalCase == Case::Accusative)
        ending = soft ? QStringLiteral("ью") : QStringLiteral("ую");
    else
        ending = soft ? QStringLiteral("ьей") : QStringLiteral("ой");
    ordinal.last() += ending;
    return (words + ordinal).join(QLatin1Char(' '));
}

QString RussianNumerals::agreeing(int count, const QString &one, const QString &few, const QString &many)
{
    const int lastTwo = count % 100;
    if (lastTwo >= 11 && lastTwo <= 14)
        return many;
    switch (count % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}
