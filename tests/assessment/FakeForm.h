// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentError.h"
#include "assessment/AssessmentForm.h"
#include "assessment/AssessmentState.h"
#include "assessment/ScreeningScale.h"
#include "assessment/TextRules.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace valdorane::test {

// French regional settings as Qt reports them: comma decimals, narrow no-break
// space between thousands.
inline NumberFormat french()
{
    return {",", "\xE2\x80\xAF"};
}

inline NumberFormat english()
{
    return {".", ","};
}

// A window as the calculations see it: input texts and selected answers set by the
// test, every read and write logged in order, the last content of each chart kept.
class FakeForm : public AssessmentForm {
public:
    explicit FakeForm(NumberFormat format = french()) : m_format(std::move(format)) {}

    // The texts and selections of a freshly created main window.
    std::map<Input, std::string> inputs{
        {Input::EDITTAILLE, "170"},
        {Input::EDITPOIDS, "53"},
        {Input::EDITPOIDS2, "68"},
        {Input::EDITTRICIPITAL, "12"},
        {Input::EDITBRACHIALE, "30"},
        {Input::COMBOSEX, "Masculin"},
        {Input::EDITALBUMINE, "37"},
        {Input::EDITPREALBUMINE, "280"},
        {Input::EDITREACTIVE, "4"},
        {Input::EDITMUCOIDE, "850"},
        {Input::EDITTRANSFERRINE, "2,85"},
        {Input::EDITLYMPHOCYTES, "2400"},
    };
    std::set<int> selected{3, 6, 9, 13, 17, 19};

    std::map<Output, std::string> results;
    std::map<ResultChart, ChartContent> charts;
    // "read X", "write X", "chart X", in the order they happened.
    mutable std::vector<std::string> log;

    std::string inputText(Input input) const override
    {
        log.push_back(std::string("read ") + objectName(input));
        return inputs.at(input);
    }

    bool isAnswerSelected(int button) const override { return selected.count(button) != 0; }

    // Kept as the result field would show it.
    void setResult(Output output, double value) override
    {
        log.push_back(std::string("write ") + objectName(output));
        results[output] = TextRules::numberText(value, m_format);
    }

    void showChart(ResultChart chart, const ChartContent& content) override
    {
        log.push_back(std::string("chart ") + objectName(chart));
        charts[chart] = content;
    }

    NumberFormat numberFormat() const override { return m_format; }

    // Selects one answer and clears the others of its question.
    void select(int button)
    {
        const Question question = ScreeningScale::answer(button).question;
        for (const ScreeningAnswer& answer : ScreeningScale::answers())
            if (answer.question == question)
                selected.erase(answer.button);
        selected.insert(button);
    }

private:
    NumberFormat m_format;
};

} // namespace valdorane::test

namespace valdorane {

// Readable failure output for the domain's values.
inline void PrintTo(const Rgb& c, std::ostream* os)
{
    *os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

inline void PrintTo(const ResultBar& bar, std::ostream* os)
{
    *os << bar.label << " " << bar.value << " ";
    PrintTo(bar.colour, os);
}

inline void PrintTo(const ChartContent& chart, std::ostream* os)
{
    *os << "\"" << chart.verdict << "\":";
    for (const ResultBar& bar : chart.bars) {
        *os << " [";
        PrintTo(bar, os);
        *os << "]";
    }
}

inline void PrintTo(const AssessmentState& s, std::ostream* os)
{
    os->precision(17);
#define VALDORANE_FIELD(name) *os << " " #name "=" << s.name
    VALDORANE_FIELD(Taille);
    VALDORANE_FIELD(PoidsActuel);
    VALDORANE_FIELD(PoidsHabituel);
    *os << " CouleurIMC=";
    PrintTo(s.CouleurIMC, os);
    *os << " CouleurNRI=";
    PrintTo(s.CouleurNRI, os);
    VALDORANE_FIELD(PliTricipital);
    VALDORANE_FIELD(CirconferenceBrachiale);
    VALDORANE_FIELD(CirconferenceMusculaire);
    VALDORANE_FIELD(SurfaceMusculaire);
    VALDORANE_FIELD(MasseMusculaire);
    VALDORANE_FIELD(PourcentagePerte);
    VALDORANE_FIELD(PertePoids);
    VALDORANE_FIELD(PoidsIdeal);
    VALDORANE_FIELD(Albumine);
    VALDORANE_FIELD(Prealbumine);
    VALDORANE_FIELD(CReactive);
    VALDORANE_FIELD(Orosomucoide);
    VALDORANE_FIELD(Lymphocytes);
    VALDORANE_FIELD(Transferrine);
    VALDORANE_FIELD(IMC);
    VALDORANE_FIELD(PINI);
    VALDORANE_FIELD(NRI);
    VALDORANE_FIELD(NSE);
    VALDORANE_FIELD(NIJong);
    VALDORANE_FIELD(NIRainey);
    VALDORANE_FIELD(ScoreAppetit);
    VALDORANE_FIELD(ScorePerte);
    VALDORANE_FIELD(ScoreNeuro);
    VALDORANE_FIELD(ScoreMotricite);
    VALDORANE_FIELD(ScoreIMC);
    VALDORANE_FIELD(ScoreStress);
    VALDORANE_FIELD(ScoreMNA);
#undef VALDORANE_FIELD
}

// A run that must fail: its texts over the defaults, the message, what it stores and
// which result texts it writes before the failing step.
struct FailureCase {
    const char* name;
    std::vector<std::pair<Input, std::string>> texts;
    std::string message;
    void (*stored)(AssessmentState&);
    std::vector<std::pair<Output, std::string>> written;
};

// After a first run left `s` and `form` filled from other inputs, runs the case and
// checks that only what it names changed: later values, texts and the charts keep
// what the first run left.
template <typename Run>
void expectFailureKeepsTheRest(Run run, const FailureCase& c, AssessmentState& s, test::FakeForm& form)
{
    const AssessmentState before = s;
    const auto chartsBefore = form.charts;
    auto expectedResults = form.results;

    form.inputs = test::FakeForm().inputs;
    for (const auto& [input, text] : c.texts)
        form.inputs[input] = text;
    form.log.clear();
    try {
        run(s, form);
        FAIL() << "the run did not fail";
    } catch (const AssessmentError& error) {
        EXPECT_EQ(error.what(), c.message);
    }

    AssessmentState expected = before;
    c.stored(expected);
    EXPECT_EQ(s, expected);
    for (const auto& [output, text] : c.written)
        expectedResults[output] = text;
    EXPECT_EQ(form.results, expectedResults);
    EXPECT_EQ(form.charts, chartsBefore);
}

} // namespace valdorane
