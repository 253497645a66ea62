// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unit1.h"

#include "Accessibility.h"
#include "AccessibilityMarks.h"
#include "Announcer.h"
#include "ContrastPreference.h"
#include "EmbeddedPictures.h"
#include "FlatPanel.h"
#include "GroupBox.h"
#include "HeldShortcuts.h"
#include "HighContrast.h"
#include "ImageBox.h"
#include "KeyRepeat.h"
#include "Label.h"
#include "PushButton.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "StopwatchAccessible.h"
#include "TaskSet.h"
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "FrameExtentsWatch.h"
#endif

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

const QColor white(255, 255, 255);
const QColor red(255, 0, 0);
const QColor lime(0, 255, 0);
const QColor silver(192, 192, 192);
const QColor grey(128, 128, 128);

// The separator dots stand on the digits' foot line when the separator face has this ascent at
// 61 pixels, that of Times New Roman and of Liberation Serif.
constexpr int separatorAscent = 54;

// The face a layout family is drawn in, named as the font asks for it: the family itself where it
// is installed, else the first of its substitutes (askForTheLayoutFaces) that is, the order in
// which Qt tries them. Asked for by a missing name, a font costs fontconfig a sort of every
// installed face into a fallback list for that name and another for the substitute Qt settles
// on, for each script drawn (Latin and Cyrillic here): more than the rest of the start-up, and
// growing with the faces installed. Asked for by the installed face, it is matched at once and
// draws in the same face. Where none of them is installed the family's own name is kept, and Qt
// and fontconfig choose as before.
QString layoutFace(const QString &family)
{
    // The installed families, without the foundry Qt adds to a name that several foundries share.
    static const QStringList installed = [] {
        QStringList names = QFontDatabase::families();
        for (QString &name : names)
            name = name.section(QStringLiteral(" ["), 0, 0);
        return names;
    }();
    for (const QString &face : QStringList(family) + QFont::substitutes(family)) {
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    }
    return family;
}

QFont fontOf(const char *family, int pixels)
{
    QFont font(layoutFace(QString::fromLatin1(family)));
    font.setPixelSize(pixels);
    return font;
}

// The window is laid out for these faces. Where a family it names is missing (everywhere but on
// Windows), a face with its metrics is asked for by name before fontconfig may offer any other:
// DejaVu Sans draws an 11-pixel line 13 pixels high, as the layout's default font does; Liberation
// Sans has Arial's widths and Liberation Serif Times New Roman's. Without them a caption still fits
// its room (see fitting), only the window's size never depends on the faces installed.
void askForTheLayoutFaces()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial Unicode MS"),
                               {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")});
}

// A face wider than the one the layout was made for is made smaller until the widest caption the
// control shows fits the room it has.
QFont fitting(QFont font, const QString &widestCaption, int room)
{
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(widestCaption) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

// The colours of a light desktop scheme (those of Qt's own light scheme), every role of every
// group set here so that neither the desktop's scheme nor a change of it reaches the window
// (Qt's styles take their standard palette from the desktop's scheme); the window itself is white.
QPalette lightScheme()
{
    const QColor face(239, 239, 239);
    const QColor greyedText(190, 190, 190);
    QPalette light(Qt::black, face, Qt::white, QColor(159, 159, 159), QColor(184, 184, 184), Qt::black,
                   Qt::white, Qt::white, white);
    light.setColor(QPalette::Midlight, QColor(202, 202, 202));
    light.setColor(QPalette::Shadow, QColor(118, 118, 118));
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    light.setColor(QPalette::ToolTipText, Qt::black);
    light.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        light.setColor(QPalette::Disabled, role, greyedText);
    light.setColor(QPalette::Disabled, QPalette::Base, face);
    light.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    // The roles not named above keep the colours QPalette starts with, set here too.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (r != QPalette::NoRole && !light.isBrushSet(g, r))
                light.setBrush(g, r, light.brush(g, r));
        }
    }
    return light;
}

