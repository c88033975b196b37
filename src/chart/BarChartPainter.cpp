#include "BarChartPainter.h"

#include <QPainter>

void BarChartPainter::paint(QPainter& painter,
                            const QRectF& area,
                            const valdorane::ChartContent& content,
                            const ChartStyle& style,
                            const valdorane::NumberFormat&)
{
    // Placeholder until the real painter lands: panel and title only.
    painter.fillRect(area, style.panel);
    painter.setPen(style.text);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(content.verdict));
}
