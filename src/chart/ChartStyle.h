#pragma once

#include <QColor>
#include <QString>

// How a result chart looks: on screen (green panel, white text, background picture)
// or on paper (white panel, black text, no picture). Everything else is shared.
struct ChartStyle {
    QColor panel;
    QColor text;
    QString backgroundPicture; // resource path of an SVG, empty for none
    double barWidthPercent = 85; // of the horizontal space given to each bar

    static ChartStyle screen(const QString& backgroundPicture, double barWidthPercent);
    static ChartStyle print(double barWidthPercent);
};
