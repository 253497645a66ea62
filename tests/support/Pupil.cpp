// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Pupil.h"

#include "Expected.h"
#include "PushButton.h"
#include "Unit1.h"

#include <QTest>

#include <array>

Pupil::Pupil(TForm1 &form)
    : m_form(form)
{
}

PushButton *Pupil::answerButton(int number) const
{
    return std::array{m_form.k1, m_form.k2, m_form.k3, m_form.k4}.at(size_t(number - 1));
}

void Pupil::click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton);
}

QList<int> Pupil::play(const QString &clicks) const
{
    const auto rightAnswer = [this] {
        const int task = m_form.exercise().N_z;
        if (task < 1 || task > Expected::taskCount)
            qFatal("Pupil::play: task %d is not in tests/Expected.h", task);
        return Expected::answer(task);
    };
    QList<int> pressed;
    for (const QChar c : clicks) {
        int button = 0;
        if (c == QLatin1Char('n'))
            click(m_form.Btn_zd);
        else if (c == QLatin1Char('a'))
            click(m_form.Btn_2);
        else if (c == QLatin1Char('r'))
            button = rightAnswer();
        else if (c == QLatin1Char('w'))
            button = rightAnswer() % 4 + 1;
        else if (c >= QLatin1Char('1') && c <= QLatin1Char('4'))
            button = c.digitValue();
        else
            qFatal("Pupil::play: no click is written \"%c\"", c.toLatin1());
        if (button != 0) {
            click(answerButton(button));
            pressed << button;
        }
    }
    return pressed;
}

QString Pupil::rightPass()
{
    return QStringLiteral("rn").repeated(Expected::taskCount - 1) + QLatin1Char('r');
}

void Pupil::goToTask(int n) const
{
    play(QStringLiteral("rn").repeated(n - 1));
}
