// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QWidget>

// The mark of the focused spin field, list and chart: a frame twice as thick as the
// flat border, so that the control the keys act on is seen at a glance.
inline void drawFocusFrame(QPainter& painter, const QRect& rect)
{
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
}

inline void drawFocusMark(QWidget* widget)
{
    if (!widget->hasFocus())
        return;
    QPainter painter(widget);
    drawFocusFrame(painter, widget->rect());
}
