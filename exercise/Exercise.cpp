// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Exercise.h"

#include "Accessibility.h"
#include "Announcer.h"
#include "FlatPanel.h"
#include "ImageBox.h"
#include "Label.h"
#include "PushButton.h"
#include "Shape.h"
#include "TaskSet.h"

namespace {

const QString zero = QStringLiteral("0");

} // namespace

Exercise::Exercise(const ExerciseControls &controls)
    : K_z(TaskSet::count())
    , c(controls)
{
}

QString Exercise::heading(int N)
{
    return QStringLiteral("Задание  ") + QString::number(N);
}

void Exercise::startUp()
{
    c.L_ver->setCaption(QString());
    c.Lbl_np->setCaption(zero);
    c.Lbl_nn->setCaption(zero);
    ShowTask(N_z);
}

void Exercise::ShowTask(int N)
{
    const ImageBox *task = c.tasks.at(N - 1);
    c.Lbl_zad->setCaption(heading(N));
    c.Lbl_nz->setCaption(QString::number(N));
    c.Img_zad->copyPictureFrom(*task);
    Otv = task->tag();
    c.ind->hide();
    c.Shp_z->resize(c.Shp_z->width(), c.Img_zad->height() + 10);

    // For screen readers: the picture's words as text, and each answer button's option. The
    // focus holder says the task too, so that the focus resting there at start and between the
    // rounds speaks the task to answer.
    const TaskSet::Task &shown = TaskSet::task(N);
    const QString name = QStringLiteral("Задание ") + QString::number(N);
    const QString description = TaskSet::description(shown);
    for (QWidget *teller : std::initializer_list<QWidget *>{c.Img_zad, c.Button1}) {
        teller->setAccessibleName(name);
        teller->setAccessibleDescription(description);
    }
    for (int k = 1; k <= int(c.answers.size()); ++k)
        c.answers[k - 1]->setAccessibleName(TaskSet::spokenOption(shown, k));
    Accessibility::valueChanged(c.Lbl_nz);
}

QString Exercise::taskAnnouncement(int N, const QString &counts) const
{
    const QString number = QStringLiteral("Задание %1 из %2.").arg(N).arg(K_z);
    // The task's whole text as ShowTask(N) has just given it to the picture.
    return (counts.isEmpty() ? number : number + QLatin1Char(' ') + counts) + QLatin1Char('\n')
        + c.Img_zad->accessibleDescription();
}

void Exercise::answer(const PushButton &button)
{
    if (Vyp == 1)
        return;
    c.ind->move(button.x(), c.ind->y());
    c.ind->show();
    if (button.tag() == Otv) {
        c.ind->setColor(right);
        c.L_ver->setCaption(QString());
        Vyp = 1;
        ++N_p;
        c.Lbl_np->setCaption(QString::number(N_p));
        QString verdict = QStringLiteral("верно");
        if (N_z == K_z) {
            c.Btn_zd->setEnabled(false);
            c.Btn_2->setEnabled(true);
            verdict += QStringLiteral(". Все задания выполнены. Выполнено %1, ошибки %2.").arg(N_p).arg(N_n);
        }
        Accessibility::valueChanged(c.Lbl_np);
        c.announcer->say(verdict);
    } else {
        c.ind->setColor(wrong);
        c.L_ver->setCaption(QStringLiteral("неверно"));
        ++N_n;
        c.Lbl_nn->setCaption(QString::number(N_n));
        Accessibility::valueChanged(c.Lbl_nn);
        c.announcer->say(c.L_ver->caption());
    }
}

// Whether the task on screen is done is read from the indicator, which turns lime together with
// Vyp becoming 1 and is hidden together with Vyp becoming 0.
bool Exercise::taskDone() const
{
    return !c.ind->isHidden() && c.ind->color() == right;
}

void Exercise::next()
{
    if (taskDone()) {
        Vyp = 0;
        ++N_z;
        ShowTask(N_z);
        c.announcer->say(taskAnnouncement(N_z));
    } else {
        c.L_ver->setCaption(QStringLiteral("не выполнено "));
        c.L_ver->setColor(wrong);
        c.announcer->say(c.L_ver->caption().trimmed());
    }
}

void Exercise::repeat()
{
    c.L_ver->setCaption(QString());
    c.Lbl_np->setCaption(zero);
    c.Lbl_nn->setCaption(zero);
    N_z = 1;
    ShowTask(N_z);
    Vyp = 0;
    N_p = 0;
    N_n = 0;
    c.Lbl_np->setCaption(QString::number(N_p));
    c.stopwatchReset->click();
    // A button that greys itself out while it has the focus hands the focus to the window.
    if (c.Btn_2->hasFocus())
        c.Btn_2->window()->setFocus(Qt::OtherFocusReason);
    c.Btn_2->setEnabled(false);
    c.Btn_zd->setEnabled(true);
    Accessibility::valueChanged(c.Lbl_np);
    Accessibility::valueChanged(c.Lbl_nn);
    // Last, after the focus has gone to the window, whose focus a screen reader says first.
    c.announcer->say(taskAnnouncement(N_z, QStringLiteral("Выполнено %1, ошибки %2.").arg(N_p).arg(N_n)));
}
