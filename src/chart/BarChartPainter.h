#pragma once

#include "ChartStyle.h"
#include "NumberFormat.h"
#include "ResultBar.h"

#include <QRectF>

class QPainter;

// Draws chart content (verdict line + bars) into any rectangle of any painter, so
// the screen widget and the printed sheet show the same vector drawing.
class BarChartPainter {
public:
    static void paint(QPainter& painter,
                      const QRectF& area,
                      const valdorane::ChartContent& content,
                      const ChartStyle& style,
                      const valdorane::NumberFormat& format);
};
