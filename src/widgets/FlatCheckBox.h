// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>

// A check box in the pages' flat look, drawn like FlatRadioButton: a white square on
// dark green, a white tick when checked, the caption beside it in the palette's text
// colour. The whole box takes the click. As a QCheckBox it keeps its keys (Space),
// its "checked" property, toggled() and its accessibility.
class FlatCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit FlatCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
