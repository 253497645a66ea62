// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RussianNumerals.h"

#include <QStringList>

namespace {

using Case = RussianNumerals::Case;

// Cardinal words by case: the nominative, the genitive, the dative; the accusative is the
// nominative but for "одна" and "тысяча" (see feminineUnit and scaleNoun). Units and teens by their
// number, tens and hundreds by their first digit.
struct Word
{
    const char *nominative;
    const char *genitive;
    const char *dative;
};
const Word units[20] = {
    {"", "", ""}, {"один", "одного", "одному"}, {"два", "двух", "двум"}, {"три", "трёх", "трём"},
    {"четыре", "четырёх", "четырём"}, {"пять", "пяти", "пяти"}, {"шесть", "шести", "шести"},
    {"семь", "семи", "семи"}, {"восемь", "восьми", "восьми"}, {"девять", "девяти", "девяти"},
    {"десять", "десяти", "десяти"}, {"одиннадцать", "одиннадцати", "одиннадцати"},
    {"двенадцать", "двенадцати", "двенадцати"}, {"тринадцать", "тринадцати", "тринадцати"},
    {"четырнадцать", "четырнадцати", "четырнадцати"}, {"пятнадцать", "пятнадцати", "пятнадцати"},
    {"шестнадцать", "шестнадцати", "шестнадцати"}, {"семнадцать", "семнадцати", "семнадцати"},
    {"восемнадцать", "восемнадцати", "восемнадцати"}, {"девятнадцать", "девятнадцати", "девятнадцати"}};
const Word tens[10] = {
    {"", "", ""}, {"", "", ""}, {"двадцать", "двадцати", "двадцати"}, {"тридцать", "тридцати", "тридцати"},
    {"сорок", "сорока", "сорока"}, {"пятьдесят", "пятидесяти", "пятидесяти"},
    {"шестьдесят", "шестидесяти", "шестидесяти"}, {"семьдесят", "семидесяти", "семидесяти"},
    {"восемьдесят", "восьмидесяти", "восьмидесяти"}, {"девяносто", "девяноста", "девяноста"}};
const Word hundreds[10] = {
    {"", "", ""}, {"сто", "ста", "ста"}, {"двести", "двухсот", "двумстам"}, {"триста", "трёхсот", "трёмстам"},
    {"четыреста", "четырёхсот", "четырёмстам"}, {"пятьсот", "пятисот", "пятистам"},
    {"шестьсот", "шестисот", "шестистам"}, {"семьсот", "семисот", "семистам"},
    {"восемьсот", "восьмисот", "восьмистам"}, {"девятьсот", "девятисот", "девятистам"}};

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

// The groups of three digits above the units, from the largest: a count of thousands is
// feminine ("две тысячи"), one of millions and milliards masculine ("два миллиона").
struct Scale
{
    int size;
    bool feminine;
    const char *forms[4][3]; // by case (nominative, accusative, genitive, dative), then one, few, many
    const char *ordinalStem; // "тысячн", as in "двухтысячная"
};
const Scale scales[] = {
    {1'000'000'000, false,
     {{"миллиард", "миллиарда", "миллиардов"}, {"миллиард", "миллиарда", "миллиардов"},
      {"миллиарда", "миллиардов", "миллиардов"}, {"миллиарду", "миллиардам", "миллиардам"}},
     "миллиардн"},
    {1'000'000, false,
     {{"миллион", "миллиона", "миллионов"}, {"миллион", "миллиона", "миллионов"},
      {"миллиона", "миллионов", "миллионов"}, {"миллиону", "миллионам", "миллионам"}},
     "миллионн"},
    {1'000, true,
     {{"тысяча", "тысячи", "тысяч"}, {"тысячу", "тысячи", "тысяч"}, {"тысячи", "тысяч", "тысяч"},
      {"тысяче", "тысячам", "тысячам"}},
     "тысячн"},
};

QString word(const Word &w, Case c)
{
    switch (c) {
    case Case::Nominative:
    case Case::Accusative:
        break;
    case Case::Genitive:
        return QString::fromUtf8(w.genitive);
    case Case::Dative:
        return QString::fromUtf8(w.dative);
    }
    return QString::fromUtf8(w.nominative);
}

// One and two in the feminine, as a fraction's numerator and the thousands take them.
QString feminineUnit(int unit, Case c)
{
    switch (c) {
    case Case::Nominative:
        return unit == 1 ? QStringLiteral("одна") : unit == 2 ? QStringLiteral("две") : word(units[unit], c);
    case Case::Accusative:
        return unit == 1 ? QStringLiteral("одну") : unit == 2 ? QStringLiteral("две") : word(units[unit], c);
    case Case::Genitive:
    case Case::Dative:
        break;
    }
    return unit == 1 ? QStringLiteral("одной") : word(units[unit], c);
}

QString scaleNoun(const Scale &scale, int count, Case c)
{
    const char *const *forms = scale.forms[int(c)];
    return RussianNumerals::pluralForm(count, QString::fromUtf8(forms[0]), QString::fromUtf8(forms[1]),
                                     QString::fromUtf8(forms[2]));
}

// The words of 1 to 999.
QStringList below1000(int n, Case c, bool feminine)
{
    QStringList words;
    if (n >= 100)
        words << word(hundreds[n / 100], c);
    const int rest = n % 100;
    const int unit = rest >= 20 ? rest % 10 : rest;
    if (rest >= 20)
        words << word(tens[rest / 10], c);
    if (unit > 0)
        words << (feminine ? feminineUnit(unit, c) : word(units[unit], c));
    return words;
}

// The words of 0 to the largest int.
QStringList cardinal(int n, Case c, bool feminine)
{
    if (n == 0) {
        switch (c) {
        case Case::Nominative:
        case Case::Accusative:
            break;
        case Case::Genitive:
            return {QStringLiteral("нуля")};
        case Case::Dative:
            return {QStringLiteral("нулю")};
        }
        return {QStringLiteral("ноль")};
    }
    QStringList words;
    for (const Scale &scale : scales) {
        if (const int count = n / scale.size % 1000)
            words << below1000(count, c, scale.feminine) << scaleNoun(scale, count, c);
    }
    return words << below1000(n % 1000, c, feminine);
}

// A count of thousands, millions or milliards as the first part of one word, as in
// "двадцатиоднотысячная": in the genitive, but "сто", "девяносто" and "одно"; nothing for one.
QString compoundPrefix(int count)
{
    QString prefix;
    if (count >= 100)
        prefix += count / 100 == 1 ? QStringLiteral("сто") : word(hundreds[count / 100], Case::Genitive);
    const int rest = count % 100;
    const int unit = rest >= 20 ? rest % 10 : rest;
    if (rest >= 20)
        prefix += rest / 10 == 9 ? QStringLiteral("девяносто") : word(tens[rest / 10], Case::Genitive);
    if (unit == 1 && count > 1)
        prefix += QStringLiteral("одно");
    else if (unit > 1)
        prefix += word(units[unit], Case::Genitive);
    return prefix;
}

bool takesSingular(int n)
{
    return n % 10 == 1 && n % 100 != 11;
}

// The ordinal of a denominator (1 or more) as its words but the last, and the stem of the last
// word. Only the last group of digits that is not zero becomes ordinal; the groups before it are
// read as a cardinal, the first without its "one": "тысяча первая", "миллион двухтысячная".
QStringList ordinalStem(int n)
{
    const Scale *lowest = nullptr;
    int lowestSize = 1;
    if (n % 1000 == 0) {
        for (const Scale &scale : scales) {
            if (n / scale.size % 1000) {
                lowest = &scale;
                lowestSize = scale.size;
            }
        }
    }
    const int own = n / lowestSize % 1000; // the group that becomes ordinal
    const int before = n - own * lowestSize;
    QStringList words;
    if (before > 0) {
        words = cardinal(before, Case::Nominative, false);
        if (words.size() > 1 && (words.first() == QStringLiteral("один") || words.first() == QStringLiteral("одна")))
            words.removeFirst();
    }
    if (lowest)
        return words << compoundPrefix(own) + QString::fromUtf8(lowest->ordinalStem);
    if (own % 100 == 0)
        return words << QString::fromUtf8(hundredOrdinals[own / 100]);
    if (own >= 100)
        words << word(hundreds[own / 100], Case::Nominative);
    const int lastTwo = own % 100;
    if (lastTwo < 20)
        return words << QString::fromUtf8(unitOrdinals[lastTwo]);
    if (lastTwo % 10 == 0)
        return words << QString::fromUtf8(tenOrdinals[lastTwo / 10]);
    return words << word(tens[lastTwo / 10], Case::Nominative) << QString::fromUtf8(unitOrdinals[lastTwo % 10]);
}

} // namespace

