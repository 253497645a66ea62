// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Numbers read aloud in Russian: fractions in their cases, and nouns agreeing with a count.

#include "RussianNumerals.h"

#include <QTest>

#include <limits>

using Case = RussianNumerals::Case;
Q_DECLARE_METATYPE(RussianNumerals::Case)

class TestNumerals : public QObject
{
    Q_OBJECT

private slots:
    // Every numerator over every denominator: a numerator that ends in 1 (not 11) takes the
    // feminine singular, any other the genitive plural; "один" and "два" read "одна", "две".
    void fraction_data()
    {
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<QString>("words");

        struct Numerator
        {
            int n;
            const char *words;
        };
        const Numerator numerators[] = {{1, "одна"},           {2, "две"},          {5, "пять"},
                                        {11, "одиннадцать"},   {12, "двенадцать"},  {21, "двадцать одна"},
                                        {22, "двадцать две"},  {25, "двадцать пять"}};
        struct Denominator
        {
            int n;
            const char *singular;
            const char *plural;
        };
        const Denominator denominators[] = {
            {2, "вторая", "вторых"},
            {3, "третья", "третьих"},
            {4, "четвёртая", "четвёртых"},
            {10, "десятая", "десятых"},
            {25, "двадцать пятая", "двадцать пятых"},
            {45, "сорок пятая", "сорок пятых"},
            {100, "сотая", "сотых"},
            {1000, "тысячная", "тысячных"},
            {10000, "десятитысячная", "десятитысячных"},
        };
        for (const Numerator &top : numerators) {
            const bool singular = top.n == 1 || top.n == 21;
            for (const Denominator &bottom : denominators)
                QTest::addRow("%d/%d", top.n, bottom.n)
                    << top.n << bottom.n
                    << QString::fromUtf8(top.words) + QLatin1Char(' ')
                           + QString::fromUtf8(singular ? bottom.singular : bottom.plural);
        }
        // Beyond the rule's grid: the tasks' own fractions and larger denominators.
        QTest::newRow("13/18") << 13 << 18 << "тринадцать восемнадцатых";
        QTest::newRow("3/8") << 3 << 8 << "три восьмых";
        QTest::newRow("2/25") << 2 << 25 << "две двадцать пятых";
        QTest::newRow("1/40") << 1 << 40 << "одна сороковая";
        QTest::newRow("4/90") << 4 << 90 << "четыре девяностых";
        QTest::newRow("1/300") << 1 << 300 << "одна трёхсотая";
        QTest::newRow("7/125") << 7 << 125 << "семь сто двадцать пятых";
        QTest::newRow("1/2000") << 1 << 2000 << "одна двухтысячная";
        QTest::newRow("3/1001") << 3 << 1001 << "три тысяча первых";
        QTest::newRow("101/1000") << 101 << 1000 << "сто одна тысячная";
        QTest::newRow("2000/3001") << 2000 << 3001 << "две тысячи три тысячи первых";
        QTest::newRow("0/5") << 0 << 5 << "ноль пятых";
        QTest::newRow("1/1") << 1 << 1 << "одна первая";
        QTest::newRow("1000/2000") << 1000 << 2000 << "одна тысяча двухтысячных";
        QTest::newRow("21000/5") << 21000 << 5 << "двадцать одна тысяча пятых";
        // A round count of thousands or millions is one word with its count in front.
        QTest::newRow("1/21000") << 1 << 21000 << "одна двадцатиоднотысячная";
        QTest::newRow("1/40000") << 1 << 40000 << "одна сорокатысячная";
        QTest::newRow("1/90000") << 1 << 90000 << "одна девяностотысячная";
        QTest::newRow("1/100000") << 1 << 100000 << "одна стотысячная";
        QTest::newRow("1/120000") << 1 << 120000 << "одна стодвадцатитысячная";
        QTest::newRow("3/250000") << 3 << 250000 << "три двухсотпятидесятитысячных";
        QTest::newRow("3/1000000") << 3 << 1000000 << "три миллионных";
        QTest::newRow("2/3000000") << 2 << 3000000 << "две трёхмиллионных";
        QTest::newRow("1/1000000000") << 1 << 1000000000 << "одна миллиардная";
        QTest::newRow("1/999999") << 1 << 999999
                                  << "одна девятьсот девяносто девять тысяч девятьсот девяносто девятая";
        QTest::newRow("999999/1000000") << 999999 << 1000000
                                        << "девятьсот девяносто девять тысяч девятьсот девяносто девять миллионных";
        QTest::newRow("1/1000001") << 1 << 1000001 << "одна миллион первая";
        QTest::newRow("1/1001000") << 1 << 1001000 << "одна миллион тысячная";
        QTest::newRow("1000000/3") << 1000000 << 3 << "один миллион третьих";
        QTest::newRow("2000000/7") << 2000000 << 7 << "два миллиона седьмых";
        QTest::newRow("largest/largest") << 2147483647 << 2147483647
                                         << "два миллиарда сто сорок семь миллионов четыреста восемьдесят три "
                                            "тысячи шестьсот сорок семь два миллиарда сто сорок семь миллионов "
                                            "четыреста восемьдесят три тысячи шестьсот сорок седьмых";
    }

