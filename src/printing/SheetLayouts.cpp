// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/SheetLayouts.h"

#include "assessment/InputFields.h"
#include "assessment/OutputFields.h"
#include "assessment/SynthesisTexts.h"
#include "assessment/Wordings.h"
#include "printing/LabelText.h"
#include "printing/ReportSheet.h"
#include "qtsupport/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The sheets' fixed texts.
namespace Text {
const QString titleEvaluer = QStringLiteral("Evaluer le statut nutritionnel");
const QString titleEchelle = QStringLiteral("Echelle Mini Nutritional Assessment");
const QString titleSynthese = QStringLiteral("Synthèse : diagnostic de la dénutrition");
const QString titleSuivi = QString::fromUtf8(valdorane::SynthesisTexts::followUpTitle);
const QString footerCredit = QStringLiteral("Logiciel VALDORANE — évaluation nutritionnelle de la personne âgée");
const QString footerVersion = Theme::productTitle + QStringLiteral(" — 2026");
const QString valuePlaceholder = QStringLiteral("Nom");
const QString pointsPlaceholder = QStringLiteral("0");
} // namespace Text

constexpr qreal captionLeft = 36.0;

enum class Weight { Regular, Bold };

SheetLabel text(const QString& name,
                qreal left,
                qreal top,
                qreal width,
                qreal height,
                const QString& caption,
                Weight weight,
                Qt::Alignment alignment = Qt::AlignLeft)
{
    SheetLabel label;
    label.name = name;
    label.box = QRectF(left, top, width, height);
    label.text = caption;
    label.bold = weight == Weight::Bold;
    label.alignment = alignment;
    return label;
}

SheetLabel strip(const QString& name, qreal top, qreal height, const QColor& colour)
{
    SheetLabel label;
    label.name = name;
    label.box = QRectF(0.3, top, 13.2, height);
    label.fill = colour;
    return label;
}

// A row that shows one value: its caption on the left, then flush right its value and
// its unit. Where the value box starts is the sheet's value column, not the row's.
struct ValueRow {
    qreal top;
    const char* captionLabel;
    const char* caption;
    qreal captionWidth;
    qreal captionHeight;
    const char* valueLabel;
    qreal valueRight;                // the value box ends here, a little before its unit
    const char* unitLabel = nullptr; // none for a row without unit
    qreal unitLeft = 0;
    qreal unitWidth = 0;
    const char* unit = nullptr;
};

// Where the value boxes of the identity rows end, and the units of the others.
constexpr qreal rowRight = 167.5;

// Between a sheet's widest row caption and its value column: a few millimetres.
constexpr qreal valueGap = 3.0;

// Every value box of a sheet starts one gap after the end of the sheet's widest row
// caption, and keeps its own right edge (its place before its unit): the longest
// results, 15 significant digits with a sign or an exponent, print whole at full size.
// A caption box never reaches into the value column.
void addValueRows(std::vector<SheetLabel>& labels, const std::vector<ValueRow>& rows)
{
    std::vector<SheetLabel> captions;
    qreal widest = 0;
    for (const ValueRow& row : rows) {
        captions.push_back(text(QString::fromLatin1(row.captionLabel),
                                captionLeft,
                                row.top,
                                row.captionWidth,
                                row.captionHeight,
                                QString::fromUtf8(row.caption),
                                Weight::Regular));
        const SheetLabel& caption = captions.back();
        widest = std::max(
            widest, LabelText::inkWidthMillimetres(caption.text, LabelText::font(caption.pointSize, caption.bold)));
    }
    // Rounded up to the tenth of a millimetre the layouts are given in.
    const qreal column = std::ceil((captionLeft + widest + valueGap) * 10 - 1e-6) / 10;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ValueRow& row = rows[i];
        SheetLabel caption = captions[i];
        caption.box.setRight(std::min(caption.box.right(), column));
        labels.push_back(caption);
        labels.push_back(text(QString::fromLatin1(row.valueLabel),
                              column,
                              row.top,
                              row.valueRight - column,
                              5.3,
                              Text::valuePlaceholder,
                              Weight::Bold,
                              Qt::AlignRight));
        if (row.unitLabel)
            labels.push_back(text(QString::fromLatin1(row.unitLabel),
                                  row.unitLeft,
                                  row.top,
                                  row.unitWidth,
                                  5.3,
                                  QString::fromUtf8(row.unit),
                                  Weight::Bold,
                                  Qt::AlignRight));
    }
}

