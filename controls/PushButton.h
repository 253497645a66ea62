// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A push button as a pupil expects it on any form: Enter and Space press it when it has the
// focus (the plain keys: with Ctrl, Shift or Alt held they do nothing), the arrow keys move the
// focus to the previous or next button of the same container, and it is never a default button.
//
// A key held down presses it once, however often the keyboard repeats the key: a press counts
// only once the key's last press was let go, and a repeat (KeyRepeat) never counts. A release
// that is not marked as a repeat is taken for the key let go: where it was a repeat after all,
// Space has clicked once then, and the rest of the hold does nothing.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void focusSibling(bool forward);

    int m_tag = 0;
    int m_heldKey = 0; // Enter or Space, from the press that pressed this button until let go
    bool m_pressRepeats = false; // what the ShortcutOverride said of the press that follows it
};
