// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/BarChartPainter.h"
#include "chart/ChartLayout.h"
#include "chart/ChartStyle.h"
#include "qtsupport/QtNumberFormat.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <cmath>

using valdorane::ChartContent;
using valdorane::ResultBar;
namespace colours = valdorane::colours;

Q_DECLARE_METATYPE(valdorane::ChartContent)

namespace {

const QRectF screenArea(0, 0, 369, 289);
const QRectF echelleArea(0, 0, 345, 289);
const QRectF sheetArea(0, 0, 495, 305);
const QRectF echelleSheetArea(0, 0, 495, 272);

valdorane::NumberFormat french()
{
    return QtNumberFormat::of(QLocale(QLocale::French, QLocale::France));
}

ChartContent clinical(double loss = 15)
{
    return {"Dénutrition légère",
            {{"ACTUEL", colours::orange, 53},
             {"HABITUEL", colours::orange, 68},
             {"PERTE", colours::orange, loss},
             {"QUETELET", colours::red, 18.3391003460208}}};
}

ChartContent biological(bool jong)
{
    ChartContent content{"Dénutrition modérée",
                         {{"BUZBY", colours::red, 88.7044705882353},
                          {"CARPENTIER", colours::orange, 0.328185328185328},
                          {"ELMORE", colours::orange, 687.0098},
                          {"RAINEY", colours::orange, 1.715}}};
    if (jong)
        content.bars.insert(content.bars.begin() + 3, ResultBar{"JONG", colours::orange, 1.0829});
    return content;
}

QStringList labels(const ChartLayout& layout)
{
    QStringList list;
    for (const auto& bar : layout.bars)
        list.append(bar.label);
    return list;
}

QStringList marks(const ChartLayout& layout)
{
    QStringList list;
    for (const auto& bar : layout.bars)
        list.append(bar.markText);
    return list;
}

// Three consultations, 60 and 40 days apart, the second without a height.
ChartContent followUp()
{
    const double none = std::nan("");
    return {"Suivi pondéral",
            {},
            {{"12/09/2026", 0}, {"11/11/2026", 60}, {"21/12/2026", 100}},
            {{"Poids (kg)", colours::orange, {60, 56, 53}},
             {"IMC (kg/m2)", std::nullopt, {20.7612456747405, none, 18.3391003460208}}}};
}

bool contains(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() && inner.right() <= outer.right() && inner.top() >= outer.top() &&
           inner.bottom() <= outer.bottom();
}

} // namespace

class TestChartLayout : public QObject {
    Q_OBJECT
private slots:
    void clinicalBarsInOrder();
    void biologicalBarsWithAndWithoutJong_data();
    void biologicalBarsWithAndWithoutJong();
    void negativeLossHangsBelowZero();
    void markTextsUnderFrenchSettings_data();
    void markTextsUnderFrenchSettings();
    void marksFollowTheLocaleSeparators_data();
    void marksFollowTheLocaleSeparators();
    void barWidthIsAShareOfItsSpace_data();
    void barWidthIsAShareOfItsSpace();
    void everythingFitsThePanel_data();
    void everythingFitsThePanel();
    void emptyChartHasOnlyPanelPictureAndTitle();
    void pictureOnlyOnScreen();
    void paintedColours();
    void depthFacesAsDrawn_data();
    void depthFacesAsDrawn();
    void labelsKeepABlankApart_data();
    void labelsKeepABlankApart();
    void printedChartIsVector();
    void curvePointsAtTheirDates_data();
    void curvePointsAtTheirDates();
    void curveDatesTooCloseTakeASecondRow();
    void curvePainted();
};