struct Skeleton {
    std::vector<SheetLabel> labels;
    std::vector<ValueRow> rows; // the identity rows, then the sheet's own
    std::vector<SheetPicture> pictures;
    SheetChartArea chart;
};

// What the sheets share. identityRows: 5, or 4 without the sex row. No chart area.
Skeleton skeleton(const QString& title, int identityRows)
{
    Skeleton s;
    s.labels.push_back(strip(QStringLiteral("QRLabel20"), 0.0, 40.5, Theme::stripLight));
    s.labels.push_back(strip(QStringLiteral("QRLabel24"), 42.3, 235.2, Theme::stripDark));
    SheetLabel heading =
        text(QStringLiteral("QRLabel26"), 14.8, 20.9, 173.8, 7.4, title, Weight::Regular, Qt::AlignHCenter);
    heading.pointSize = 18;
    s.labels.push_back(heading);

    const auto identity = [](qreal top, const char* captionLabel, const char* caption, const char* valueLabel) {
        return ValueRow{.top = top,
                        .captionLabel = captionLabel,
                        .caption = caption,
                        .captionWidth = 53.2,
                        .captionHeight = 5.0,
                        .valueLabel = valueLabel,
                        .valueRight = rowRight};
    };
    const ValueRow rows[] = {
        identity(35.7, "QRLabel14", "Nom", "QRLabel2"),
        identity(42.1, "QRLabel15", "Prénom", "QRLabel3"),
        identity(48.4, "QRLabel16", "Date de naissance", "QRLabel4"),
        identity(54.8, "QRLabel17", "Date de l' examen", "QRLabel5"),
        identity(61.1, "QRLabel36", valdorane::sheetText(valdorane::Worded::Sex), "QRLabel37"),
    };
    s.rows.assign(rows, rows + identityRows);

    s.labels.push_back(text(
        QStringLiteral("QRLabel11"), 14.8, 264.3, 173.8, 5.0, Text::footerCredit, Weight::Regular, Qt::AlignHCenter));
    s.labels.push_back(text(
        QStringLiteral("QRLabel13"), 14.8, 269.9, 173.8, 5.0, Text::footerVersion, Weight::Regular, Qt::AlignHCenter));

    s.pictures.push_back({QStringLiteral("QRImage2"), QRectF(40.2, 4.2, 123.0, 15.9), SheetLayouts::bannerPicture});
    return s;
}

// The sheets of the pages with a chart: the skeleton and its chart area.
Skeleton skeleton(const QString& title, int identityRows, qreal chartTop, qreal chartHeight, qreal chartLogicalHeight)
{
    Skeleton s = skeleton(title, identityRows);
    s.chart = {QStringLiteral("QRChart1"), QRectF(36.5, chartTop, 131.0, chartHeight), QSizeF(495, chartLogicalHeight)};
    return s;
}

ReportSheet* make(const QString& name, Skeleton s, QObject* parent)
{
    auto labels = [labels = std::move(s.labels), rows = std::move(s.rows)]() mutable {
        addValueRows(labels, rows);
        return std::move(labels);
    };
    return new ReportSheet(name, std::move(labels), std::move(s.pictures), std::move(s.chart), parent);
}

// The "Clinique" and "Biologique" sheets share one row geometry: six measurement
// rows, a heading, five result rows. Each sheet gives its captions and units.
enum class UnitBox { None, Narrow, Medium, Wide };

constexpr qreal unitBoxWidth(UnitBox box)
{
    switch (box) {
    case UnitBox::Narrow:
        return 6.6; // "cm", "kg", "%", "g/l"
    case UnitBox::Medium:
        return 8.7; // "mm", "mg/l"
    case UnitBox::Wide:
        return 13.0; // "kg/m2", "/mm3"
    case UnitBox::None:
        break;
    }
    return 0;
}

// Between a value box and its unit; the lymphocytes' value box reaches 0.1 mm
// closer to its "/mm3", as the sheet was drawn.
constexpr qreal unitGap = 1.9;

struct MeasureCaption {
    const char* caption;
    qreal captionWidth;
    const char* unit = nullptr;
    UnitBox box = UnitBox::None;
    qreal gap = unitGap; // between the value box and the unit box
};

