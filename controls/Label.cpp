// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Label.h"

#include "HighContrast.h"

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

void Label::setColor(const QColor &color)
{
    m_color = color;
    QPalette colored = palette();
    colored.setColor(QPalette::WindowText, HighContrast::drawn(color).color);
    setPalette(colored);
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitCaption();
    // The window's palette changes with the look; the label's own colour follows it. Set again
    // only when it differs, so the palette change this makes ends here.
    if (event->type() == QEvent::PaletteChange && m_color.isValid()
        && palette().color(QPalette::WindowText) != HighContrast::drawn(m_color).color)
        setColor(m_color);
    QLabel::changeEvent(event);
}

void Label::fitCaption()
{
    const QFontMetrics metrics = fontMetrics();
    resize(metrics.horizontalAdvance(text()), metrics.height());
}