void TestChartLayout::clinicalBarsInOrder()
{
    const auto layout = ChartLayout::compute(screenArea, clinical(), ChartStyle::print(85), french());
    QCOMPARE(labels(layout), QStringList({"ACTUEL", "HABITUEL", "PERTE", "QUETELET"}));
    QCOMPARE(layout.bars[0].colour, QColor(255, 128, 0));
    QCOMPARE(layout.bars[2].colour, QColor(255, 128, 0));
    QCOMPARE(layout.bars[3].colour, QColor(255, 0, 0));
    QCOMPARE(layout.title, QStringLiteral("Dénutrition légère"));

    for (std::size_t i = 0; i < layout.bars.size(); ++i) {
        const auto& bar = layout.bars[i];
        QCOMPARE(bar.front.bottom(), layout.zeroY());
        if (i > 0)
            QVERIFY(bar.front.left() > layout.bars[i - 1].front.right());
        // Heights follow the values (to the rounding of whole pixels).
        const double expected = bar.value / 68 * layout.bars[1].front.height();
        QVERIFY2(std::abs(bar.front.height() - expected) <= 1, qPrintable(bar.label));
        // Label centred under its bar, below the axis.
        QVERIFY(std::abs(bar.labelRect.center().x() - bar.front.center().x()) <= 0.5);
        QVERIFY(bar.labelRect.top() > layout.axisLine.y1());
    }
    // Without negative values the bars stand on the bottom axis.
    QCOMPARE(layout.zeroY(), layout.axisLine.y1());
    // The depth goes up and to the right.
    QVERIFY(layout.depth.x() > 0);
    QCOMPARE(layout.depth.y(), -layout.depth.x());
    const QRectF faces = layout.bars[0].depthFaces.boundingRect();
    QCOMPARE(faces.top(), layout.bars[0].front.top() + layout.depth.y());
    QCOMPARE(faces.right(), layout.bars[0].front.right() + layout.depth.x());
}

void TestChartLayout::biologicalBarsWithAndWithoutJong_data()
{
    QTest::addColumn<bool>("jong");
    QTest::addColumn<QStringList>("expectedLabels");
    QTest::addColumn<QStringList>("expectedMarks");
    QTest::newRow("four bars") << false << QStringList{"BUZBY", "CARPENTIER", "ELMORE", "RAINEY"}
                               << QStringList{"88,7", "0,33", "687,01", "1,72"};
    QTest::newRow("fifth bar before RAINEY") << true << QStringList{"BUZBY", "CARPENTIER", "ELMORE", "JONG", "RAINEY"}
                                             << QStringList{"88,7", "0,33", "687,01", "1,08", "1,72"};
}

void TestChartLayout::biologicalBarsWithAndWithoutJong()
{
    QFETCH(bool, jong);
    QFETCH(QStringList, expectedLabels);
    QFETCH(QStringList, expectedMarks);
    const auto layout = ChartLayout::compute(screenArea, biological(jong), ChartStyle::screen({}, 85), french());
    QCOMPARE(labels(layout), expectedLabels);
    QCOMPARE(marks(layout), expectedMarks);
    QCOMPARE(layout.bars.front().colour, QColor(255, 0, 0));
    // The bars share the plot's width equally, whatever their number.
    const double slot = layout.plot.width() / expectedLabels.size();
    for (qsizetype i = 0; i < expectedLabels.size(); ++i)
        QVERIFY(std::abs(layout.bars[i].front.center().x() - (layout.plot.left() + slot * (i + 0.5))) <= 1);
}

void TestChartLayout::negativeLossHangsBelowZero()
{
    const auto positive = ChartLayout::compute(screenArea, clinical(15), ChartStyle::screen({}, 85), french());
    const auto layout = ChartLayout::compute(screenArea, clinical(-14), ChartStyle::screen({}, 85), french());
    const auto& loss = layout.bars[2];
    QCOMPARE(loss.markText, QStringLiteral("-14"));
    QCOMPARE(layout.minimum, -14.0);
    QCOMPARE(loss.front.top(), layout.zeroY());
    QVERIFY(loss.front.bottom() > layout.zeroY());
    QVERIFY(std::abs(loss.front.height() - 14.0 / 68 * layout.bars[1].front.height()) <= 1);
    // Its mark hangs 20 pixels under it, joined by a vertical line.
    QCOMPARE(loss.markLine.p1(), QPointF(loss.front.center().x(), loss.front.bottom()));
    QCOMPARE(loss.markLine.dy(), 20.0);
    QCOMPARE(loss.markLine.dx(), 0.0);
    QCOMPARE(loss.markBox.top(), loss.markLine.y2());
    QVERIFY(loss.markBox.bottom() < layout.axisLine.y1());
    // The zero line moved up to make room; the positive bars still rise from it.
    QVERIFY(layout.zeroY() < positive.zeroY());
    QVERIFY(layout.zeroY() < layout.axisLine.y1());
    for (int i : {0, 1, 3})
        QCOMPARE(layout.bars[i].front.bottom(), layout.zeroY());
    // A positive bar's mark stands 20 pixels above the middle of its top face.
    const auto& usual = layout.bars[1];
    const QPointF topFaceMiddle = QPointF(usual.front.center().x(), usual.front.top()) + layout.depth / 2;
    QVERIFY(std::abs(usual.markLine.p1().x() - topFaceMiddle.x()) <= 0.5);
    QVERIFY(std::abs(usual.markLine.p1().y() - topFaceMiddle.y()) <= 0.5);
    QCOMPARE(usual.markLine.dy(), -20.0);
    QCOMPARE(usual.markBox.bottom(), usual.markLine.y2());
}

