#include "GroupBox.h"

GroupBox::GroupBox(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
{
}

void GroupBox::setFill(const QColor &color)
{
    QPalette filled = palette();
    filled.setColor(QPalette::Window, color);
    setPalette(filled);
    setAutoFillBackground(true);
}
