// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultField.h"

#include "Theme.h"

ResultField::ResultField(QWidget* parent) : FlatEdit(parent)
{
    setReadOnly(true);
    setFieldColour(Theme::cream);
}