void TestChartLayout::markTextsUnderFrenchSettings_data()
{
    const QString group = QLocale(QLocale::French, QLocale::France).groupSeparator();
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("body-mass index") << 18.3391003460208 << QStringLiteral("18,34");
    QTest::newRow("NRI") << 88.7044705882353 << QStringLiteral("88,7");
    QTest::newRow("NSE") << 687.0098 << QStringLiteral("687,01");
    QTest::newRow("whole") << 53.0 << QStringLiteral("53");
    QTest::newRow("thousands grouped") << 2400.0 << QStringLiteral("2") + group + QStringLiteral("400");
    QTest::newRow("negative") << -14.0 << QStringLiteral("-14");
}

void TestChartLayout::markTextsUnderFrenchSettings()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    const ChartContent content{"", {{"X", colours::orange, value}}};
    const auto layout = ChartLayout::compute(screenArea, content, ChartStyle::screen({}, 85), french());
    QCOMPARE(layout.bars.at(0).markText, expected);
    // The box holds its text.
    QVERIFY(layout.bars[0].markBox.width() > QFontMetricsF(ChartStyle::print(85).markFont).horizontalAdvance(expected));
}

void TestChartLayout::marksFollowTheLocaleSeparators_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale french(QLocale::French, QLocale::France);
    QTest::newRow("point locale") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("2,400.5");
    QTest::newRow("French") << french << QStringLiteral("2") + french.groupSeparator() + QStringLiteral("400,5");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("2.400,5");
}

void TestChartLayout::marksFollowTheLocaleSeparators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    const ChartContent content{"", {{"ELMORE", colours::orange, 2400.5}}};
    const auto layout = ChartLayout::compute(screenArea, content, ChartStyle::print(85), QtNumberFormat::of(locale));
    QCOMPARE(layout.bars.at(0).markText, expected);
}

void TestChartLayout::barWidthIsAShareOfItsSpace_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("count");
    QTest::newRow("Chart1 85 %") << screenArea << 85.0 << 4;
    QTest::newRow("Chart2 85 %, five bars") << screenArea << 85.0 << 5;
    QTest::newRow("Chart3 40 %") << echelleArea << 40.0 << 1;
    QTest::newRow("Echelle sheet 40 %") << echelleSheetArea << 40.0 << 1;
}

void TestChartLayout::barWidthIsAShareOfItsSpace()
{
    QFETCH(QRectF, area);
    QFETCH(double, percent);
    QFETCH(int, count);
    ChartContent content{"Dénutrition possible", {}};
    for (int i = 0; i < count; ++i)
        content.bars.push_back({"MNA SF", colours::red, 11.0 + i});
    const auto layout = ChartLayout::compute(area, content, ChartStyle::print(percent), french());
    const double slot = layout.plot.width() / count;
    for (const auto& bar : layout.bars)
        QVERIFY2(std::abs(bar.front.width() - slot * percent / 100) <= 0.5,
                 qPrintable(QString::number(bar.front.width()) + " of " + QString::number(slot)));
}

