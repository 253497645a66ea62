// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise as a pupil meets it: clicks on the answer buttons, "далее" and "повторить".

#include "Expected.h"
#include "FlatPanel.h"
#include "ImageBox.h"
#include "Label.h"
#include "PushButton.h"
#include "RussianNumerals.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Pupil.h"
#include "TaskSet.h"
#include "Unit1.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

// Everything a pupil can see of the exercise, and the values behind it.
struct ExerciseState
{
    int N_z, Otv, Vyp, N_p, N_n;
    bool indicatorShown;
    QColor indicatorColor;
    int indicatorLeft;
    QString verdict, heading, taskNumber, rightCount, wrongCount;
    QColor verdictColor;
    QSize picture;
    int frameHeight;
    bool nextEnabled, repeatEnabled;

    bool operator==(const ExerciseState &o) const
    {
        return std::tie(N_z, Otv, Vyp, N_p, N_n, indicatorShown, verdict, heading, taskNumber,
                        rightCount, wrongCount, picture, frameHeight, nextEnabled, repeatEnabled)
                   == std::tie(o.N_z, o.Otv, o.Vyp, o.N_p, o.N_n, o.indicatorShown, o.verdict,
                               o.heading, o.taskNumber, o.rightCount, o.wrongCount, o.picture,
                               o.frameHeight, o.nextEnabled, o.repeatEnabled)
               && (!indicatorShown || (indicatorColor == o.indicatorColor && indicatorLeft == o.indicatorLeft))
               && (verdict.isEmpty() || verdictColor == o.verdictColor);
    }
};

ExerciseState stateOf(TForm1 &form)
{
    const Exercise &e = form.exercise();
    return {e.N_z, e.Otv, e.Vyp, e.N_p, e.N_n,
            !form.ind->isHidden(), form.ind->color(), form.ind->x(),
            form.L_ver->caption(), form.Lbl_zad->caption(), form.Lbl_nz->caption(),
            form.Lbl_np->caption(), form.Lbl_nn->caption(), form.L_ver->color(),
            form.Img_zad->size(), form.Shp_z->height(),
            form.Btn_zd->isEnabled(), form.Btn_2->isEnabled()};
}

} // namespace