struct MeasureSheet {
    const char* heading; // bold, between the measurements and the results
    qreal headingWidth;
    std::array<MeasureCaption, 11> rows;
};

struct MeasureSlot {
    qreal top;
    const char* captionLabel;
    qreal captionHeight;
    const char* valueLabel;
    const char* unitLabel;
};

constexpr qreal measureHeadingTop = 190.2;
constexpr MeasureSlot measureSlots[] = {
    {150.0, "QRLabel45", 5.3, "QRLabel47", "QRLabel46"},
    {156.4, "QRLabel19", 5.3, "QRLabel34", "QRLabel33"},
    {162.7, "QRLabel7", 5.3, "QRLabel42", "QRLabel39"},
    {169.1, "QRLabel21", 5.3, "QRLabel43", "QRLabel40"},
    {175.4, "QRLabel38", 5.3, "QRLabel1", "QRLabel41"},
    {181.8, "QRLabel48", 5.0, "QRLabel6", "QRLabel49"},
    // Below the heading.
    {196.6, "QRLabel22", 5.0, "QRLabel10", "QRLabel29"},
    {202.9, "QRLabel23", 5.0, "QRLabel12", "QRLabel30"},
    {209.3, "QRLabel9", 5.0, "QRLabel18", "QRLabel31"},
    {215.6, "QRLabel32", 5.0, "QRLabel51", "QRLabel28"},
    {222.0, "QRLabel52", 5.0, "QRLabel56", "QRLabel50"},
};

// A row captioned as the page captions its field, with the field's unit.
MeasureCaption inputRow(valdorane::Input input, qreal captionWidth, UnitBox box, qreal gap = unitGap)
{
    const valdorane::InputField& field = valdorane::InputFields::of(input);
    return {field.label, captionWidth, field.unit, box, gap};
}

MeasureCaption outputRow(valdorane::Output output, qreal captionWidth, UnitBox box = UnitBox::None)
{
    const valdorane::OutputField& field = valdorane::OutputFields::of(output);
    return {field.sheetLabel, captionWidth, *field.unit != '\0' ? field.unit : nullptr, box};
}

ReportSheet* makeMeasureSheet(const QString& name, const MeasureSheet& sheet, QObject* parent)
{
    static_assert(std::size(measureSlots) == std::tuple_size_v<decltype(MeasureSheet::rows)>);
    Skeleton s = skeleton(Text::titleEvaluer, 5, 67.7, 80.7, 305);
    s.labels.push_back(text(QStringLiteral("QRLabel27"),
                            captionLeft,
                            measureHeadingTop,
                            sheet.headingWidth,
                            5.3,
                            QString::fromUtf8(sheet.heading),
                            Weight::Bold));
    for (std::size_t i = 0; i < std::size(measureSlots); ++i) {
        const MeasureSlot& slot = measureSlots[i];
        const MeasureCaption& row = sheet.rows[i];
        const qreal unitWidth = unitBoxWidth(row.box);
        const qreal unitLeft = rowRight - unitWidth;
        const bool hasUnit = row.box != UnitBox::None;
        s.rows.push_back({.top = slot.top,
                          .captionLabel = slot.captionLabel,
                          .caption = row.caption,
                          .captionWidth = row.captionWidth,
                          .captionHeight = slot.captionHeight,
                          .valueLabel = slot.valueLabel,
                          .valueRight = hasUnit ? unitLeft - row.gap : rowRight,
                          .unitLabel = hasUnit ? slot.unitLabel : nullptr,
                          .unitLeft = unitLeft,
                          .unitWidth = unitWidth,
                          .unit = row.unit});
    }
    return make(name, std::move(s), parent);
}

} // namespace

const QString SheetLayouts::bannerPicture = QStringLiteral(":/pictures/print-banner.svg");
const QString SheetLayouts::bulletPicture = QStringLiteral(":/pictures/bullet.svg");