// The light scheme with its faint lines and greyed captions made dark enough to see: greyed text
// at 5:1 against a button's face (it stays lighter than a working button's black), the etched
// line of a group box black.
QPalette highContrastScheme()
{
    QPalette high = lightScheme();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        high.setColor(QPalette::Disabled, role, QColor(96, 96, 96));
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        high.setColor(QPalette::ColorGroup(group), QPalette::Dark, Qt::black);
    return high;
}

// What the window's colours are drawn as in the high-contrast look: the verdict's red and the
// bar's lime dark enough to stand out from white (8:1 and 5:1), the wrong bar broken so that
// right and wrong differ in shape as well, and the grey outlines black.
const QHash<QRgb, HighContrast::StandIn> highContrastStandIns = {
    {red.rgba(), {QColor(160, 0, 0), true}},
    {lime.rgba(), {QColor(0, 128, 0)}},
    {silver.rgba(), {Qt::black}},
    {grey.rgba(), {Qt::black}},
};

} // namespace

// The window has a fixed size: on Windows its frame has no sizing border
// (MSWindowsFixedSizeDialogHint, which X11 and Wayland ignore), so that Windows shows no resize
// cursors at its edges and no window manager maximizes it.
TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    askForTheLayoutFaces();
    define();
    followTheContrastPreference();
    connectHandlers();
    FormCreate();
}

// The look the desktop asks for, now and whenever that changes.
void TForm1::followTheContrastPreference()
{
    HighContrast::setStandIns(highContrastStandIns);
    auto *preference = new ContrastPreference(this);
    connect(preference, &ContrastPreference::changed, this, &TForm1::showContrast);
    if (preference->high())
        showContrast(true);
}

void TForm1::showContrast(bool high)
{
    HighContrast::setOn(high);
    setPalette(high ? highContrastScheme() : lightScheme());
    // Qt's style draws a button's outline in a shade of the colour behind it, faint on white
    // (2:1): in the high-contrast look each button has a grey of its own behind it for that, which
    // it never paints, and its outline comes out at 8:1.
    QPalette outlined;
    if (high)
        outlined.setColor(QPalette::Window, QColor(112, 112, 112));
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setPalette(outlined);
    update();
}

