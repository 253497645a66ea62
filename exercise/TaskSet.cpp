// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskSet.h"

#include "RussianNumerals.h"

#include <algorithm>
#include <array>

int TaskSet::count()
{
    return int(tasks().size());
}

const TaskSet::Task &TaskSet::task(int number)
{
    return tasks().at(size_t(number - 1));
}

QString TaskSet::printed(const QString &markup)
{
    return QString(markup).replace(QLatin1Char('~'), QChar(0x00A0));
}

int TaskSet::parts(Figure figure)
{
    switch (figure) {
    case Figure::Square:
        return 8;
    case Figure::Rectangle:
        return 4;
    case Figure::None:
        break;
    }
    return 0;
}

namespace {

using Case = RussianNumerals::Case;

// A unit or sign the tasks write after a number, and its words by the count and case before it:
// after 1 ("1 км/ч"), 2 and 5 in the nominative; after 1 and after 5 in the dative; the genitive
// takes the forms after 2 and 5.
struct Unit
{
    QString written;
    QString one, few, many;
    QString dativeOne, dativeMany;
    bool spaced; // written after a space: "80 км/ч"; "5%" and "90°" may stand without
};

const std::array<Unit, 11> &units()
{
    // A unit written as the start of another ("м", "м/с") comes after it.
    static const std::array<Unit, 11> all = {{
        {QStringLiteral("км/ч"), QStringLiteral("километр в час"), QStringLiteral("километра в час"),
         QStringLiteral("километров в час"), QStringLiteral("километру в час"), QStringLiteral("километрам в час"), true},
        {QStringLiteral("м/с"), QStringLiteral("метр в секунду"), QStringLiteral("метра в секунду"),
         QStringLiteral("метров в секунду"), QStringLiteral("метру в секунду"), QStringLiteral("метрам в секунду"), true},
        {QStringLiteral("км"), QStringLiteral("километр"), QStringLiteral("километра"), QStringLiteral("километров"),
         QStringLiteral("километру"), QStringLiteral("километрам"), true},
        {QStringLiteral("дм"), QStringLiteral("дециметр"), QStringLiteral("дециметра"), QStringLiteral("дециметров"),
         QStringLiteral("дециметру"), QStringLiteral("дециметрам"), true},
        {QStringLiteral("см"), QStringLiteral("сантиметр"), QStringLiteral("сантиметра"), QStringLiteral("сантиметров"),
         QStringLiteral("сантиметру"), QStringLiteral("сантиметрам"), true},
        {QStringLiteral("мм"), QStringLiteral("миллиметр"), QStringLiteral("миллиметра"), QStringLiteral("миллиметров"),
         QStringLiteral("миллиметру"), QStringLiteral("миллиметрам"), true},
        {QStringLiteral("м"), QStringLiteral("метр"), QStringLiteral("метра"), QStringLiteral("метров"),
         QStringLiteral("метру"), QStringLiteral("метрам"), true},
        {QStringLiteral("кг"), QStringLiteral("килограмм"), QStringLiteral("килограмма"), QStringLiteral("килограммов"),
         QStringLiteral("килограмму"), QStringLiteral("килограммам"), true},
        {QStringLiteral("%"), QStringLiteral("процент"), QStringLiteral("процента"), QStringLiteral("процентов"),
         QStringLiteral("проценту"), QStringLiteral("процентам"), false},
        {QStringLiteral("°"), QStringLiteral("градус"), QStringLiteral("градуса"), QStringLiteral("градусов"),
         QStringLiteral("градусу"), QStringLiteral("градусам"), false},
        {QStringLiteral("₽"), QStringLiteral("рубль"), QStringLiteral("рубля"), QStringLiteral("рублей"),
         QStringLiteral("рублю"), QStringLiteral("рублям"), false},
    }};
    return all;
}

bool isFraction(QStringView word)
{
    return word.size() > 2 && word.startsWith(u'{') && word.endsWith(u'}') && word.contains(u'/');
}

bool isWholeNumber(QStringView word)
{
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A number as a word of its own, with the unit after it ("21", "{1/2}", "5%", "кг" after "20"),
// which a list of numbers passes over.
bool isQuantity(QStringView word)
{
    for (const Unit &unit : units()) {
        if (word == unit.written)
            return true;
        if (!unit.spaced && word.endsWith(unit.written))
            word.chop(unit.written.size());
    }
    return isFraction(word) || isWholeNumber(word);
}

// The words and signs that compare a number with another or work on it; the number before one of
// them starts a clause of its own, in the nominative, whatever governed the number before it:
// "2 ≥ {1/3} и 5 ≥ 2" reads "и 5 больше или равно двум", "12 : 4 и {1/2} : {1/4}" "и одна вторая".
bool startsClause(const QString &word)
{
    static const QStringList relations = {
        QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("="), QStringLiteral("≤"),
        QStringLiteral("≥"), QStringLiteral("≠"), QStringLiteral(":"), QStringLiteral("×"),
        QStringLiteral("·"), QStringLiteral("*"), QStringLiteral("÷"), QStringLiteral("+"),
        QStringLiteral("-"), QStringLiteral("−"), QStringLiteral("больше"), QStringLiteral("меньше"),
        QStringLiteral("более"), QStringLiteral("менее"), QStringLiteral("равно"), QStringLiteral("равна"),
        QStringLiteral("равен"), QStringLiteral("равны"), QStringLiteral("составляет"),
        QStringLiteral("составляют")};
    return relations.contains(word);
}

// The case a number is read in, from the words before it (markup, the "~" already spaces) that
// govern it: "больше" and "меньше" (and the signs read so), "от", "до", "из" take the genitive,
// "равно" (and "=", "≤", "≥", "≠", read "равно" last) and "к" the dative, "составляет" the
// accusative; any other word the nominative, "чем" in "больше, чем" too. A word such as "почти"
// stands between without governing, and a number joined to the one before it by a comma, "и" or
// "или" takes that one's case: "составляет почти одну вторую или одну третью". A number that
// a comparison or an operation follows (the text after it) starts a clause of its own.
Case caseBefore(QStringView before, QStringView after)
{
    static const QStringList passedOver = {
        QStringLiteral("почти"), QStringLiteral("примерно"), QStringLiteral("приблизительно"),
        QStringLiteral("ровно"), QStringLiteral("только"), QStringLiteral("лишь"), QStringLiteral("всего"),
        QStringLiteral("уже"), QStringLiteral("ещё"), QStringLiteral("не"), QStringLiteral("и"),
        QStringLiteral("или"), QStringLiteral("либо"), QStringLiteral("а")};
    static const QStringList takingGenitive = {
        QStringLiteral("больше"), QStringLiteral("меньше"), QStringLiteral("более"), QStringLiteral("менее"),
        QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("от"), QStringLiteral("до"),
        QStringLiteral("из"), QStringLiteral("около"), QStringLiteral("без"), QStringLiteral("кроме")};
    static const QStringList takingDative = {
        QStringLiteral("равно"), QStringLiteral("равна"), QStringLiteral("равен"), QStringLiteral("равны"),
        QStringLiteral("равняется"), QStringLiteral("="), QStringLiteral("≤"), QStringLiteral("≥"),
        QStringLiteral("≠"), QStringLiteral("к"), QStringLiteral("ко")};
    const QList<QStringView> following = after.split(u' ', Qt::SkipEmptyParts);
    if (!following.isEmpty() && startsClause(following.first().toString().toLower()))
        return Case::Nominative;
    const QList<QStringView> words = before.split(u' ', Qt::SkipEmptyParts);
    for (auto at = words.crbegin(); at != words.crend(); ++at) {
        const QString word = at->toString().toLower();
        // A comma after a word parts it from the number, unless it lists numbers.
        if (word.endsWith(u',')) {
            if (isQuantity(QStringView(word).chopped(1)))
                continue;
            return Case::Nominative;
        }
        if (isQuantity(word) || passedOver.contains(word))
            continue;
        if (takingGenitive.contains(word))
            return Case::Genitive;
        if (takingDative.contains(word))
            return Case::Dative;
        // "×" and "÷", and ":" standing alone, are read "умножить на" and "разделить на"
        // (readPunctuation below).
        if (word == u"×" || word == u"·" || word == u"*" || word == u"÷" || word == u":")
            return Case::Accusative;
        if (word.startsWith(u"составля") || word.startsWith(u"состави") || word == u"составят")
            return Case::Accusative;
        return Case::Nominative;
    }
    return Case::Nominative;
}

// The unit that stands at from (after at most one space), and the position after it; a unit
// that goes on as a word ("м" in "мин") or as another unit ("м" in "м/с") is none.
std::pair<const Unit *, qsizetype> unitAt(QStringView text, qsizetype from)
{
    const bool spaceBefore = from < text.size() && text[from] == u' ';
    const qsizetype start = spaceBefore ? from + 1 : from;
    for (const Unit &unit : units()) {
        if (!text.sliced(start).startsWith(unit.written) || (unit.spaced && !spaceBefore))
            continue;
        const qsizetype end = start + unit.written.size();
        const bool goesOn = end < text.size() && (text[end].isLetter() || text[end] == u'/');
        if (!goesOn)
            return {&unit, end};
    }
    return {nullptr, from};
}

// A unit's words after a whole number in a case, and after a fraction (fraction true), which
// takes the genitive singular whatever its case: "одна вторая метра в секунду".
QString unitWords(const Unit &unit, int count, Case c, bool fraction)
{
    if (fraction)
        return unit.few;
    const bool singular = count % 10 == 1 && count % 100 != 11;
    switch (c) {
    case Case::Nominative:
    case Case::Accusative:
        break;
    case Case::Genitive:
        return singular ? unit.few : unit.many;
    case Case::Dative:
        return singular ? unit.dativeOne : unit.dativeMany;
    }
    return RussianNumerals::pluralForm(count, unit.one, unit.few, unit.many);
}

// "at the ... side": the word for the side.
QString sideWord(TaskSet::Side side)
{
    switch (side) {
    case TaskSet::Side::Right:
        return QStringLiteral("правой");
    case TaskSet::Side::Top:
        return QStringLiteral("верхней");
    case TaskSet::Side::Left:
        return QStringLiteral("левой");
    case TaskSet::Side::Bottom:
        return QStringLiteral("нижней");
    }
    return QString();
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of the run of digits that starts at from (from itself if there is none).
qsizetype digitsEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

// Each reader below looks at the text at position at: where what it reads starts there, it adds
// the words for it to said and gives the position after it, else it gives at.

// "<", ">", "=", "≤", "≥" or "≠" standing alone between spaces (spoken() stands the last three
// apart wherever they are).
qsizetype readSign(QStringView text, qsizetype at, QString &said)
{
    const bool alone = (at == 0 || text[at - 1].isSpace()) && (at + 1 == text.size() || text[at + 1].isSpace());
    if (!alone)
        return at;
    switch (text[at].unicode()) {
    case u'<':
        said += QStringLiteral("меньше");
        return at + 1;
    case u'>':
        said += QStringLiteral("больше");
        return at + 1;
    case u'=':
        said += QStringLiteral("равно");
        return at + 1;
    case u'\u2264': // ≤
        said += QStringLiteral("меньше или равно");
        return at + 1;
    case u'\u2265': // ≥
        said += QStringLiteral("больше или равно");
        return at + 1;
    case u'\u2260': // ≠
        said += QStringLiteral("не равно");
        return at + 1;
    }
    return at;
}

// A whole number, with the unit after it agreeing with it: "22 км/ч", "1 кг". In the nominative
// and the accusative it stays in digits, which the voice reads so; in another case it is read in
// words in that case ("меньше одного", "равно двум килограммам").
qsizetype readNumber(QStringView text, qsizetype at, QString &said)
{
    const qsizetype end = digitsEnd(text, at);
    if (end == at)
        return at;
    bool fits = false;
    const int number = text.sliced(at, end - at).toInt(&fits);
    const auto [unit, afterUnit] = unitAt(text, end);
    const Case c = fits ? caseBefore(text.first(at), text.sliced(afterUnit)) : Case::Nominative;
    if (c == Case::Genitive || c == Case::Dative)
        said += RussianNumerals::count(number, RussianNumerals::Gender::Masculine, c);
    else
        said += text.sliced(at, end - at);
    if (!unit)
        return end;
    said += QLatin1Char(' ') + unitWords(*unit, number, c, false);
    return afterUnit;
}

// Where a sign stood that a teacher passes over with a pause: withPauses() below makes each run of
// them a comma, which the voice pauses at and does not name.
constexpr QChar pause(0xE000);

// A sign that speech-dispatcher would read by its name at Orca's usual punctuation level ("most"):
// an operation as its word, a dash, colon, semicolon or bracket as a pause, a quotation mark not at
// all. "-" is a minus before a number and between numbers, a space inside a word ("из-за", "5-й"),
// and a dash elsewhere. What speech-dispatcher does not name at that level (. , ! ? ') stays as it is.
qsizetype readPunctuation(QStringView text, qsizetype at, QString &said)
{
    const auto before = [&](qsizetype i) { return i > 0 ? text[i - 1] : QChar(); };
    const auto after = [&](qsizetype i) { return i + 1 < text.size() ? text[i + 1] : QChar(); };
    // The first sign on each side that is not a space.
    const auto previousInk = [&](qsizetype i) {
        while (i > 0 && text[i - 1].isSpace())
            --i;
        return before(i);
    };
    const auto nextInk = [&](qsizetype i) {
        while (i + 1 < text.size() && text[i + 1].isSpace())
            ++i;
        return after(i);
    };
    const auto endsNumber = [](QChar c) { return isDigit(c) || c == u'}'; };
    const auto startsNumber = [](QChar c) { return isDigit(c) || c == u'{'; };
    const QChar sign = text[at];
    switch (sign.unicode()) {
    case u':':
        said += endsNumber(previousInk(at)) && startsNumber(nextInk(at)) ? QStringLiteral(" разделить на ") : QString(pause);
        return at + 1;
    case u';':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'\u2014': // —
    case u'\u2013': // –
        said += pause;
        return at + 1;
    case u'"':
    case u'\u00AB': // «
    case u'\u00BB': // »
    case u'\u201E': // „
    case u'\u201C': // “
    case u'\u201D': // ”
    case u'\u2018': // ‘
    case u'\u2019': // ’
        return at + 1;
    case u'-':
        if (startsNumber(after(at)) || (endsNumber(previousInk(at)) && startsNumber(nextInk(at))))
            said += QStringLiteral(" минус ");
        else if (!before(at).isNull() && !before(at).isSpace() && !after(at).isNull() && !after(at).isSpace())
            said += QLatin1Char(' ');
        else
            said += pause;
        return at + 1;
    case u'\u2212': // −
        said += QStringLiteral(" минус ");
        return at + 1;
    case u'+':
        said += QStringLiteral(" плюс ");
        return at + 1;
    case u'\u00D7': // ×
    case u'\u00B7': // ·
    case u'*':
        said += QStringLiteral(" умножить на ");
        return at + 1;
    case u'\u00F7': // ÷
        said += QStringLiteral(" разделить на ");
        return at + 1;
    case u'%':
        said += QStringLiteral(" процентов");
        return at + 1;
    case u'\u00B0': // °
        said += QStringLiteral(" градусов");
        return at + 1;
    case u'\u20BD': // ₽
        said += QStringLiteral(" рублей");
        return at + 1;
    case u'\u2116': // №
        said += QStringLiteral("номер ");
        return at + 1;
    }
    return at;
}

// The pauses made commas: none at the start or before a sign that ends a phrase, one comma for a
// run of them, and single spaces.
QString withPauses(const QString &said)
{
    QString text;
    for (qsizetype at = 0; at < said.size();) {
        if (said[at] != pause) {
            text += said[at++];
            continue;
        }
        while (at < said.size() && (said[at] == pause || said[at].isSpace()))
            ++at;
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        const bool ends = at == said.size() || QStringLiteral(".,!?").contains(said[at]);
        if (!text.isEmpty() && !ends)
            text += QStringLiteral(", ");
    }
    return text.simplified();
}

// {numerator/denominator}, in the case the words before it ask for.
qsizetype readFraction(QStringView text, qsizetype at, QString &said)
{
    if (text[at] != u'{')
        return at;
    const qsizetype slash = digitsEnd(text, at + 1);
    if (slash == at + 1 || slash == text.size() || text[slash] != u'/')
        return at;
    const qsizetype close = digitsEnd(text, slash + 1);
    if (close == slash + 1 || close == text.size() || text[close] != u'}')
        return at;
    // Numbers beyond an int are not read; the task table's test refuses them.
    bool numeratorFits = false;
    bool denominatorFits = false;
    const int numerator = text.sliced(at + 1, slash - at - 1).toInt(&numeratorFits);
    const int denominator = text.sliced(slash + 1, close - slash - 1).toInt(&denominatorFits);
    if (!numeratorFits || !denominatorFits)
        return at;
    const auto [unit, afterUnit] = unitAt(text, close + 1);
    said += RussianNumerals::fraction(numerator, denominator, caseBefore(text.first(at), text.sliced(afterUnit)));
    if (!unit)
        return close + 1;
    said += QLatin1Char(' ') + unitWords(*unit, numerator, Case::Nominative, true);
    return afterUnit;
}

} // namespace

QString TaskSet::spoken(const QString &markup)
{
    const QString text = QString(markup)
                             .replace(QLatin1Char('~'), QLatin1Char(' '))
                             .replace(QStringLiteral("{box}"), QStringLiteral("пустая клетка"))
                             .replace(QStringLiteral(", …"), QStringLiteral(" и так далее"))
                             .replace(QStringLiteral("…"), QStringLiteral(" и так далее"))
                             .replace(QStringLiteral("≤"), QStringLiteral(" ≤ "))
                             .replace(QStringLiteral("≥"), QStringLiteral(" ≥ "))
                             .replace(QStringLiteral("≠"), QStringLiteral(" ≠ "));
    // Read from left to right, so that the words before a fraction are already words.
    QString said;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype next = readSign(text, at, said);
        if (next == at)
            next = readNumber(text, at, said);
        if (next == at)
            next = readFraction(text, at, said);
        if (next == at)
            next = readPunctuation(text, at, said);
        if (next == at) {
            said += text[at];
            next = at + 1;
        }
        at = next;
    }
    return withPauses(said);
}

QString TaskSet::spokenOption(const Task &task, int number)
{
    if (number > task.options.size())
        return QStringLiteral("%1, такого ответа нет").arg(number);
    return QStringLiteral("%1, %2").arg(number).arg(spoken(task.options[number - 1]));
}

QString TaskSet::figureDescription(const Task &task)
{
    const int count = parts(task.figure);
    const int hatched = int(task.hatched.size());
    const QString triangles = RussianNumerals::pluralForm(count, QStringLiteral("треугольник"),
                                                        QStringLiteral("треугольника"),
                                                        QStringLiteral("треугольников"));
    QString cut;
    switch (task.figure) {
    case Figure::Square:
        cut = QStringLiteral("На рисунке квадрат. Диагонали и средние линии делят его на %1 равных %2.");
        break;
    case Figure::Rectangle:
        cut = QStringLiteral("На рисунке прямоугольник. Диагонали делят его на %1 %2.");
        break;
    case Figure::None:
        return QString();
    }
    QString shaded = RussianNumerals::pluralForm(hatched, QStringLiteral("Заштрихован %1 из них."),
                                               QStringLiteral("Заштрихованы %1 из них."),
                                               QStringLiteral("Заштрихованы %1 из них."))
                         .arg(hatched);
    // One hatched triangle of the rectangle is told by its side, the one thing that sets it apart.
    if (task.figure == Figure::Rectangle && hatched == 1) {
        shaded = QStringLiteral("Заштрихован %1 из них, у %2 стороны.")
                     .arg(hatched)
                     .arg(sideWord(Side(task.hatched.front())));
    }
    return cut.arg(count).arg(triangles) + QLatin1Char(' ') + shaded;
}

QString TaskSet::description(const Task &task)
{
    QStringList lines = {spoken(task.question)};
    if (!task.display.isEmpty())
        lines << spoken(task.display) + QLatin1Char('.');
    if (task.figure != Figure::None)
        lines << figureDescription(task);
    for (int i = 1; i <= task.options.size(); ++i)
        lines << spokenOption(task, i) + QLatin1Char('.');
    return lines.join(QLatin1Char('\n'));
}