    void fraction()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(QString, words);
        QCOMPARE(RussianNumerals::fraction(numerator, denominator), words);
    }

    // "составляет одну восьмую", "больше девяти десятых", "равно одной второй".
    void fractionCase_data()
    {
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<Case>("grammaticalCase");
        QTest::addColumn<QString>("words");

        QTest::newRow("accusative 1/8") << 1 << 8 << Case::Accusative << "одну восьмую";
        QTest::newRow("accusative 1/3") << 1 << 3 << Case::Accusative << "одну третью";
        QTest::newRow("accusative 2/5") << 2 << 5 << Case::Accusative << "две пятых";
        QTest::newRow("accusative 21/100") << 21 << 100 << Case::Accusative << "двадцать одну сотую";
        QTest::newRow("genitive 9/10") << 9 << 10 << Case::Genitive << "девяти десятых";
        QTest::newRow("genitive 1/10") << 1 << 10 << Case::Genitive << "одной десятой";
        QTest::newRow("genitive 1/3") << 1 << 3 << Case::Genitive << "одной третьей";
        QTest::newRow("genitive 2/25") << 2 << 25 << Case::Genitive << "двух двадцать пятых";
        QTest::newRow("genitive 40/45") << 40 << 45 << Case::Genitive << "сорока сорок пятых";
        QTest::newRow("genitive 2000/3001") << 2000 << 3001 << Case::Genitive << "двух тысяч три тысячи первых";
        QTest::newRow("accusative 1000/2000") << 1000 << 2000 << Case::Accusative << "одну тысячу двухтысячных";
        QTest::newRow("accusative 1001/1002") << 1001 << 1002 << Case::Accusative
                                              << "одну тысячу одну тысяча вторую";
        QTest::newRow("accusative 21000/100000") << 21000 << 100000 << Case::Accusative
                                                 << "двадцать одну тысячу стотысячных";
        QTest::newRow("accusative 1000000/3") << 1000000 << 3 << Case::Accusative << "один миллион третьих";
        QTest::newRow("accusative 0/5") << 0 << 5 << Case::Accusative << "ноль пятых";
        QTest::newRow("genitive 0/5") << 0 << 5 << Case::Genitive << "нуля пятых";
        QTest::newRow("genitive 1000/2000") << 1000 << 2000 << Case::Genitive << "одной тысячи двухтысячных";
        QTest::newRow("genitive 1001/3") << 1001 << 3 << Case::Genitive << "одной тысячи одной третьей";
        QTest::newRow("genitive 1000000/3") << 1000000 << 3 << Case::Genitive << "одного миллиона третьих";
        QTest::newRow("genitive 2000000/3000001") << 2000000 << 3000001 << Case::Genitive
                                                  << "двух миллионов три миллиона первых";
        QTest::newRow("dative 1/2") << 1 << 2 << Case::Dative << "одной второй";
        QTest::newRow("dative 1/3") << 1 << 3 << Case::Dative << "одной третьей";
        QTest::newRow("dative 2/3") << 2 << 3 << Case::Dative << "двум третьим";
        QTest::newRow("dative 5/8") << 5 << 8 << Case::Dative << "пяти восьмым";
        QTest::newRow("dative 21/100") << 21 << 100 << Case::Dative << "двадцати одной сотой";
        QTest::newRow("dative 0/5") << 0 << 5 << Case::Dative << "нулю пятым";
        QTest::newRow("dative 300/1000") << 300 << 1000 << Case::Dative << "трёмстам тысячным";
        QTest::newRow("dative 2000/3001") << 2000 << 3001 << Case::Dative << "двум тысячам три тысячи первым";
        QTest::newRow("dative 1000000/3") << 1000000 << 3 << Case::Dative << "одному миллиону третьим";
    }

    void fractionCase()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(Case, grammaticalCase);
        QFETCH(QString, words);
        QCOMPARE(RussianNumerals::fraction(numerator, denominator, grammaticalCase), words);
    }

    // A whole number in the case its governing word asks for: "меньше одного", "равно двумстам".
    void countCase_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<Case>("grammaticalCase");
        QTest::addColumn<QString>("masculine");
        QTest::addColumn<QString>("feminine");

        QTest::newRow("nominative 21") << 21 << Case::Nominative << "двадцать один" << "двадцать одна";
        QTest::newRow("accusative 21") << 21 << Case::Accusative << "двадцать один" << "двадцать одну";
        QTest::newRow("accusative 2") << 2 << Case::Accusative << "два" << "две";
        QTest::newRow("genitive 0") << 0 << Case::Genitive << "нуля" << "нуля";
        QTest::newRow("genitive 1") << 1 << Case::Genitive << "одного" << "одной";
        QTest::newRow("genitive 2") << 2 << Case::Genitive << "двух" << "двух";
        QTest::newRow("genitive 45") << 45 << Case::Genitive << "сорока пяти" << "сорока пяти";
        QTest::newRow("genitive 300") << 300 << Case::Genitive << "трёхсот" << "трёхсот";
        QTest::newRow("dative 0") << 0 << Case::Dative << "нулю" << "нулю";
        QTest::newRow("dative 1") << 1 << Case::Dative << "одному" << "одной";
        QTest::newRow("dative 2") << 2 << Case::Dative << "двум" << "двум";
        QTest::newRow("dative 4") << 4 << Case::Dative << "четырём" << "четырём";
        QTest::newRow("dative 90") << 90 << Case::Dative << "девяноста" << "девяноста";
        QTest::newRow("dative 200") << 200 << Case::Dative << "двумстам" << "двумстам";
        QTest::newRow("dative 1001") << 1001 << Case::Dative << "одной тысяче одному" << "одной тысяче одной";
        QTest::newRow("dative 5000") << 5000 << Case::Dative << "пяти тысячам" << "пяти тысячам";
        QTest::newRow("dative 2000000") << 2000000 << Case::Dative << "двум миллионам" << "двум миллионам";
        QTest::newRow("genitive largest") << std::numeric_limits<int>::max() << Case::Genitive
                                          << "двух миллиардов ста сорока семи миллионов четырёхсот "
                                             "восьмидесяти трёх тысяч шестисот сорока семи"
                                          << "двух миллиардов ста сорока семи миллионов четырёхсот "
                                             "восьмидесяти трёх тысяч шестисот сорока семи";
    }

    void countCase()
    {
        QFETCH(int, n);
        QFETCH(Case, grammaticalCase);
        QFETCH(QString, masculine);
        QFETCH(QString, feminine);
        QCOMPARE(RussianNumerals::count(n, RussianNumerals::Gender::Masculine, grammaticalCase), masculine);
        QCOMPARE(RussianNumerals::count(n, RussianNumerals::Gender::Feminine, grammaticalCase), feminine);
    }

    // A numerator below 0 or a denominator below 1 is no fraction to read; it comes back in
    // digits, and no table of words is read outside its bounds for it.
    void unreadable_data()
    {
        QTest::addColumn<int>("numerator");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<QString>("printed");

        QTest::newRow("-1/5") << -1 << 5 << "-1/5";
        QTest::newRow("smallest/2") << std::numeric_limits<int>::min() << 2 << "-2147483648/2";
        QTest::newRow("1/0") << 1 << 0 << "1/0";
        QTest::newRow("1/-3") << 1 << -3 << "1/-3";
        QTest::newRow("3/smallest") << 3 << std::numeric_limits<int>::min() << "3/-2147483648";
    }

    void unreadable()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(QString, printed);
        QVERIFY(!RussianNumerals::readable(numerator, denominator));
        for (const Case c : {Case::Nominative, Case::Accusative, Case::Genitive, Case::Dative})
            QCOMPARE(RussianNumerals::fraction(numerator, denominator, c), printed);
    }

    void pluralForm_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("form");

        for (const auto &[count, form] : std::initializer_list<std::pair<int, const char *>>{
                 {0, "many"}, {1, "one"}, {2, "few"}, {4, "few"}, {5, "many"}, {11, "many"}, {12, "many"},
                 {14, "many"}, {20, "many"}, {21, "one"}, {22, "few"}, {80, "many"}, {101, "one"},
                 {111, "many"}, {1012, "many"}, {1022, "few"}})
            QTest::addRow("%d", count) << count << QString::fromLatin1(form);
    }

    void pluralForm()
    {
        QFETCH(int, count);
        QFETCH(QString, form);
        QCOMPARE(RussianNumerals::pluralForm(count, QStringLiteral("one"), QStringLiteral("few"), QStringLiteral("many")),
                 form);
    }
};

QTEST_MAIN(TestNumerals)
#include "tst_numerals.moc"
