// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as it is defined and first shown: its controls, the tasks it shows, what it draws
// and how the keyboard moves through it.

#include "ApplicationIdentity.h"
#include "Expected.h"
#include "FlatPanel.h"
#include "GroupBox.h"
#include "ImageBox.h"
#include "Label.h"
#include "Pupil.h"
#include "PushButton.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Unit1.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QScopeGuard>
#include <QFontDatabase>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <private/qhighdpiscaling_p.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <xcb/xcb.h>

namespace {

const QRgb white = qRgb(255, 255, 255);
const QRgb silver = qRgb(192, 192, 192);
const QRgb black = qRgb(0, 0, 0);

QImage rendered(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb rgb(Expected::Rgb colour)
{
    return qRgb(colour.red, colour.green, colour.blue);
}

QString wrongPixel(const QImage &image, int x, int y, QRgb expected)
{
    const QRgb pixel = image.pixel(x, y);
    return QStringLiteral("pixel %1,%2 is %3 (alpha %4), not %5")
        .arg(x).arg(y).arg(QColor(pixel).name()).arg(qAlpha(pixel)).arg(QColor(expected).name());
}

// Where a pixel lies against a shape's outline: a line through the centres of the shape's
// outermost pixels, with round corners of the given width and height (0: square corners).
struct Outline
{
    qreal distance; // of the pixel's centre from the line, below 0 inside
    bool onArc;     // where the line is round
};
Outline outlineAt(int x, int y, QSize size, int corner)
{
    const qreal radius = corner / 2.0;
    const QPointF centre(x + 0.5, y + 0.5);
    const QRectF line(0.5, 0.5, size.width() - 1, size.height() - 1);
    const QPointF arcCentre(std::clamp(centre.x(), line.left() + radius, line.right() - radius),
                            std::clamp(centre.y(), line.top() + radius, line.bottom() - radius));
    if (corner > 0 && arcCentre.x() != centre.x() && arcCentre.y() != centre.y())
        return {std::hypot(centre.x() - arcCentre.x(), centre.y() - arcCentre.y()) - radius, true};
    return {-std::min({centre.x() - line.left(), line.right() - centre.x(), centre.y() - line.top(),
                       line.bottom() - centre.y()}),
            false};
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<TForm1>(); }
    void cleanup() { form.reset(); }

    void windowSettings()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ"));
        QCOMPARE(form->size(), QSize(1004, 542));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        const Qt::WindowFlags flags = form->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form->font().pixelSize(), 11);
        QCOMPARE(form->palette().color(QPalette::Window), QColor(white));
    }

    // The buttons' face is that of a light desktop, Qt's own light scheme's 239, 239, 239, in
    // every group (working, in a window without the focus, greyed), whatever the desktop's scheme.
    void buttonFace()
    {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (QWidget *button : {static_cast<QWidget *>(form->k1), static_cast<QWidget *>(form->Btn_zd)})
                QCOMPARE(button->palette().color(group, QPalette::Button), QColor(239, 239, 239));
    }

    // The rest of the light scheme a pupil sees: the focused button's outline, the bevels, the
    // greyed captions, on the window and on a button alike.
    void lightScheme_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("colour");
        const QMetaEnum groups = QMetaEnum::fromType<QPalette::ColorGroup>();
        const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
        for (const Expected::SchemeColour &c : Expected::lightScheme)
            QTest::addRow("%s %s", c.group, c.role) << groups.keyToValue(c.group) << roles.keyToValue(c.role)
                                                   << QColor(rgb(c.colour));
    }
    void lightScheme()
    {
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QColor, colour);
        QVERIFY(group >= 0 && role >= 0);
        for (const QWidget *w : std::initializer_list<const QWidget *>{form.get(), form->k1, form->Btn_2})
            QCOMPARE(w->palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role)), colour);
    }

    // Every control: its parent, left, top, width and height; a label's size is its caption's.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");

        for (const Expected::Control &c : Expected::controls)
            QTest::newRow(c.name) << c.name << c.parent << QRect(c.left, c.top, c.width, c.height);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);

        const QWidget *control = form->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->pos(), geometry.topLeft());
        if (const auto *label = qobject_cast<const Label *>(control)) {
            const QFontMetrics metrics(label->font());
            QCOMPARE(label->size(), QSize(metrics.horizontalAdvance(label->caption()), metrics.height()));
        } else {
            QCOMPARE(control->size(), geometry.size());
        }
    }

    void captionsAndFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");

        const auto row = [](const char *name, const QString &caption, const char *family, int pixels) {
            QTest::newRow(name) << name << caption << family << pixels;
        };
        row("L_tema", "Тавеника", "Arial Unicode MS", 24);
        row("L_ver", "", "Arial Unicode MS", 24);
        row("Lbl_zad", "Задание  1", "Arial Unicode MS", 24);
        row("Lbl_nz", "1", "Arial Unicode MS", 32);
        row("Lbl_np", "0", "Arial Unicode MS", 32);
        row("Lbl_nn", "0", "Arial Unicode MS", 32);
        row("GroupBox2", "задания", "MS Sans Serif", 16);
        row("GroupBox4", "выполнено", "MS Sans Serif", 16);
        row("GroupBox3", "ошибки", "MS Sans Serif", 16);
        row("GB1", "выбор ответа", "MS Sans Serif", 16);
        row("GroupBox1", "секундомер", "MS Sans Serif", 16);
        row("Button1", "Button1", "MS Sans Serif", 11);
        row("k1", "1", "Arial Unicode MS", 24);
        row("k2", "2", "Arial Unicode MS", 24);
        row("k3", "3", "Arial Unicode MS", 24);
        row("k4", "4", "Arial Unicode MS", 24);
        row("Btn_zd", "далее", "MS Sans Serif", 16);
        row("Btn_2", "повторить", "MS Sans Serif", 16);
        row("Button2", "закрыть", "MS Sans Serif", 16);
        row("Label1", "час", "MS Sans Serif", 16);
        row("Label8", "мин", "MS Sans Serif", 16);
        row("Label9", "сек", "MS Sans Serif", 16);
        row("Label2", ".", "Times New Roman", 61);
        row("Label7", ".", "Times New Roman", 61);
        row("Label3", ".", "Times New Roman", 61);
        row("SpeedButton1", "старт", "MS Sans Serif", 16);
        row("SpeedButton2", "пауза", "MS Sans Serif", 16);
        row("Button3", "сброс", "MS Sans Serif", 16);
    }
    void captionsAndFonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, family);
        QFETCH(int, pixels);

        const QWidget *control = form->findChild<QWidget *>(name);
        QVERIFY(control);
        QString text;
        if (const auto *label = qobject_cast<const Label *>(control))
            text = label->caption();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(control))
            text = button->text();
        else if (const auto *box = qobject_cast<const QGroupBox *>(control))
            text = box->title();
        QCOMPARE(text, caption);
        // Drawn in the layout's family where it is installed, and otherwise in the first installed
        // face with its metrics: DejaVu Sans draws an 11-pixel line 13 pixels high as "MS Sans
        // Serif" does, Liberation Sans has Arial's widths, Liberation Serif those of Times New
        // Roman. Whatever name the control's font gives that face.
        const QHash<QString, QStringList> faces{
            {QStringLiteral("MS Sans Serif"), {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")}},
            {QStringLiteral("Arial Unicode MS"),
             {QStringLiteral("Arial Unicode MS"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}},
            {QStringLiteral("Times New Roman"), {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}}};
        const QStringList candidates = faces.value(family);
        const auto installed = std::find_if(candidates.begin(), candidates.end(),
                                            [](const QString &face) { return QFontDatabase::hasFamily(face); });
        QVERIFY2(installed != candidates.end(),
                 qPrintable(QStringLiteral("none of %1 is installed (fonts-dejavu-core, fonts-liberation2)")
                                .arg(candidates.join(QStringLiteral(", ")))));
        QCOMPARE(QFontInfo(control->font()).family(), *installed);
        QCOMPARE(control->font().pixelSize(), pixels);
    }

    void startSettings()
    {
        QCOMPARE(form->L_ver->color(), QColor(255, 0, 0));
        QCOMPARE(form->k1->tag(), 1);
        QCOMPARE(form->k4->tag(), 4);
        QVERIFY(form->ind->isHidden());
        QCOMPARE(form->ind->color(), QColor(0, 255, 0));
        QVERIFY(form->Btn_zd->isEnabled());
        QVERIFY(!form->Btn_2->isEnabled());
        QVERIFY(!form->Timer1->isActive());
        QVERIFY(form->Image1->isTransparent());
        for (const ImageBox *store : form->Img_digit)
            QVERIFY(store->isHidden());
        for (const ImageBox *store : form->Img_z)
            QVERIFY(store->isHidden());
    }

    // Later controls lie above earlier ones; "выбор ответа" covers the hidden focus holder.
    void stacking()
    {
        const QObjectList &children = form->children();
        const auto level = [&](QWidget *w) { return children.indexOf(w); };
        QVERIFY(level(form->Button1) < level(form->GroupBox2));
        QVERIFY(level(form->GroupBox2) < level(form->GroupBox3));
        QVERIFY(level(form->GroupBox3) < level(form->GroupBox4));
        QVERIFY(level(form->GroupBox4) < level(form->GB1));
        QVERIFY(level(form->GB1) < level(form->GroupBox1));
        QVERIFY(level(form->Shp_z) < level(form->Img_zad));
        QVERIFY(form->GB1->geometry().contains(form->Button1->geometry()));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->childAt(form->Button1->geometry().center()), form->GB1);
    }

    void tasks_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("answer");
        for (int n = 1; n <= Expected::taskCount; ++n)
            QTest::addRow("task %d", n) << n << Expected::pictureHeight(n) << Expected::answer(n);
    }
    void tasks()
    {
        QFETCH(int, task);
        QFETCH(int, height);
        QFETCH(int, answer);

        form->ind->setColor(QColor(0, 255, 0));
        form->ind->show();
        form->exercise().ShowTask(task);

        QCOMPARE(form->Lbl_zad->caption(), QStringLiteral("Задание  ") + QString::number(task));
        QCOMPARE(form->Lbl_zad->width(), QFontMetrics(form->Lbl_zad->font()).horizontalAdvance(form->Lbl_zad->caption()));
        QVERIFY2(form->Lbl_zad->geometry().right() < form->GroupBox2->x(),
                 qPrintable(QStringLiteral("the heading ends at %1").arg(form->Lbl_zad->geometry().right())));
        QCOMPARE(form->Lbl_nz->caption(), QString::number(task));
        QCOMPARE(form->Img_zad->size(), QSize(Expected::pictureWidth, height));
        QCOMPARE(form->Img_zad->picture().bytes(), form->Img_z[task - 1]->picture().bytes());
        QCOMPARE(form->Shp_z->geometry(), QRect(16, 40, 740, height + 10));
        QCOMPARE(form->exercise().Otv, answer);
        QVERIFY(form->ind->isHidden());
    }

    // In a face wider than the layout's, DejaVu Sans where neither Arial nor a face with its
    // widths is installed, every task's heading is made smaller until it ends before "задания".
    void headingFitsInAWiderFace()
    {
        if (QFontDatabase::hasFamily(QStringLiteral("Arial Unicode MS")))
            QSKIP("the heading's own face is installed, and no substitute is asked for");
        form.reset();
        // First among the heading's substitutes, ahead of those the window adds.
        QFont::removeSubstitutions(QStringLiteral("Arial Unicode MS"));
        QFont::insertSubstitution(QStringLiteral("Arial Unicode MS"), QStringLiteral("DejaVu Sans"));
        const auto restore = qScopeGuard([] { QFont::removeSubstitutions(QStringLiteral("Arial Unicode MS")); });
        form = std::make_unique<TForm1>();
        QCOMPARE(QFontInfo(form->Lbl_zad->font()).family(), QStringLiteral("DejaVu Sans"));
        for (int task = 1; task <= Expected::taskCount; ++task) {
            form->exercise().ShowTask(task);
            QVERIFY2(form->Lbl_zad->geometry().right() < form->GroupBox2->x(),
                     qPrintable(QStringLiteral("task %1's heading ends at %2, in %3 pixels")
                                    .arg(task)
                                    .arg(form->Lbl_zad->geometry().right())
                                    .arg(form->Lbl_zad->font().pixelSize())));
        }
    }

    void everyTaskHasItsStore()
    {
        QCOMPARE(form->exercise().K_z, Expected::taskCount);
        QCOMPARE(int(form->Img_z.size()), Expected::taskCount);
        for (int n = 1; n <= Expected::taskCount; ++n)
            QCOMPARE(form->Img_z[n - 1]->objectName(), QStringLiteral("Img_z%1").arg(n));
    }

    void frameShrinksBackAfterTheTallestTask()
    {
        int tallest = 1;
        for (int n = 1; n <= Expected::taskCount; ++n)
            if (Expected::pictureHeight(n) > Expected::pictureHeight(tallest))
                tallest = n;
        form->exercise().ShowTask(tallest);
        QCOMPARE(form->Shp_z->height(), Expected::frameHeight(tallest));
        form->exercise().ShowTask(1);
        QCOMPARE(form->Shp_z->height(), Expected::frameHeight(1));
    }

    // The silver frame runs round the picture with 4 white pixels between them on every side,
    // every pixel of it, whatever the task's height.
    void frameAroundThePicture_data()
    {
        QTest::addColumn<int>("task");
        for (int n = 1; n <= Expected::taskCount; ++n)
            QTest::addRow("task %d", n) << n;
    }
    void frameAroundThePicture()
    {
        QFETCH(int, task);
        form->exercise().ShowTask(task);
        const QRect frame = form->Shp_z->geometry();
        const int inset = 1 + Expected::frameGap;
        QCOMPARE(frame.adjusted(inset, inset, -inset, -inset), form->Img_zad->geometry());
        const QImage area = form->grab(frame).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(area.size(), QSize(740, Expected::frameHeight(task)));
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                const int ring = std::min({x, y, area.width() - 1 - x, area.height() - 1 - y});
                if (ring >= inset)
                    continue;
                const QRgb expected = ring == 0 ? rgb(Expected::silver) : rgb(Expected::white);
                QVERIFY2(area.pixel(x, y) == expected, qPrintable(wrongPixel(area, x, y, expected)));
            }
        }
        // The picture itself is drawn one to one at its place.
        const QImage picture = form->Img_zad->picture().bitmap().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(area.copy(QRect(QPoint(inset, inset), picture.size())), picture);
    }

    // A shape's outline is a 1-pixel line on its outermost pixels, round at the corners of a
    // rounded one, in the pen colour; inside it lies the fill, outside it nothing is painted.
    // Each control is drawn alone, without what lies over it.
    void shapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer"); // the button pressed first, 0 for none
        QTest::addColumn<QRgb>("pen");
        QTest::addColumn<QColor>("fill"); // no colour: the buttons' face
        QTest::addColumn<int>("corner");  // the round corners' width and height, 0 for square ones
        QTest::newRow("stopwatch panel") << "Shape2" << 0 << rgb(Expected::grey) << QColor()
                                         << Expected::stopwatchPanelCorner;
        QTest::newRow("bar after a right answer") << "ind" << Expected::answer(1) << rgb(Expected::windowFrame)
                                                  << QColor(rgb(Expected::lime)) << 0;
        QTest::newRow("bar after a wrong answer") << "ind" << Expected::answer(1) % 4 + 1
                                                  << rgb(Expected::windowFrame) << QColor(rgb(Expected::red)) << 0;
    }
    void shapes()
    {
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(QRgb, pen);
        QFETCH(QColor, fill);
        QFETCH(int, corner);
        if (answer > 0)
            Pupil::click(form->findChild<QWidget *>(QStringLiteral("k%1").arg(answer)));
        if (!fill.isValid())
            fill = form->k1->palette().color(QPalette::Button);
        QWidget *shape = form->findChild<QWidget *>(name);
        QVERIFY(shape);
        QVERIFY(shape->isVisibleTo(form.get()));
        // Drawn on nothing, without the background of the window under it.
        QImage drawn(shape->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        shape->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);

        const QRgb inside = fill.rgb();
        int onTheArc = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Outline place = outlineAt(x, y, image.size(), corner);
                const QRgb pixel = image.pixel(x, y);
                if (!place.onArc) {
                    // Straight parts cover whole pixels.
                    const QRgb expected = place.distance == 0 ? pen : inside;
                    QVERIFY2(pixel == expected, qPrintable(wrongPixel(image, x, y, expected)));
                } else if (place.distance <= -1.25) {
                    QVERIFY2(pixel == inside, qPrintable(wrongPixel(image, x, y, inside)));
                } else if (place.distance >= 1.25) {
                    QVERIFY2(qAlpha(pixel) == 0, qPrintable(wrongPixel(image, x, y, 0)));
                } else if (std::abs(place.distance) <= 0.25) {
                    // Smoothed, but mostly the pen.
                    ++onTheArc;
                    const int gray = qGray(pixel);
                    QVERIFY2(qAlpha(pixel) >= 128 && std::abs(gray - qGray(pen)) < std::abs(gray - qGray(inside)),
                             qPrintable(wrongPixel(image, x, y, pen)));
                }
            }
        }
        QCOMPARE(onTheArc > 0, corner > 0);
    }

    // A group box's frame starts at half its caption's height and is broken under the caption,
    // which begins 8 pixels from the left edge; the frame's sides lie on the box's outermost two
    // pixels; inside and under the caption shows white, the box's own or the window's. Grabbed
    // as the window shows the box's area, with its controls, none of which reach the frame.
    void groupBoxFrames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("задания") << "GroupBox2";
        QTest::newRow("выполнено") << "GroupBox4";
        QTest::newRow("ошибки") << "GroupBox3";
        QTest::newRow("выбор ответа") << "GB1";
        QTest::newRow("секундомер, on the window's white") << "GroupBox1";
    }
    void groupBoxFrames()
    {
        QFETCH(QString, name);
        const auto *box = form->findChild<QGroupBox *>(name);
        QVERIFY(box);
        const QImage image = form->grab(box->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const int w = image.width();
        const int h = image.height();
        const QFontMetrics metrics(box->font());
        const int top = metrics.height() / 2;
        const int captionLeft = Expected::groupCaptionLeft;
        const int captionEnd = captionLeft + metrics.horizontalAdvance(box->title());
        QVERIFY(captionEnd < w - 2);
        const QRgb inside = rgb(Expected::white);
        const QRgb line = image.pixel(0, (top + h) / 2);
        QVERIFY2(line != inside, "no frame on the left side");
        const auto onLine = [&](int x, int y) { return image.pixel(x, y) == line; };

        // The top line, left and right of the caption, and nothing of it above.
        for (int x = 0; x < w - 2; ++x) {
            if (x >= captionLeft && x < captionEnd)
                continue;
            QVERIFY2(onLine(x, top), qPrintable(wrongPixel(image, x, top, line)));
            QVERIFY2(image.pixel(x, top - 1) == inside, qPrintable(wrongPixel(image, x, top - 1, inside)));
        }
        // Under the caption the line is broken: at most a caption pixel here and there has its colour.
        int crossing = 0;
        for (int x = captionLeft; x < captionEnd; ++x)
            crossing += onLine(x, top);
        QVERIFY2(crossing < (captionEnd - captionLeft) / 4,
                 qPrintable(QStringLiteral("%1 of the %2 pixels under the caption are on the frame's line")
                                .arg(crossing).arg(captionEnd - captionLeft)));
        // The caption is drawn there, from its left edge on.
        int firstDark = w;
        for (int y = 0; y < metrics.height(); ++y)
            for (int x = 0; x < w; ++x)
                if (qGray(image.pixel(x, y)) < 96)
                    firstDark = std::min(firstDark, x);
        QVERIFY2(firstDark >= captionLeft && firstDark < captionLeft + 4,
                 qPrintable(QStringLiteral("the caption's first dark pixel is at x = %1").arg(firstDark)));
        // The other three sides, up to the corners, where an etched line's light half may cross.
        for (int y = top; y < h - 2; ++y)
            QVERIFY2(onLine(0, y), qPrintable(wrongPixel(image, 0, y, line)));
        for (int y = top + 2; y < h - 2; ++y)
            QVERIFY2(onLine(w - 2, y) || onLine(w - 1, y), qPrintable(wrongPixel(image, w - 2, y, line)));
        for (int x = 2; x < w - 2; ++x)
            QVERIFY2(onLine(x, h - 2) || onLine(x, h - 1), qPrintable(wrongPixel(image, x, h - 2, line)));
        // White inside along the frame, and left of the caption above the line.
        for (int y = top + 3; y < h - 4; ++y)
            QVERIFY2(image.pixel(3, y) == inside, qPrintable(wrongPixel(image, 3, y, inside)));
        for (int x = 3; x < w - 4; ++x)
            QVERIFY2(image.pixel(x, h - 5) == inside, qPrintable(wrongPixel(image, x, h - 5, inside)));
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < captionLeft; ++x)
                QVERIFY2(image.pixel(x, y) == inside, qPrintable(wrongPixel(image, x, y, inside)));
    }

    void mascotOnWhite()
    {
        const QImage window = rendered(*form);
        const QRect owl = form->Image1->geometry();
        int white_pixels = 0;
        for (int y = owl.top(); y <= owl.bottom(); ++y) {
            for (int x = owl.left(); x <= owl.right(); ++x) {
                QVERIFY2(window.pixel(x, y) != black, qPrintable(QStringLiteral("black at %1,%2").arg(x).arg(y)));
                white_pixels += window.pixel(x, y) == white;
            }
        }
        for (const QPoint corner : {owl.topLeft(), owl.topRight(), owl.bottomLeft(), owl.bottomRight()})
            QCOMPARE(window.pixel(corner), white);
        QVERIFY(white_pixels < owl.width() * owl.height()); // the owl itself is drawn
    }

    // A rounded or transparent control leaves its corners to what lies under it: the window's
    // white. On screen the window does not paint under a control marked opaque, so its corners
    // keep whatever the screen held there (black on a fresh one). Here the window's screen image
    // is first filled with magenta, which the window never paints, and then the window repainted.
    void cornersShowTheWhiteUnderneath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("mascot") << "Image1";
        QTest::newRow("stopwatch panel, rounded") << "Shape2";
        QTest::newRow("stopwatch group, not filled") << "GroupBox1";
        QTest::newRow("caption on the window") << "L_tema";
        QTest::newRow("caption on a filled group") << "Lbl_nz";
    }
    void cornersShowTheWhiteUnderneath()
    {
        QFETCH(QString, name);
        const QWidget *control = form->findChild<QWidget *>(name);
        QVERIFY(control);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QBackingStore *screenImage = form->backingStore();
        screenImage->beginPaint(QRegion(form->rect()));
        QPainter(screenImage->paintDevice()).fillRect(form->rect(), Qt::magenta);
        screenImage->endPaint();
        form->update();
        for (QWidget *child : form->findChildren<QWidget *>())
            child->update();
        QCoreApplication::processEvents();
        const QImage window = form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area(control->mapTo(form.get(), QPoint(0, 0)), control->size());
        for (const QPoint corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
            QVERIFY2(window.pixel(corner) == white, qPrintable(QStringLiteral("%1 at %2,%3")
                     .arg(QColor(window.pixel(corner)).name()).arg(corner.x()).arg(corner.y())));
        }
    }

    void digitsShowGlyphZero()
    {
        const QImage window = rendered(*form);
        const QImage zero = form->Img_digit[0]->picture().bitmap().convertToFormat(QImage::Format_RGB32);
        for (const ImageBox *digit : {form->Img_he, form->Img_md, form->Img_me, form->Img_sd, form->Img_se, form->Img_s_01}) {
            const QRect area(digit->mapTo(form.get(), QPoint(0, 0)), digit->size());
            QCOMPARE(window.copy(area), zero);
        }
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("repeatEnabled");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QStringList>("focus");
        QTest::newRow("forward") << false << false << QStringList{"k1", "k2", "k3", "k4", "Btn_zd", "Button1", "k1"};
        QTest::newRow("forward, set finished") << true << false << QStringList{"k1", "k2", "k3", "k4", "Btn_zd", "Btn_2", "Button1"};
        QTest::newRow("backward") << false << true << QStringList{"Btn_zd", "k4", "k3", "k2", "k1", "Button1"};
    }
    void tabOrder()
    {
        QFETCH(bool, repeatEnabled);
        QFETCH(bool, backwards);
        QFETCH(QStringList, focus);

        form->Btn_2->setEnabled(repeatEnabled);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        for (const QString &expected : focus) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        }
    }

    void arrowsMoveWithinTheAnswerGroup_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("right") << false << "k1" << int(Qt::Key_Right) << "k2";
        QTest::newRow("down") << false << "k4" << int(Qt::Key_Down) << "Btn_zd";
        QTest::newRow("left") << false << "k2" << int(Qt::Key_Left) << "k1";
        QTest::newRow("up wraps in the group") << false << "k1" << int(Qt::Key_Up) << "Button2";
        QTest::newRow("past a disabled button") << false << "Btn_zd" << int(Qt::Key_Right) << "Button2";
        // Once the set is finished "далее" is greyed out and "повторить" comes before "закрыть".
        QTest::newRow("set finished: down past далее") << true << "k4" << int(Qt::Key_Down) << "Btn_2";
        QTest::newRow("set finished: down from повторить") << true << "Btn_2" << int(Qt::Key_Down) << "Button2";
        QTest::newRow("set finished: up from закрыть") << true << "Button2" << int(Qt::Key_Up) << "Btn_2";
    }
    void arrowsMoveWithinTheAnswerGroup()
    {
        QFETCH(bool, finished);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        if (finished) {
            Pupil(*form).play(Pupil::rightPass());
            QVERIFY(!form->Btn_zd->isEnabled() && form->Btn_2->isEnabled());
        }
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->findChild<QWidget *>(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    // At start the focus is on the hidden "Button1", which does nothing.
    void keysAtStartDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void keysAtStartDoNothing()
    {
        QFETCH(int, key);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(form->isVisible());
        QCOMPARE(form->L_ver->caption(), QString());
        QCOMPARE(form->exercise().N_z, 1);
        QCOMPARE(form->exercise().N_n + form->exercise().N_p, 0);
        QVERIFY(form->ind->isHidden());
        QVERIFY(!form->Timer1->isActive());
    }

    // Enter, keypad Enter and Space press the focused button; with Ctrl, Shift or Alt held they
    // do nothing, neither pressing it down nor clicking it.
    void keysOnTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("presses");
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << false;
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(keypad | Qt::ControlModifier) << false;
        QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(keypad | Qt::ShiftModifier) << false;
        QTest::newRow("Alt+keypad Enter") << int(Qt::Key_Enter) << int(keypad | Qt::AltModifier) << false;
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << false;
        QTest::newRow("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Alt+Space") << int(Qt::Key_Space) << int(Qt::AltModifier) << false;
    }
    void keysOnTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, presses);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->k2->setFocus(Qt::TabFocusReason);
        QSignalSpy pressed(form->k2, &QAbstractButton::pressed);
        QSignalSpy clicked(form->k2, &QAbstractButton::clicked);
        QTest::keyClick(form->k2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked.count(), presses ? 1 : 0);
        QCOMPARE(form->exercise().N_n, presses ? 1 : 0);
        QCOMPARE(form->L_ver->caption().isEmpty(), !presses);
        if (!presses)
            QCOMPARE(pressed.count(), 0);
        QVERIFY(!form->k2->isDown());
        QCOMPARE(QApplication::focusWidget(), form->k2);
        QVERIFY(!form->k1->isDefault() && !form->k2->isDefault() && !form->Btn_zd->isDefault());
    }

    // A key held down presses the focused button once however it is repeated, and each tap is a
    // press of its own. The events as each system sends them: P a press, R a release; p and r
    // the same marked as repeats (Qt marks its own repeats so, as on Wayland). A number after one
    // is its time on the X server, which repeats a held key as a release and a press of one time
    // and which Qt does not always mark: the event goes first to the program's watch of the
    // server, then to Qt as the platform gives it. An event without a number is made by a
    // program.
    void aHeldKeyPressesOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("clicks");
        const int enter = Qt::Key_Return;
        const int space = Qt::Key_Space;
        QTest::newRow("Enter held, repeats marked") << enter << "P r p r p r p R" << 1;
        QTest::newRow("Enter held, repeated by presses alone") << enter << "P P P P R" << 1;
        QTest::newRow("Enter held, repeated by marked presses alone") << enter << "P p p p R" << 1;
        QTest::newRow("Enter held, the X server's repeats unmarked")
            << enter << "P10 R670 P670 R710 P710 R750 P750 R780" << 1;
        QTest::newRow("Enter held, one repeat marked and one not") << enter << "P10 r670 p670 R710 P710 R730" << 1;
        QTest::newRow("Enter tapped three times") << enter << "P R P R P R" << 3;
        QTest::newRow("Enter tapped three times on the X server") << enter << "P10 R90 P300 R380 P600 R650" << 3;
        QTest::newRow("Space held, repeats marked") << space << "P r p r p r p R" << 1;
        QTest::newRow("Space held, repeated by presses alone") << space << "P P P P R" << 1;
        QTest::newRow("Space held, the X server's repeats unmarked")
            << space << "P10 R670 P670 R710 P710 R750 P750 R780" << 1;
        QTest::newRow("Space held, one repeat marked and one not") << space << "P10 r670 p670 R710 P710 R730" << 1;
        QTest::newRow("Space tapped three times") << space << "P R P R P R" << 3;
        QTest::newRow("Space tapped three times on the X server") << space << "P10 R90 P300 R380 P600 R650" << 3;
    }
    void aHeldKeyPressesOnce()
    {
        QFETCH(int, key);
        QFETCH(QString, events);
        QFETCH(int, clicks);
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->k2->setFocus(Qt::TabFocusReason);
        QSignalSpy clicked(form->k2, &QAbstractButton::clicked);
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        const quint8 keycode = key == Qt::Key_Space ? 65 : 36; // as a PC keyboard's on the X server
        for (const QString &event : events.split(u' ')) {
            const bool press = event.front().toUpper() == u'P';
            const bool marked = event.front().isLower();
            const quint32 time = event.mid(1).toUInt();
            const quint32 scanCode = time != 0 ? keycode : 0;
            if (time != 0) {
                xcb_key_press_event_t server{};
                server.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
                server.detail = keycode;
                server.time = time;
                qintptr result = 0;
                QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &server, &result);
            }
            // As the platform gives it to Qt, which sends the press as a ShortcutOverride first.
            QWindowSystemInterface::handleExtendedKeyEvent(form->windowHandle(), time,
                                                           press ? QEvent::KeyPress : QEvent::KeyRelease, key,
                                                           Qt::NoModifier, scanCode, 0, 0, text, marked);
            QWindowSystemInterface::flushWindowSystemEvents();
        }
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(form->exercise().N_n, clicks);
        QVERIFY(!form->k2->isDown());
    }

    void speedButtonsTakeNoFocus()
    {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Pupil::click(form->SpeedButton1);
        QVERIFY(form->Timer1->isActive());
        QCOMPARE(QApplication::focusWidget(), form->Button1);
    }

    void closeButtonClosesTheWindow()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Pupil::click(form->Button2);
        QVERIFY(!form->isVisible());
    }

    // The window keeps a light scheme's colours whatever the desktop's scheme, set before the
    // window is made or changed while it is on the screen: black captions on white, light button
    // faces with black captions, and greyed captions on disabled buttons.
    void lightColoursUnderADarkScheme_data()
    {
        QTest::addColumn<bool>("changedWhileShown");
        QTest::newRow("dark scheme at start") << false;
        QTest::newRow("dark scheme chosen while shown") << true;
    }
    void lightColoursUnderADarkScheme()
    {
        QFETCH(bool, changedWhileShown);
        QPalette dark(QColor(240, 240, 240), QColor(53, 53, 53));
        dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
        const QPalette before = QApplication::palette();
        // A platform theme gives labels, buttons and group boxes palettes of their own kind.
        const char *kinds[] = {"QLabel", "QPushButton", "QAbstractButton", "QGroupBox"};
        const auto restore = qScopeGuard([&] {
            for (const char *kind : kinds)
                QApplication::setPalette(before, kind);
            QApplication::setPalette(before);
        });
        if (changedWhileShown) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        } else {
            form.reset();
        }
        QApplication::setPalette(dark);
        for (const char *kind : kinds)
            QApplication::setPalette(dark, kind);
        QCoreApplication::processEvents();
        if (!form)
            form = std::make_unique<TForm1>();

        const auto lightness = [](const QWidget *w, QPalette::ColorGroup group, QPalette::ColorRole role) {
            return w->palette().color(group, role).lightness();
        };
        for (const QWidget *caption : std::initializer_list<const QWidget *>{
                 form->L_tema, form->Lbl_zad, form->Lbl_nz, form->Lbl_np, form->Lbl_nn, form->GroupBox2, form->GB1, form->Label1}) {
            QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(black));
        }
        QCOMPARE(form->palette().color(QPalette::Window), QColor(white));
        QCOMPARE(form->k1->palette().color(QPalette::ButtonText), QColor(black));
        QVERIFY(lightness(form->k1, QPalette::Active, QPalette::Button) >= 220);
        QVERIFY(lightness(form->SpeedButton1, QPalette::Active, QPalette::Button) >= 220);
        const int greyed = lightness(form->Btn_2, QPalette::Disabled, QPalette::ButtonText);
        QVERIFY2(greyed > 64 && greyed < lightness(form->Btn_2, QPalette::Disabled, QPalette::Button),
                 qPrintable(QStringLiteral("greyed caption lightness %1").arg(greyed)));

        // What is drawn: the captions' darkest pixels are dark, the window round them white.
        const QImage window = rendered(*form);
        for (const QWidget *caption : std::initializer_list<const QWidget *>{form->L_tema, form->Lbl_zad, form->Lbl_nz, form->Btn_zd}) {
            const QRect area(caption->mapTo(form.get(), QPoint(0, 0)), caption->size());
            int darkest = 255;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    darkest = std::min(darkest, qGray(window.pixel(x, y)));
            QVERIFY2(darkest < 64, qPrintable(caption->objectName() + QStringLiteral(" darkest %1").arg(darkest)));
        }
        QCOMPARE(window.pixel(500, 300), white);
    }

    // On a screen of another resolution Qt scales the whole window by the device pixel ratio: the
    // layout stays the one at 96 dpi in logical pixels, the window's device size is rounded, and
    // the opaque task frame paints every device pixel it covers, its outline on the outermost ones.
    void scalesByTheDevicePixelRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("deviceSize");
        QTest::newRow("1.25") << 1.25 << QSize(1255, 678);
        QTest::newRow("1.5") << 1.5 << QSize(1506, 813);
        QTest::newRow("2") << 2.0 << QSize(2008, 1084);
    }
    void scalesByTheDevicePixelRatio()
    {
        QFETCH(qreal, ratio);
        QFETCH(QSize, deviceSize);
        QScreen *screen = QGuiApplication::primaryScreen();
        QHighDpiScaling::setScreenFactor(screen, ratio);
        const auto restore = qScopeGuard([screen] { QHighDpiScaling::setScreenFactor(screen, 1); });

        TForm1 scaled;
        scaled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scaled));
        QCOMPARE(scaled.devicePixelRatio(), ratio);
        QCOMPARE(scaled.windowHandle()->handle()->geometry().size(), deviceSize);
        QCOMPARE(scaled.size(), QSize(1004, 542));
        QCOMPARE(scaled.k3->geometry(), QRect(370, 20, 28, 28));
        QCOMPARE(scaled.GB1->geometry(), QRect(16, 398, 740, 129));
        QCOMPARE(scaled.L_tema->font().pixelSize(), 24);
        QCOMPARE(scaled.Img_zad->size(), QSize(Expected::pictureWidth, Expected::pictureHeight(1)));

        // Drawn on magenta, which the window never shows, so that a pixel left unpainted stays so.
        const QColor unpainted(255, 0, 255);
        QImage window(deviceSize, QImage::Format_RGB32);
        window.setDevicePixelRatio(ratio);
        window.fill(unpainted);
        scaled.render(&window);
        // Each device pixel by where its centre lies: on the outline (the frame's outermost
        // logical pixel), in the gap of 4 pixels round the picture, or on a border between them,
        // where either colour is right.
        const QRectF frame = scaled.Shp_z->geometry();
        const QRectF picture = scaled.Img_zad->geometry();
        const QRectF inside = frame.adjusted(1, 1, -1, -1);
        const auto strictlyIn = [](const QRectF &area, QPointF p) {
            return area.adjusted(0.01, 0.01, -0.01, -0.01).contains(p);
        };
        const auto outside = [](const QRectF &area, QPointF p) {
            return !area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p);
        };
        for (int y = int(frame.top() * ratio) - 1; y <= int(frame.bottom() * ratio) + 1; ++y) {
            for (int x = int(frame.left() * ratio) - 1; x <= int(frame.right() * ratio) + 1; ++x) {
                const QPointF centre((x + 0.5) / ratio, (y + 0.5) / ratio);
                if (!strictlyIn(frame, centre) || !outside(picture, centre))
                    continue;
                const QRgb colour = window.pixel(x, y);
                const char *expected = outside(inside, centre) ? "silver"
                    : strictlyIn(inside, centre)               ? "white"
                                                               : "silver or white";
                const bool right = outside(inside, centre) ? colour == silver
                    : strictlyIn(inside, centre)           ? colour == white
                                                           : colour == silver || colour == white;
                QVERIFY2(right, qPrintable(QStringLiteral("device pixel %1,%2 is %3, not %4")
                                               .arg(x).arg(y).arg(QColor(colour).name(), expected)));
            }
        }
    }

    // The desktop file Qt is told of is the one desktop entry the package installs: on Wayland
    // the window's app id, by which the desktop finds the entry's name and icon for it.
    void desktopFileNamesTheDesktopEntry()
    {
        const QStringList entries = QDir(QStringLiteral(DROBI_RESOURCES)).entryList({QStringLiteral("*.desktop")}, QDir::Files);
        QCOMPARE(entries.size(), 1);
        ApplicationIdentity::apply();
        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), entries.front());
        QVERIFY(!QGuiApplication::windowIcon().isNull());
    }

    // Centring by the outer size on the offscreen platform's 800 by 800 desktop, raised to 0.
    void placementAtFirstShow()
    {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QSize desktop = form->screen()->virtualSize();
        const QRect outer = form->frameGeometry();
        QCOMPARE(outer.topLeft(), QPoint(std::max(0, (desktop.width() - outer.width()) / 2),
                                         std::max(0, (desktop.height() - outer.height()) / 2)));
    }

    // The centring's arithmetic over the sizes screens report, those of an unusable scale factor
    // too (Qt gives the desktop as INT_MIN by INT_MIN at a factor of 0 or nan).
    void centredFramePosition_data()
    {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("expected");
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        QTest::newRow("desktop-1280x1024") << QSize(1280, 1024) << QSize(1014, 570) << QPoint(133, 227);
        QTest::newRow("odd-difference-rounds-down") << QSize(1281, 1025) << QSize(1014, 570) << QPoint(133, 227);
        QTest::newRow("window-larger-than-desktop") << QSize(800, 800) << QSize(1014, 570) << QPoint(0, 115);
        QTest::newRow("desktop-of-scale-0") << QSize(least, least) << QSize(1004, 542) << QPoint(0, 0);
        QTest::newRow("window-of-least-size") << QSize(1280, 1024) << QSize(least, least) << QPoint(most / 2 + 641, most / 2 + 513);
        QTest::newRow("desktop-of-most-size") << QSize(most, most) << QSize(0, 0) << QPoint(most / 2, most / 2);
        QTest::newRow("desktop-of-most-window-of-least") << QSize(most, 0) << QSize(least, 0) << QPoint(most, 0);
    }

    void centredFramePosition()
    {
        QFETCH(QSize, desktop);
        QFETCH(QSize, outer);
        QFETCH(QPoint, expected);
        QCOMPARE(TForm1::centredFramePosition(desktop, outer), expected);
    }

private:
    std::unique_ptr<TForm1> form;
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