// The window definition: every control with its settings, in stacking order from the bottom up.
// Positions and sizes are left, top, width, height at 96 dots per inch; on a screen of another
// resolution Qt scales every one of them, the fonts and the pictures together by the screen's
// device pixel ratio.
void TForm1::define()
{
    // The helpers take their arguments in one order: the parent, the control's name, its left and
    // top, its width and height unless it sizes itself, then what it shows.
    const auto place = [&](auto *control, const char *name, int left, int top, int width, int height) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(left, top, width, height);
        return control;
    };
    const auto label = [&](QWidget *parent, const char *name, int left, int top,
                           const QString &caption, const QFont &captionFont) {
        auto *control = new Label(parent);
        control->setObjectName(QString::fromLatin1(name));
        control->move(left, top);
        control->setFont(captionFont);
        control->setCaption(caption);
        return control;
    };
    const auto image = [&](QWidget *parent, const char *name, int left, int top, const Picture &picture) {
        auto *control = new ImageBox(parent);
        control->setObjectName(QString::fromLatin1(name));
        control->move(left, top);
        control->setAutoSize(true);
        control->setPicture(picture);
        return control;
    };
    const auto button = [&](QWidget *parent, const char *name, int left, int top, int width, int height,
                            const QString &caption, const QFont &captionFont) {
        auto *control = place(new PushButton(caption, parent), name, left, top, width, height);
        control->setFont(captionFont);
        return control;
    };
    const auto speedButton = [&](QWidget *parent, const char *name, int left, int top, const QString &caption) {
        auto *control = place(new SpeedButton(caption, parent), name, left, top, 65, 25);
        control->setFont(fontOf("MS Sans Serif", 16));
        return control;
    };
    const auto groupBox = [&](QWidget *parent, const char *name, int left, int top, int width, int height,
                              const QString &caption) {
        // The caption comes after the font: the box measures its caption whenever either changes,
        // and a caption measured in the window's font would load that face at 11 pixels for nothing.
        auto *control = place(new GroupBox(QString(), parent), name, left, top, width, height);
        control->setFont(fontOf("MS Sans Serif", 16));
        control->setTitle(caption);
        return control;
    };
    Accessibility::install();

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ОБЫКНОВЕННЫЕ ДРОБИ"));
    // The stopwatch's keys, which nothing on the window shows: a screen reader says the window's
    // description with its title as the window takes the focus (Orca 43 at start and after
    // "повторить", Orca 48 after "повторить").
    setAccessibleDescription(QStringLiteral("Секундомер. F5 старт, F6 пауза, F7 сброс, F8 время."));
    setFixedSize(1004, 542);
    setPalette(lightScheme());
    setAutoFillBackground(true);
    setFont(fontOf("MS Sans Serif", 11));

    const QFont heading = fontOf("Arial Unicode MS", 24);
    const QFont count = fontOf("Arial Unicode MS", 32);
    const QFont caption = fontOf("MS Sans Serif", 16);

    L_tema = label(this, "L_tema", 18, 10, QStringLiteral("Тавеника"), heading);
    L_ver = label(this, "L_ver", 360, 10, QStringLiteral("L_ver"), heading);
    L_ver->setColor(red);
    // Every task's heading ends before "задания" begins; the last task's number is the longest.
    Lbl_zad = label(this, "Lbl_zad", 624, 10, QStringLiteral("Lbl_zad"),
                    fitting(heading, Exercise::heading(TaskSet::count()), 760 - 624));
    Shp_z = place(new Shape(Shape::Form::Rectangle, silver, white, this), "Shp_z", 16, 40, 740, 115);
    Img_zad = image(this, "Img_zad", 21, 45, Picture());
    Image1 = image(this, "Image1", 912, 256, EmbeddedPictures::mascot());
    Image1->setTransparent(true);

    for (int d = 0; d < 10; ++d) {
        Img_digit[d] = image(this, qPrintable(QStringLiteral("Img_%1").arg(d)), 0, 0, EmbeddedPictures::digit(d));
        Img_digit[d]->hide();
    }
    for (int n = 1; n <= TaskSet::count(); ++n) {
        ImageBox *store = image(this, qPrintable(QStringLiteral("Img_z%1").arg(n)), 0, 0, EmbeddedPictures::task(n));
        store->setTag(TaskSet::task(n).answer);
        store->hide();
        Img_z.push_back(store);
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // The stopwatch counts ticks rather than reading a clock, so every tick must come on time: a
    // coarse timer may fire up to 5% late, which the shown time would keep as drift.
    Timer1->setTimerType(Qt::PreciseTimer);

    // The focus holder: first in the keyboard order, so that the window's first focus lands on a
    // button that does nothing and no visible control shows the focus at start, and Enter or Space
    // pressed right away does nothing. "выбор ответа" is defined later, lies above it and hides it,
    // so the mouse never reaches it.
    Button1 = button(this, "Button1", 478, 464, 75, 25, QStringLiteral("Button1"), fontOf("MS Sans Serif", 11));

    GroupBox2 = groupBox(this, "GroupBox2", 760, 30, 231, 73, QStringLiteral("задания"));
    GroupBox2->setFill(white);
    Lbl_nz = label(GroupBox2, "Lbl_nz", 104, 24, QStringLiteral("0"), count);
    GroupBox3 = groupBox(this, "GroupBox3", 760, 174, 231, 73, QStringLiteral("ошибки"));
    GroupBox3->setFill(white);
    Lbl_nn = label(GroupBox3, "Lbl_nn", 104, 24, QStringLiteral("0"), count);
    GroupBox4 = groupBox(this, "GroupBox4", 760, 102, 231, 73, QStringLiteral("выполнено"));
    GroupBox4->setFill(white);
    Lbl_np = label(GroupBox4, "Lbl_np", 104, 24, QStringLiteral("0"), count);

    GB1 = groupBox(this, "GB1", 16, 398, 740, 129, QStringLiteral("выбор ответа"));
    GB1->setFill(white);
    k1 = button(GB1, "k1", 292, 20, 28, 28, QStringLiteral("1"), heading);
    k1->setTag(1);
    k2 = button(GB1, "k2", 332, 20, 28, 28, QStringLiteral("2"), heading);
    k2->setTag(2);
    k3 = button(GB1, "k3", 370, 20, 28, 28, QStringLiteral("3"), heading);
    k3->setTag(3);
    k4 = button(GB1, "k4", 408, 20, 28, 28, QStringLiteral("4"), heading);
    k4->setTag(4);
    ind = place(new FlatPanel(GB1), "ind", 294, 13, 27, 5);
    ind->setColor(lime);
    ind->hide();
    Btn_zd = button(GB1, "Btn_zd", 606, 20, 118, 26, QStringLiteral("далее"), caption);
    Btn_2 = button(GB1, "Btn_2", 606, 55, 118, 25, QStringLiteral("повторить"), caption);
    Btn_2->setEnabled(false);
    Button2 = button(GB1, "Button2", 606, 95, 118, 25, QStringLiteral("закрыть"), caption);
    Button2->setFocusPolicy(Qt::ClickFocus);

    GroupBox1 = groupBox(this, "GroupBox1", 760, 398, 231, 129, QStringLiteral("секундомер"));
    Shape2 = place(new Shape(Shape::Form::RoundedRectangle, grey, palette().color(QPalette::Button), GroupBox1),
                   "Shape2", 8, 22, 215, 70);
    Label1 = label(GroupBox1, "Label1", 16, 20, QStringLiteral("час"), caption);
    Label8 = label(GroupBox1, "Label8", 68, 20, QStringLiteral("мин"), caption);
    Label9 = label(GroupBox1, "Label9", 134, 20, QStringLiteral("сек"), caption);
    const QFont separator = fontOf("Times New Roman", 61);
    const int separatorTop = 26 + separatorAscent - QFontMetrics(separator).ascent();
    Img_he = image(GroupBox1, "Img_he", 16, 42, Img_digit[0]->picture());
    Label2 = label(GroupBox1, "Label2", 40, separatorTop, QStringLiteral("."), separator);
    Img_md = image(GroupBox1, "Img_md", 55, 42, Img_digit[0]->picture());
    Img_me = image(GroupBox1, "Img_me", 81, 42, Img_digit[0]->picture());
    Label7 = label(GroupBox1, "Label7", 105, separatorTop, QStringLiteral("."), separator);
    Img_sd = image(GroupBox1, "Img_sd", 120, 42, Img_digit[0]->picture());
    Img_se = image(GroupBox1, "Img_se", 146, 42, Img_digit[0]->picture());
    Label3 = label(GroupBox1, "Label3", 170, separatorTop, QStringLiteral("."), separator);
    Img_s_01 = image(GroupBox1, "Img_s_01", 185, 42, Img_digit[0]->picture());
    SpeedButton1 = speedButton(GroupBox1, "SpeedButton1", 8, 94, QStringLiteral("старт"));
    SpeedButton2 = speedButton(GroupBox1, "SpeedButton2", 83, 94, QStringLiteral("пауза"));
    Button3 = speedButton(GroupBox1, "Button3", 158, 94, QStringLiteral("сброс"));
    // The stopwatch's keys, for a pupil who does not see its buttons, which take no focus: function
    // keys, the same whatever the keyboard's layout, each offered to a screen reader as its
    // button's key. Nothing on the window shows them.
    SpeedButton1->setShortcut(Qt::Key_F5);
    SpeedButton2->setShortcut(Qt::Key_F6);
    Button3->setShortcut(Qt::Key_F7);
    timeKey = new QShortcut(Qt::Key_F8, this);
    timeKey->setObjectName(QStringLiteral("timeKey"));
    KeyRepeat::watchTheXServer();
    new HeldShortcuts(this);

    // Keyboard order; the group boxes and the speed buttons take no focus.
    setTabOrder(Button1, k1);
    setTabOrder(k1, k2);
    setTabOrder(k2, k3);
    setTabOrder(k3, k4);
    setTabOrder(k4, Btn_zd);
    setTabOrder(Btn_zd, Btn_2);
    setTabOrder(Btn_2, Button2);
    Button1->setFocus(Qt::OtherFocusReason);

    announcer = new Announcer(this);
    announcer->setObjectName(QStringLiteral("announcer"));
    m_exercise = std::make_unique<Exercise>(ExerciseControls{Img_z, Img_zad, Shp_z, Lbl_zad, Lbl_nz, Lbl_np, Lbl_nn, L_ver,
                                                             ind, Btn_zd, Btn_2, Button3});
    m_stopwatch = std::make_unique<Stopwatch>(StopwatchControls{
        Timer1, {Img_digit[0], Img_digit[1], Img_digit[2], Img_digit[3], Img_digit[4],
                 Img_digit[5], Img_digit[6], Img_digit[7], Img_digit[8], Img_digit[9]},
        Img_he, Img_md, Img_me, Img_sd, Img_se, Img_s_01});

    // A screen reader's review reads each count with what it counts; the buttons say their
    // captions, the answer buttons and the task picture what the exercise gives them.
    AccessibilityMarks::nameByCaption(Lbl_nz, QStringLiteral("задание %1 из ") + QString::number(TaskSet::count()));
    AccessibilityMarks::nameByCaption(Lbl_np, GroupBox4->title() + QStringLiteral(" %1"));
    AccessibilityMarks::nameByCaption(Lbl_nn, GroupBox3->title() + QStringLiteral(" %1"));
    StopwatchAccessible::attach(Shape2, *m_stopwatch);
    // Left out of what a screen reader walks: the stores, the decorations, the bar whose colour
    // the verdict and the counts already tell, and the digits and dots of the one time text.
    for (QWidget *unspoken : std::initializer_list<QWidget *>{Shp_z, Image1, ind, Img_he, Img_md, Img_me, Img_sd,
                                                              Img_se, Img_s_01, Label2, Label7, Label3})
        AccessibilityMarks::leaveOut(unspoken);
    for (ImageBox *store : Img_digit)
        AccessibilityMarks::leaveOut(store);
    for (ImageBox *store : Img_z)
        AccessibilityMarks::leaveOut(store);
}

