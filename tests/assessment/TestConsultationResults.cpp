// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeForm.h"

#include "assessment/BiologicalCalculation.h"
#include "assessment/ClinicalCalculation.h"
#include "assessment/ConsultationResults.h"
#include "assessment/ScreeningCalculation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace valdorane {
namespace {

using test::FakeForm;
using Page = ConsultationResults::Page;

struct ResultsCase {
    const char* name;
    std::vector<std::pair<Input, std::string>> texts;
    std::vector<int> selected;
    std::optional<Input> clinique; // the field that stops each page, if any
    std::optional<Input> biologique;
};

std::ostream& operator<<(std::ostream& os, const ResultsCase& c)
{
    return os << c.name;
}

// The consultation with the window's start texts and answers, then the case's.
Consultation consultationOf(const FakeForm& form)
{
    Consultation c;
    for (const auto& [input, text] : form.inputs)
        c.setText(input, text);
    for (const int button : form.selected)
        c.answers[static_cast<std::size_t>(button - 1)] = true;
    c.birth = {1931, 5, 3};
    c.exam = {2026, 12, 20};
    c.period = LossPeriod::OneMonth;
    c.reducedIntake = true;
    return c;
}

class ConsultationResultsOf : public testing::TestWithParam<ResultsCase> {};

// The same as the three calculations run one after the other on a form showing
// the same texts, each page going on from where a failing one stopped.
TEST_P(ConsultationResultsOf, FollowsTheCalculationsPageByPage)
{
    const ResultsCase& c = GetParam();
    FakeForm form;
    for (const auto& [input, text] : c.texts)
        form.inputs[input] = text;
    for (const int button : c.selected)
        form.select(button);
    const Consultation consultation = consultationOf(form);

    AssessmentState expected;
    for (auto* run : {&ClinicalCalculation::run, &BiologicalCalculation::run, &ScreeningCalculation::run}) {
        try {
            run(expected, form);
        } catch (const AssessmentError&) {
        }
    }

    const ConsultationResults results = ConsultationResults::of(consultation, form.numberFormat());
    EXPECT_EQ(results.state, expected);
    for (int i = 0; i <= static_cast<int>(Output::EDITRAINEY); ++i) {
        const auto output = static_cast<Output>(i);
        const auto written = form.results.find(output);
        EXPECT_EQ(results.text(output, form.numberFormat()), written == form.results.end() ? "" : written->second)
            << objectName(output);
    }
    for (const ResultChart chart : {ResultChart::Chart1, ResultChart::Chart2, ResultChart::Chart3})
        EXPECT_EQ(results.chart(chart), form.charts[chart]) << objectName(chart);
    EXPECT_EQ(results.failedInput[0], c.clinique);
    EXPECT_EQ(results.failedInput[1], c.biologique);
    EXPECT_EQ(results.failedInput[2], std::nullopt);

    const DiagnosisResult diagnosis =
        UndernutritionDiagnosis::evaluate(expected, consultation.diagnosisInputs(), form.numberFormat());
    EXPECT_EQ(results.diagnosis.diagnosisLine, diagnosis.diagnosisLine);
    EXPECT_EQ(results.diagnosis.weightLoss.value, diagnosis.weightLoss.value);
    EXPECT_EQ(results.diagnosis.reducedIntake.hint, diagnosis.reducedIntake.hint);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ConsultationResultsOf, testing::Values(
    ResultsCase{"AtStart", {}, {}, std::nullopt, std::nullopt},
    ResultsCase{"OtherAnswers", {{Input::COMBOSEX, "Féminin"}}, {1, 5, 10, 14}, std::nullopt, std::nullopt},
    // Both pages read the usual weight: each stops there.
    ResultsCase{"UsualWeightEmpty", {{Input::EDITPOIDS2, ""}}, {}, Input::EDITPOIDS2, Input::EDITPOIDS2},
    // The clinical page stops after its weight results; the biological one is whole.
    ResultsCase{"SkinfoldNotANumber", {{Input::EDITTRICIPITAL, "1x"}}, {}, Input::EDITTRICIPITAL, std::nullopt},
    // The biological page stops after PINI and NRI, from the clinical numbers.
    ResultsCase{"TransferrinNotANumber", {{Input::EDITTRANSFERRINE, "2.85"}}, {}, std::nullopt, Input::EDITTRANSFERRINE},
    // A division by zero names no field.
    ResultsCase{"UsualWeightZero", {{Input::EDITPOIDS2, "0"}}, {}, std::nullopt, std::nullopt}));
// clang-format on

} // namespace
} // namespace valdorane
