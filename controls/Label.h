// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A label that sizes itself to its caption on one line each time the caption changes, keeping
// its left edge. It paints no background, so it is transparent on whatever lies behind it.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    QColor color() const;
    void setColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitCaption();
};
