// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/SheetRenderer.h"

#include "chart/BarChartPainter.h"
#include "chart/ChartStyle.h"
#include "printing/LabelText.h"
#include "printing/ReportSheet.h"
#include "qtsupport/Picture.h"
#include "qtsupport/QtNumberFormat.h"
#include "qtsupport/Theme.h"

#include <QFontInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal millimetresPerInch = 25.4;
constexpr qreal marginMillimetres = 10;

// Millimetres to the pixels of the painter's device.
class Scale {
public:
    explicit Scale(const QPaintDevice& device)
        : m_x(device.logicalDpiX() / millimetresPerInch), m_y(device.logicalDpiY() / millimetresPerInch)
    {
    }
    QRectF operator()(const QRectF& mm) const
    {
        return {mm.x() * m_x, mm.y() * m_y, mm.width() * m_x, mm.height() * m_y};
    }

private:
    qreal m_x;
    qreal m_y;
};

void paintLabel(QPainter& painter, const SheetLabel& label, const QRectF& box)
{
    painter.fillRect(box, label.fill);
    if (label.text.isEmpty())
        return;
    const QFont own = LabelText::font(label.pointSize, label.bold);
    const LabelText::Layout layout = LabelText::fit(label.text, own, box.size(), painter.device());
    painter.setFont(layout.font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(layout.font, painter.device());
    // A shrunk single line keeps the baseline of its own size, in line with its row.
    qreal baseline = box.top() + (layout.lines.size() == 1 ? QFontMetricsF(own, painter.device()) : metrics).ascent();
    for (const QString& line : layout.lines) {
        QString ink = line;
        while (ink.endsWith(u' '))
            ink.chop(1);
        // Aligned as typed, trailing blanks included (an empty date keeps its year's
        // room), but never started left of the box.
        const qreal width = metrics.horizontalAdvance(line);
        qreal x = box.left();
        if (label.alignment & Qt::AlignRight)
            x = std::max(box.left(), box.right() - width);
        else if (label.alignment & Qt::AlignHCenter)
            x = std::max(box.left(), box.left() + (box.width() - width) / 2);
        painter.drawText(QPointF(x, baseline), ink);
        baseline += metrics.height();
    }
}

void paintPicture(QPainter& painter, const SheetPicture& picture, const QRectF& box)
{
    Picture::drawSvg(painter, picture.resource, box);
}

// The chart is drawn at its screen size in logical pixels, scaled into the box,
// so it keeps its proportions and stays vector graphics on every device.
void paintChart(QPainter& painter, const ReportSheet& sheet, const QRectF& box)
{
    const SheetChartArea& area = sheet.chartArea();
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / area.logicalSize.width(), box.height() / area.logicalSize.height());
    const QRectF logical(QPointF(0, 0), area.logicalSize);
    painter.setClipRect(logical, Qt::IntersectClip);
    BarChartPainter::paint(
        painter, logical, sheet.chart(), ChartStyle::print(sheet.barWidthPercent()), QtNumberFormat::system());
    painter.restore();
}

} // namespace

const QString SheetRenderer::jobTitle = QStringLiteral(" Aperçu avant impression");

void SheetRenderer::paint(QPainter& painter, const ReportSheet& sheet)
{
    const Scale toDevice(*painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const SheetLabel& label : sheet.labels())
        paintLabel(painter, label, toDevice(label.box));
    for (const SheetPicture& picture : sheet.pictures())
        paintPicture(painter, picture, toDevice(picture.box));
    // A sheet without a chart area (the synthesis) has no chart to print.
    if (!sheet.chartArea().box.isEmpty())
        paintChart(painter, sheet, toDevice(sheet.chartArea().box));
    painter.restore();
}

void SheetRenderer::paintFoot(QPainter& painter, const QString& left, const QString& right)
{
    // The sheets' labels and strips end by 277.5 mm, past the 277 mm of the page's
    // text area; the foot keeps 1 mm from them and 5 mm from the paper's edge. Its
    // column is the footer lines' own, 14.8 to 188.6 mm.
    constexpr qreal top = 278.5;
    constexpr qreal height = 3.5;
    constexpr qreal pointSize = 8;
    constexpr qreal numberWidth = 30;
    const auto label = [&](const QRectF& box, const QString& text, Qt::Alignment alignment) {
        SheetLabel made;
        made.box = box;
        made.text = text;
        made.pointSize = pointSize;
        made.alignment = alignment;
        return made;
    };
    const Scale toDevice(*painter.device());
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const SheetLabel& part : {label(QRectF(14.8, top, 173.8 - numberWidth, height), left, Qt::AlignLeft),
                                   label(QRectF(188.6 - numberWidth, top, numberWidth, height), right, Qt::AlignRight)})
        paintLabel(painter, part, toDevice(part.box));
    painter.restore();
}

void SheetRenderer::setUpPage(QPagedPaintDevice& device)
{
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    QPageLayout::Portrait,
                    QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
                    QPageLayout::Millimeter));
}

QImage SheetRenderer::toImage(const ReportSheet& sheet, int dotsPerInch)
{
    const qreal dotsPerMm = dotsPerInch / millimetresPerInch;
    QImage image(static_cast<int>(std::lround(210 * dotsPerMm)),
                 static_cast<int>(std::lround(297 * dotsPerMm)),
                 QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerMm * 1000));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(marginMillimetres * dotsPerMm, marginMillimetres * dotsPerMm);
    paint(painter, sheet);
    return image;
}

QString SheetRenderer::missingFont(const ReportSheet& sheet)
{
    for (const SheetLabel& label : sheet.labels()) {
        const QFont font = LabelText::font(label.pointSize, label.bold);
        const QRawFont raw = QRawFont::fromFont(font);
        // With no font at all Qt draws boxes from an engine of no family.
        const bool real = !QFontInfo(font).family().isEmpty() && raw.isValid();
        // Other characters may come from a fallback font; these the sheet's own must have.
        const bool hasGlyphs = real && std::all_of(label.text.begin(), label.text.end(), [&](QChar c) {
                                   return c.unicode() >= 128 || !c.isLetterOrNumber() || raw.supportsCharacter(c);
                               });
        if (!hasGlyphs)
            return font.family();
    }
    return {};
}
