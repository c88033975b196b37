// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A panel filled with one flat colour, without bevel or caption: the bands that
// hold the product banners. Clicks on it do nothing.
class BandPanel : public QWidget {
    Q_OBJECT
public:
    explicit BandPanel(const QColor& colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};
