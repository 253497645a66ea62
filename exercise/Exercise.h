// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>

#include <array>
#include <vector>

class Announcer;
class FlatPanel;
class ImageBox;
class Label;
class PushButton;
class QAbstractButton;
class Shape;

// The controls of the window that the exercise reads and changes.
struct ExerciseControls
{
    std::vector<ImageBox *> tasks;    // Img_z1, Img_z2, ...: task N's picture, its Tag the right answer
    ImageBox *Img_zad;                // the task on screen
    Shape *Shp_z;                     // the frame round it
    Label *Lbl_zad;                   // heading "Задание  N"
    Label *Lbl_nz;                    // the number of the task on screen
    Label *Lbl_np;                    // right answers
    Label *Lbl_nn;                    // wrong answers
    Label *L_ver;                     // verdict
    std::array<PushButton *, 4> answers; // k1 to k4, each saying its task's option to a screen reader
    FlatPanel *ind;                   // the bar above the pressed answer button
    PushButton *Btn_zd;               // "далее"
    PushButton *Btn_2;                // "повторить"
    PushButton *Button1;              // the unseen focus holder, where Tab comes round between the rounds
    QAbstractButton *stopwatchReset;  // "сброс", pressed when the set is repeated
    Announcer *announcer;             // tells a screen reader each verdict and each new task
};

// The set of tasks (exercise/TaskSet.h): showing a task, judging answers, moving on and repeating the set.
class Exercise
{
public:
    static inline const QColor right{0, 255, 0}; // lime
    static inline const QColor wrong{255, 0, 0}; // red

    explicit Exercise(const ExerciseControls &controls);

    // The heading over task N: "Задание  N".
    static QString heading(int N);

    // Empties the verdict, zeroes the count labels and shows the first task.
    void startUp();

    // Puts task N (1 to K_z) on the screen.
    void ShowTask(int N);

    // Judges the answer given by one of the four answer buttons; its Tag is the answer.
    void answer(const PushButton &button);

    // Moves on to the next task if the one on screen is answered right, else says it is not.
    void next();

    // Starts a finished set again from the first task, with fresh counts and the stopwatch reset.
    void repeat();

    int N_z = 1;        // the task on screen
    const int K_z;      // tasks in the set
    int Otv = 0;        // the right answer to the task on screen
    int Vyp = 0;        // 1 once the task on screen is answered right
    int N_p = 0;        // right answers in this pass
    int N_n = 0;        // wrong answers in this pass

private:
    bool taskDone() const;
    // What a screen reader says when task N has come on (after ShowTask(N)): its number, the
    // counts if given, and its whole text.
    QString taskAnnouncement(int N, const QString &counts = QString()) const;

    ExerciseControls c;
};
