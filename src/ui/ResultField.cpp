#include "ResultField.h"

ResultField::ResultField(QWidget* parent) : FlatEdit(parent)
{
    setReadOnly(true);
    setFieldColour(QColor(255, 248, 179));
}
