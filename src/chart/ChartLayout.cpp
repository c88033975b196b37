// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartLayout.h"

#include "assessment/TextRules.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Whole logical pixels keep the faces sharp on screen; on paper the rounding is invisible.
double whole(double x)
{
    return std::round(x);
}

QString qtText(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A value that cannot be drawn stands on the zero line; its mark still says what it is.
double drawable(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Front top-left, back top-left, back top-right, back bottom-right, front bottom-right,
// then back along the front face's right and top edges, one pixel inside.
QPolygonF depthFaces(const QRectF& f, const QPointF& depth)
{
    const double k = std::min({1.0, f.width(), f.height()});
    return QPolygonF({f.topLeft(),
                      f.topLeft() + depth,
                      f.topRight() + depth,
                      f.bottomRight() + depth,
                      f.bottomRight(),
                      f.bottomRight() - QPointF(k, 0),
                      f.topRight() + QPointF(-k, k),
                      f.topLeft() + QPointF(0, k)});
}

// A label centred under its tick.
struct Spot {
    double x;
    QString label;
};

// The style's label font, or a smaller one, a pixel at a time, when neighbouring labels
// centred under their ticks would come closer than one blank of their own font.
QFont labelFontKeepingApart(const std::vector<Spot>& spots, const ChartStyle& style)
{
    QFont font = style.labelFont;
    for (int size = style.labelFont.pixelSize(); size > style.smallestLabelPixelSize; --size) {
        font.setPixelSize(size);
        const QFontMetricsF metrics(font);
        const double blank = metrics.horizontalAdvance(u' ');
        bool apart = true;
        for (std::size_t i = 1; i < spots.size() && apart; ++i) {
            const double leftEnd = spots[i - 1].x + metrics.horizontalAdvance(spots[i - 1].label) / 2;
            const double rightStart = spots[i].x - metrics.horizontalAdvance(spots[i].label) / 2;
            apart = rightStart - leftEnd >= blank;
        }
        if (apart)
            return font;
    }
    font.setPixelSize(style.smallestLabelPixelSize);
    return font;
}

} // namespace

double ChartLayout::yOf(double value) const
{
    return m_scaleBottom - (value - minimum) / (maximum - minimum) * (m_scaleBottom - m_scaleTop);
}

double ChartLayout::zeroY() const
{
    return whole(yOf(0));
}

ChartLayout ChartLayout::compute(const QRectF& area,
                                 const valdorane::ChartContent& content,
                                 const ChartStyle& style,
                                 const valdorane::NumberFormat& format)
{
    ChartLayout layout;
    layout.panel = area;
    const double marginX = area.width() * style.marginPercentX / 100;
    const double marginY = area.height() * style.marginPercentY / 100;

    if (!style.backgroundPicture.isEmpty()) {
        layout.picture = QRectF(QPointF(), style.pictureSize);
        layout.picture.moveCenter(area.center());
    }

    const QFontMetricsF titleMetrics(style.titleFont);
    const QFontMetricsF labelMetrics(style.labelFont);
    const QFontMetricsF markMetrics(style.markFont);

    layout.labelFont = style.labelFont;
    layout.title = qtText(content.verdict);
    const double titleWidth = titleMetrics.horizontalAdvance(layout.title);
    layout.titleRect =
        QRectF(area.center().x() - titleWidth / 2, area.top() + marginY, titleWidth, titleMetrics.height());

    if (!content.lines.empty()) {
        // Every date labelled: dates too close for one row take a second one.
        const ChartLayout plain = layout;
        if (!layout.layOutCurves(content, style, format, 1)) {
            layout = plain;
            layout.layOutCurves(content, style, format, 2);
        }
        return layout;
    }

    const double d = whole(std::min(area.width(), area.height()) * style.depthPercent / 100 * std::numbers::sqrt2 / 2);
    layout.depth = QPointF(d, -d);

    const double markHeight = whole(markMetrics.height()) + 2; // the frame's two lines
    const double labelHeight = labelMetrics.height();
    layout.plot = QRectF(QPointF(whole(area.left() + marginX), whole(layout.titleRect.bottom() + marginY) + d),
                         QPointF(whole(area.right() - marginX) - d,
                                 whole(area.bottom() - marginY - labelHeight - style.labelGap - style.tickLength)));

    double lowest = 0;
    double highest = 0;
    for (const auto& bar : content.bars) {
        lowest = std::min(lowest, drawable(bar.value));
        highest = std::max(highest, drawable(bar.value));
    }
    layout.minimum = lowest;
    layout.maximum = highest > lowest ? highest : lowest + 1;

    // Room for the marks: above the highest bar (whose top face already takes half the
    // depth) and below the lowest negative one.
    layout.m_scaleTop = layout.plot.top();
    if (highest > 0)
        layout.m_scaleTop += std::max(0.0, style.markDistance + markHeight - d / 2);
    layout.m_scaleBottom = layout.plot.bottom();
    if (lowest < 0)
        layout.m_scaleBottom -= style.markDistance + markHeight + style.tickLength; // clear of the axis
    layout.m_scaleBottom = std::max(layout.m_scaleBottom, layout.m_scaleTop);

    if (content.bars.empty())
        return layout;

    layout.axisLine = QLineF(layout.plot.bottomLeft(), layout.plot.bottomRight());
    const double slot = layout.plot.width() / static_cast<double>(content.bars.size());
    const double barWidth = whole(slot * style.barWidthPercent / 100);
    const double zero = layout.zeroY();
    for (std::size_t i = 0; i < content.bars.size(); ++i) {
        const valdorane::ResultBar& source = content.bars[i];
        Bar bar;
        bar.label = qtText(source.label);
        bar.markText = qtText(valdorane::TextRules::valueMarkText(source.value, format));
        bar.colour = Theme::colour(source.colour);
        bar.value = source.value;

        const double left = whole(layout.plot.left() + slot * static_cast<double>(i) + (slot - barWidth) / 2);
        const double end = whole(layout.yOf(drawable(source.value)));
        bar.front = QRectF(QPointF(left, std::min(end, zero)), QPointF(left + barWidth, std::max(end, zero)));
        const QRectF& f = bar.front;
        bar.depthFaces = depthFaces(f, layout.depth);

        const double markWidth = whole(markMetrics.horizontalAdvance(bar.markText) + 2 * style.markPadding) + 2;
        if (drawable(source.value) >= 0) {
            // From the middle of the top face, upwards.
            const QPointF anchor(whole(f.center().x() + d / 2), f.top() - whole(d / 2));
            bar.markLine = QLineF(anchor, anchor - QPointF(0, style.markDistance));
            bar.markBox =
                QRectF(whole(anchor.x() - markWidth / 2), bar.markLine.y2() - markHeight, markWidth, markHeight);
        } else {
            // From the middle of the bottom edge, downwards.
            const QPointF anchor(whole(f.center().x()), f.bottom());
            bar.markLine = QLineF(anchor, anchor + QPointF(0, style.markDistance));
            bar.markBox = QRectF(whole(anchor.x() - markWidth / 2), bar.markLine.y2(), markWidth, markHeight);
        }

        const double centre = whole(f.center().x());
        bar.tick = QLineF(centre, layout.plot.bottom(), centre, layout.plot.bottom() + style.tickLength);
        layout.bars.push_back(bar);
    }

    std::vector<Spot> spots;
    for (const Bar& bar : layout.bars)
        spots.push_back({bar.tick.x1(), bar.label});
    layout.labelFont = labelFontKeepingApart(spots, style);
    const QFontMetricsF chosen(layout.labelFont);
    for (Bar& bar : layout.bars) {
        const double width = chosen.horizontalAdvance(bar.label);
        bar.labelRect = QRectF(bar.tick.x1() - width / 2, bar.tick.y2() + style.labelGap, width, chosen.height());
    }
    return layout;
}

bool ChartLayout::layOutCurves(const valdorane::ChartContent& content,
                               const ChartStyle& style,
                               const valdorane::NumberFormat& format,
                               int labelRows)
{
    const double marginX = panel.width() * style.marginPercentX / 100;
    const double marginY = panel.height() * style.marginPercentY / 100;
    const QFontMetricsF labelMetrics(style.labelFont);
    const QFontMetricsF markMetrics(style.markFont);
    const double markHeight = whole(markMetrics.height()) + 2; // the frame's two lines
    labelFont = style.labelFont;
    legendFont = style.labelFont;

    // The legends in one row under the title, centred: a stroke of each line's colour, then its label.
    const double legendTop = whole(titleRect.bottom() + marginY / 2);
    double legendWidth = 0;
    for (const valdorane::ChartLine& line : content.lines) {
        Curve curve;
        curve.label = qtText(line.label);
        curve.colour = line.colour ? Theme::colour(*line.colour) : style.text;
        curves.push_back(curve);
        legendWidth += style.legendSampleLength + style.legendGap + labelMetrics.horizontalAdvance(curve.label);
    }
    legendWidth += 3 * style.legendGap * static_cast<double>(curves.size() - 1);
    double x = whole(panel.center().x() - legendWidth / 2);
    for (Curve& curve : curves) {
        const double middle = legendTop + labelMetrics.height() / 2;
        curve.legendSample = QLineF(x, middle, x + style.legendSampleLength, middle);
        x += style.legendSampleLength + style.legendGap;
        const double width = labelMetrics.horizontalAdvance(curve.label);
        curve.legendRect = QRectF(x, legendTop, width, labelMetrics.height());
        x += width + 3 * style.legendGap;
    }

    plot = QRectF(QPointF(whole(panel.left() + marginX), whole(legendTop + labelMetrics.height() + marginY)),
                  QPointF(whole(panel.right() - marginX),
                          whole(panel.bottom() - marginY - labelRows * labelMetrics.height() - style.labelGap -
                                style.tickLength)));

    // The value scale from zero, with room for the marks above the first line and
    // below the others.
    double highest = 0;
    double lowest = 0;
    double widest = 0;
    for (const valdorane::ChartLine& line : content.lines)
        for (const double value : line.values)
            if (std::isfinite(value)) {
                highest = std::max(highest, value);
                lowest = std::min(lowest, value);
                widest = std::max(
                    widest, markMetrics.horizontalAdvance(qtText(valdorane::TextRules::valueMarkText(value, format))));
            }
    minimum = lowest;
    maximum = highest > lowest ? highest : lowest + 1;
    const double markRoom = style.pointRadius + style.curveMarkDistance + markHeight;
    m_scaleTop = plot.top() + markRoom;
    m_scaleBottom = std::max(m_scaleTop, plot.bottom() - (curves.size() > 1 ? markRoom : style.pointRadius));

    if (content.points.empty())
        return true;
    axisLine = QLineF(plot.bottomLeft(), plot.bottomRight());

    // Each point at its date, the first and last inset so that their labels and marks stay inside.
    double widestLabel = 0;
    for (const valdorane::ChartPoint& point : content.points)
        widestLabel = std::max(widestLabel, labelMetrics.horizontalAdvance(qtText(point.label)));
    const double inset = std::max(widestLabel, widest + 2 * style.markPadding + 2) / 2 + 1;
    const double first = content.points.front().position;
    const double last = content.points.back().position;
    const double left = plot.left() + inset;
    const double span = std::max(0.0, plot.right() - inset - left);
    auto xOf = [&](double position) {
        return whole(last > first ? left + (position - first) / (last - first) * span : left + span / 2);
    };

    std::vector<Spot> spots;
    for (const valdorane::ChartPoint& point : content.points) {
        const double at = xOf(point.position);
        spots.push_back({at, qtText(point.label)});
        axisLabels.push_back(
            {qtText(point.label), QLineF(at, plot.bottom(), at, plot.bottom() + style.tickLength), {}});
    }
    labelFont = labelFontKeepingApart(spots, style);
    const QFontMetricsF chosen(labelFont);
    const double blank = chosen.horizontalAdvance(u' ');
    // Dates too close to be read apart go to the next row, from today's leftwards;
    // past the last row, the earlier one is left out, and the layout says so.
    std::vector<double> keptLeft(static_cast<std::size_t>(labelRows), panel.right() + blank);
    bool everyDate = true;
    for (auto label = axisLabels.rbegin(); label != axisLabels.rend(); ++label) {
        const double width = chosen.horizontalAdvance(label->text);
        bool placed = false;
        for (std::size_t row = 0; row < keptLeft.size() && !placed; ++row) {
            const QRectF rect(label->tick.x1() - width / 2,
                              label->tick.y2() + style.labelGap + static_cast<double>(row) * chosen.height(),
                              width,
                              chosen.height());
            if (rect.right() + blank <= keptLeft[row]) {
                label->rect = rect;
                keptLeft[row] = rect.left();
                placed = true;
            }
        }
        if (!placed) {
            label->text.clear();
            everyDate = false;
        }
    }

    for (std::size_t l = 0; l < curves.size(); ++l) {
        Curve& curve = curves[l];
        const std::vector<double>& values = content.lines[l].values;
        const bool above = l == 0;
        QPolygonF segment;
        double keptEdge = panel.right() + 1;
        std::vector<CurvePoint> points;
        for (std::size_t i = 0; i < content.points.size(); ++i) {
            const double value = i < values.size() ? values[i] : std::nan("");
            if (!std::isfinite(value)) {
                if (!segment.isEmpty())
                    curve.segments.push_back(segment);
                segment.clear();
                continue;
            }
            CurvePoint point;
            point.at = QPointF(axisLabels[i].tick.x1(), whole(yOf(value)));
            point.markText = qtText(valdorane::TextRules::valueMarkText(value, format));
            segment.append(point.at);
            points.push_back(point);
        }
        if (!segment.isEmpty())
            curve.segments.push_back(segment);

        // A mark that would cover its neighbour's is left out, the latest kept.
        for (auto point = points.rbegin(); point != points.rend(); ++point) {
            const double width = whole(markMetrics.horizontalAdvance(point->markText) + 2 * style.markPadding) + 2;
            const double start = above ? point->at.y() - style.pointRadius : point->at.y() + style.pointRadius;
            const double end = above ? start - style.curveMarkDistance : start + style.curveMarkDistance;
            const QRectF box(whole(point->at.x() - width / 2), above ? end - markHeight : end, width, markHeight);
            if (box.right() + 1 <= keptEdge) {
                point->markLine = QLineF(point->at.x(), start, point->at.x(), end);
                point->markBox = box;
                keptEdge = box.left();
            } else {
                point->markText.clear();
            }
        }
        curve.points = std::move(points);
    }
    return everyDate;
}