QString RussianNumerals::count(int n, Gender gender, Case grammaticalCase)
{
    if (n < 0)
        return QString::number(n);
    return cardinal(n, grammaticalCase, gender == Gender::Feminine).join(QLatin1Char(' '));
}

bool RussianNumerals::readable(int numerator, int denominator)
{
    return numerator >= 0 && denominator >= 1;
}

QString RussianNumerals::fraction(int numerator, int denominator, Case grammaticalCase)
{
    if (!readable(numerator, denominator))
        return QStringLiteral("%1/%2").arg(numerator).arg(denominator);
    QStringList words = cardinal(numerator, grammaticalCase, true);
    QStringList ordinal = ordinalStem(denominator);
    // "третий" is the one soft stem: "третья", "третью", "третьей", "третьих".
    const bool soft = ordinal.last().endsWith(QStringLiteral("трет"));
    // The ordinal agrees with a numerator in its case: in the genitive plural after "две" and
    // "пять" ("две пятых"), else in the numerator's own case ("двум пятым", "одной пятой").
    const bool singular = takesSingular(numerator);
    QString ending;
    switch (grammaticalCase) {
    case Case::Nominative:
        ending = singular ? (soft ? "ья" : "ая") : (soft ? "ьих" : "ых");
        break;
    case Case::Accusative:
        ending = singular ? (soft ? "ью" : "ую") : (soft ? "ьих" : "ых");
        break;
    case Case::Genitive:
        ending = singular ? (soft ? "ьей" : "ой") : (soft ? "ьих" : "ых");
        break;
    case Case::Dative:
        ending = singular ? (soft ? "ьей" : "ой") : (soft ? "ьим" : "ым");
        break;
    }
    ordinal.last() += ending;
    return (words + ordinal).join(QLatin1Char(' '));
}

QString RussianNumerals::pluralForm(int count, const QString &one, const QString &few, const QString &many)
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
