#include "ChartStyle.h"

ChartStyle ChartStyle::screen(const QString& backgroundPicture, double barWidthPercent)
{
    return {QColor(0, 128, 0), Qt::white, backgroundPicture, barWidthPercent};
}

ChartStyle ChartStyle::print(double barWidthPercent)
{
    return {Qt::white, Qt::black, QString(), barWidthPercent};
}