class TestExercise : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        form = std::make_unique<TForm1>();
        pupil = std::make_unique<Pupil>(*form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        pupil.reset();
        form.reset();
    }

    void startState()
    {
        const ExerciseState s = stateOf(*form);
        QCOMPARE(s.N_z, 1);
        QCOMPARE(s.Otv, Expected::answer(1));
        QCOMPARE(s.Vyp, 0);
        QCOMPARE(s.N_p, 0);
        QCOMPARE(s.N_n, 0);
        QVERIFY(!s.indicatorShown);
        QCOMPARE(s.verdict, QString());
        QCOMPARE(s.rightCount, QStringLiteral("0"));
        QCOMPARE(s.wrongCount, QStringLiteral("0"));
        QVERIFY(s.nextEnabled);
        QVERIFY(!s.repeatEnabled);
    }

    // The clicks are written as Pupil::play reads them; "pressed" is the answer click (1 for the
    // first) that the bar stands over, 0 for none.
    void clickSequences_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<bool>("repeatEnabled");

        const QString wrongWord = QStringLiteral("неверно");
        const QString notDone = QStringLiteral("не выполнено ");
        const QString pass = Pupil::rightPass();
        const int last = Expected::taskCount;
        const int passClicks = last; // one answer click on every task
        QTest::newRow("next before any answer") << "n" << false << QColor() << 0 << notDone << 0 << 0 << 1 << true << false;
        QTest::newRow("wrong") << "w" << true << red << 1 << wrongWord << 0 << 1 << 1 << true << false;
        QTest::newRow("wrong then right") << "wr" << true << lime << 2 << QString() << 1 << 1 << 1 << true << false;
        QTest::newRow("click after right is ignored") << "wrw" << true << lime << 2 << QString() << 1 << 1 << 1 << true << false;
        QTest::newRow("same wrong button three times") << "www" << true << red << 3 << wrongWord << 0 << 3 << 1 << true << false;
        QTest::newRow("next after wrong") << "wn" << true << red << 1 << notDone << 0 << 1 << 1 << true << false;
        QTest::newRow("wrong, next, right") << "wnr" << true << lime << 2 << QString() << 1 << 1 << 1 << true << false;
        QTest::newRow("right then next") << "rn" << false << QColor() << 0 << QString() << 1 << 0 << 2 << true << false;
        QTest::newRow("next twice after right") << "rnn" << false << QColor() << 0 << notDone << 1 << 0 << 2 << true << false;
        // The buttons beyond the options of the first task that offers fewer than four.
        for (int n = 1; n <= TaskSet::count(); ++n) {
            const int options = int(TaskSet::task(n).options.size());
            if (options >= 4)
                continue;
            QString beyond;
            for (int button = options + 1; button <= 4; ++button)
                beyond += QString::number(button);
            QTest::addRow("beyond task %d's %d options", n, options)
                << QStringLiteral("rn").repeated(n - 1) + beyond << true << red << n - 1 + 4 - options
                << wrongWord << n - 1 << 4 - options << n << true << false;
            break;
        }
        QTest::newRow("right answer to the last task") << pass << true << lime << passClicks << QString() << last << 0 << last << false << true;
        QTest::newRow("wrong answer to the last task") << pass.chopped(1) + "w" << true << red << passClicks << wrongWord << last - 1 << 1 << last << true << false;
        QTest::newRow("next on the finished set") << pass + "n" << true << lime << passClicks << QString() << last << 0 << last << false << true;
    }
    void clickSequences()
    {
        QFETCH(QString, clicks);
        QFETCH(bool, shown);
        QFETCH(QColor, color);
        QFETCH(int, pressed);
        QFETCH(QString, verdict);
        QFETCH(int, right);
        QFETCH(int, wrong);
        QFETCH(int, task);
        QFETCH(bool, nextEnabled);
        QFETCH(bool, repeatEnabled);

        const QList<int> buttons = pupil->play(clicks);

        QCOMPARE(!form->ind->isHidden(), shown);
        if (shown) {
            QCOMPARE(form->ind->color(), color);
            QCOMPARE(form->ind->x(), pupil->answerButton(buttons.at(pressed - 1))->x());
            QCOMPARE(form->ind->y(), 13);
        }
        QCOMPARE(form->L_ver->caption(), verdict);
        if (!verdict.isEmpty())
            QCOMPARE(form->L_ver->color(), red);
        QCOMPARE(form->exercise().N_p, right);
        QCOMPARE(form->exercise().N_n, wrong);
        QCOMPARE(form->Lbl_np->caption(), QString::number(right));
        QCOMPARE(form->Lbl_nn->caption(), QString::number(wrong));
        QCOMPARE(form->exercise().N_z, task);
        QCOMPARE(form->Lbl_nz->caption(), QString::number(task));
        QCOMPARE(form->exercise().Otv, Expected::answer(task));
        QCOMPARE(form->exercise().Vyp, shown && color == lime ? 1 : 0);
        QCOMPARE(form->Btn_zd->isEnabled(), nextEnabled);
        QCOMPARE(form->Btn_2->isEnabled(), repeatEnabled);
    }

    // What the exercise says happened, signal by signal in the order sent, each with the controls
    // as a listener finds them then: the verdict, the counts, the heading and which of "далее"
    // and "повторить" is open. A task's text is held against the task's own.
    void whatTheExerciseSays_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("said");

        const QString pass = Pupil::rightPass();
        const QString last = QString::number(Expected::taskCount);
        const QString lastHeading = QStringLiteral("Задание  ") + last;
        QTest::newRow("wrong answer") << "" << "w" << QStringList{"judged Wrong | 'неверно' 0:1 'Задание  1' далее"};
        QTest::newRow("right answer") << "w" << "r" << QStringList{"judged Right | '' 1:1 'Задание  1' далее"};
        QTest::newRow("далее before the right answer")
            << "" << "n" << QStringList{"judged NotDone | 'не выполнено ' 0:0 'Задание  1' далее"};
        QTest::newRow("an answer to a task answered right") << "r" << "w" << QStringList{};
        QTest::newRow("далее after the right answer")
            << "r" << "n"
            << QStringList{"taskShown 2 | '' 1:0 'Задание  2' далее", "movedOn 2 | '' 1:0 'Задание  2' далее"};
        QTest::newRow("the last task answered right")
            << "w" + pass.chopped(1) << "r"
            << QStringList{"judged Right set done | '' " + last + ":1 '" + lastHeading + "' повторить"};
        QTest::newRow("повторить")
            << "w" + pass << "a"
            << QStringList{"taskShown 1 | '' 0:0 'Задание  1' повторить", "repeated 1 | '' 0:0 'Задание  1' далее"};
    }
    void whatTheExerciseSays()
    {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QStringList, said);

        pupil->play(before);
        QStringList heard;
        const auto hear = [&](const QString &what) {
            heard << what + QStringLiteral(" | '%1' %2:%3 '%4' %5")
                                .arg(form->L_ver->caption(), form->Lbl_np->caption(), form->Lbl_nn->caption(),
                                     form->Lbl_zad->caption(),
                                     form->Btn_2->isEnabled() ? QStringLiteral("повторить") : QStringLiteral("далее"));
        };
        // The task's text a signal carries, or what is wrong with it.
        const auto task = [](int N, const QString &description) {
            return description == TaskSet::description(TaskSet::task(N))
                ? QString::number(N)
                : QStringLiteral("%1 with the text \"%2\"").arg(N).arg(description);
        };
        Exercise *exercise = &form->exercise();
        connect(exercise, &Exercise::taskShown, this,
                [&](int N, const QString &description) { hear(QStringLiteral("taskShown ") + task(N, description)); });
        connect(exercise, &Exercise::judged, this, [&](Exercise::Verdict verdict, bool setDone) {
            hear(QStringLiteral("judged ") + QString::fromLatin1(QMetaEnum::fromType<Exercise::Verdict>().valueToKey(int(verdict)))
                 + (setDone ? QStringLiteral(" set done") : QString()));
        });
        connect(exercise, &Exercise::movedOn, this,
                [&](int N, const QString &description) { hear(QStringLiteral("movedOn ") + task(N, description)); });
        connect(exercise, &Exercise::repeated, this,
                [&](int N, const QString &description) { hear(QStringLiteral("repeated ") + task(N, description)); });

        pupil->play(action);
        disconnect(exercise, nullptr, this, nullptr);

        QCOMPARE(heard, said);
    }

    // What the window and tools/drawart take from each task of the table: an answer among the
    // options, at most four options for the four buttons, and markup that drawart can set.
    void taskTable_data()
    {
        QTest::addColumn<int>("task");
        for (int n = 1; n <= TaskSet::count(); ++n)
            QTest::addRow("task %d", n) << n;
    }
    void taskTable()
    {
        QFETCH(int, task);
        const TaskSet::Task &t = TaskSet::task(task);
        QVERIFY(!t.question.isEmpty());
        QVERIFY(t.options.size() >= 2 && t.options.size() <= 4);
        QVERIFY(t.answer >= 1 && t.answer <= t.options.size());
        QVERIFY(t.height > 0);
        static const QRegularExpression markup(QStringLiteral("^([^{}]|\\{box\\}|\\{[^{}/]+/[^{}/]+\\})*$"));
        // A fraction's numbers are those a screen reader's text can say in words.
        static const QRegularExpression fraction(QStringLiteral("\\{([^{}/]*)/([^{}/]*)\\}"));
        for (const QString &text : QStringList{t.question, t.display} + t.options) {
            QVERIFY2(markup.match(text).hasMatch(), qPrintable(text));
            for (const QRegularExpressionMatch &match : fraction.globalMatch(text)) {
                bool numeratorFits = false;
                bool denominatorFits = false;
                const int numerator = match.captured(1).toInt(&numeratorFits);
                const int denominator = match.captured(2).toInt(&denominatorFits);
                QVERIFY2(numeratorFits && denominatorFits && RussianNumerals::readable(numerator, denominator)
                             && match.captured(1) == QString::number(numerator)
                             && match.captured(2) == QString::number(denominator),
                         qPrintable(match.captured()));
            }
        }
    }

    void countLabelsFitTheirText()
    {
        pupil->play(QStringLiteral("121212121212"));
        QCOMPARE(form->Lbl_nn->caption(), QStringLiteral("12"));
        const QFontMetrics metrics(form->Lbl_nn->font());
        QCOMPARE(form->Lbl_nn->width(), metrics.horizontalAdvance(QStringLiteral("12")));
        QCOMPARE(form->Lbl_nn->x(), 104);
    }

    // Each wrong answer is one of the buttons that is not right for the task.
    void passWithAWrongAnswerOnEveryTask()
    {
        QCOMPARE(form->exercise().K_z, Expected::taskCount);
        for (int task = 1; task <= Expected::taskCount; ++task) {
            pupil->play(QStringLiteral("w"));
            QCOMPARE(form->L_ver->caption(), QStringLiteral("неверно"));
            QCOMPARE(form->exercise().N_n, task);
            pupil->play(QStringLiteral("r"));
            QCOMPARE(form->exercise().N_p, task);
            QCOMPARE(form->Shp_z->height(), Expected::frameHeight(task));
            if (task < Expected::taskCount)
                Pupil::click(form->Btn_zd);
        }
        const QString all = QString::number(Expected::taskCount);
        QCOMPARE(form->Lbl_nn->caption(), all);
        QCOMPARE(form->Lbl_np->caption(), all);
        QVERIFY(!form->Btn_zd->isEnabled());
        QVERIFY(form->Btn_2->isEnabled());
    }

    void repeatGivesTheStartState()
    {
        const ExerciseState atStart = stateOf(*form);
        Pupil::click(form->SpeedButton1);
        QVERIFY(form->Timer1->isActive());
        pupil->play(QStringLiteral("12") + Pupil::rightPass());
        for (int i = 0; i < 25; ++i)
            form->Timer1Timer();
        QVERIFY(form->Btn_2->isEnabled());

        Pupil::click(form->Btn_2);

        QCOMPARE(stateOf(*form), atStart);
        QVERIFY(!form->Timer1->isActive());
        const Stopwatch &s = form->stopwatch();
        QCOMPARE((std::array{s.S_01, s.S_e, s.S_d, s.M_e, s.M_d, s.H_e}), (std::array{0, 0, 0, 0, 0, 0}));
        for (const ImageBox *digit : {form->Img_he, form->Img_md, form->Img_me, form->Img_sd, form->Img_se, form->Img_s_01})
            QCOMPARE(digit->picture().bitmap().cacheKey(), form->Img_digit[0]->picture().bitmap().cacheKey());
    }

    void wrongCountStartsAgainAfterRepeat()
    {
        pupil->play(QStringLiteral("wrnwrnwrnwrn") + Pupil::rightPass().mid(8));
        QCOMPARE(form->exercise().N_z, Expected::taskCount);
        QCOMPARE(form->Lbl_nn->caption(), QStringLiteral("4"));
        pupil->play(QStringLiteral("aw"));
        QCOMPARE(form->exercise().N_n, 1);
        QCOMPARE(form->Lbl_nn->caption(), QStringLiteral("1"));
    }

    void secondPassRunsLikeTheFirst()
    {
        pupil->play(Pupil::rightPass() + QLatin1Char('a') + Pupil::rightPass());
        QCOMPARE(form->exercise().N_z, Expected::taskCount);
        QCOMPARE(form->Lbl_np->caption(), QString::number(Expected::taskCount));
        QVERIFY(form->Btn_2->isEnabled());
    }

    // "повторить" pressed with a key hands the focus on, and the key's release goes there; back
    // on "повторить" after the next pass, the same key presses it again. The keys go to the
    // window, which gives them to whatever has the focus, as the desktop's keyboard does.
    void repeatByKeyboardHandsFocusToTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void repeatByKeyboardHandsFocusToTheWindow()
    {
        QFETCH(int, key);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        for (int pass = 1; pass <= 2; ++pass) {
            pupil->play(Pupil::rightPass());
            QVERIFY(form->Btn_2->isEnabled());
            form->Btn_2->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form->windowHandle(), Qt::Key(key));
            QVERIFY2(!form->Btn_2->isEnabled(), qPrintable(QStringLiteral("pass %1 not repeated").arg(pass)));
            QCOMPARE(form->exercise().N_z, 1);
            QCOMPARE(QApplication::focusWidget(), form.get());
        }
    }

private:
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Pupil> pupil;
};

QTEST_MAIN(TestExercise)
#include "tst_exercise.moc"
