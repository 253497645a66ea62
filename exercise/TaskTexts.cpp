#include "TaskTexts.h"

namespace {

struct Text
{
    const char *question; // in UTF-8; a line of its own after "\n" where the sheet sets one large
    QStringList options;
};

const Text &text(int task)
{
    static const Text texts[TaskTexts::count] = {
        {"Какую часть метра составляет один миллиметр?", {"1/10", "1/100", "1/1000", "1/10000"}},
        {"Какая часть квадрата заштрихована?", {"3/10", "3/8", "1/2", "8/3"}},
        {"Верно ли, что заштрихована 1/4 часть прямоугольника?", {"да", "нет"}},
        {"Лев бегает со скоростью 80 км/ч, а крокодил на суше бегает со скоростью, которая "
         "составляет 1/8 скорости льва. С какой скоростью бегает крокодил по суше?",
         {"10 км/ч", "160 км/ч", "100 км/ч", "8 км/ч"}},
        {"Было 20 кг огурцов. Для засолки взяли 3/5 всей массы огурцов. Сколько килограммов "
         "огурцов осталось?",
         {"16", "12", "4", "8"}},
        {"В классе 8 отличников, что составляет 4/9 всех учеников класса. Сколько учеников в "
         "классе?",
         {"32", "16", "18", "20"}},
        {"В корзине 18 яблок, из них 5 красных, а остальные жёлтые. Какую часть всех яблок "
         "составляют жёлтые яблоки?",
         {"13/18", "5/18", "5/13", "1/5"}},
        {"Верно ли, что 1 > 9/10?", {"да", "нет"}},
        {"Какой знак нужно поставить в пустую клетку, чтобы неравенство было верным?\n"
         "17/45 □ 13/45",
         {"<", ">", "="}},
        {"Какая дробь идёт следующей в ряду 1/25, 2/25, 4/25, 8/25, …?",
         {"10/25", "12/25", "16/25", "20/25"}},
    };
    return texts[task - 1];
}

} // namespace

QString TaskTexts::question(int task)
{
    return QString::fromUtf8(text(task).question);
}

QStringList TaskTexts::options(int task)
{
    return text(task).options;
}

QString TaskTexts::description(int task)
{
    QString lines = question(task);
    const QStringList choices = options(task);
    for (int i = 0; i < choices.size(); ++i)
        lines += QStringLiteral("\n%1) %2").arg(i + 1).arg(choices[i]);
    return lines;
}
