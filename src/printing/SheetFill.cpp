// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/SheetFill.h"

#include "assessment/ScreeningScale.h"
#include "assessment/SynthesisTexts.h"
#include "assessment/TextRules.h"
#include "assessment/UndernutritionDiagnosis.h"
#include "assessment/WeightFollowUp.h"
#include "chart/ChartStyle.h"
#include "printing/ReportSheet.h"
#include "printing/SheetLayouts.h"
#include "printing/SheetSource.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

using valdorane::Input;
using valdorane::LossPeriod;
using valdorane::Output;

namespace {

struct FromInput {
    const char* label;
    Input input;
};

struct FromOutput {
    const char* label;
    Output output;
};

void put(ReportSheet& sheet, const char* label, const QString& text)
{
    sheet.setCaption(QString::fromLatin1(label), text);
}

void put(ReportSheet& sheet, const char* label, const std::string& text)
{
    put(sheet, label, QString::fromStdString(text));
}

void copyInputs(ReportSheet& sheet, const SheetSource& source, std::initializer_list<FromInput> copies)
{
    for (const auto& [label, input] : copies)
        put(sheet, label, source.consultation.text(input));
}

void copyOutputs(ReportSheet& sheet, const SheetSource& source, std::initializer_list<FromOutput> copies)
{
    for (const auto& [label, output] : copies)
        put(sheet, label, source.results.text(output, source.format));
}

void copyIdentity(ReportSheet& sheet, const SheetSource& source)
{
    put(sheet, "QRLabel2", source.consultation.surname);
    put(sheet, "QRLabel3", source.consultation.firstName);
    put(sheet, "QRLabel4", source.consultation.birthText);
    put(sheet, "QRLabel5", source.consultation.examText);
}

// The answer and points labels of each screening question on the "Echelle" sheet.
struct QuestionLabels {
    valdorane::Question question;
    const char* answer;
    const char* points;
};
constexpr QuestionLabels questionLabels[] = {
    {valdorane::Question::Appetit, "QRLabel1", "QRLabel46"},
    {valdorane::Question::Perte, "QRLabel7", "QRLabel39"},
    {valdorane::Question::Motricite, "QRLabel38", "QRLabel41"},
    {valdorane::Question::IMC, "QRLabel22", "QRLabel49"},
    {valdorane::Question::Neuro, "QRLabel9", "QRLabel30"},
    {valdorane::Question::Stress, "QRLabel52", "QRLabel50"},
};

const QuestionLabels& labelsOf(valdorane::Question question)
{
    for (const QuestionLabels& labels : questionLabels)
        if (labels.question == question)
            return labels;
    throw std::logic_error("no sheet labels for a screening question");
}

QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

using valdorane::CriterionResult;
using valdorane::DiagnosisResult;

// The criteria of the "Synthese" sheet, by the name of their row's labels.
struct CriterionLabels {
    const char* label; // and its VALEUR, SEUIL (measured) and ETAT labels
    CriterionResult DiagnosisResult::*criterion;
    const char* hint = nullptr; // the MNA hint beside an etiologic tick
};
constexpr CriterionLabels measuredCriteria[] = {
    {"QRLabelPERTE", &DiagnosisResult::weightLoss},
    {"QRLabelPERTEMOIS", &DiagnosisResult::monthLoss},
    {"QRLabelPERTESIXMOIS", &DiagnosisResult::sixMonthsLoss},
    {"QRLabelIMC", &DiagnosisResult::bodyMassIndex},
    {"QRLabelIMCSEVERE", &DiagnosisResult::severeBodyMassIndex},
    {"QRLabelPERTESEVERE", &DiagnosisResult::severeWeightLoss},
    {"QRLabelPERTESEVEREMOIS", &DiagnosisResult::severeMonthLoss},
    {"QRLabelPERTESEVERESIXMOIS", &DiagnosisResult::severeSixMonthsLoss},
    {"QRLabelALBUMINE", &DiagnosisResult::severeAlbumin},
};
constexpr CriterionLabels tickedCriteria[] = {
    {"QRLabelSARCOPENIE", &DiagnosisResult::muscle},
    {"QRLabelAPPORTS", &DiagnosisResult::reducedIntake, "QRLabelMNAAPPORTS"},
    {"QRLabelABSORPTION", &DiagnosisResult::reducedAbsorption},
    {"QRLabelAGRESSION", &DiagnosisResult::aggression, "QRLabelMNAAGRESSION"},
};

void putCriterion(ReportSheet& sheet, const QString& label, const CriterionResult& criterion, const QString& value)
{
    sheet.setCaption(label, utf8(criterion.label));
    sheet.setCaption(label + QStringLiteral("VALEUR"), value);
    sheet.setCaption(label + QStringLiteral("ETAT"), utf8(criterion.state));
}

} // namespace

