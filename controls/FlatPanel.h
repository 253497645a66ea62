// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

// A flat panel: a plain 1-pixel border in the window-frame colour round an area filled with
// the panel's colour, or with its stand-in in the high-contrast look: a broken one is drawn as
// four pieces with the panel's background between them.
class FlatPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FlatPanel(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