void TForm1::connectHandlers()
{
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(k1, &QAbstractButton::clicked, this, &TForm1::k1Click);
    connect(k2, &QAbstractButton::clicked, this, &TForm1::k2Click);
    connect(k3, &QAbstractButton::clicked, this, &TForm1::k3Click);
    connect(k4, &QAbstractButton::clicked, this, &TForm1::k4Click);
    connect(Btn_zd, &QAbstractButton::clicked, this, &TForm1::Btn_zdClick);
    connect(Btn_2, &QAbstractButton::clicked, this, &TForm1::Btn_2Click);
    connect(Button2, &QAbstractButton::clicked, this, &TForm1::Button2Click);
    connect(SpeedButton1, &QAbstractButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(SpeedButton2, &QAbstractButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(Button3, &QAbstractButton::clicked, this, &TForm1::Button3Click);
    connect(m_exercise.get(), &Exercise::taskShown, this, &TForm1::exerciseTaskShown);
    connect(m_exercise.get(), &Exercise::judged, this, &TForm1::exerciseJudged);
    connect(m_exercise.get(), &Exercise::movedOn, this, &TForm1::exerciseMovedOn);
    connect(m_exercise.get(), &Exercise::repeated, this, &TForm1::exerciseRepeated);
    connect(timeKey, &QShortcut::activated, this, &TForm1::timeKeyActivated);
    connect(m_stopwatch.get(), &Stopwatch::started, this, &TForm1::stopwatchStarted);
    connect(m_stopwatch.get(), &Stopwatch::paused, this, &TForm1::stopwatchPaused);
    connect(m_stopwatch.get(), &Stopwatch::cleared, this, &TForm1::stopwatchCleared);
}

// Qt paints every widget through a back buffer and copies it to the screen in one piece, so
// double-buffered painting is already on.
void TForm1::FormCreate()
{
    m_exercise->startUp();
    m_stopwatch->startUp();
}

void TForm1::Timer1Timer() { m_stopwatch->tick(); }
void TForm1::k1Click() { m_exercise->answer(*k1); }
void TForm1::k2Click() { m_exercise->answer(*k2); }
void TForm1::k3Click() { m_exercise->answer(*k3); }
void TForm1::k4Click() { m_exercise->answer(*k4); }
void TForm1::Btn_zdClick() { m_exercise->next(); }
void TForm1::Btn_2Click() { m_exercise->repeat(); }
void TForm1::Button2Click() { close(); }
void TForm1::SpeedButton1Click() { m_stopwatch->start(); }
void TForm1::SpeedButton2Click() { m_stopwatch->pause(); }
void TForm1::Button3Click() { m_stopwatch->reset(); }
void TForm1::timeKeyActivated() { announcer->say(m_stopwatch->spokenTime()); }

// The picture's words as text, and each answer button's option. The focus holder says the task
// too, so that the focus resting there at start and between the rounds speaks the task to answer.
void TForm1::exerciseTaskShown(int N, const QString &description)
{
    const QString name = QStringLiteral("Задание ") + QString::number(N);
    for (QWidget *teller : std::initializer_list<QWidget *>{Img_zad, Button1}) {
        teller->setAccessibleName(name);
        teller->setAccessibleDescription(description);
    }
    const TaskSet::Task &shown = TaskSet::task(N);
    int k = 1;
    for (PushButton *answer : {k1, k2, k3, k4})
        answer->setAccessibleName(TaskSet::spokenOption(shown, k++));
    Accessibility::valueChanged(Lbl_nz);
}

// The count that changed, and the verdict at once: a wrong one and "не выполнено" as the verdict
// label shows them, a right one, which empties the label, in a word of its own.
void TForm1::exerciseJudged(Exercise::Verdict verdict, bool setDone)
{
    switch (verdict) {
    case Exercise::Verdict::Right:
        Accessibility::valueChanged(Lbl_np);
        announcer->say(setDone ? QStringLiteral("верно. Все задания выполнены. ") + spokenCounts()
                               : QStringLiteral("верно"));
        break;
    case Exercise::Verdict::Wrong:
        Accessibility::valueChanged(Lbl_nn);
        announcer->say(L_ver->caption());
        break;
    case Exercise::Verdict::NotDone:
        announcer->say(L_ver->caption().trimmed());
        break;
    }
}

void TForm1::exerciseMovedOn(int N, const QString &description) { announcer->say(spokenTask(N, description)); }

void TForm1::exerciseRepeated(int N, const QString &description)
{
    Accessibility::valueChanged(Lbl_np);
    Accessibility::valueChanged(Lbl_nn);
    announcer->say(spokenTask(N, description, spokenCounts()));
}

// A task come on: its number in the set, the counts if given, and its whole text.
QString TForm1::spokenTask(int N, const QString &description, const QString &counts) const
{
    QString spoken = QStringLiteral("Задание %1 из %2.").arg(N).arg(m_exercise->K_z);
    if (!counts.isEmpty())
        spoken += QLatin1Char(' ') + counts;
    return spoken + QLatin1Char('\n') + description;
}

// Both counts in one sentence, each named by its group as the review names it: "Выполнено 3, ошибки 1."
QString TForm1::spokenCounts() const
{
    QString counts = QStringLiteral("%1 %2, %3 %4.")
                         .arg(GroupBox4->title())
                         .arg(m_exercise->N_p)
                         .arg(GroupBox3->title())
                         .arg(m_exercise->N_n);
    counts[0] = counts[0].toUpper();
    return counts;
}

// "старт", "пауза" and "сброс" each said as it is done, by whatever pressed it, the pause with the
// time it stands at; the time key says the time without stopping the stopwatch.
void TForm1::stopwatchStarted() { announcer->say(QStringLiteral("секундомер запущен")); }
void TForm1::stopwatchPaused() { announcer->say(QStringLiteral("пауза, ") + m_stopwatch->spokenTime()); }
void TForm1::stopwatchCleared() { announcer->say(QStringLiteral("секундомер сброшен")); }

bool TForm1::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show && !m_placed)
        placeAtFirstShow();
    return handled;
}

