// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Numbers read aloud in Russian: fractions in their cases, and nouns agreeing with a count.

#include "RussianNumerals.h"

#include <QTest>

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
    }

    void fraction()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(QString, words);
        QCOMPARE(RussianNumerals::fraction(numerator, denominator), words);
    }

    // "составляет одну восьмую", "больше девяти десятых".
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
    }

    void fractionCase()
    {
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        QFETCH(Case, grammaticalCase);
        QFETCH(QString, words);
        QCOMPARE(RussianNumerals::fraction(numerator, denominator, grammaticalCase), words);
    }

    void agreeing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("form");

        for (const auto &[count, form] : std::initializer_list<std::pair<int, const char *>>{
                 {0, "many"}, {1, "one"}, {2, "few"}, {4, "few"}, {5, "many"}, {11, "many"}, {12, "many"},
                 {14, "many"}, {20, "many"}, {21, "one"}, {22, "few"}, {80, "many"}, {101, "one"},
                 {111, "many"}, {1012, "many"}, {1022, "few"}})
            QTest::addRow("%d", count) << count << QString::fromLatin1(form);
    }

    void agreeing()
    {
        QFETCH(int, count);
        QFETCH(QString, form);
        QCOMPARE(RussianNumerals::agreeing(count, QStringLiteral("one"), QStringLiteral("few"), QStringLiteral("many")),
                 form);
    }
};

QTEST_MAIN(TestNumerals)
#include "tst_numerals.moc"
