// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlatCheckBox.h"

#include "Theme.h"

#include <QPainter>

namespace {
constexpr int indicator = 12;
constexpr int gap = 5;
} // namespace

FlatCheckBox::FlatCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    // Not a text field: a context-menu request goes on to the window.
    setContextMenuPolicy(Qt::NoContextMenu);
}

QSize FlatCheckBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {indicator + gap + metrics.horizontalAdvance(text()) + 2, std::max(indicator, metrics.height()) + 2};
}

void FlatCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1.5, (height() - indicator) / 2.0 + 0.5, indicator - 1, indicator - 1);
    painter.setPen(QPen(Qt::white, 1.4));
    painter.setBrush(Theme::indicatorGreen);
    painter.drawRect(box);
    if (isChecked()) {
        QPen tick(Qt::white, 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        const QPointF points[] = {
            box.topLeft() + QPointF(2.5, 5.5), box.topLeft() + QPointF(4.5, 8), box.topLeft() + QPointF(8.5, 2.5)};
        painter.drawPolyline(points, 3);
    }
    const QRect textRect = rect().adjusted(indicator + gap, 0, 0, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        const QRect bounds = painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds.adjusted(-1, 0, 1, -1));
    }
}

bool FlatCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}