// At the first Show no X11 window manager has framed the window yet, so its outer size is still
// its client size: the window is centred by that, and again by its framed size once the window
// manager has published the frame's (without that second centring the client stays where it was
// centred, and the frame stands higher than the rule by half the title bar's height less the
// bottom border's: 10 pixels under openbox, 18 under metacity). Where no frame will be published
// (no window manager, Wayland; Windows, whose frame Qt knows at once) the first centring is the
// last, and nothing waits for a frame.
void TForm1::placeAtFirstShow()
{
    m_placed = true;
    centreOnDesktop();
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (FrameExtentsWatch::framesArePublished())
        connect(new FrameExtentsWatch(windowHandle()), &FrameExtentsWatch::published, this, &TForm1::centreOnDesktop);
#endif
    // A desktop that shrinks while drobi runs (a projector plugged in, the resolution lowered)
    // would leave the window partly off it, the counts and the stopwatch first.
    connect(windowHandle(), &QWindow::screenChanged, this, &TForm1::watchScreen);
    watchScreen(windowHandle()->screen());
}

void TForm1::watchScreen(QScreen *screen)
{
    disconnect(m_screenWatch);
    if (screen)
        m_screenWatch = connect(screen, &QScreen::virtualGeometryChanged, this, &TForm1::keepOnDesktop);
}

