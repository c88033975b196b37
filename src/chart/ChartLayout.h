// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/NumberFormat.h"
#include "assessment/ResultBar.h"
#include "chart/ChartStyle.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

// Where everything of one chart goes, in the coordinates of the area it was laid out
// in. Pure geometry: the paint step only draws what is here.
struct ChartLayout {
    struct Bar {
        QString label;
        QString markText;
        QColor colour;
        double value = 0;
        QRectF front; // the face towards the viewer, between the zero line and the value
        // The top and right-hand depth faces as one polygon in the bar's colour, with a
        // one-pixel strip under the front face's inner edges, so that no background shows
        // through the antialiased seams between the faces.
        QPolygonF depthFaces;
        QLineF markLine; // from the bar's end to its mark box
        QRectF markBox;
        QRectF labelRect; // under the bottom axis
        QLineF tick;
    };

    // A value on a curve, with its mark above it (the first line) or below it (the others).
    struct CurvePoint {
        QPointF at;
        QString markText;
        QLineF markLine;
        QRectF markBox;
    };
    // A line through its points, broken where a point has no value.
    struct Curve {
        QString label;
        QColor colour;
        std::vector<QPolygonF> segments;
        std::vector<CurvePoint> points;
        QLineF legendSample;
        QRectF legendRect;
    };
    // A date under the time axis of a curve chart.
    struct AxisLabel {
        QString text;
        QLineF tick;
        QRectF rect;
    };

    QRectF panel;
    QRectF picture; // empty when the style has no picture
    QString title;
    QRectF titleRect;
    QRectF plot;        // the front plane of the bars; the depth goes beyond its top and right
    QPointF depth;      // the shift from the front to the back plane (x right, y negative: up)
    double minimum = 0; // the value scale, always including zero
    double maximum = 1;
    QLineF axisLine; // the bottom axis, drawn only when there are bars
    QFont labelFont; // the style's, or smaller where the labels would come too close
    std::vector<Bar> bars;
    // A curve chart has curves and axis labels instead of bars.
    std::vector<Curve> curves;
    std::vector<AxisLabel> axisLabels;
    QFont legendFont;

    double yOf(double value) const;
    double zeroY() const; // on a whole pixel, where the bars start

    static ChartLayout compute(const QRectF& area,
                               const valdorane::ChartContent& content,
                               const ChartStyle& style,
                               const valdorane::NumberFormat& format);

private:
    // False when a date label had to be left out for want of room in `labelRows` rows.
    bool layOutCurves(const valdorane::ChartContent& content,
                      const ChartStyle& style,
                      const valdorane::NumberFormat& format,
                      int labelRows);

    double m_scaleTop = 0; // where `maximum` and `minimum` lie
    double m_scaleBottom = 0;
};