void TestChartLayout::everythingFitsThePanel_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<ChartContent>("content");
    QTest::newRow("clinical on screen") << screenArea << clinical();
    QTest::newRow("negative loss on screen") << screenArea << clinical(-14);
    QTest::newRow("negative loss on the sheet") << sheetArea << clinical(-14);
    QTest::newRow("five bars on the sheet") << sheetArea << biological(true);
    QTest::newRow("single bar on the Echelle sheet")
        << echelleSheetArea << ChartContent{"Dénutrition possible", {{"MNA SF", colours::red, 11}}};
    QTest::newRow("only negative values")
        << screenArea << ChartContent{"", {{"A", colours::red, -3}, {"B", colours::red, -0.5}}};
    QTest::newRow("all zero") << echelleArea << ChartContent{"", {{"MNA SF", colours::red, 0}}};
    QTest::newRow("large and grouped") << screenArea
                                       << ChartContent{"",
                                                       {{"ELMORE", colours::orange, 2400}, {"X", colours::red, -300}}};
}

void TestChartLayout::everythingFitsThePanel()
{
    QFETCH(QRectF, area);
    QFETCH(ChartContent, content);
    const auto layout = ChartLayout::compute(area, content, ChartStyle::print(85), french());
    QCOMPARE(layout.bars.size(), content.bars.size());
    for (const auto& bar : layout.bars) {
        const QString what = bar.label + " " + bar.markText;
        QVERIFY2(contains(area, bar.front), qPrintable(what));
        QVERIFY2(contains(area, bar.depthFaces.boundingRect()), qPrintable(what));
        QVERIFY2(contains(area, bar.markBox), qPrintable(what));
        QVERIFY2(contains(area, bar.labelRect), qPrintable(what));
        // Marks stay clear of the title and of the bottom axis.
        QVERIFY2(bar.markBox.top() >= layout.titleRect.bottom(), qPrintable(what));
        QVERIFY2(bar.markBox.bottom() < layout.axisLine.y1(), qPrintable(what));
        QCOMPARE(std::abs(bar.markLine.dy()), 20.0);
    }
}

void TestChartLayout::emptyChartHasOnlyPanelPictureAndTitle()
{
    const ChartContent empty;
    const auto layout = ChartLayout::compute(screenArea, empty, ChartStyle::screen(":/x.svg", 85), french());
    QVERIFY(layout.bars.empty());
    QVERIFY(layout.axisLine.isNull());
    QCOMPARE(layout.title, QString());
    QCOMPARE(layout.titleRect.width(), 0.0);
    QCOMPARE(layout.picture.size(), QSizeF(270, 270));
}

void TestChartLayout::pictureOnlyOnScreen()
{
    const auto screen = ChartLayout::compute(screenArea, clinical(), ChartStyle::screen(":/x.svg", 85), french());
    QCOMPARE(screen.picture.center(), screenArea.center());
    QCOMPARE(screen.picture.size(), QSizeF(270, 270));
    const auto print = ChartLayout::compute(sheetArea, clinical(), ChartStyle::print(85), french());
    QVERIFY(print.picture.isEmpty());
    // The title is centred at the top in both.
    QCOMPARE(screen.titleRect.center().x(), screenArea.center().x());
    QVERIFY(screen.titleRect.top() < 15);
}

void TestChartLayout::paintedColours()
{
    // The paint step draws the layout: panel, bar colour at the top of the front face,
    // near white at its bottom, the mark box's yellow.
    const auto content = clinical();
    for (const auto& [style, panel] : {std::pair{ChartStyle::screen({}, 85), QColor(0, 128, 0)},
                                       std::pair{ChartStyle::print(85), QColor(Qt::white)}}) {
        QImage image(screenArea.size().toSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        BarChartPainter::paint(painter, screenArea, content, style, french());
        painter.end();
        const auto layout = ChartLayout::compute(screenArea, content, style, french());
        QCOMPARE(image.pixelColor(1, 1), panel);
        const auto& bmi = layout.bars[3];
        QCOMPARE(image.pixelColor(bmi.front.center().x(), bmi.front.top() + 1).red(), 255);
        QVERIFY(image.pixelColor(bmi.front.center().x(), bmi.front.top() + 1).green() < 20);
        QVERIFY(image.pixelColor(bmi.front.center().x(), bmi.front.bottom() - 1).green() > 230);
        QCOMPARE(image.pixelColor(bmi.markBox.left() + 1, bmi.markBox.center().y()), QColor(255, 255, 183));
    }
}

void TestChartLayout::depthFacesAsDrawn_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<double>("percent");
    QTest::addColumn<double>("value");
    QTest::newRow("Chart1, tall") << screenArea << 85.0 << 68.0;
    QTest::newRow("Chart3, narrow") << echelleArea << 40.0 << 11.0;
    QTest::newRow("on the sheet") << sheetArea << 85.0 << 20.76;
    QTest::newRow("hanging below zero") << screenArea << 85.0 << -14.0;
}