// Where the window still lies wholly on the desktop it stays, wherever the pupil put it; where
// it does not, it is centred on the desktop as it is now, as at start.
void TForm1::keepOnDesktop()
{
    const QRect desktop(QPoint(), screen()->virtualSize());
    if (!desktop.contains(windowHandle()->frameGeometry()))
        centreOnDesktop();
}

// Centred by the window's outer size on the virtual desktop, whose origin is not added. The
// frame is the one the window manager has last published, which the QWindow knows at once (the
// widget learns it only when the window is next moved). A window already there is not moved:
// each move rewrites its size hints on X11.
void TForm1::centreOnDesktop()
{
    QWindow *window = windowHandle();
    const QPoint centred = centredFramePosition(screen()->virtualSize(), window->frameGeometry().size());
    if (window->framePosition() != centred)
        window->setFramePosition(centred);
}

QPoint TForm1::centredFramePosition(const QSize &desktop, const QSize &outer)
{
    // In 64 bits, where the difference of two ints always fits; half of it, when above 0, is
    // at most half of an int.
    const auto centred = [](int desktop, int outer) {
        return int(std::max<qint64>(0, (qint64(desktop) - outer) / 2));
    };
    return {centred(desktop.width(), outer.width()), centred(desktop.height(), outer.height())};
}

// Closing the window ends the program here, however it was closed, whatever else Qt counts as
// a window still open.
void TForm1::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}