void SheetFill::fillClinique(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    copyInputs(sheet,
               source,
               {{"QRLabel37", Input::COMBOSEX},
                {"QRLabel47", Input::EDITTAILLE},
                {"QRLabel34", Input::EDITPOIDS},
                {"QRLabel42", Input::EDITPOIDS2}});
    // The ideal weight has no field on screen: it is the one value written here.
    put(sheet, "QRLabel43", valdorane::TextRules::numberText(source.results.state.PoidsIdeal, source.format));
    copyInputs(sheet, source, {{"QRLabel1", Input::EDITTRICIPITAL}, {"QRLabel6", Input::EDITBRACHIALE}});
    copyOutputs(sheet,
                source,
                {{"QRLabel10", Output::EDITPERTEPOIDS},
                 {"QRLabel12", Output::EDITPERTE},
                 {"QRLabel18", Output::EDITIMC},
                 {"QRLabel51", Output::EDITCIRCONFERENCE},
                 {"QRLabel56", Output::EDITMUSCULAIRE}});
}

void SheetFill::fillBiologique(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    copyInputs(sheet,
               source,
               {{"QRLabel37", Input::COMBOSEX},
                {"QRLabel47", Input::EDITALBUMINE},
                {"QRLabel34", Input::EDITPREALBUMINE},
                {"QRLabel42", Input::EDITREACTIVE},
                {"QRLabel43", Input::EDITMUCOIDE},
                {"QRLabel1", Input::EDITTRANSFERRINE},
                {"QRLabel6", Input::EDITLYMPHOCYTES}});
    copyOutputs(sheet,
                source,
                {{"QRLabel10", Output::EDITNRI},
                 {"QRLabel12", Output::EDITPINI},
                 {"QRLabel18", Output::EDITELMORE},
                 {"QRLabel51", Output::EDITJONG},
                 {"QRLabel56", Output::EDITRAINEY}});
}

void SheetFill::fillEchelle(ReportSheet& sheet, const SheetSource& source)
{
    copyIdentity(sheet, source);
    for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers()) {
        if (!source.consultation.isAnswerSelected(answer.button))
            continue;
        const QuestionLabels& labels = labelsOf(answer.question);
        // The caption and the points as the scale fixes them; the button shows the same caption.
        put(sheet, labels.answer, std::string(answer.caption));
        put(sheet, labels.points, valdorane::TextRules::integerText(answer.points));
    }
    put(sheet, "QRLabel29", valdorane::TextRules::integerText(source.results.state.ScoreMNA));
}