// The top face and the right-hand face of a bar, each a parallelogram from the front
// face's edge to the back plane, are where the layout puts them and are painted
// there in the bar's colour; just beyond their back and slanted edges is the panel.
// A single bar without title, so that nothing else is drawn near its faces.
void TestChartLayout::depthFacesAsDrawn()
{
    QFETCH(QRectF, area);
    QFETCH(double, percent);
    QFETCH(double, value);
    const ChartContent content{"", {{"X", colours::red, value}}};
    const ChartStyle style = ChartStyle::print(percent);
    const auto layout = ChartLayout::compute(area, content, style, french());
    const auto& bar = layout.bars.at(0);
    const QRectF f = bar.front;
    const QPointF depth = layout.depth;
    QVERIFY(depth.x() > 10 && f.width() > 20 && f.height() > 20);

    QList<QPair<QString, QPointF>> inside;
    for (double u : {0.2, 0.8})
        for (double v : {0.25, 0.75}) {
            inside.append(
                {QStringLiteral("top face %1 %2").arg(u).arg(v), f.topLeft() + QPointF(u * f.width(), 0) + v * depth});
            inside.append({QStringLiteral("side face %1 %2").arg(u).arg(v),
                           f.topRight() + QPointF(0, u * f.height()) + v * depth});
        }
    const double off = 3;
    const QList<QPair<QString, QPointF>> outside{
        {"above the top face's back edge", f.topLeft() + depth + QPointF(f.width() / 4, -off)},
        {"right of the side face's back edge", f.topRight() + depth + QPointF(off, f.height() / 2)},
        {"left of the top face's slanted edge", f.topLeft() + depth / 2 - QPointF(off, 0)},
        {"below the side face's slanted edge", f.bottomRight() + depth / 2 + QPointF(0, off)},
        {"beyond the back top-right corner", f.topRight() + depth + QPointF(off, -off)},
    };

    QImage image(area.size().toSize(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        BarChartPainter::paint(painter, area, content, style, french());
    }
    for (const auto& [where, point] : inside) {
        QVERIFY2(bar.depthFaces.containsPoint(point, Qt::OddEvenFill), qPrintable(where));
        QCOMPARE(image.pixelColor(point.toPoint()), QColor(255, 0, 0));
    }
    for (const auto& [where, point] : outside) {
        QVERIFY2(!bar.depthFaces.containsPoint(point, Qt::OddEvenFill), qPrintable(where));
        QVERIFY2(image.pixelColor(point.toPoint()) == QColor(Qt::white), qPrintable(where));
    }
    // The faces stop at the back plane and go no lower than the front face.
    const QRectF faces = bar.depthFaces.boundingRect();
    QCOMPARE(faces.topRight(), f.topRight() + depth);
    QCOMPARE(faces.left(), f.left());
    QCOMPARE(faces.bottom(), f.bottom());
}

void TestChartLayout::labelsKeepABlankApart_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<ChartContent>("content");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("four bars on Chart1") << screenArea << clinical() << 11;
    QTest::newRow("five bars on Chart2") << screenArea << biological(true) << 11;
    QTest::newRow("five bars on the sheet") << sheetArea << biological(true) << 11;
    QTest::newRow("five bars in a narrower chart") << echelleArea << biological(true) << 10;
    const ResultBar carpentier{"CARPENTIER", colours::orange, 1};
    QTest::newRow("long labels in a narrow chart")
        << QRectF(0, 0, 200, 289) << ChartContent{"", {carpentier, carpentier, carpentier}} << 8;
}

