// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

// A push button as a pupil expects it on any form: Enter and Space press it when it has the
// focus (the plain keys: with Ctrl, Shift or Alt held they do nothing), the arrow keys move the focus to the previous or next button of the same container,
// and it is never a default button.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusSibling(bool forward);

    int m_tag = 0;
};