ReportSheet* SheetLayouts::createClinique(QObject* parent)
{
    using U = UnitBox;
    using I = valdorane::Input;
    using O = valdorane::Output;
    static const MeasureSheet clinique{
        .heading = "Indices nutritionnels cliniques",
        .headingWidth = 68.0,
        .rows = {{
            inputRow(I::EDITTAILLE, 54.8, U::Narrow),
            inputRow(I::EDITPOIDS, 54.8, U::Narrow),
            inputRow(I::EDITPOIDS2, 54.8, U::Narrow),
            // No field shows it: the sheet alone prints it.
            {"Poids idéal", 54.8, "kg", U::Narrow},
            inputRow(I::EDITTRICIPITAL, 54.8, U::Medium),
            inputRow(I::EDITBRACHIALE, 53.2, U::Narrow),
            outputRow(O::EDITPERTEPOIDS, 53.2, U::Narrow),
            outputRow(O::EDITPERTE, 68.0, U::Narrow),
            outputRow(O::EDITIMC, 53.2, U::Wide),
            outputRow(O::EDITCIRCONFERENCE, 76.5, U::Narrow),
            outputRow(O::EDITMUSCULAIRE, 53.2, U::Narrow),
        }},
    };
    return makeMeasureSheet(QStringLiteral("QuickReportImage"), clinique, parent);
}

ReportSheet* SheetLayouts::createBiologique(QObject* parent)
{
    using U = UnitBox;
    // Orosomucoid is in mg/l like the other proteins, so its unit takes their box;
    // transferrin's g/l keeps the box of its place. The indices have no unit.
    using I = valdorane::Input;
    using O = valdorane::Output;
    static const MeasureSheet biologique{
        .heading = "Indices nutritionnels biologiques",
        .headingWidth = 82.8,
        .rows = {{
            inputRow(I::EDITALBUMINE, 54.8, U::Narrow),
            inputRow(I::EDITPREALBUMINE, 54.8, U::Medium),
            inputRow(I::EDITREACTIVE, 54.8, U::Medium),
            inputRow(I::EDITMUCOIDE, 54.8, U::Medium),
            inputRow(I::EDITTRANSFERRINE, 54.8, U::Medium),
            inputRow(I::EDITLYMPHOCYTES, 53.2, U::Wide, 1.8),
            outputRow(O::EDITNRI, 53.2),
            outputRow(O::EDITPINI, 55.3),
            outputRow(O::EDITELMORE, 53.2),
            outputRow(O::EDITJONG, 53.2),
            outputRow(O::EDITRAINEY, 53.2),
        }},
    };
    return makeMeasureSheet(QStringLiteral("QuickReportImage1"), biologique, parent);
}

