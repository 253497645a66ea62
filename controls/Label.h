// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A label that sizes itself to its caption on one line each time the caption changes, keeping
// its left edge. It paints no background, so it is transparent on whatever lies behind it. A
// colour given to it is drawn as the look in force draws it (HighContrast).
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    QColor color() const { return m_color.isValid() ? m_color : palette().color(QPalette::WindowText); }
    void setColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitCaption();

    QColor m_color; // the colour given, none when the label keeps its palette's
};
