// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a stopwatch tick repaints: the six digit areas and nothing else, each digit drawn opaque so
// that nothing under it is erased or painted first.

#include "ImageBox.h"
#include "Unit1.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

// Every widget that receives a Paint event, with the region it was asked to paint.
class PaintRecorder : public QObject
{
public:
    std::map<QWidget *, QRegion> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted[static_cast<QWidget *>(watched)] += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class TestRepaint : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The first frame and whatever the window manager or platform asks for after it.
        QTest::qWait(50);
    }
    void cleanup() { form.reset(); }

    void digitBoxesAreOpaque()
    {
        for (const ImageBox *digit : digits())
            QVERIFY2(digit->testAttribute(Qt::WA_OpaquePaintEvent), qPrintable(digit->objectName()));
    }

    // Ticks that change one digit, several, all of them, and the tick that wraps at ten hours.
    void tickPaintsOnlyTheDigits_data()
    {
        QTest::addColumn<int>("ticksBefore");

        QTest::newRow("first tenth") << 0;
        QTest::newRow("to one second") << 9;
        QTest::newRow("to one minute") << 599;
        QTest::newRow("to one hour") << 35999;
        QTest::newRow("wrap at ten hours") << 359999;
    }
    void tickPaintsOnlyTheDigits()
    {
        QFETCH(int, ticksBefore);

        for (int i = 0; i < ticksBefore; ++i)
            form->Timer1Timer();
        QCoreApplication::processEvents();

        PaintRecorder recorder;
        qApp->installEventFilter(&recorder);
        form->Timer1Timer();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&recorder);

        // On the window, exactly the six digit areas are painted, and each digit box all over.
        const auto boxes = digits();
        QRegion digitAreas;
        for (const ImageBox *digit : boxes) {
            digitAreas += digit->geometry().translated(digit->parentWidget()->mapTo(form.get(), QPoint()));
            QCOMPARE(recorder.painted[const_cast<ImageBox *>(digit)], QRegion(digit->rect()));
        }
        QRegion paintedArea;
        QStringList others;
        for (const auto &[widget, region] : recorder.painted) {
            paintedArea += region.translated(widget->mapTo(form.get(), QPoint()));
            if (std::find(boxes.begin(), boxes.end(), widget) == boxes.end())
                others << widget->objectName();
        }
        QCOMPARE(paintedArea, digitAreas);

        // Nothing else paints but the separators, whose boxes reach two pixels into the digit
        // before them and so repaint that strip over it.
        others.sort();
        QCOMPARE(others, (QStringList{QStringLiteral("Label2"), QStringLiteral("Label3"), QStringLiteral("Label7")}));
    }

private:
    std::array<const ImageBox *, 6> digits() const
    {
        return {form->Img_he, form->Img_md, form->Img_me, form->Img_sd, form->Img_se, form->Img_s_01};
    }

    std::unique_ptr<TForm1> form;
};

QTEST_MAIN(TestRepaint)
#include "tst_repaint.moc"
