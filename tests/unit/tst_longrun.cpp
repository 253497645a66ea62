// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program left running for a whole day: a thousand passes through the set with "повторить"
// between them, and the stopwatch counted tick by tick through its ten-hour limit.
//
// DROBI_LONGRUN_PASSES=<count> runs that many passes instead and prints the resident memory of
// the process after pass 1 and after every thousand passes more.

#include "FlatPanel.h"
#include "ImageBox.h"
#include "Label.h"
#include "Pupil.h"
#include "PushButton.h"
#include "SpeedButton.h"
#include "Unit1.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <array>
#include <limits>

namespace {

// VmRSS from /proc/self/status, in kB; 0 where there is no such file.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

} // namespace

class TestLongRun : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        form = std::make_unique<TForm1>();
        // The test delivers every tick itself; the running timer must not add any of its own.
        form->Timer1->setInterval(std::numeric_limits<int>::max());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void passes();
    void tenHours();

private:
    void click(QAbstractButton *button)
    {
        button->click();
        QCoreApplication::processEvents();
    }
    QString shown() const;
    QString counted() const;
    static QString timeText(int tenths);

    std::unique_ptr<TForm1> form;
};

// Each pass: every task answered wrong once and then right, with the stopwatch running between.
// The buttons are pressed without the mouse, which would make a thousand passes slow.
void TestLongRun::passes()
{
    const int count = qEnvironmentVariableIsSet("DROBI_LONGRUN_PASSES")
        ? qEnvironmentVariableIntValue("DROBI_LONGRUN_PASSES") : 1000;
    const bool reportMemory = qEnvironmentVariableIsSet("DROBI_LONGRUN_PASSES");
    const Exercise &e = form->exercise();
    const Pupil pupil(*form);

    for (int pass = 1; pass <= count; ++pass) {
        click(form->SpeedButton1);
        for (int task = 1; task <= e.K_z; ++task) {
            QCOMPARE(e.N_z, task);
            click(pupil.answerButton(e.Otv % 4 + 1));
            click(pupil.answerButton(e.Otv));
            for (int tick = 0; tick < 25; ++tick)
                form->Timer1Timer();
            if (task < e.K_z)
                click(form->Btn_zd);
        }
        QCOMPARE(e.N_p, e.K_z);
        QCOMPARE(e.N_n, e.K_z);
        QCOMPARE(form->Lbl_nn->caption(), QString::number(e.K_z));
        QVERIFY(form->Btn_2->isEnabled());
        QVERIFY(!form->Btn_zd->isEnabled());
        QCOMPARE(counted(), timeText(25 * e.K_z));
        QCOMPARE(shown(), counted());

        click(form->Btn_2);
        QCOMPARE(e.N_z, 1);
        QCOMPARE(e.N_p, 0);
        QCOMPARE(e.N_n, 0);
        QCOMPARE(e.Vyp, 0);
        QVERIFY(form->ind->isHidden());
        QVERIFY(!form->Btn_2->isEnabled());
        QVERIFY(form->Btn_zd->isEnabled());
        QVERIFY(!form->Timer1->isActive());
        QCOMPARE(shown(), QStringLiteral("0.00.00.0"));
        QCOMPARE(counted(), shown());

        if (reportMemory && (pass - 1) % 1000 == 0)
            qInfo("after pass %d: VmRSS %ld kB", pass, residentKilobytes());
    }
}

// 360,000 ticks are ten hours: every hour shows on the hour digit, the last tenth before the
// limit shows 9.59.59.9, and the limit itself starts the stopwatch again from zero, stopped.
void TestLongRun::tenHours()
{
    click(form->SpeedButton1);
    for (int tick = 1; tick < 360000; ++tick) {
        form->Timer1Timer();
        if (tick % 100 == 0)
            QCoreApplication::processEvents();
        if (tick % 36000 == 0) {
            QCOMPARE(counted(), QStringLiteral("%1.00.00.0").arg(tick / 36000));
            QCOMPARE(shown(), counted());
        }
    }
    QCOMPARE(counted(), QStringLiteral("9.59.59.9"));
    QCOMPARE(shown(), counted());
    QVERIFY(form->Timer1->isActive());

    form->Timer1Timer();
    QCOMPARE(counted(), QStringLiteral("0.00.00.0"));
    QCOMPARE(shown(), counted());
    QVERIFY(!form->Timer1->isActive());
}

// What the stopwatch shows, read from the glyph each digit box holds, as h.mm.ss.t; a box
// holding no digit glyph reads '?'.
QString TestLongRun::shown() const
{
    const ImageBox *const boxes[6] = {form->Img_he, form->Img_md, form->Img_me,
                                      form->Img_sd, form->Img_se, form->Img_s_01};
    QString digits;
    for (const ImageBox *box : boxes) {
        QChar digit = QLatin1Char('?');
        for (int d = 0; d < 10; ++d) {
            if (box->picture().bitmap().cacheKey() == form->Img_digit[d]->picture().bitmap().cacheKey())
                digit = QChar('0' + d);
        }
        digits += digit;
    }
    return digits.insert(5, '.').insert(3, '.').insert(1, '.');
}

// The stopwatch's counters in the same form.
QString TestLongRun::counted() const
{
    const Stopwatch &s = form->stopwatch();
    return QStringLiteral("%1.%2%3.%4%5.%6").arg(s.H_e).arg(s.M_d).arg(s.M_e).arg(s.S_d).arg(s.S_e).arg(s.S_01);
}

// A time in tenths of a second in the same form.
QString TestLongRun::timeText(int tenths)
{
    const int seconds = tenths / 10;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
