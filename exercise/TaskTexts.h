#pragma once

#include <QString>
#include <QStringList>

// The ten tasks as text, word for word as their pictures print them, for screen readers.
// A fraction is written "3/8".
class TaskTexts
{
public:
    static constexpr int count = 10;

    // Task 1 to 10.
    static QString question(int task);
    static QStringList options(int task);

    // The question, then each option on a line of its own, numbered as printed: "1) 3/8".
    static QString description(int task);
};