// Neighbouring labels keep at least one blank of their font between them; the font
// gets smaller only when they would not, and a label is never cut. The painter
// writes them where the layout put them.
void TestChartLayout::labelsKeepABlankApart()
{
    QFETCH(QRectF, area);
    QFETCH(ChartContent, content);
    QFETCH(int, pixelSize);
    const ChartStyle style = ChartStyle::print(85);
    const auto layout = ChartLayout::compute(area, content, style, french());
    QCOMPARE(layout.labelFont.pixelSize(), pixelSize);
    QCOMPARE(layout.labelFont.family(), style.labelFont.family());
    const QFontMetricsF metrics(layout.labelFont);
    const double blank = metrics.horizontalAdvance(u' ');
    for (std::size_t i = 0; i < layout.bars.size(); ++i) {
        const auto& bar = layout.bars[i];
        QCOMPARE(bar.labelRect.width(), metrics.horizontalAdvance(bar.label));
        QCOMPARE(bar.labelRect.center().x(), bar.tick.x1());
        if (i > 0) {
            const double gap = bar.labelRect.left() - layout.bars[i - 1].labelRect.right();
            QVERIFY2(gap >= blank, qPrintable(QStringLiteral("%1 px between %2 and %3").arg(gap).arg(i - 1).arg(i)));
        }
    }
    // One font size larger, some neighbours would come closer than a blank.
    if (pixelSize < style.labelFont.pixelSize()) {
        QFont larger = layout.labelFont;
        larger.setPixelSize(pixelSize + 1);
        const QFontMetricsF wider(larger);
        bool tooClose = false;
        for (std::size_t i = 1; i < layout.bars.size(); ++i)
            tooClose |= layout.bars[i].tick.x1() - layout.bars[i - 1].tick.x1() -
                            (wider.horizontalAdvance(layout.bars[i].label) +
                             wider.horizontalAdvance(layout.bars[i - 1].label)) /
                                2 <
                        wider.horizontalAdvance(u' ');
        QVERIFY(tooClose);
    }

    // The ink under the axis lies inside the label boxes (a pixel of smoothing aside).
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        BarChartPainter::paint(painter, area, content, style, french());
    }
    const int top = qCeil(layout.bars.front().labelRect.top());
    const int bottom = qFloor(layout.bars.front().labelRect.bottom());
    int inked = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y < bottom; ++y) {
            if (qGray(image.pixel(x, y)) > 160)
                continue;
            ++inked;
            bool inALabel = false;
            for (const auto& bar : layout.bars)
                inALabel |= x >= bar.labelRect.left() - 1 && x <= bar.labelRect.right() + 1;
            QVERIFY2(inALabel, qPrintable(QStringLiteral("ink at %1, %2").arg(x).arg(y)));
        }
    QVERIFY(inked > 50);
}

void TestChartLayout::printedChartIsVector()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(1200);
        QPainter painter(&pdf);
        const double scale = 131 / 25.4 * 1200 / 495; // 131 mm wide
        painter.scale(scale, scale);
        BarChartPainter::paint(painter, sheetArea, biological(true), ChartStyle::print(85), french());
    }
    QVERIFY(buffer.data().size() > 1000);
    QVERIFY(!buffer.data().contains("/Subtype /Image"));
}

QTEST_MAIN(TestChartLayout)
#include "TestChartLayout.moc"

void TestChartLayout::curvePointsAtTheirDates_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<bool>("screen");
    QTest::newRow("on screen") << screenArea << true;
    QTest::newRow("on the sheet") << sheetArea << false;
}

