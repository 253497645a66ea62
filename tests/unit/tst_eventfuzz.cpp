// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A pupil who clicks everything, fast and in any order: a stream of random mouse, keyboard and
// timer events sent to the real window, with the rules of the exercise and the stopwatch checked
// after every event.
//
// The seed is printed first; DROBI_FUZZ_SEED=<seed> replays a run and DROBI_FUZZ_EVENTS=<count>
// makes it longer or shorter.

#include "FlatPanel.h"
#include "ImageBox.h"
#include "Label.h"
#include "PushButton.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Unit1.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <limits>
#include <vector>

namespace {

const QColor lime(0, 255, 0);

quint64 settingOr(const char *variable, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(variable).toULongLong(&ok);
    return ok ? value : fallback;
}

// The first rule the window breaks, or an empty string.
QString brokenRule(TForm1 &form)
{
    const Exercise &e = form.exercise();
    const Stopwatch &s = form.stopwatch();
    const auto caption = [](const Label *label, int value) { return label->caption() == QString::number(value); };

    if (e.N_z < 1 || e.N_z > e.K_z)
        return QStringLiteral("N_z is %1").arg(e.N_z);
    if (e.Otv != form.Img_z[e.N_z - 1]->tag())
        return QStringLiteral("Otv is %1 on task %2").arg(e.Otv).arg(e.N_z);
    if (form.Img_zad->picture().bytes() != form.Img_z[e.N_z - 1]->picture().bytes())
        return QStringLiteral("the picture shown is not task %1").arg(e.N_z);
    const bool lit = !form.ind->isHidden() && form.ind->color() == lime;
    if ((e.Vyp == 1) != lit || (e.Vyp != 0 && e.Vyp != 1))
        return QStringLiteral("Vyp is %1 with the indicator %2").arg(e.Vyp).arg(lit ? "lime" : "not lime");
    // Every task before the one shown was answered right once, and this one once it is done.
    if (e.N_p != e.N_z - 1 + e.Vyp || e.N_p > e.K_z || e.N_n < 0)
        return QStringLiteral("N_p is %1 and N_n %2 on task %3").arg(e.N_p).arg(e.N_n).arg(e.N_z);
    const bool setDone = e.N_z == e.K_z && e.Vyp == 1;
    if (form.Btn_2->isEnabled() != setDone)
        return QStringLiteral("\"повторить\" is %1").arg(setDone ? "disabled" : "enabled");
    if (form.Btn_zd->isEnabled() == setDone)
        return QStringLiteral("\"далее\" is %1").arg(setDone ? "enabled" : "disabled");
    if (!caption(form.Lbl_np, e.N_p) || !caption(form.Lbl_nn, e.N_n) || !caption(form.Lbl_nz, e.N_z))
        return QStringLiteral("the counts read %1, %2, %3")
            .arg(form.Lbl_nz->caption(), form.Lbl_np->caption(), form.Lbl_nn->caption());
    if (form.Shp_z->height() != form.Img_zad->height() + 10)
        return QStringLiteral("the frame is %1 high round a task %2 high")
            .arg(form.Shp_z->height()).arg(form.Img_zad->height());

    const struct { const char *name; const ImageBox *box; int value; int limit; } digits[] = {
        {"S_01", form.Img_s_01, s.S_01, 10}, {"S_e", form.Img_se, s.S_e, 10}, {"S_d", form.Img_sd, s.S_d, 6},
        {"M_e", form.Img_me, s.M_e, 10},     {"M_d", form.Img_md, s.M_d, 6},  {"H_e", form.Img_he, s.H_e, 10},
    };
    for (const auto &digit : digits) {
        if (digit.value < 0 || digit.value >= digit.limit)
            return QStringLiteral("%1 is %2").arg(digit.name).arg(digit.value);
        if (digit.box->picture().bitmap().cacheKey() != form.Img_digit[digit.value]->picture().bitmap().cacheKey())
            return QStringLiteral("the digit of %1 does not show %2").arg(digit.name).arg(digit.value);
    }
    return QString();
}

} // namespace

class TestEventFuzz : public QObject
{
    Q_OBJECT

private slots:
    void randomEvents();

private:
    QPoint anywhere();
    QPoint onControl();
    QPoint somewhere() { return random.bounded(3) == 0 ? anywhere() : onControl(); }
    QString sendOne();

    std::unique_ptr<TForm1> form;
    QWindow *window = nullptr;
    QRandomGenerator random;
    std::vector<QWidget *> controls;
    bool mouseDown = false;
    quint64 ticks = 0;
};