ReportSheet* SheetLayouts::createEchelle(QObject* parent)
{
    Skeleton s = skeleton(Text::titleEchelle, 4, 61.4, 72.0, 272);
    s.labels.push_back(
        text(QStringLiteral("QRLabel45"), captionLeft, 133.1, 23.5, 5.3, QStringLiteral("Items"), Weight::Bold));
    s.labels.push_back(text(
        QStringLiteral("QRLabel6"), 146.1, 133.1, 21.4, 5.3, QStringLiteral("Points"), Weight::Bold, Qt::AlignRight));

    struct Question {
        qreal top;
        const char* headingLabel;
        const char* heading;
        qreal headingWidth;
        const char* answerLabel;
        const char* answerPlaceholder;
        const char* bullet;
        const char* pointsLabel;
    };
    // Every answer box is 63.8 mm wide, so that the longest answers print whole.
    // clang-format off
    using W = valdorane::Worded;
    static const Question questions[] = {
        {141.6, "QRLabel8", valdorane::sheetText(W::AppetiteQuestion), 87.0, "QRLabel1", "anorexie", "QRImage1", "QRLabel46"},
        {154.3, "QRLabel19", valdorane::sheetText(W::RecentLossQuestion), 89.2, "QRLabel7", "poids", "QRImage3", "QRLabel39"},
        {167.0, "QRLabel21", "Motricité actuelle", 54.8, "QRLabel38", "motricité", "QRImage4", "QRLabel41"},
        {179.7, "QRLabel48", "Index de masse corporelle", 68.0, "QRLabel22", "index", "QRImage5", "QRLabel49"},
        {192.4, "QRLabel23", "Problèmes neuropsychologiques", 72.2, "QRLabel9", "problèmes", "QRImage6", "QRLabel30"},
        {205.1, "QRLabel32", valdorane::sheetText(W::AcuteDiseaseQuestion), 123.0, "QRLabel52", "maladie", "QRImage7", "QRLabel50"},
    };
    // clang-format on
    for (const Question& q : questions) {
        const qreal answerTop = q.top + 6.3;
        s.labels.push_back(text(QString::fromLatin1(q.headingLabel),
                                captionLeft,
                                q.top,
                                q.headingWidth,
                                5.3,
                                QString::fromUtf8(q.heading),
                                Weight::Bold));
        s.labels.push_back(text(QString::fromLatin1(q.answerLabel),
                                42.3,
                                answerTop,
                                63.8,
                                5.3,
                                QString::fromUtf8(q.answerPlaceholder),
                                Weight::Regular));
        s.labels.push_back(text(QString::fromLatin1(q.pointsLabel),
                                160.9,
                                answerTop,
                                6.6,
                                5.3,
                                Text::pointsPlaceholder,
                                Weight::Bold,
                                Qt::AlignRight));
        s.pictures.push_back(
            {QString::fromLatin1(q.bullet), QRectF(captionLeft, answerTop + 0.8, 3.7, 3.7), bulletPicture});
    }

    // clang-format off
    s.labels.push_back(text(QStringLiteral("QRLabel27"), captionLeft, 219.9, 68.0, 5.3,
                            QStringLiteral("Nombre total de points"), Weight::Bold));
    s.labels.push_back(text(QStringLiteral("QRLabel29"), 160.9, 219.9, 6.6, 5.3, Text::pointsPlaceholder,
                            Weight::Bold, Qt::AlignRight));
    s.labels.push_back(text(QStringLiteral("QRLabel10"), captionLeft, 232.6, 91.3, 5.0,
                            QStringLiteral("Score total de dépistage supérieur à 11 points "), Weight::Regular));
    s.labels.push_back(text(QStringLiteral("QRLabel12"), 143.9, 232.6, 23.5, 5.3, QStringLiteral("Normal"),
                            Weight::Bold, Qt::AlignRight));
    s.labels.push_back(text(QStringLiteral("QRLabel18"), captionLeft, 238.9, 65.9, 5.0,
                            QStringLiteral("Score total inférieur à 12 points "), Weight::Regular));
    s.labels.push_back(text(QStringLiteral("QRLabel25"), 120.7, 238.9, 46.8, 5.3, QStringLiteral("Dénutrition possible"),
                            Weight::Bold, Qt::AlignRight));
    // clang-format on
    return make(QStringLiteral("QuickReportImage2"), std::move(s), parent);
}

