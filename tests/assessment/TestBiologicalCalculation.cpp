// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeForm.h"
#include "assessment/AssessmentError.h"
#include "assessment/BiologicalCalculation.h"
#include "assessment/ClinicalCalculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace valdorane;
using valdorane::test::FakeForm;

namespace {

// The default inputs' exact results, worked out independently in extended precision.
namespace defaults {
constexpr double PoidsIdeal = 0x1.f6dc28f5c28f6p+5;   // 62.8575
constexpr double PINI = 0x1.500fd08e55010p-2;         // 0.328185328185328
constexpr double NRI = 0x1.62d160bce5dbap+6;          // 88.7044705882353
constexpr double Transferrine = 0x1.6cccccccccccdp+1; // 2.85
constexpr double NIRainey = 0x1.b70a3d70a3d71p+0;     // 1.715
constexpr double NSE = 0x1.578141205bc02p+9;          // 687.0098
constexpr double NIJong = -0x1.3352fb4e63adfp+13;     // -9834.37270810961
} // namespace defaults

const std::vector<Input> inputOrder{Input::EDITPOIDS,
                                    Input::EDITPOIDS2,
                                    Input::EDITTAILLE,
                                    Input::EDITALBUMINE,
                                    Input::EDITPREALBUMINE,
                                    Input::EDITREACTIVE,
                                    Input::EDITMUCOIDE,
                                    Input::EDITTRANSFERRINE,
                                    Input::EDITLYMPHOCYTES};

// The calculation run on inputs given in inputOrder, the weight loss as the clinical
// calculation left it.
AssessmentState calculated(FakeForm& form, const std::vector<std::string>& inputs, double pertePoids)
{
    for (std::size_t i = 0; i < inputOrder.size(); ++i)
        form.inputs[inputOrder[i]] = inputs[i];
    AssessmentState s;
    s.PertePoids = pertePoids;
    BiologicalCalculation::run(s, form);
    return s;
}

struct BiologicalCase {
    const char* name;
    // in inputOrder: weights, height, albumin, prealbumin, CRP, orosomucoid, transferrin, lymphocytes
    std::vector<std::string> inputs;
    double pertePoids; // as the clinical calculation left it
    // EDITPINI, EDITNRI, EDITRAINEY, EDITELMORE, EDITJONG, comma decimals
    std::vector<std::string> texts;
    double rainey; // 1.2 × Albumine / 10 + 0.013 × Transferrine × 100 − 6.43
    const char* verdict;
    Rgb buzby;
    bool jongBar;
};

class BiologicalValues : public testing::TestWithParam<BiologicalCase> {};

TEST_P(BiologicalValues, ResultsAndChart)
{
    const BiologicalCase& c = GetParam();
    FakeForm form;
    const AssessmentState s = calculated(form, c.inputs, c.pertePoids);

    const std::vector<std::string> texts{form.results[Output::EDITPINI],
                                         form.results[Output::EDITNRI],
                                         form.results[Output::EDITRAINEY],
                                         form.results[Output::EDITELMORE],
                                         form.results[Output::EDITJONG]};
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(s.NIRainey, c.rainey);
    EXPECT_EQ(s.CouleurNRI, c.buzby);
    EXPECT_EQ(s.PertePoids, c.pertePoids); // read, never written here

    ChartContent expected{
        c.verdict,
        {{"BUZBY", c.buzby, s.NRI}, {"CARPENTIER", colours::orange, s.PINI}, {"ELMORE", colours::orange, s.NSE}}};
    if (c.jongBar)
        expected.bars.push_back({"JONG", colours::orange, s.NIJong});
    expected.bars.push_back({"RAINEY", colours::orange, s.NIRainey});
    EXPECT_EQ(form.charts[ResultChart::Chart2], expected);
}

const Rgb orange = colours::orange;
const Rgb red = colours::red;
constexpr double raineyDefault = defaults::NIRainey;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Inputs,
    BiologicalValues,
    testing::Values(
        BiologicalCase{"Defaults",
                       {"53", "68", "170", "37", "280", "4", "850", "2,85", "2400"}, 15,
                       {"0,328185328185328", "88,7044705882353", "1,715", "687,0098", "-9834,37270810961"},
                       raineyDefault, "Dénutrition modérée", red, false},
        BiologicalCase{"NriJustAbove97_5",
                       {"103", "104", "170", "37", "280", "4", "850", "2,85", "2400"}, 1,
                       {"0,328185328185328", "97,5020384615385", "1,715", "1032,2078", "-9837,55450821302"},
                       raineyDefault, "Dénutrition absente", orange, false},
        BiologicalCase{"NriJustBelow97_5",
                       {"102", "103", "170", "37", "280", "4", "850", "2,85", "2400"}, 1,
                       {"0,328185328185328", "97,498145631068", "1,715", "1032,2078", "-9837,49087221095"},
                       raineyDefault, "Dénutrition modérée", red, false},
        BiologicalCase{"NriJustAbove83_5",
                       {"55", "84", "170", "37", "280", "4", "850", "2,85", "2400"}, 29,
                       {"0,328185328185328", "83,5065714285714", "1,715", "341,8118", "-9834,49998011375"},
                       raineyDefault, "Dénutrition modérée", red, false},
        BiologicalCase{"NriJustBelow83_5",
                       {"36", "55", "170", "37", "280", "4", "850", "2,85", "2400"}, 19,
                       {"0,328185328185328", "83,4975454545455", "1,715", "588,3818", "-9833,29089607445"},
                       raineyDefault, "Dénutrition grave", red, false},
        // Values edited below their minimum: the only way to a positive NI of Jong.
        BiologicalCase{"JongPositive",
                       {"5", "68", "250", "1", "1", "4", "850", "2,85", "0"}, 63,
                       {"3400", "4,58517647058824", "-2,605", "-1529,5246", "1,08287356321839"},
                       -0x1.4d70a3d70a3d7p+1, "Dénutrition grave", red, true},
        BiologicalCase{"JongLargestInBounds",
                       {"5", "68", "250", "1", "1", "4", "850", "2,85", "10"}, 63,
                       {"3400", "4,58517647058824", "-2,605", "-1528,8004", "-17,5171264367816"},
                       -0x1.4d70a3d70a3d7p+1, "Dénutrition grave", red, false},
        BiologicalCase{"NegativeNse",
                       {"53", "93", "170", "20", "280", "4", "850", "2,85", "1000"}, 40,
                       {"0,607142857142857", "54,1445161290323", "-0,325", "-436,532", "-7226,29270810961"},
                       -0x1.4cccccccccccbp-2, "Dénutrition grave", red, false},
        BiologicalCase{"NegativeRainey",
                       {"53", "68", "170", "1", "280", "4", "850", "0,2", "2400"}, 15,
                       {"12,1428571428571", "34,0204705882353", "-6,05", "-172,1806", "-9825,73270810961"},
                       -0x1.8333333333333p+2, "Dénutrition grave", red, false},
        BiologicalCase{"WeightGained",
                       {"74", "60", "170", "37", "280", "4", "850", "2,85", "2400"}, -14,
                       {"0,328185328185328", "107,633", "1,715", "1402,0628", "-9835,70906415304"},
                       raineyDefault, "Dénutrition absente", orange, false},
        BiologicalCase{"SmallestPini",
                       {"53", "68", "170", "200", "1200", "1", "1", "2,85", "2400"}, 15,
                       {"4,16666666666667E-6", "336,301470588235", "21,275", "4577,233", "-27546,6927081096"},
                       0x1.5466666666666p+4, "Dénutrition absente", orange, false},
        BiologicalCase{"LargestTransferrin",
                       {"53", "68", "170", "37", "280", "4", "850", "50", "2400"}, 15,
                       {"0,328185328185328", "88,7044705882353", "63,01", "687,0098", "-9834,37270810961"},
                       0x1.f8147ae147ae1p+5, "Dénutrition modérée", red, false}),
    [](const testing::TestParamInfo<BiologicalCase>& info) { return std::string(info.param.name); });
