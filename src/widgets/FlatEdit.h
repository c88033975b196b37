// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A single-line text field in the window's flat look: a thin border instead of a
// sunken frame, and a background colour of its own.
class FlatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FlatEdit(QWidget* parent = nullptr);

    void setFieldColour(const QColor& colour);
    // Letters become capitals as they are typed or pasted.
    void setUpperCase(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
};