// Each point at its date, each line broken where a value is missing, the weight's
// marks above its points and the index's below, all inside the panel and clear of the
// legends and the dates.
void TestChartLayout::curvePointsAtTheirDates()
{
    QFETCH(QRectF, area);
    QFETCH(bool, screen);
    const ChartStyle style = screen ? ChartStyle::screen(":/x.svg", 85) : ChartStyle::print(85);
    const auto layout = ChartLayout::compute(area, followUp(), style, french());
    QVERIFY(layout.bars.empty());
    QCOMPARE(layout.title, QStringLiteral("Suivi pondéral"));
    QCOMPARE(layout.axisLabels.size(), std::size_t(3));
    QStringList dates;
    for (const auto& label : layout.axisLabels) {
        dates.append(label.text);
        QVERIFY2(contains(area, label.rect), qPrintable(label.text));
    }
    QCOMPARE(dates, (QStringList{"12/09/2026", "11/11/2026", "21/12/2026"}));
    const double x0 = layout.axisLabels[0].tick.x1();
    const double x2 = layout.axisLabels[2].tick.x1();
    QVERIFY(std::abs(layout.axisLabels[1].tick.x1() - (x0 + (x2 - x0) * 0.6)) <= 1);

    QCOMPARE(layout.curves.size(), std::size_t(2));
    const auto& weight = layout.curves[0];
    const auto& index = layout.curves[1];
    QCOMPARE(weight.colour, QColor(255, 128, 0));
    QCOMPARE(index.colour, style.text);
    QCOMPARE(weight.segments.size(), std::size_t(1));
    QCOMPARE(weight.segments[0].size(), 3);
    QCOMPARE(index.segments.size(), std::size_t(2)); // broken at the missing height
    QStringList marks;
    for (const auto* curve : {&weight, &index})
        for (const auto& point : curve->points) {
            marks.append(point.markText);
            QVERIFY2(contains(area, point.markBox), qPrintable(point.markText));
            QVERIFY2(point.markBox.top() >= weight.legendRect.bottom(), qPrintable(point.markText));
            QVERIFY2(point.markBox.bottom() < layout.axisLine.y1(), qPrintable(point.markText));
            const bool above = curve == &weight;
            QVERIFY2(above ? point.markBox.bottom() < point.at.y() : point.markBox.top() > point.at.y(),
                     qPrintable(point.markText));
        }
    QCOMPARE(marks, (QStringList{"60", "56", "53", "20,76", "18,34"}));
    // Heavier is higher, and the scale starts at zero on the axis side.
    QVERIFY(weight.points[0].at.y() < weight.points[2].at.y());
    QVERIFY(index.points[0].at.y() > weight.points[0].at.y());
    QVERIFY(contains(area, weight.legendRect) && contains(area, index.legendRect));
    QVERIFY(weight.legendRect.right() < index.legendSample.x1());
}

void TestChartLayout::curveDatesTooCloseTakeASecondRow()
{
    ChartContent content = followUp();
    content.points = {{"01/01/2026", 0}, {"02/01/2026", 1}, {"21/12/2026", 354}};
    const auto layout = ChartLayout::compute(screenArea, content, ChartStyle::screen({}, 85), french());
    // Every date labelled: the earlier of two too close a row lower, clear of the other.
    QCOMPARE(layout.axisLabels[0].text, QStringLiteral("01/01/2026"));
    QCOMPARE(layout.axisLabels[1].text, QStringLiteral("02/01/2026"));
    QCOMPARE(layout.axisLabels[2].text, QStringLiteral("21/12/2026"));
    QVERIFY(layout.axisLabels[0].rect.top() >= layout.axisLabels[1].rect.bottom());
    QCOMPARE(layout.axisLabels[1].rect.top(), layout.axisLabels[2].rect.top());
    QVERIFY(layout.axisLabels[0].rect.bottom() <= layout.panel.bottom());
    // One row is enough when the dates lie apart.
    const auto apart = ChartLayout::compute(screenArea, followUp(), ChartStyle::screen({}, 85), french());
    QVERIFY(apart.plot.bottom() > layout.plot.bottom());
    // The marks alike: the weight's first one would cover the second's.
    QCOMPARE(layout.curves[0].points[0].markText, QString());
    QCOMPARE(layout.curves[0].points[1].markText, QStringLiteral("56"));
}

void TestChartLayout::curvePainted()
{
    const ChartStyle style = ChartStyle::print(85);
    const auto layout = ChartLayout::compute(sheetArea, followUp(), style, french());
    QImage image(sheetArea.size().toSize(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        BarChartPainter::paint(painter, sheetArea, followUp(), style, french());
    }
    // The weight's points in its colour, the index's in the text colour, marks on yellow.
    const QPointF first = layout.curves[0].points[0].at;
    QCOMPARE(image.pixelColor(first.toPoint()), QColor(255, 128, 0));
    QCOMPARE(image.pixelColor(layout.curves[1].points[0].at.toPoint()), QColor(Qt::black));
    const QRectF box = layout.curves[0].points[2].markBox;
    QCOMPARE(image.pixelColor(box.left() + 1, box.center().y()), QColor(255, 255, 183));
    // Between two points, on the line.
    const QPointF between = (layout.curves[0].points[0].at + layout.curves[0].points[1].at) / 2;
    QCOMPARE(image.pixelColor(between.toPoint()).green(), 128);
}