// clang-format on

// Terms that cancel leave a rounding residue: kept as computed, shown, charted and
// printed as 0, never as a number of its own nor as a bar below the axis.
struct ResidueCase {
    const char* name;
    std::vector<std::string> inputs; // in inputOrder
    double pertePoids;
    Output output;
    double AssessmentState::*stored;
    const char* bar;
};

class BiologicalResidues : public testing::TestWithParam<ResidueCase> {};

TEST_P(BiologicalResidues, ShowAsZero)
{
    const ResidueCase& c = GetParam();
    FakeForm form;
    const AssessmentState s = calculated(form, c.inputs, c.pertePoids);

    EXPECT_NE(s.*c.stored, 0.0);
    EXPECT_LT(std::fabs(s.*c.stored), 1e-15);
    EXPECT_EQ(form.results[c.output], "0");
    const std::vector<ResultBar>& bars = form.charts[ResultChart::Chart2].bars;
    const auto bar = std::find_if(bars.begin(), bars.end(), [&](const ResultBar& b) { return b.label == c.bar; });
    ASSERT_NE(bar, bars.end());
    EXPECT_EQ(bar->value, 0.0);
    EXPECT_FALSE(std::signbit(bar->value));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Inputs,
    BiologicalResidues,
    testing::Values(
        // 3,96 + 2,47 - 6,43, with 1,9 held a little below itself.
        ResidueCase{"Rainey", {"53", "68", "170", "33", "280", "4", "850", "1,9", "2400"}, 15,
                    Output::EDITRAINEY, &AssessmentState::NIRainey, "RAINEY"},
        // 3150,3648 + 572,8422 - 3723,207: albumin 132, lymphocytes 7910, 151 kg lost.
        ResidueCase{"Elmore", {"5", "156", "170", "132", "280", "4", "850", "2,85", "7910"}, 151,
                    Output::EDITELMORE, &AssessmentState::NSE, "ELMORE"}),
    [](const testing::TestParamInfo<ResidueCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(BiologicalCalculation, ReadsAndWritesStepByStep)
{
    FakeForm form;
    AssessmentState s;
    s.PertePoids = 15;
    BiologicalCalculation::run(s, form);
    const std::vector<std::string> steps{"read EDITPOIDS",
                                         "read EDITPOIDS2",
                                         "read EDITTAILLE",
                                         "read EDITALBUMINE",
                                         "read EDITPREALBUMINE",
                                         "read EDITREACTIVE",
                                         "read EDITMUCOIDE",
                                         "write EDITPINI",
                                         "write EDITNRI",
                                         "read EDITTRANSFERRINE",
                                         "write EDITRAINEY",
                                         "read EDITLYMPHOCYTES",
                                         "write EDITELMORE",
                                         "write EDITJONG",
                                         "chart Chart2"};
    EXPECT_EQ(form.log, steps);

    AssessmentState expected;
    expected.Taille = 170;
    expected.PoidsActuel = 53;
    expected.PoidsHabituel = 68;
    expected.PertePoids = 15;
    expected.PoidsIdeal = defaults::PoidsIdeal;
    expected.Albumine = 37;
    expected.Prealbumine = 280;
    expected.CReactive = 4;
    expected.Orosomucoide = 850;
    expected.Transferrine = defaults::Transferrine;
    expected.Lymphocytes = 2400;
    expected.PINI = defaults::PINI;
    expected.NRI = defaults::NRI;
    expected.NIRainey = defaults::NIRainey;
    expected.NSE = defaults::NSE;
    expected.NIJong = defaults::NIJong;
    expected.CouleurNRI = colours::red;
    EXPECT_EQ(s, expected);
}

// The weight loss comes from the last clinical run, as the window runs them.
TEST(BiologicalCalculation, UsesTheLossOfTheLastClinicalRun)
{
    FakeForm form;
    AssessmentState s;
    ClinicalCalculation::run(s, form);
    BiologicalCalculation::run(s, form);
    EXPECT_EQ(form.results[Output::EDITELMORE], "687,0098");

    form.inputs[Input::EDITPOIDS] = "74";
    form.inputs[Input::EDITPOIDS2] = "60";
    BiologicalCalculation::run(s, form); // the loss is still the old one
    EXPECT_EQ(form.results[Output::EDITELMORE], "687,0098");
    ClinicalCalculation::run(s, form);
    BiologicalCalculation::run(s, form);
    EXPECT_EQ(form.results[Output::EDITELMORE], "1402,0628");
    EXPECT_EQ(form.results[Output::EDITNRI], "107,633");
}

// --- Failures -----------------------------------------------------------------

using BiologicalFailure = FailureCase;

class BiologicalFailures : public testing::TestWithParam<BiologicalFailure> {};

TEST_P(BiologicalFailures, StopAtTheFailingStep)
{
    const BiologicalFailure& c = GetParam();
    FakeForm form;
    AssessmentState s = calculated(form, {"60", "70", "160", "30", "200", "10", "900", "3", "2000"}, 10);
    ASSERT_EQ(form.charts[ResultChart::Chart2].bars.size(), 4u);
    s.PertePoids = 15;
    expectFailureKeepsTheRest(&BiologicalCalculation::run, c, s, form);
}

const std::string division = "Division par zéro en virgule flottante";
const std::string invalid = "Opération en virgule flottante incorrecte";

void proteins(AssessmentState& s)
{
    s.PoidsActuel = 53;
    s.PoidsHabituel = 68;
    s.Taille = 170;
    s.PoidsIdeal = defaults::PoidsIdeal;
    s.Albumine = 37;
    s.Prealbumine = 280;
    s.CReactive = 4;
    s.Orosomucoide = 850;
}

void throughNri(AssessmentState& s)
{
    proteins(s);
    s.PINI = defaults::PINI;
    s.NRI = defaults::NRI;
}

const std::pair<Output, std::string> piniText{Output::EDITPINI, "0,328185328185328"};
const std::pair<Output, std::string> nriText{Output::EDITNRI, "88,7044705882353"};
const std::pair<Output, std::string> raineyText{Output::EDITRAINEY, "1,715"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Steps,
    BiologicalFailures,
    testing::Values(
        BiologicalFailure{"EmptyCurrentWeight",
                          {{Input::EDITPOIDS, ""}},
                          "'' n'est pas une valeur entière correcte",
                          [](AssessmentState&) {},
                          {}},
        BiologicalFailure{"EmptyHeight",
                          {{Input::EDITTAILLE, ""}},
                          "'' n'est pas une valeur entière correcte",
                          [](AssessmentState& s) {
                              s.PoidsActuel = 53;
                              s.PoidsHabituel = 68;
                          },
                          {}},
        BiologicalFailure{"EmptyOrosomucoid",
                          {{Input::EDITMUCOIDE, ""}},
                          "'' n'est pas une valeur entière correcte",
                          [](AssessmentState& s) {
                              proteins(s);
                              s.Orosomucoide = 900;
                          },
                          {}},
        BiologicalFailure{"ZeroAlbumin",
                          {{Input::EDITALBUMINE, "0"}},
                          division,
                          [](AssessmentState& s) {
                              proteins(s);
                              s.Albumine = 0;
                          },
                          {}},
        BiologicalFailure{"ZeroPrealbumin",
                          {{Input::EDITPREALBUMINE, "0"}},
                          division,
                          [](AssessmentState& s) {
                              proteins(s);
                              s.Prealbumine = 0;
                          },
                          {}},
        BiologicalFailure{"ZeroAlbuminAndCrp",
                          {{Input::EDITALBUMINE, "0"}, {Input::EDITREACTIVE, "0"}},
                          invalid,
                          [](AssessmentState& s) {
                              proteins(s);
                              s.Albumine = 0;
                              s.CReactive = 0;
                          },
                          {}},
        BiologicalFailure{"ZeroUsualWeight",
                          {{Input::EDITPOIDS2, "0"}},
                          division,
                          [](AssessmentState& s) {
                              proteins(s);
                              s.PoidsHabituel = 0;
                              s.PINI = defaults::PINI;
                          },
                          {piniText}},
        BiologicalFailure{"ZeroBothWeights",
                          {{Input::EDITPOIDS, "0"}, {Input::EDITPOIDS2, "0"}},
                          invalid,
                          [](AssessmentState& s) {
                              proteins(s);
                              s.PoidsActuel = 0;
                              s.PoidsHabituel = 0;
                              s.PINI = defaults::PINI;
                          },
                          {piniText}},
        BiologicalFailure{"EmptyTransferrin",
                          {{Input::EDITTRANSFERRINE, ""}},
                          "'' n'est pas une valeur en virgule flottante correcte",
                          throughNri,
                          {piniText, nriText}},
        BiologicalFailure{"TransferrinWithAPoint",
                          {{Input::EDITTRANSFERRINE, "2.85"}},
                          "'2.85' n'est pas une valeur en virgule flottante correcte",
                          throughNri,
                          {piniText, nriText}},
        BiologicalFailure{"EmptyLymphocytes",
                          {{Input::EDITLYMPHOCYTES, ""}},
                          "'' n'est pas une valeur entière correcte",
                          [](AssessmentState& s) {
                              throughNri(s);
                              s.Transferrine = defaults::Transferrine;
                              s.NIRainey = defaults::NIRainey;
                          },
                          {piniText, nriText, raineyText}},
        BiologicalFailure{"ZeroHeight",
                          {{Input::EDITTAILLE, "0"}},
                          division,
                          [](AssessmentState& s) {
                              throughNri(s);
                              s.Taille = 0;
                              s.PoidsIdeal = 0;
                              s.Transferrine = defaults::Transferrine;
                              s.NIRainey = defaults::NIRainey;
                              s.Lymphocytes = 2400;
                              s.NSE = defaults::NSE;
                          },
                          {piniText, nriText, raineyText, {Output::EDITELMORE, "687,0098"}}},
        BiologicalFailure{"ZeroHeightAndWeight",
                          {{Input::EDITTAILLE, "0"}, {Input::EDITPOIDS, "0"}},
                          invalid,
                          [](AssessmentState& s) {
                              throughNri(s);
                              s.PoidsActuel = 0;
                              s.Taille = 0;
                              s.PoidsIdeal = 0;
                              s.NRI = 0x1.c19fbe76c8b44p+5; // 1.519 × 37
                              s.Transferrine = defaults::Transferrine;
                              s.NIRainey = defaults::NIRainey;
                              s.Lymphocytes = 2400;
                              s.NSE = defaults::NSE;
                          },
                          {piniText,
                           {Output::EDITNRI, "56,203"},
                           raineyText,
                           {Output::EDITELMORE, "687,0098"}}}),
    [](const testing::TestParamInfo<BiologicalFailure>& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
