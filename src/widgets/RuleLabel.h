// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label whose text is a row of underscores, standing for the white line they make:
// drawn as that line, one pixel row at lineRow inside the label and across its whole
// width. Drawn as characters, the row would end where this font's underscores end,
// short of the window's edge, and at whatever height the font puts them.
class RuleLabel : public QLabel {
    Q_OBJECT
public:
    RuleLabel(const QString& underscores, int lineRow, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_lineRow;
};
