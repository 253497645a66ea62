#pragma once

#include <QGroupBox>

// A captioned frame round a group of controls, optionally filling its inside with a colour.
class GroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit GroupBox(const QString &caption, QWidget *parent = nullptr);

    void setFill(const QColor &color);
};
