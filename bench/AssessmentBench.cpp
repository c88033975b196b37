// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of one run of each calculation on the default inputs, and of one number
// text. Not a test: run `assessment_bench` by hand.
#include "assessment/AssessmentForm.h"
#include "assessment/AssessmentState.h"
#include "assessment/BiologicalCalculation.h"
#include "assessment/ClinicalCalculation.h"
#include "assessment/ScreeningCalculation.h"
#include "assessment/TextRules.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

using namespace valdorane;

namespace {

// The default inputs of a fresh main window, under French settings; results are
// kept only as far as needed so the work is not optimised away.
class DefaultForm : public AssessmentForm {
public:
    std::string inputText(Input input) const override { return m_texts.at(static_cast<std::size_t>(input)); }
    bool isAnswerSelected(int button) const override
    {
        return button == 3 || button == 6 || button == 9 || button == 13 || button == 17 || button == 19;
    }
    // Written as the window shows it, so that the text is part of the work measured.
    void setResult(Output, double value) override
    {
        const std::string text = TextRules::numberText(value, numberFormat());
        benchmark::DoNotOptimize(text.data());
    }
    void showChart(ResultChart, const ChartContent& content) override { benchmark::DoNotOptimize(content.bars.data()); }
    NumberFormat numberFormat() const override { return {",", "\xE2\x80\xAF"}; }

private:
    // In the order of Input.
    const std::array<std::string, inputCount> m_texts{
        "170", "53", "68", "12", "30", "Masculin", "37", "280", "4", "850", "2,85", "2400"};
};

void clinical(benchmark::State& state)
{
    DefaultForm form;
    AssessmentState s;
    for (auto _ : state) {
        ClinicalCalculation::run(s, form);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(clinical);

void biological(benchmark::State& state)
{
    DefaultForm form;
    AssessmentState s;
    s.PertePoids = 15;
    for (auto _ : state) {
        BiologicalCalculation::run(s, form);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(biological);

void screening(benchmark::State& state)
{
    DefaultForm form;
    AssessmentState s;
    for (auto _ : state) {
        ScreeningCalculation::run(s, form);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(screening);

void numberText(benchmark::State& state)
{
    const NumberFormat french{",", "\xE2\x80\xAF"};
    double value = 15.0 / 68 * 100; // 22,0588235294118
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text = TextRules::numberText(value, french);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(numberText);

} // namespace
