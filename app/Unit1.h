// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Exercise.h"
#include "Stopwatch.h"

#include <QWidget>

#include <array>
#include <vector>

class Announcer;
class FlatPanel;
class GroupBox;
class ImageBox;
class Label;
class PushButton;
class QScreen;
class QShortcut;
class QTimer;
class Shape;
class SpeedButton;

// The program's one window: every control, and a handler for each event the program answers.
// Every control also carries its name as its objectName.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    TForm1();

    Exercise &exercise() { return *m_exercise; }
    Stopwatch &stopwatch() { return *m_stopwatch; }

    // On the window
    Label *L_tema;
    Label *L_ver;
    Label *Lbl_zad;
    Shape *Shp_z;
    ImageBox *Img_zad;
    ImageBox *Image1;
    PushButton *Button1;
    GroupBox *GroupBox2;
    GroupBox *GroupBox3;
    GroupBox *GroupBox4;
    GroupBox *GB1;
    GroupBox *GroupBox1;
    std::array<ImageBox *, 10> Img_digit; // Img_0 ... Img_9
    std::vector<ImageBox *> Img_z;        // Img_z1, Img_z2, ...: one store per task of TaskSet
    QTimer *Timer1;
    Announcer *announcer; // what a screen reader is told at once: verdicts, the new task

    // In the three count groups
    Label *Lbl_nz;
    Label *Lbl_np;
    Label *Lbl_nn;

    // In "выбор ответа"
    PushButton *k1;
    PushButton *k2;
    PushButton *k3;
    PushButton *k4;
    FlatPanel *ind;
    PushButton *Btn_zd;
    PushButton *Btn_2;
    PushButton *Button2;

    // In "секундомер"
    Shape *Shape2;
    Label *Label1;
    Label *Label8;
    Label *Label9;
    ImageBox *Img_he;
    Label *Label2;
    ImageBox *Img_md;
    ImageBox *Img_me;
    Label *Label7;
    ImageBox *Img_sd;
    ImageBox *Img_se;
    Label *Label3;
    ImageBox *Img_s_01;
    SpeedButton *SpeedButton1;
    SpeedButton *SpeedButton2;
    SpeedButton *Button3;
    QShortcut *timeKey; // says the stopwatch's time to a screen reader

    // Where the frame of that outer size goes, centred on a desktop of that size, a negative
    // place raised to 0; any sizes a screen may report, even those of a scale factor of 0 or nan.
    static QPoint centredFramePosition(const QSize &desktop, const QSize &outer);

public slots:
    void FormCreate();
    void Timer1Timer();
    void k1Click();
    void k2Click();
    void k3Click();
    void k4Click();
    void Btn_zdClick();
    void Btn_2Click();
    void Button2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button3Click();
    void timeKeyActivated();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void define();
    void connectHandlers();
    void followTheContrastPreference();
    void showContrast(bool high);
    void placeAtFirstShow();
    void centreOnDesktop();
    void watchScreen(QScreen *screen);
    void keepOnDesktop();

    // What a screen reader is told of the exercise, as the exercise says it happened.
    void exerciseTaskShown(int N, const QString &description);
    void exerciseJudged(Exercise::Verdict verdict, bool setDone);
    void exerciseMovedOn(int N, const QString &description);
    void exerciseRepeated(int N, const QString &description);
    QString spokenTask(int N, const QString &description, const QString &counts = QString()) const;
    QString spokenCounts() const;
    // What a screen reader is told of the stopwatch, as the stopwatch says it happened.
    void stopwatchStarted();
    void stopwatchPaused();
    void stopwatchCleared();

    bool m_placed = false;
    QMetaObject::Connection m_screenWatch; // to the desktop size of the screen the window is on
    std::unique_ptr<Exercise> m_exercise;
    std::unique_ptr<Stopwatch> m_stopwatch;
};