namespace {

// Where each part of the synthesis sheet stands, in millimetres from the band's top;
// 0 for a row the sheet does not have. The follow-up's sheet adds the losses measured
// against earlier weighings and closes up to hold them, without the diagnosis's heading.
struct SyntheseTops {
    qreal phenotypic, loss, monthLoss, sixMonthsLoss, bodyMassIndex, muscle;
    qreal etiologic, intake, absorption, aggression;
    qreal severity, severeBodyMassIndex, severeLoss, severeMonthLoss, severeSixMonthsLoss, albumin;
    qreal diagnosisHeading, diagnosis, code, bodyMassIndexConsistency, lossConsistency;
    qreal verdicts;
    std::array<qreal, 4> verdictRows; // Clinique, Biologique, Echelle, the MNA score
    qreal hintDrop;                   // from a tick to the MNA hint under it
    qreal lineHeight;                 // a label in two lines
};

// clang-format off
constexpr SyntheseTops plainTops{
    77.0, 83.4, 0, 0, 94.5, 100.8,
    115.1, 121.5, 134.2, 140.5,
    156.4, 162.8, 169.1, 0, 0, 180.2,
    189.8, 195.4, 201.0, 206.6, 217.8,
    224.0, {229.6, 235.2, 240.8, 246.4},
    6.3, 10.6};
constexpr SyntheseTops followUpTops{
    77.0, 82.8, 93.3, 98.9, 104.5, 110.1,
    121.3, 127.1, 138.3, 143.9,
    155.7, 161.5, 167.1, 177.6, 183.2, 188.8,
    0, 195.4, 201.0, 206.6, 217.1,
    223.3, {229.1, 234.7, 240.3, 245.9},
    5.6, 10.0};
// clang-format on

ReportSheet* makeSynthese(const QString& name, const SyntheseTops& tops, QObject* parent)
{
    using T = valdorane::SynthesisTexts;
    // No chart: the page has none, and the verdicts of the three charts are rows.
    Skeleton s = skeleton(Text::titleSynthese, 4);
    // clang-format off
    s.rows.insert(s.rows.end(), {
        {61.1, "QRLabelAGETITRE", T::ageLabel, 53.2, 5.0, "QRLabelAGE", 167.5},
        {67.5, "QRLabelREFERENTIELTITRE", "Référentiel", 53.2, 5.0, "QRLabelREFERENTIEL", 167.5},
        // Below the heading "Verdicts des pages", and the MNA total in its published band.
        {tops.verdictRows[0], "QRLabelVERDICTCLINIQUETITRE", T::verdictPages[0], 53.2, 5.0, "QRLabelVERDICTCLINIQUE", 167.5},
        {tops.verdictRows[1], "QRLabelVERDICTBIOLOGIQUETITRE", T::verdictPages[1], 53.2, 5.0, "QRLabelVERDICTBIOLOGIQUE", 167.5},
        {tops.verdictRows[2], "QRLabelVERDICTECHELLETITRE", T::verdictPages[2], 53.2, 5.0, "QRLabelVERDICTECHELLE", 167.5},
        {tops.verdictRows[3], "QRLabelMNATITRE", T::screeningCaption, 53.2, 5.0, "QRLabelMNA", 167.5},
    });
    // clang-format on

    // The criteria as a table: the criterion, its value (or the physician's tick), the
    // threshold applied and whether it is present. Filled labels start empty.
    // Wide enough for the longest label ("Réduction de la prise alimentaire"), the
    // longest value ("18,34 kg/m2"), threshold ("< 18,5 kg/m2") and state ("non saisi"),
    // all at full size.
    constexpr qreal criterionWidth = 61.8;
    constexpr QRectF valueColumn(97.9, 0, 24.3, 5.3);
    constexpr QRectF thresholdColumn(124.2, 0, 24.6, 5.0);
    constexpr QRectF stateColumn(148.8, 0, 18.7, 5.3);
    constexpr qreal tickLabelWidth = 64.5; // its value, "non coché", needs the rest
    constexpr qreal measuredValueRight = 130.0;
    constexpr qreal hintIndent = 42.3; // as the answers under the questions of "Echelle"
    auto at = [](const QRectF& column, qreal top) { return column.translated(0, top); };
    auto cell = [&](const QString& label, const QRectF& box, Weight weight, Qt::Alignment alignment = Qt::AlignLeft) {
        s.labels.push_back(text(label, box.left(), box.top(), box.width(), box.height(), QString(), weight, alignment));
    };

    struct Heading {
        qreal top;
        const char* label;
        const char* heading;
        bool columns; // "Valeur" and "Seuil" over a table of measured criteria
    };
    const Heading headings[] = {
        {tops.phenotypic, "QRLabelPHENOTYPIQUES", T::phenotypicHeading, true},
        {tops.etiologic, "QRLabelETIOLOGIQUES", T::etiologicHeading, false},
        {tops.severity, "QRLabelSEVERITE", T::severityHeading, true},
        {tops.diagnosisHeading, "QRLabelDIAGNOSTICTITRE", T::diagnosisHeading, false},
        {tops.verdicts, "QRLabelVERDICTS", T::verdictsHeading, false},
    };
    for (const Heading& h : headings) {
        if (h.top == 0)
            continue;
        const QString label = QString::fromLatin1(h.label);
        s.labels.push_back(
            text(label, captionLeft, h.top, criterionWidth, 5.3, QString::fromUtf8(h.heading), Weight::Bold));
        if (!h.columns)
            continue;
        const QRectF value = at(valueColumn, h.top);
        const QRectF threshold = at(thresholdColumn, h.top);
        s.labels.push_back(text(label + QStringLiteral("VALEUR"),
                                value.left(),
                                h.top,
                                value.width(),
                                5.3,
                                QString::fromUtf8(T::valueHeading),
                                Weight::Bold,
                                Qt::AlignRight));
        s.labels.push_back(text(label + QStringLiteral("SEUIL"),
                                threshold.left(),
                                h.top,
                                threshold.width(),
                                5.3,
                                QString::fromUtf8(T::thresholdHeading),
                                Weight::Bold));
    }

    // How a row's label and value share the room before the threshold.
    enum class Room {
        Plain,    // a label, a value in the value column
        Loss,     // a label in two lines; its value may be a gain, written in words
        Measured, // a measured loss: a short label, a value with its interval
        Tick,     // a tick has no threshold
    };
    struct Criterion {
        qreal top;
        const char* label; // and its VALEUR, SEUIL (measured) and ETAT labels
        Room room;
        bool twoLines;    // room for the longest label it may take
        const char* hint; // beside an etiologic tick, the MNA hint's label, a line lower
    };
    // clang-format off
    const Criterion criteria[] = {
        {tops.loss, "QRLabelPERTE", Room::Loss, true, nullptr},
        {tops.monthLoss, "QRLabelPERTEMOIS", Room::Measured, false, nullptr},
        {tops.sixMonthsLoss, "QRLabelPERTESIXMOIS", Room::Measured, false, nullptr},
        {tops.bodyMassIndex, "QRLabelIMC", Room::Plain, false, nullptr},
        {tops.muscle, "QRLabelSARCOPENIE", Room::Tick, true, nullptr},
        {tops.intake, "QRLabelAPPORTS", Room::Tick, false, "QRLabelMNAAPPORTS"},
        {tops.absorption, "QRLabelABSORPTION", Room::Tick, false, nullptr},
        {tops.aggression, "QRLabelAGRESSION", Room::Tick, false, "QRLabelMNAAGRESSION"},
        {tops.severeBodyMassIndex, "QRLabelIMCSEVERE", Room::Plain, false, nullptr},
        {tops.severeLoss, "QRLabelPERTESEVERE", Room::Loss, true, nullptr},
        {tops.severeMonthLoss, "QRLabelPERTESEVEREMOIS", Room::Measured, false, nullptr},
        {tops.severeSixMonthsLoss, "QRLabelPERTESEVERESIXMOIS", Room::Measured, false, nullptr},
        {tops.albumin, "QRLabelALBUMINE", Room::Plain, false, nullptr},
    };
    // clang-format on
    for (const Criterion& c : criteria) {
        if (c.top == 0)
            continue;
        const QString label = QString::fromLatin1(c.label);
        // A weight loss may be a gain, written in words: "prise de poids" over its
        // value, in a box reaching into its criterion's, which that label leaves free.
        // A measured one's "en 40 jours" reaches further, beside its short label.
        qreal valueLeft = valueColumn.left();
        if (c.room == Room::Loss)
            valueLeft -= 4.5;
        if (c.room == Room::Measured)
            valueLeft = captionLeft + 47.3; // "Perte de poids en 6 mois"
        const qreal height = c.twoLines ? tops.lineHeight : 5.0;
        // A tick's label may reach to where its value, "non coché", begins.
        qreal width = c.room == Room::Tick ? tickLabelWidth : criterionWidth;
        if (c.room == Room::Loss || c.room == Room::Measured)
            width = valueLeft - 0.5 - captionLeft;
        cell(label, QRectF(captionLeft, c.top, width, height), Weight::Regular);
        // A measured loss's value reaches into the threshold column, where "≥ 15 %" leaves room.
        const qreal valueRight = c.room == Room::Measured ? measuredValueRight : valueColumn.right();
        QRectF value = c.room == Room::Plain || c.room == Room::Tick
                           ? at(valueColumn, c.top)
                           : QRectF(valueLeft, c.top, valueRight - valueLeft, c.twoLines ? height : 5.3);
        if (c.room == Room::Tick)
            value.setLeft(captionLeft + tickLabelWidth + 0.5);
        cell(label + QStringLiteral("VALEUR"), value, Weight::Bold, Qt::AlignRight);
        QRectF threshold = at(thresholdColumn, c.top);
        if (c.room == Room::Measured)
            threshold.setLeft(measuredValueRight + 1.0);
        if (c.room != Room::Tick)
            cell(label + QStringLiteral("SEUIL"), threshold, Weight::Regular);
        cell(label + QStringLiteral("ETAT"), at(stateColumn, c.top), Weight::Bold, Qt::AlignRight);
        if (c.hint)
            cell(QString::fromLatin1(c.hint),
                 QRectF(hintIndent, c.top + tops.hintDrop, captionLeft + criterionWidth - hintIndent, 5.0),
                 Weight::Regular);
    }

    // The conclusion, across the table's width: the diagnosis, its code for the record,
    // the consistency notes (the body-mass-index one names the class, in two lines).
    constexpr qreal tableWidth = 167.5 - captionLeft;
    cell(QStringLiteral("QRLabelDIAGNOSTIC"), QRectF(captionLeft, tops.diagnosis, tableWidth, 5.3), Weight::Bold);
    cell(QStringLiteral("QRLabelCIM10"), QRectF(captionLeft, tops.code, tableWidth, 5.0), Weight::Bold);
    cell(QStringLiteral("QRLabelCOHERENCEIMC"),
         QRectF(captionLeft, tops.bodyMassIndexConsistency, tableWidth, tops.lineHeight),
         Weight::Regular);
    cell(QStringLiteral("QRLabelCOHERENCEPOIDS"),
         QRectF(captionLeft, tops.lossConsistency, tableWidth, 5.0),
         Weight::Regular);

    // The recommendations applied, above the footer lines and as wide.
    s.labels.push_back(text(QStringLiteral("QRLabelHAS2019"),
                            14.8,
                            253.1,
                            173.8,
                            5.0,
                            QString::fromUtf8(T::adultReference),
                            Weight::Regular,
                            Qt::AlignHCenter));
    s.labels.push_back(text(QStringLiteral("QRLabelHAS2021"),
                            14.8,
                            258.7,
                            173.8,
                            5.0,
                            QString::fromUtf8(T::elderlyReference),
                            Weight::Regular,
                            Qt::AlignHCenter));
    return make(name, std::move(s), parent);
}

} // namespace