void SheetFill::fillSynthese(ReportSheet& sheet, const SheetSource& source)
{
    using T = valdorane::SynthesisTexts;
    copyIdentity(sheet, source);
    const DiagnosisResult& result = source.results.diagnosis;
    put(sheet, "QRLabelAGE", utf8(result.ageText));
    put(sheet, "QRLabelREFERENTIEL", utf8(result.referentialLine));
    for (const CriterionLabels& row : measuredCriteria) {
        const CriterionResult& criterion = result.*row.criterion;
        const QString label = QString::fromLatin1(row.label);
        // Only the follow-up's sheet has rows for the measured losses.
        if (!sheet.label(label)) {
            if (criterion.present())
                throw std::logic_error("a measured weight loss on a sheet without its row");
            continue;
        }
        putCriterion(sheet, label, criterion, utf8(criterion.value));
        sheet.setCaption(label + QStringLiteral("SEUIL"), utf8(criterion.threshold));
    }
    // A tick is the physician's: its value is whether it is ticked.
    for (const CriterionLabels& row : tickedCriteria) {
        const CriterionResult& criterion = result.*row.criterion;
        putCriterion(sheet,
                     QString::fromLatin1(row.label),
                     criterion,
                     QString::fromUtf8(criterion.met ? T::ticked : T::notTicked));
        if (row.hint)
            put(sheet, row.hint, utf8(criterion.hint));
    }
    put(sheet, "QRLabelDIAGNOSTIC", utf8(result.diagnosisLine));
    put(sheet, "QRLabelCIM10", utf8(result.icd10Line));
    put(sheet, "QRLabelMNA", utf8(result.screeningLine));
    put(sheet, "QRLabelCOHERENCEIMC", utf8(result.bodyMassIndexConsistency));
    put(sheet, "QRLabelCOHERENCEPOIDS", utf8(result.weightLossConsistency));

    // The verdict of each page is its chart's title.
    using valdorane::ResultChart;
    put(sheet, "QRLabelVERDICTCLINIQUE", source.results.chart(ResultChart::Chart1).verdict);
    put(sheet, "QRLabelVERDICTBIOLOGIQUE", source.results.chart(ResultChart::Chart2).verdict);
    put(sheet, "QRLabelVERDICTECHELLE", source.results.chart(ResultChart::Chart3).verdict);
}

void SheetFill::fillSuivi(ReportSheet& sheet, const SheetSource& source)
{
    using T = valdorane::SynthesisTexts;
    using valdorane::EarlierConsultation;
    using valdorane::WeightFollowUp;
    copyIdentity(sheet, source);
    const valdorane::DiagnosisResult& diagnosis = source.results.diagnosis;
    // Each measured loss as judged, or why there is none.
    const auto measured = [&](const CriterionResult& loss, LossPeriod period) {
        const std::string label = std::string(T::weightLoss) + " " + T::periods[static_cast<std::size_t>(period)];
        if (!loss.present())
            return label + T::dateWeightSeparator + WeightFollowUp::noWeighingText(period);
        return label + T::dateWeightSeparator + loss.value + (loss.threshold.empty() ? "" : ", " + loss.threshold) +
               (loss.state.empty() ? "" : ", " + loss.state);
    };
    put(sheet, "QRLabelSUIVIPERTE", measured(diagnosis.monthLoss, LossPeriod::OneMonth));
    put(sheet, "QRLabelSUIVIPERTESIXMOIS", measured(diagnosis.sixMonthsLoss, LossPeriod::SixMonths));

    std::vector<EarlierConsultation> entries = source.consultation.earlier;
    entries.push_back(WeightFollowUp::summary(source.consultation, source.results.state, diagnosis));
    sheet.setChart(WeightFollowUp::curve(entries), ChartStyle::barWidthPercentOf(valdorane::ResultChart::Chart1));

    const std::size_t shown = std::min<std::size_t>(entries.size(), SheetLayouts::followUpRows);
    const auto first = entries.end() - static_cast<std::ptrdiff_t>(shown);
    for (int row = 1; row <= SheetLayouts::followUpRows; ++row) {
        const auto entry = first + (row - 1);
        const bool filled = entry < entries.end();
        const QString n = QString::number(row);
        auto cell = [&](const char* column, const std::string& text) {
            sheet.setCaption(QString::fromLatin1(column) + n, filled ? utf8(text) : QString());
        };
        if (!filled) {
            for (const char* column : {"QRLabelSUIVIDATE",
                                       "QRLabelSUIVIPOIDS",
                                       "QRLabelSUIVIIMC",
                                       "QRLabelSUIVIMNA",
                                       "QRLabelSUIVIDIAGNOSTIC"})
                cell(column, "");
            continue;
        }
        const std::optional<double> index = WeightFollowUp::bodyMassIndex(*entry);
        cell("QRLabelSUIVIDATE", entry->exam.isValid() ? entry->exam.text() : entry->examText);
        cell("QRLabelSUIVIPOIDS", entry->weightText);
        cell("QRLabelSUIVIIMC", index ? valdorane::TextRules::valueMarkText(*index, source.format) : "");
        cell("QRLabelSUIVIMNA", entry->mnaScore);
        cell("QRLabelSUIVIDIAGNOSTIC", entry->diagnosis);
    }
}