// The draws are made one statement at a time: the order in which arguments are evaluated differs
// between compilers, and a seed must replay the same run in every build.
QPoint TestEventFuzz::anywhere()
{
    const int x = random.bounded(form->width());
    const int y = random.bounded(form->height());
    return QPoint(x, y);
}

QPoint TestEventFuzz::onControl()
{
    // "закрыть" only now and then, or the run would be spent opening the window again.
    const QWidget *control = random.bounded(300) == 0 ? form->Button2 : controls[random.bounded(int(controls.size()))];
    const int x = random.bounded(control->width());
    const int y = random.bounded(control->height());
    return control->mapTo(form.get(), QPoint(x, y));
}

// Sends one random event and says what it was.
QString TestEventFuzz::sendOne()
{
    static const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; const char *name; } keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},           {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"},      {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},       {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},       {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},         {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_1, Qt::NoModifier, "1"},               {Qt::Key_2, Qt::NoModifier, "2"},
        {Qt::Key_3, Qt::NoModifier, "3"},               {Qt::Key_4, Qt::NoModifier, "4"},
        {Qt::Key_0, Qt::NoModifier, "0"},               {Qt::Key_9, Qt::NoModifier, "9"},
    };
    const auto at = [](const char *what, QPoint p) { return QStringLiteral("%1 at %2,%3").arg(what).arg(p.x()).arg(p.y()); };

    const int roll = random.bounded(100);
    if (roll < 45 && !mouseDown) {
        const QPoint p = somewhere();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, p);
        return at("click", p);
    }
    if (roll < 60) {
        // A press and its release come as two events, with anything in between, and often land
        // on different controls.
        const QPoint p = somewhere();
        mouseDown = !mouseDown;
        if (mouseDown)
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, p);
        else
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, p);
        return at(mouseDown ? "press" : "release", p);
    }
    if (roll < 63 && !mouseDown) {
        const QPoint p = somewhere();
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, p);
        return at("double click", p);
    }
    if (roll < 85) {
        const auto &key = keys[random.bounded(int(std::size(keys)))];
        QTest::keyClick(window, key.key, key.modifiers);
        return QStringLiteral("key %1").arg(key.name);
    }
    // Timer ticks come only while the stopwatch runs; now and then a long stretch of them.
    const int count = random.bounded(50) == 0 ? random.bounded(1, 6000) : random.bounded(1, 20);
    int done = 0;
    while (done < count && form->Timer1->isActive()) {
        form->Timer1Timer();
        ++done;
    }
    ticks += quint64(done);
    return QStringLiteral("%1 ticks").arg(done);
}

void TestEventFuzz::randomEvents()
{
    const quint64 seed = settingOr("DROBI_FUZZ_SEED", 20250901);
    const quint64 events = settingOr("DROBI_FUZZ_EVENTS", 60000);
    qInfo("seed %llu (DROBI_FUZZ_SEED), %llu events (DROBI_FUZZ_EVENTS)", seed, events);
    random.seed(quint32(seed ^ (seed >> 32)));

    form = std::make_unique<TForm1>();
    // Ticks come from the stream, not the clock, so that a seed replays the same run anywhere.
    form->Timer1->setInterval(std::numeric_limits<int>::max());
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    window = form->windowHandle();
    controls = {form->k1, form->k2, form->k3, form->k4, form->Btn_zd, form->Btn_2, form->Btn_zd,
                form->Btn_2, form->SpeedButton1, form->SpeedButton2, form->Button3};
    QVERIFY(brokenRule(*form).isEmpty());

    quint64 finished = 0;
    quint64 repeated = 0;
    quint64 closed = 0;
    bool wasDone = false;
    int lastTask = form->exercise().N_z;
    for (quint64 index = 0; index < events; ++index) {
        const QString event = sendOne();
        QCoreApplication::processEvents();

        // "закрыть" closes the window; it is opened again on the same state and the run goes on.
        if (!form->isVisible()) {
            ++closed;
            mouseDown = false;
            form->show();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
        const QString broken = brokenRule(*form);
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3): %4").arg(seed).arg(index).arg(event, broken)));

        const Exercise &e = form->exercise();
        const bool done = e.N_z == e.K_z && e.Vyp == 1;
        finished += done && !wasDone;
        repeated += lastTask == e.K_z && e.N_z == 1;
        wasDone = done;
        lastTask = e.N_z;
    }
    qInfo("sets finished %llu, repeated %llu, window closed %llu times, %llu ticks",
          finished, repeated, closed, ticks);
    if (mouseDown)
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, anywhere());
    form.reset();
}

QTEST_MAIN(TestEventFuzz)
#include "tst_eventfuzz.moc"
