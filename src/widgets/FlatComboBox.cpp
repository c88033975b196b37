#include "FlatComboBox.h"

#include <QWheelEvent>

FlatComboBox::FlatComboBox(QWidget* parent) : QComboBox(parent)
{
    // Not the usual wheel focus: the wheel does not give it the focus either.
    setFocusPolicy(Qt::StrongFocus);
}

void FlatComboBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}
