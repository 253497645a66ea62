// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Announcer.h"

#include "AccessibilityMarks.h"

#include <QAccessible>
#include <QLabel>
#include <QTimer>

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    AccessibilityMarks::leaveOut(this);
#else
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("announced"));
    m_text->setTextFormat(Qt::PlainText);
    // No room of its own: a review of the window finds nothing of it on any line.
    m_text->setFixedSize(0, 0);
#endif
    hide();
}

void Announcer::say(const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From the window, which a screen reader always has in view; the announcer is not in the tree.
    QAccessibleAnnouncementEvent event(window(), text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    if (m_waiting.isEmpty())
        QTimer::singleShot(0, this, &Announcer::showWaiting);
    m_waiting.append(text);
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Each text a sentence of its own, all on one line, as a braille display shows them.
void Announcer::showWaiting()
{
    QString shown;
    for (const QString &text : std::as_const(m_waiting)) {
        if (!shown.isEmpty())
            shown += shown.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ");
        shown += text;
    }
    m_waiting.clear();
    hide();
    m_text->setText(shown.replace(QLatin1Char('\n'), QLatin1Char(' ')));
    show();
}
#endif
