#include "ResultField.h"

#include "Theme.h"

ResultField::ResultField(QWidget* parent) : FlatEdit(parent)
{
    setReadOnly(true);
    setFieldColour(Theme::cream);
}
