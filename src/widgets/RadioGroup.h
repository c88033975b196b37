// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The panel holding one group of FlatRadioButtons. Assistive technology sees a
// grouping, named by its accessible name or else by the label whose buddy it is.
class RadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);
};
