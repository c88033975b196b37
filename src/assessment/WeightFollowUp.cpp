// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/WeightFollowUp.h"

#include "assessment/Arithmetic.h"
#include "assessment/AssessmentError.h"
#include "assessment/ConsultationResults.h"
#include "assessment/SynthesisTexts.h"
#include "assessment/TextRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace valdorane {

namespace {

using T = SynthesisTexts;

std::size_t indexOf(LossPeriod period)
{
    return static_cast<std::size_t>(period);
}

std::optional<int> weightOf(const std::string& text)
{
    try {
        return TextRules::toInteger(text);
    } catch (const AssessmentError&) {
        return std::nullopt;
    }
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "MARTIN Paul, né(e) le 02/02/1940", as the file holds them.
std::string patientText(const Consultation& c)
{
    std::string name = trimmed(trimmed(c.surname) + " " + trimmed(c.firstName));
    if (name.empty())
        name = T::unnamed;
    if (c.birth.isValid())
        return name + T::bornOn + c.birth.text();
    const std::string typed = trimmed(c.birthText);
    const bool anyDigit = std::any_of(typed.begin(), typed.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    return name + (anyDigit ? T::bornOn + typed : std::string(T::birthUnknown));
}

} // namespace

const std::array<FollowUpWindow, 2>& WeightFollowUp::windows()
{
    static const std::array<FollowUpWindow, 2> table{{
        {LossPeriod::OneMonth, 1, 31, T::monthWindow},
        {LossPeriod::SixMonths, 1, 6 * 31, T::sixMonthsWindow},
    }};
    return table;
}

WeightFollowUp::WeightFollowUp(const Consultation& today) : m_earlier(today.earlier), m_exam(today.exam)
{
    const std::optional<int> weight = weightOf(today.text(Input::EDITPOIDS));
    if (!weight)
        return;
    for (const FollowUpWindow& window : windows()) {
        std::optional<MeasuredLoss>& largest = m_losses[indexOf(window.period)];
        for (const EarlierConsultation& earlier : m_earlier) {
            const std::optional<int> days = CivilDate::daysBetween(earlier.exam, today.exam);
            const std::optional<int> earlierWeight = weightOf(earlier.weightText);
            if (!days || *days < window.fromDays || *days > window.days || !earlierWeight || *earlierWeight <= 0)
                continue;
            using L = long double;
            const auto percent = static_cast<double>(
                Arithmetic::divide(L(Arithmetic::difference(*earlierWeight, *weight)), L(*earlierWeight)) * 100.0L);
            // The largest loss; between equal ones, the nearer consultation.
            if (!largest || percent > largest->percent || (percent == largest->percent && *days < largest->days))
                largest = MeasuredLoss{percent, *days, *earlierWeight, earlier.exam, *weight, today.exam};
        }
    }
}

const std::optional<MeasuredLoss>& WeightFollowUp::loss(LossPeriod period) const
{
    return m_losses[indexOf(period)];
}

std::string WeightFollowUp::listText() const
{
    std::string text;
    for (const EarlierConsultation& earlier : m_earlier) {
        if (!text.empty())
            text += T::followUpSeparator;
        const std::optional<int> weight = weightOf(earlier.weightText);
        text += (earlier.exam.isValid() ? earlier.exam.text() : earlier.examText) + T::dateWeightSeparator +
                (weight ? TextRules::integerText(*weight) : earlier.weightText) + T::kilograms;
        if (earlier.exam.isValid() && earlier.exam == m_exam)
            text += T::sameDay;
    }
    return text;
}

std::string WeightFollowUp::lossText(const MeasuredLoss& loss, const NumberFormat& format)
{
    const bool gain = loss.percent < 0;
    return (gain ? T::weightGain : "") + TextRules::valueMarkText(std::fabs(loss.percent), format) + T::percent +
           intervalText(loss.days);
}

std::string WeightFollowUp::intervalText(int days)
{
    return T::lossOver + TextRules::integerText(days) + (days < 2 ? T::day : T::days);
}

std::string WeightFollowUp::noWeighingText(LossPeriod period)
{
    for (const FollowUpWindow& window : windows())
        if (window.period == period)
            return T::noWeighingOpen + TextRules::integerText(window.fromDays) + T::noWeighingTo +
                   TextRules::integerText(window.days) + T::noWeighingClose;
    return "";
}

std::optional<std::string> WeightFollowUp::refusal(const Consultation& today, const Consultation& earlier)
{
    if (!today.identity().isSamePatient(earlier.identity()))
        return T::otherPatient + patientText(earlier);
    if (!today.exam.isValid())
        return std::string(T::todayUnreadable);
    if (!earlier.exam.isValid())
        return T::examDateUnreadable + trimmed(earlier.examText) + T::quoteClose;
    if (*CivilDate::daysBetween(earlier.exam, today.exam) < 0)
        return T::laterConsultation + earlier.exam.text() + T::laterThanToday + today.exam.text();
    if (!earlier.isGiven(Input::EDITPOIDS))
        return std::string(T::weightNotEntered);
    if (const std::optional<int> weight = weightOf(earlier.text(Input::EDITPOIDS)); !weight || *weight <= 0)
        return T::weightUnreadable + earlier.text(Input::EDITPOIDS) + T::quoteClose;
    return std::nullopt;
}

EarlierConsultation WeightFollowUp::summary(const Consultation& consultation,
                                            const AssessmentState& state,
                                            const DiagnosisResult& diagnosis)
{
    // What was not given for that patient is not kept of it.
    const auto given = [&](Input input) { return consultation.isGiven(input) ? consultation.text(input) : ""; };
    bool answered = true;
    for (const ScreeningQuestion& question : ScreeningScale::questions())
        answered = answered && consultation.isGiven(question.question);
    return {consultation.examText,
            consultation.exam,
            given(Input::EDITPOIDS),
            given(Input::EDITTAILLE),
            answered ? TextRules::integerText(state.ScoreMNA) : "",
            diagnosis.diagnosisLine};
}

std::vector<EarlierConsultation> WeightFollowUp::earlierOf(const Consultation& record, const NumberFormat& format)
{
    const ConsultationResults results = ConsultationResults::of(record, format);
    // Its own earlier consultations are the same patient's, and older still.
    std::vector<EarlierConsultation> found = record.earlier;
    found.push_back(summary(record, results.state, results.diagnosis));
    return found;
}

std::optional<double> WeightFollowUp::bodyMassIndex(const EarlierConsultation& consultation)
{
    const std::optional<int> weight = weightOf(consultation.weightText);
    const std::optional<int> height = weightOf(consultation.heightText);
    if (!weight || !height || *height <= 0)
        return std::nullopt;
    // As the clinical calculation computes it.
    using L = long double;
    const L metres = L(*height) / 100.0L;
    return static_cast<double>(L(*weight) / (metres * metres));
}

ChartContent WeightFollowUp::curve(const std::vector<EarlierConsultation>& entries)
{
    ChartContent chart;
    chart.verdict = T::followUpTitle;
    ChartLine weights{T::weightLine, colours::orange, {}};
    // Drawn in the chart's own text colour: red would read as a verdict.
    ChartLine indices{T::bodyMassIndexLine, std::nullopt, {}};
    const double none = std::numeric_limits<double>::quiet_NaN();
    std::optional<CivilDate> first;
    for (const EarlierConsultation& entry : entries) {
        if (!entry.exam.isValid())
            continue;
        if (!first)
            first = entry.exam;
        chart.points.push_back({entry.exam.text(), double(*CivilDate::daysBetween(*first, entry.exam))});
        const std::optional<int> weight = weightOf(entry.weightText);
        weights.values.push_back(weight ? double(*weight) : none);
        indices.values.push_back(bodyMassIndex(entry).value_or(none));
    }
    chart.lines = {weights, indices};
    return chart;
}

} // namespace valdorane
