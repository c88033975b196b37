#include "ChartStyle.h"

ChartStyle ChartStyle::screen(const QString& backgroundPicture, double barWidthPercent)
{
    return {QColor(0, 128, 0), Qt::white, backgroundPicture, barWidthPercent};
}

ChartStyle ChartStyle::print(double barWidthPercent)
{
    return {Qt::white, Qt::black, QString(), barWidthPercent};
}

QFont ChartStyle::font(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Without hinting, text measures the same on screen and on a high-resolution page.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
