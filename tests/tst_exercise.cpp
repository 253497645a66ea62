// The exercise as a pupil meets it: clicks on the answer buttons, "далее" and "повторить".

#include "FlatPanel.h"
#include "ImageBox.h"
#include "Label.h"
#include "PushButton.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Unit1.h"

#include <QTest>
#include <QTimer>

namespace {

const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);
const int rightAnswers[10] = {3, 2, 1, 1, 4, 3, 1, 1, 2, 3};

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

PushButton *answerButton(TForm1 &form, int number)
{
    return std::array{form.k1, form.k2, form.k3, form.k4}.at(number - 1);
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Plays a pupil's clicks: "1" to "4" press an answer button, "n" presses "далее".
void play(TForm1 &form, const QString &clicks)
{
    for (const QChar c : clicks) {
        if (c == QLatin1Char('n'))
            click(form.Btn_zd);
        else if (c.isDigit())
            click(answerButton(form, c.digitValue()));
    }
}

// The clicks that answer every task right and move on, ending on the answered last task.
QString rightPass()
{
    QString clicks;
    for (int task = 0; task < 10; ++task)
        clicks += QString::number(rightAnswers[task]) + (task < 9 ? "n" : "");
    return clicks;
}

} // namespace

class TestExercise : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void startState()
    {
        const ExerciseState s = stateOf(*form);
        QCOMPARE(s.N_z, 1);
        QCOMPARE(s.Otv, 3);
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

    void clickSequences_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("pressed");   // the answer button the bar stands above
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<bool>("repeatEnabled");

        const QString wrongWord = QStringLiteral("неверно");
        const QString notDone = QStringLiteral("не выполнено ");
        QTest::newRow("next before any answer") << "n" << false << QColor() << 0 << notDone << 0 << 0 << 1 << true << false;
        QTest::newRow("wrong") << "2" << true << red << 2 << wrongWord << 0 << 1 << 1 << true << false;
        QTest::newRow("wrong then right") << "23" << true << lime << 3 << QString() << 1 << 1 << 1 << true << false;
        QTest::newRow("click after right is ignored") << "231" << true << lime << 3 << QString() << 1 << 1 << 1 << true << false;
        QTest::newRow("same wrong button three times") << "111" << true << red << 1 << wrongWord << 0 << 3 << 1 << true << false;
        QTest::newRow("next after wrong") << "2n" << true << red << 2 << notDone << 0 << 1 << 1 << true << false;
        QTest::newRow("wrong, next, right") << "2n3" << true << lime << 3 << QString() << 1 << 1 << 1 << true << false;
        QTest::newRow("right then next") << "3n" << false << QColor() << 0 << QString() << 1 << 0 << 2 << true << false;
        QTest::newRow("next twice after right") << "3nn" << false << QColor() << 0 << notDone << 1 << 0 << 2 << true << false;
        QTest::newRow("beyond task 3's two options") << "3n2n34" << true << red << 4 << wrongWord << 2 << 2 << 3 << true << false;
        QTest::newRow("right answer to task 10") << rightPass() << true << lime << 3 << QString() << 10 << 0 << 10 << false << true;
        QTest::newRow("wrong answer to task 10") << rightPass().chopped(1) + "4" << true << red << 4 << wrongWord << 9 << 1 << 10 << true << false;
        QTest::newRow("next on the finished set") << rightPass() + "n" << true << lime << 3 << QString() << 10 << 0 << 10 << false << true;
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

        play(*form, clicks);

        QCOMPARE(!form->ind->isHidden(), shown);
        if (shown) {
            QCOMPARE(form->ind->color(), color);
            QCOMPARE(form->ind->x(), answerButton(*form, pressed)->x());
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
        QCOMPARE(form->exercise().Otv, rightAnswers[task - 1]);
        QCOMPARE(form->exercise().Vyp, shown && color == lime ? 1 : 0);
        QCOMPARE(form->Btn_zd->isEnabled(), nextEnabled);
        QCOMPARE(form->Btn_2->isEnabled(), repeatEnabled);
    }

    void countLabelsFitTheirText()
    {
        play(*form, "121212121212");
        QCOMPARE(form->Lbl_nn->caption(), QStringLiteral("12"));
        const QFontMetrics metrics(form->Lbl_nn->font());
        QCOMPARE(form->Lbl_nn->width(), metrics.horizontalAdvance(QStringLiteral("12")));
        QCOMPARE(form->Lbl_nn->x(), 104);
    }

    // Each wrong answer is one of the buttons that is not right for the task.
    void passWithAWrongAnswerOnEveryTask()
    {
        QList<int> frameHeights;
        for (int task = 1; task <= 10; ++task) {
            const int right = rightAnswers[task - 1];
            click(answerButton(*form, right % 4 + 1));
            QCOMPARE(form->L_ver->caption(), QStringLiteral("неверно"));
            QCOMPARE(form->exercise().N_n, task);
            click(answerButton(*form, right));
            QCOMPARE(form->exercise().N_p, task);
            frameHeights << form->Shp_z->height();
            if (task < 10)
                click(form->Btn_zd);
        }
        QCOMPARE(frameHeights, (QList<int>{162, 252, 220, 270, 210, 250, 293, 185, 288, 267}));
        QCOMPARE(form->Lbl_nn->caption(), QStringLiteral("10"));
        QCOMPARE(form->Lbl_np->caption(), QStringLiteral("10"));
        QVERIFY(!form->Btn_zd->isEnabled());
        QVERIFY(form->Btn_2->isEnabled());
    }

    void repeatGivesTheStartState()
    {
        const ExerciseState atStart = stateOf(*form);
        click(form->SpeedButton1);
        QVERIFY(form->Timer1->isActive());
        play(*form, QStringLiteral("12") + rightPass());
        for (int i = 0; i < 25; ++i)
            form->Timer1Timer();
        QVERIFY(form->Btn_2->isEnabled());

        click(form->Btn_2);

        QCOMPARE(stateOf(*form), atStart);
        QVERIFY(!form->Timer1->isActive());
        const Stopwatch &s = form->stopwatch();
        QCOMPARE((std::array{s.S_01, s.S_e, s.S_d, s.M_e, s.M_d, s.H_e}), (std::array{0, 0, 0, 0, 0, 0}));
        for (const ImageBox *digit : {form->Img_he, form->Img_md, form->Img_me, form->Img_sd, form->Img_se, form->Img_s_01})
            QCOMPARE(digit->picture().bitmap().cacheKey(), form->Img_digit[0]->picture().bitmap().cacheKey());
    }

    void wrongCountStartsAgainAfterRepeat()
    {
        QString clicks;
        for (int task = 0; task < 10; ++task)
            clicks += (task < 4 ? QString::number(rightAnswers[task] % 4 + 1) : QString())
                      + QString::number(rightAnswers[task]) + (task < 9 ? "n" : "");
        play(*form, clicks);
        QCOMPARE(form->Lbl_nn->caption(), QStringLiteral("4"));
        click(form->Btn_2);
        click(form->k1);
        QCOMPARE(form->exercise().N_n, 1);
        QCOMPARE(form->Lbl_nn->caption(), QStringLiteral("1"));
    }

    void secondPassRunsLikeTheFirst()
    {
        play(*form, rightPass());
        click(form->Btn_2);
        play(*form, rightPass());
        QCOMPARE(form->exercise().N_z, 10);
        QCOMPARE(form->Lbl_np->caption(), QStringLiteral("10"));
        QVERIFY(form->Btn_2->isEnabled());
    }

    void repeatByKeyboardHandsFocusToTheWindow()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        play(*form, rightPass());
        form->Btn_2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Btn_2, Qt::Key_Space);
        QVERIFY(!form->Btn_2->isEnabled());
        QCOMPARE(form->exercise().N_z, 1);
        QCOMPARE(QApplication::focusWidget(), form.get());
    }

private:
    std::unique_ptr<TForm1> form;
};

QTEST_MAIN(TestExercise)
#include "tst_exercise.moc"
