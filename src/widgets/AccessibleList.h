// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QComboBox;

namespace Accessibility {

// A drop-down list as screen readers should meet it: named by its caption (Qt names
// a list by its item on Linux), its item as its value and its text, and an item
// chosen while it has the focus told at once, since screen readers say nothing on
// the events Qt sends when a closed list changes. To be called as soon as the list
// is made: Qt keeps the interface it first makes, and even a description set makes one.
void nameList(QComboBox* list, const QString& caption);

} // namespace Accessibility