ReportSheet* SheetLayouts::createSynthese(QObject* parent)
{
    return makeSynthese(QStringLiteral("QuickReportImage3"), plainTops, parent);
}

ReportSheet* SheetLayouts::createSyntheseSuivi(QObject* parent)
{
    return makeSynthese(QStringLiteral("QuickReportImage5"), followUpTops, parent);
}

ReportSheet* SheetLayouts::createSuivi(QObject* parent)
{
    using T = valdorane::SynthesisTexts;
    // The chart where the other sheets have theirs, at the clinical chart's size.
    Skeleton s = skeleton(Text::titleSuivi, 4, 61.4, 80.7, 305);
    // Each measured weight loss judged: within one month, within six months.
    constexpr qreal lossTop = 144.5;
    s.labels.push_back(
        text(QStringLiteral("QRLabelSUIVIPERTE"), captionLeft, lossTop, 131.5, 5.3, QString(), Weight::Bold));
    s.labels.push_back(text(
        QStringLiteral("QRLabelSUIVIPERTESIXMOIS"), captionLeft, lossTop + 6.3, 131.5, 5.3, QString(), Weight::Bold));

    // The table: one column per value, the diagnosis in what is left of the width.
    struct Column {
        const char* label;
        qreal left;
        qreal width;
        Qt::Alignment alignment;
    };
    static const Column columns[] = {
        {"QRLabelSUIVIDATE", captionLeft, 21.0, Qt::AlignLeft},
        {"QRLabelSUIVIPOIDS", 58.0, 17.0, Qt::AlignRight},
        {"QRLabelSUIVIIMC", 77.0, 20.0, Qt::AlignRight},
        {"QRLabelSUIVIMNA", 99.0, 19.0, Qt::AlignRight},
        {"QRLabelSUIVIDIAGNOSTIC", 121.0, 46.5, Qt::AlignLeft},
    };
    static_assert(std::size(columns) == T::followUpColumns.size());
    constexpr qreal headingTop = 158.7;
    constexpr qreal rowStep = 6.3;
    for (std::size_t c = 0; c < std::size(columns); ++c) {
        const Column& column = columns[c];
        const QString name = QString::fromLatin1(column.label);
        SheetLabel heading = text(name,
                                  column.left,
                                  headingTop,
                                  column.width,
                                  5.3,
                                  QString::fromUtf8(T::followUpColumns[c]),
                                  Weight::Bold,
                                  column.alignment);
        heading.pointSize = 10;
        s.labels.push_back(heading);
        for (int row = 1; row <= followUpRows; ++row) {
            SheetLabel cell = text(name + QString::number(row),
                                   column.left,
                                   headingTop + row * rowStep,
                                   column.width,
                                   5.3,
                                   QString(),
                                   Weight::Regular,
                                   column.alignment);
            cell.pointSize = 10;
            s.labels.push_back(cell);
        }
    }
    return make(QStringLiteral("QuickReportImage4"), std::move(s), parent);
}
