// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Label.h"

#include <QEvent>

Label::Label(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    fitCaption();
}

QColor Label::color() const
{
    return palette().color(QPalette::WindowText);
}

void Label::setColor(const QColor &color)
{
    QPalette colored = palette();
    colored.setColor(QPalette::WindowText, color);
    setPalette(colored);
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitCaption();
    QLabel::changeEvent(event);
}

void Label::fitCaption()
{
    const QFontMetrics metrics = fontMetrics();
    resize(metrics.horizontalAdvance(text()), metrics.height());
}
