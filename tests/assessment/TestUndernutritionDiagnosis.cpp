// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeForm.h"
#include "assessment/BiologicalCalculation.h"
#include "assessment/ClinicalCalculation.h"
#include "assessment/DiagnosisRules.h"
#include "assessment/ScreeningCalculation.h"
#include "assessment/ScreeningHints.h"
#include "assessment/UndernutritionDiagnosis.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace valdorane;
using valdorane::test::english;
using valdorane::test::FakeForm;
using valdorane::test::french;

namespace {

// The exam day of every case, and births giving the ages that matter there.
constexpr CivilDate exam{2026, 12, 21};
constexpr CivilDate born1941{1941, 10, 7}; // the default birth date: 85
constexpr CivilDate aged70{1956, 12, 21};
constexpr CivilDate aged69{1956, 12, 22};
constexpr CivilDate aged46{1980, 6, 15};
constexpr CivilDate aged18{2008, 12, 21};
constexpr CivilDate aged17{2008, 12, 22};
constexpr CivilDate noDay{1941, 10, 0}; // "  /10/1941"

// The state the three calculations leave from the window's inputs and answers.
AssessmentState calculated(FakeForm& form)
{
    AssessmentState s;
    ClinicalCalculation::run(s, form);
    BiologicalCalculation::run(s, form);
    ScreeningCalculation::run(s, form);
    return s;
}

AssessmentState defaults()
{
    FakeForm form;
    return calculated(form);
}

// A date as its field shows it: a part left empty is blank.
std::string shown(const CivilDate& date)
{
    auto part = [](int number, int width) {
        std::string digits = number ? std::to_string(number) : "";
        if (number)
            digits.insert(0, static_cast<std::size_t>(std::max(0, width - int(digits.size()))), '0');
        return digits.empty() ? std::string(static_cast<std::size_t>(width), ' ') : digits;
    };
    return part(date.day, 2) + "/" + part(date.month, 2) + "/" + part(date.year, 4);
}

DiagnosisInputs born(CivilDate birth, LossPeriod period = LossPeriod::UsualWeight)
{
    DiagnosisInputs inputs;
    inputs.birth = birth;
    inputs.exam = exam;
    inputs.birthText = shown(birth);
    inputs.examText = shown(exam);
    inputs.period = period;
    return inputs;
}

// --- Age and recommendation ---------------------------------------------------------

struct AgeCase {
    const char* name;
    CivilDate birth;
    CivilDate examDay;
    const char* ageText;
    Referential referential;
    const char* line;
    const char* muscle;
    const char* diagnosis; // at the defaults, nothing ticked
};

class AgeAndReferential : public testing::TestWithParam<AgeCase> {};

TEST_P(AgeAndReferential, Lines)
{
    const AgeCase& c = GetParam();
    DiagnosisInputs inputs = born(c.birth);
    inputs.exam = c.examDay;
    inputs.examText = shown(c.examDay);
    const DiagnosisResult r = UndernutritionDiagnosis::evaluate(defaults(), inputs, french());
    EXPECT_EQ(r.ageText, c.ageText);
    EXPECT_EQ(r.referential, c.referential);
    EXPECT_EQ(r.referentialLine, c.line);
    EXPECT_EQ(r.muscle.label, c.muscle);
    EXPECT_EQ(r.diagnosisLine, c.diagnosis);
    // Without a valid adult age no threshold is applied: nothing reads present.
    if (r.referential == Referential::AgeUnknown || r.referential == Referential::NotApplicable) {
        EXPECT_FALSE(r.age.has_value() && r.referential == Referential::AgeUnknown);
        for (const CriterionResult* criterion : {&r.weightLoss, &r.bodyMassIndex, &r.severeAlbumin}) {
            EXPECT_EQ(criterion->threshold, "") << criterion->label;
            EXPECT_EQ(criterion->state, "") << criterion->label;
        }
        EXPECT_EQ(r.icd10Line, "");
    }
}

constexpr const char* sarcopenia = "Sarcopénie confirmée";
constexpr const char* muscleReduction = "Réduction quantifiée de la masse ou de la fonction musculaire";
constexpr const char* muscleAnyAge = "Réduction de la masse ou de la fonction musculaire";
constexpr const char* elderly = "HAS 2021 : 70 ans et plus";
constexpr const char* adult = "HAS 2019 : adulte de moins de 70 ans";
constexpr const char* child = "non applicable avant 18 ans";
constexpr const char* eitherByAge = "HAS 2019 ou 2021 selon l'âge";
constexpr const char* seekAtDefaults = "Critère phénotypique présent : rechercher un critère étiologique";
constexpr const char* askBirth = "Diagnostic non posé : renseigner une date de naissance valide";
constexpr const char* askExam = "Diagnostic non posé : renseigner une date d'examen valide";
constexpr const char* adultCriteria = "Critères de l'adulte non applicables avant 18 ans";
constexpr CivilDate noDate{};
using R = Referential;

INSTANTIATE_TEST_SUITE_P(
    Ages,
    AgeAndReferential,
    testing::Values(
        AgeCase{"Defaults", born1941, exam, "85 ans", R::Elderly2021, elderly, sarcopenia, seekAtDefaults},
        AgeCase{"Aged120", {1906, 12, 21}, exam, "120 ans", R::Elderly2021, elderly, sarcopenia, seekAtDefaults},
        AgeCase{"Aged70", aged70, exam, "70 ans", R::Elderly2021, elderly, sarcopenia, seekAtDefaults},
        AgeCase{"Aged69", aged69, exam, "69 ans", R::Adult2019, adult, muscleReduction, seekAtDefaults},
        AgeCase{"Aged18", aged18, exam, "18 ans", R::Adult2019, adult, muscleReduction, seekAtDefaults},
        AgeCase{"Aged17", aged17, exam, "17 ans", R::NotApplicable, child, muscleReduction, adultCriteria},
        AgeCase{"Aged1", {2025, 1, 1}, exam, "1 an", R::NotApplicable, child, muscleReduction, adultCriteria},
        AgeCase{"BornOnTheExamDay", exam, exam, "0 an", R::NotApplicable, child, muscleReduction, adultCriteria},
        AgeCase{"LeapDay", {1944, 2, 29}, exam, "82 ans", R::Elderly2021, elderly, sarcopenia, seekAtDefaults},
        // No age: no recommendation, the birth date asked for, "âge non renseigné" once.
        AgeCase{"Empty", noDate, exam, "âge non renseigné", R::AgeUnknown, eitherByAge, muscleAnyAge, askBirth},
        AgeCase{
            "NoDay", noDay, exam, "date de naissance incomplète", R::AgeUnknown, eitherByAge, muscleAnyAge, askBirth},
        AgeCase{"Feb31",
                {1940, 2, 31},
                exam,
                "date de naissance impossible : 31/02/1940",
                R::AgeUnknown,
                eitherByAge,
                muscleAnyAge,
                askBirth},
        AgeCase{"Feb29CommonYear",
                {1943, 2, 29},
                exam,
                "date de naissance impossible : 29/02/1943",
                R::AgeUnknown,
                eitherByAge,
                muscleAnyAge,
                askBirth},
        AgeCase{"AfterTheExam",
                {2026, 12, 22},
                exam,
                "date de naissance postérieure à l'examen",
                R::AgeUnknown,
                eitherByAge,
                muscleAnyAge,
                askBirth},
        AgeCase{"Aged121",
                {1905, 12, 21},
                exam,
                "âge supérieur à 120 ans",
                R::AgeUnknown,
                eitherByAge,
                muscleAnyAge,
                askBirth},
        AgeCase{"NoExamDate",
                born1941,
                noDate,
                "date d'examen non renseignée",
                R::AgeUnknown,
                eitherByAge,
                muscleAnyAge,
                askExam},
        AgeCase{"ExamApril31",
                born1941,
                {2026, 4, 31},
                "date d'examen impossible : 31/04/2026",
                R::AgeUnknown,
                eitherByAge,
                muscleAnyAge,
                askExam}),
    [](const testing::TestParamInfo<AgeCase>& info) { return std::string(info.param.name); });

// "00/00/0000" reads as no day at all, yet was typed: it is impossible, not missing.
TEST(AgeAndReferential, ZerosAreTypedDigits)
{
    DiagnosisInputs inputs = born(noDate);
    inputs.birthText = "00/00/0000";
    EXPECT_EQ(UndernutritionDiagnosis::readAge(inputs).text, "date de naissance impossible : 00/00/0000");
    inputs.birthText = "12/03/19  ";
    EXPECT_EQ(UndernutritionDiagnosis::readAge(inputs).text, "date de naissance incomplète");
}

// --- Thresholds, one measure at a time ------------------------------------------------

enum class Measure { IMC, Loss, Albumin };

struct ThresholdCase {
    const char* name;
    CivilDate birth;
    LossPeriod period;
    Measure measure;
    double value;
    bool phenotypic; // the measure's phenotypic criterion (none for albumin)
    bool severe;     // its severity criterion
};

class Thresholds : public testing::TestWithParam<ThresholdCase> {};

TEST_P(Thresholds, MetExactlyAsPublished)
{
    const ThresholdCase& c = GetParam();
    // Nothing met but the measure under test.
    AssessmentState s;
    s.IMC = 25;
    s.PourcentagePerte = 0;
    s.Albumine = 40;
    switch (c.measure) {
    case Measure::IMC:
        s.IMC = c.value;
        break;
    case Measure::Loss:
        s.PourcentagePerte = c.value;
        break;
    case Measure::Albumin:
        s.Albumine = static_cast<int>(c.value);
        break;
    }
    const DiagnosisResult r = UndernutritionDiagnosis::evaluate(s, born(c.birth, c.period), french());

    // weight loss, IMC, severe IMC, severe weight loss, severe albumin
    const std::vector<bool> met{
        r.weightLoss.met, r.bodyMassIndex.met, r.severeBodyMassIndex.met, r.severeWeightLoss.met, r.severeAlbumin.met};
    std::vector<bool> expected(5, false);
    if (c.measure == Measure::Loss)
        expected = {c.phenotypic, false, false, c.severe, false};
    else if (c.measure == Measure::IMC)
        expected = {false, c.phenotypic, c.severe, false, false};
    else
        expected = {false, false, false, false, c.severe};
    EXPECT_EQ(met, expected);
}

using P = LossPeriod;
using M = Measure;

INSTANTIATE_TEST_SUITE_P(
    Boundaries,
    Thresholds,
    testing::Values(
        // From 70: IMC < 22 phenotypic, < 20 severe.
        ThresholdCase{"Elderly_IMC_22", born1941, P::UsualWeight, M::IMC, 22, false, false},
        ThresholdCase{"Elderly_IMC_21_99", born1941, P::UsualWeight, M::IMC, 21.99, true, false},
        ThresholdCase{"Elderly_IMC_20", born1941, P::UsualWeight, M::IMC, 20, true, false},
        ThresholdCase{"Elderly_IMC_19_99", born1941, P::UsualWeight, M::IMC, 19.99, true, true},
        // Before 70: IMC < 18.5 phenotypic, ≤ 17 severe.
        ThresholdCase{"Adult_IMC_18_5", aged69, P::UsualWeight, M::IMC, 18.5, false, false},
        ThresholdCase{"Adult_IMC_18_49", aged69, P::UsualWeight, M::IMC, 18.49, true, false},
        ThresholdCase{"Adult_IMC_17_01", aged69, P::UsualWeight, M::IMC, 17.01, true, false},
        ThresholdCase{"Adult_IMC_17", aged69, P::UsualWeight, M::IMC, 17, true, true},
        ThresholdCase{"Adult_IMC_22", aged18, P::UsualWeight, M::IMC, 22, false, false},
        // Weight loss: the same thresholds at both ages, by period.
        ThresholdCase{"Elderly_1Month_4_99", born1941, P::OneMonth, M::Loss, 4.99, false, false},
        ThresholdCase{"Elderly_1Month_5", born1941, P::OneMonth, M::Loss, 5, true, false},
        ThresholdCase{"Elderly_1Month_9_99", born1941, P::OneMonth, M::Loss, 9.99, true, false},
        ThresholdCase{"Elderly_1Month_10", born1941, P::OneMonth, M::Loss, 10, true, true},
        ThresholdCase{"Elderly_6Months_9_99", born1941, P::SixMonths, M::Loss, 9.99, false, false},
        ThresholdCase{"Elderly_6Months_10", born1941, P::SixMonths, M::Loss, 10, true, false},
        ThresholdCase{"Elderly_6Months_14_99", born1941, P::SixMonths, M::Loss, 14.99, true, false},
        ThresholdCase{"Elderly_6Months_15", born1941, P::SixMonths, M::Loss, 15, true, true},
        ThresholdCase{"Elderly_Usual_5", born1941, P::UsualWeight, M::Loss, 5, false, false},
        ThresholdCase{"Elderly_Usual_9_99", born1941, P::UsualWeight, M::Loss, 9.99, false, false},
        ThresholdCase{"Elderly_Usual_10", born1941, P::UsualWeight, M::Loss, 10, true, false},
        ThresholdCase{"Elderly_Usual_14_99", born1941, P::UsualWeight, M::Loss, 14.99, true, false},
        ThresholdCase{"Elderly_Usual_15", born1941, P::UsualWeight, M::Loss, 15, true, true},
        ThresholdCase{"Elderly_WeightGain", born1941, P::OneMonth, M::Loss, -23.3333333333333, false, false},
        ThresholdCase{"Adult_1Month_5", aged46, P::OneMonth, M::Loss, 5, true, false},
        ThresholdCase{"Adult_1Month_10", aged46, P::OneMonth, M::Loss, 10, true, true},
        ThresholdCase{"Adult_6Months_5", aged46, P::SixMonths, M::Loss, 5, false, false},
        ThresholdCase{"Adult_6Months_10", aged46, P::SixMonths, M::Loss, 10, true, false},
        ThresholdCase{"Adult_6Months_15", aged46, P::SixMonths, M::Loss, 15, true, true},
        ThresholdCase{"Adult_Usual_10", aged46, P::UsualWeight, M::Loss, 10, true, false},
        ThresholdCase{"Adult_Usual_15", aged46, P::UsualWeight, M::Loss, 15, true, true},
        // Albumin grades severity only: < 30 from 70, ≤ 30 before.
        ThresholdCase{"Elderly_Albumin_29", aged70, P::UsualWeight, M::Albumin, 29, false, true},
        ThresholdCase{"Elderly_Albumin_30", aged70, P::UsualWeight, M::Albumin, 30, false, false},
        ThresholdCase{"Elderly_Albumin_35", aged70, P::UsualWeight, M::Albumin, 35, false, false},
        ThresholdCase{"Adult_Albumin_30", aged69, P::UsualWeight, M::Albumin, 30, false, true},
        ThresholdCase{"Adult_Albumin_31", aged69, P::UsualWeight, M::Albumin, 31, false, false},
        ThresholdCase{"Adult_Albumin_35", aged69, P::UsualWeight, M::Albumin, 35, false, false},
        // Under 18 nothing is judged.
        ThresholdCase{"Child_IMC_13", aged17, P::UsualWeight, M::IMC, 13, false, false},
        ThresholdCase{"Child_Loss_30", aged17, P::OneMonth, M::Loss, 30, false, false},
        ThresholdCase{"Child_Albumin_20", aged17, P::UsualWeight, M::Albumin, 20, false, false}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

// The clinical calculation stores the thresholds themselves for these weights, so the
// boundaries above are reached by real inputs.
TEST(Thresholds, ReachedExactlyByTheClinicalCalculation)
{
    struct Row {
        const char* taille;
        const char* actuel;
        const char* habituel;
        double IMC;
        double pourcentage;
    };
    const std::vector<Row> rows{
        {"200", "88", "88", 22, 0},
        {"200", "80", "80", 20, 0},
        {"200", "74", "74", 18.5, 0},
        {"200", "68", "68", 17, 0},
        {"200", "95", "100", 23.75, 5},
        {"200", "90", "100", 22.5, 10},
        {"200", "85", "100", 21.25, 15},
    };
    for (const Row& row : rows) {
        FakeForm form;
        form.inputs[Input::EDITTAILLE] = row.taille;
        form.inputs[Input::EDITPOIDS] = row.actuel;
        form.inputs[Input::EDITPOIDS2] = row.habituel;
        AssessmentState s;
        ClinicalCalculation::run(s, form);
        EXPECT_EQ(s.IMC, row.IMC) << row.actuel;
        EXPECT_EQ(s.PourcentagePerte, row.pourcentage) << row.actuel << " of " << row.habituel;
    }
}

// --- The value as shown beside its threshold ----------------------------------------

// At every threshold of both bands: a reader comparing the value written with the
// threshold beside it reaches the state written. The muscle and intake ticks make a
// diagnosis, so that the severity rows are graded.
struct ShownCase {
    const char* name;
    CivilDate birth;
    LossPeriod period;
    Measure measure;
    double value;
    const char* text;     // in both rows of the measure
    const char* state;    // its phenotypic row (none for albumin)
    const char* severity; // its severity row
};

class ShownValue : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownValue, ReadsAsItsState)
{
    const ShownCase& c = GetParam();
    AssessmentState s;
    s.IMC = 25;
    s.Albumine = 40;
    const CriterionResult* row = nullptr;
    const CriterionResult* severeRow = nullptr;
    DiagnosisInputs inputs = born(c.birth, c.period);
    inputs.muscle = true;
    inputs.reducedIntake = true;
    DiagnosisResult r;
    switch (c.measure) {
    case Measure::IMC:
        s.IMC = c.value;
        r = UndernutritionDiagnosis::evaluate(s, inputs, french());
        row = &r.bodyMassIndex;
        severeRow = &r.severeBodyMassIndex;
        break;
    case Measure::Loss:
        s.PourcentagePerte = c.value;
        r = UndernutritionDiagnosis::evaluate(s, inputs, french());
        row = &r.weightLoss;
        severeRow = &r.severeWeightLoss;
        break;
    case Measure::Albumin:
        s.Albumine = static_cast<int>(c.value);
        r = UndernutritionDiagnosis::evaluate(s, inputs, french());
        severeRow = &r.severeAlbumin;
        break;
    }
    if (row) {
        EXPECT_EQ(row->value, c.text);
        EXPECT_EQ(row->state, c.state);
    }
    EXPECT_EQ(severeRow->value, c.text);
    EXPECT_EQ(severeRow->state, c.severity);
}

constexpr const char* yes = "présent";
constexpr const char* no = "absent";

INSTANTIATE_TEST_SUITE_P(
    Boundaries,
    ShownValue,
    testing::Values(
        // From 70: < 22 and < 20. 210 cm and 97 kg give 21.9955..., 249 cm and 124 kg 19.9997...
        ShownCase{"Elderly_IMC_22_004", born1941, P::UsualWeight, M::IMC, 22.004, "22 kg/m2", no, no},
        ShownCase{"Elderly_IMC_22", born1941, P::UsualWeight, M::IMC, 22, "22 kg/m2", no, no},
        ShownCase{"Elderly_IMC_21_9955", born1941, P::UsualWeight, M::IMC, 97 / 4.41, "21,99 kg/m2", yes, no},
        ShownCase{"Elderly_IMC_21_994", born1941, P::UsualWeight, M::IMC, 21.994, "21,99 kg/m2", yes, no},
        ShownCase{"Elderly_IMC_20_003", born1941, P::UsualWeight, M::IMC, 20.003, "20 kg/m2", yes, no},
        ShownCase{"Elderly_IMC_20", born1941, P::UsualWeight, M::IMC, 20, "20 kg/m2", yes, no},
        ShownCase{"Elderly_IMC_19_9997", born1941, P::UsualWeight, M::IMC, 124 / 6.2001, "19,99 kg/m2", yes, yes},
        ShownCase{"Elderly_IMC_19_994", born1941, P::UsualWeight, M::IMC, 19.994, "19,99 kg/m2", yes, yes},
        // Before 70: < 18.5 and ≤ 17.
        ShownCase{"Adult_IMC_18_503", aged46, P::UsualWeight, M::IMC, 18.503, "18,5 kg/m2", no, no},
        ShownCase{"Adult_IMC_18_5", aged46, P::UsualWeight, M::IMC, 18.5, "18,5 kg/m2", no, no},
        ShownCase{"Adult_IMC_18_4996", aged46, P::UsualWeight, M::IMC, 18.4996, "18,49 kg/m2", yes, no},
        ShownCase{"Adult_IMC_17_004", aged46, P::UsualWeight, M::IMC, 17.004, "17,01 kg/m2", yes, no},
        ShownCase{"Adult_IMC_17", aged46, P::UsualWeight, M::IMC, 17, "17 kg/m2", yes, yes},
        ShownCase{"Adult_IMC_16_996", aged46, P::UsualWeight, M::IMC, 16.996, "17 kg/m2", yes, yes},
        // Weight loss against the usual weight, both ages: ≥ 10 and ≥ 15.
        ShownCase{"Elderly_Usual_9_996", born1941, P::UsualWeight, M::Loss, 9.996, "9,99 %", no, no},
        ShownCase{"Elderly_Usual_10", born1941, P::UsualWeight, M::Loss, 10, "10 %", yes, no},
        ShownCase{"Elderly_Usual_10_004", born1941, P::UsualWeight, M::Loss, 10.004, "10 %", yes, no},
        ShownCase{"Elderly_Usual_14_9955", born1941, P::UsualWeight, M::Loss, 14.9955, "14,99 %", yes, no},
        ShownCase{"Elderly_Usual_15", born1941, P::UsualWeight, M::Loss, 15, "15 %", yes, yes},
        ShownCase{"Adult_Usual_9_996", aged46, P::UsualWeight, M::Loss, 9.996, "9,99 %", no, no},
        ShownCase{"Adult_Usual_14_996", aged46, P::UsualWeight, M::Loss, 14.996, "14,99 %", yes, no},
        // In one month: ≥ 5 and ≥ 10; in six months: ≥ 10 and ≥ 15.
        ShownCase{"Elderly_1Month_4_998", born1941, P::OneMonth, M::Loss, 4.998, "4,99 %", no, no},
        ShownCase{"Elderly_1Month_5", born1941, P::OneMonth, M::Loss, 5, "5 %", yes, no},
        ShownCase{"Elderly_1Month_9_997", born1941, P::OneMonth, M::Loss, 9.997, "9,99 %", yes, no},
        ShownCase{"Adult_1Month_4_998", aged46, P::OneMonth, M::Loss, 4.998, "4,99 %", no, no},
        ShownCase{"Adult_1Month_9_997", aged46, P::OneMonth, M::Loss, 9.997, "9,99 %", yes, no},
        ShownCase{"Elderly_6Months_14_997", born1941, P::SixMonths, M::Loss, 14.997, "14,99 %", yes, no},
        ShownCase{"Adult_6Months_9_997", aged46, P::SixMonths, M::Loss, 9.997, "9,99 %", no, no},
        // A gain is written as one, without its sign, and meets nothing; no loss is "0 %".
        ShownCase{"WeightGain", born1941, P::UsualWeight, M::Loss, -300 / 17.0, "prise de poids 17,65 %", no, no},
        ShownCase{"NoLoss", born1941, P::UsualWeight, M::Loss, 0, "0 %", no, no},
        // Albumin, whole grams: < 30 from 70, ≤ 30 before.
        ShownCase{"Elderly_Albumin_30", born1941, P::UsualWeight, M::Albumin, 30, "30 g/l", "", no},
        ShownCase{"Elderly_Albumin_29", born1941, P::UsualWeight, M::Albumin, 29, "29 g/l", "", yes},
        ShownCase{"Adult_Albumin_31", aged46, P::UsualWeight, M::Albumin, 31, "31 g/l", "", no},
        ShownCase{"Adult_Albumin_30", aged46, P::UsualWeight, M::Albumin, 30, "30 g/l", "", yes}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// The heights and weights that gave "22 < 22 présent" and "20 < 20 présent", through
// the clinical calculation.
TEST(ShownValue, TheMeasuresThatReadWrong)
{
    struct Row {
        const char* taille;
        const char* actuel;
        const char* bodyMassIndex;
        const char* severe;
    };
    for (const Row& row : {Row{"210", "97", "21,99 kg/m2", "absent"}, Row{"249", "124", "19,99 kg/m2", "présent"}}) {
        FakeForm form;
        form.inputs[Input::EDITTAILLE] = row.taille;
        form.inputs[Input::EDITPOIDS] = row.actuel;
        form.inputs[Input::EDITPOIDS2] = row.actuel;
        DiagnosisInputs inputs = born(born1941);
        inputs.reducedIntake = true;
        const DiagnosisResult r = UndernutritionDiagnosis::evaluate(calculated(form), inputs, french());
        EXPECT_EQ(r.bodyMassIndex.value, row.bodyMassIndex) << row.taille;
        EXPECT_EQ(r.bodyMassIndex.state, "présent") << row.taille;
        EXPECT_EQ(r.severeBodyMassIndex.value, row.bodyMassIndex) << row.taille;
        EXPECT_EQ(r.severeBodyMassIndex.state, row.severe) << row.taille;
    }
}

// --- The criteria as shown: labels, thresholds, sources -----------------------------

struct CriteriaCase {
    const char* name;
    CivilDate birth;
    LossPeriod period;
    const char* lossLabel;
    // weight loss, IMC, severe IMC, severe weight loss, severe albumin
    std::vector<std::string> thresholds;
    const char* phenotypicSource;
    const char* etiologicSource;
    const char* severitySource;
};

class CriteriaLines : public testing::TestWithParam<CriteriaCase> {};

TEST_P(CriteriaLines, ThresholdsAndSources)
{
    const CriteriaCase& c = GetParam();
    const DiagnosisResult r = UndernutritionDiagnosis::evaluate(defaults(), born(c.birth, c.period), french());
    EXPECT_EQ(r.weightLoss.label, c.lossLabel);
    EXPECT_EQ(r.severeWeightLoss.label, c.lossLabel);
    const std::vector<std::string> thresholds{r.weightLoss.threshold,
                                              r.bodyMassIndex.threshold,
                                              r.severeBodyMassIndex.threshold,
                                              r.severeWeightLoss.threshold,
                                              r.severeAlbumin.threshold};
    EXPECT_EQ(thresholds, c.thresholds);
    for (const CriterionResult* criterion : {&r.weightLoss, &r.bodyMassIndex, &r.muscle})
        EXPECT_STREQ(criterion->source, c.phenotypicSource) << criterion->label;
    for (const CriterionResult* criterion : {&r.reducedIntake, &r.reducedAbsorption, &r.aggression}) {
        EXPECT_STREQ(criterion->source, c.etiologicSource) << criterion->label;
        EXPECT_EQ(criterion->threshold, "") << criterion->label;
        EXPECT_EQ(criterion->value, "") << criterion->label;
    }
    for (const CriterionResult* criterion : {&r.severeBodyMassIndex, &r.severeWeightLoss, &r.severeAlbumin})
        EXPECT_STREQ(criterion->source, c.severitySource) << criterion->label;
    EXPECT_EQ(r.reducedIntake.label, "Réduction de la prise alimentaire");
    EXPECT_EQ(r.reducedAbsorption.label, "Absorption réduite");
    EXPECT_EQ(r.aggression.label, "Situation d'agression");
    EXPECT_EQ(r.bodyMassIndex.label, "IMC");
    EXPECT_EQ(r.severeAlbumin.label, "Albumine");
}

INSTANTIATE_TEST_SUITE_P(Recommendations,
                         CriteriaLines,
                         testing::Values(CriteriaCase{"ElderlyUsualWeight",
                                                      born1941,
                                                      P::UsualWeight,
                                                      "Perte de poids par rapport au poids habituel",
                                                      {"≥ 10 %", "< 22 kg/m2", "< 20 kg/m2", "≥ 15 %", "< 30 g/l"},
                                                      "HAS 2021, critère phénotypique",
                                                      "HAS 2021, critère étiologique",
                                                      "HAS 2021, critère de dénutrition sévère"},
                                         CriteriaCase{"ElderlyOneMonth",
                                                      aged70,
                                                      P::OneMonth,
                                                      "Perte de poids en 1 mois (poids habituel)",
                                                      {"≥ 5 %", "< 22 kg/m2", "< 20 kg/m2", "≥ 10 %", "< 30 g/l"},
                                                      "HAS 2021, critère phénotypique",
                                                      "HAS 2021, critère étiologique",
                                                      "HAS 2021, critère de dénutrition sévère"},
                                         CriteriaCase{"AdultSixMonths",
                                                      aged46,
                                                      P::SixMonths,
                                                      "Perte de poids en 6 mois (poids habituel)",
                                                      {"≥ 10 %", "< 18,5 kg/m2", "≤ 17 kg/m2", "≥ 15 %", "≤ 30 g/l"},
                                                      "HAS 2019, critère phénotypique",
                                                      "HAS 2019, critère étiologique",
                                                      "HAS 2019, critère de dénutrition sévère"},
                                         CriteriaCase{"Child",
                                                      aged17,
                                                      P::OneMonth,
                                                      "Perte de poids en 1 mois (poids habituel)",
                                                      {"", "", "", "", ""},
                                                      "",
                                                      "",
                                                      ""}),
                         [](const testing::TestParamInfo<CriteriaCase>& info) { return std::string(info.param.name); });

// --- The diagnosis line -----------------------------------------------------------

struct Ticks {
    bool muscle = false;
    bool intake = false;
    bool absorption = false;
    bool aggression = false;
};

struct OutcomeCase {
    const char* name;
    CivilDate birth;
    LossPeriod period;
    std::vector<std::pair<Input, std::string>> texts; // over the window's defaults
    Ticks ticks;
    DiagnosisOutcome outcome;
    const char* line;
};

class Diagnosis : public testing::TestWithParam<OutcomeCase> {};

TEST_P(Diagnosis, Line)
{
    const OutcomeCase& c = GetParam();
    FakeForm form;
    for (const auto& [input, text] : c.texts)
        form.inputs[input] = text;
    DiagnosisInputs inputs = born(c.birth, c.period);
    inputs.muscle = c.ticks.muscle;
    inputs.reducedIntake = c.ticks.intake;
    inputs.reducedAbsorption = c.ticks.absorption;
    inputs.aggression = c.ticks.aggression;
    const DiagnosisResult r = UndernutritionDiagnosis::evaluate(calculated(form), inputs, french());
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.diagnosisLine, c.line);
    // Coded for the record as the French coding guide does; nothing to code otherwise.
    const char* code = c.outcome == DiagnosisOutcome::Severe     ? "CIM-10 : E43"
                       : c.outcome == DiagnosisOutcome::Moderate ? "CIM-10 : E44.0"
                                                                 : "";
    EXPECT_EQ(r.icd10Line, code);
    // Without a diagnosis the severity rows grade nothing.
    const bool diagnosed = c.outcome == DiagnosisOutcome::Severe || c.outcome == DiagnosisOutcome::Moderate;
    for (const CriterionResult* criterion : {&r.severeBodyMassIndex, &r.severeWeightLoss, &r.severeAlbumin}) {
        if (!criterion->judged())
            continue;
        EXPECT_EQ(criterion->state, !diagnosed ? "—" : criterion->met ? "présent" : "absent") << criterion->label;
    }
    // The ticks are the physician's, as given.
    EXPECT_EQ(r.muscle.met, c.ticks.muscle);
    EXPECT_EQ(r.reducedIntake.met, c.ticks.intake);
    EXPECT_EQ(r.reducedAbsorption.met, c.ticks.absorption);
    EXPECT_EQ(r.aggression.met, c.ticks.aggression);
}

using O = DiagnosisOutcome;
const std::pair<Input, std::string> weight62{Input::EDITPOIDS, "62"};
const std::pair<Input, std::string> noLoss{Input::EDITPOIDS, "68"};
const std::pair<Input, std::string> albumin29{Input::EDITALBUMINE, "29"};
constexpr const char* seek = "Critère phénotypique présent : rechercher un critère étiologique";
constexpr const char* none = "Pas de critère phénotypique de dénutrition";

INSTANTIATE_TEST_SUITE_P(
    Cases,
    Diagnosis,
    testing::Values(
        OutcomeCase{"Defaults", born1941, P::UsualWeight, {}, {}, O::EtiologicCriterionSought, seek},
        OutcomeCase{"DefaultsReducedIntake",
                    born1941,
                    P::UsualWeight,
                    {},
                    {.intake = true},
                    O::Severe,
                    "Dénutrition sévère (HAS 2021)"},
        OutcomeCase{"DefaultsAbsorption",
                    born1941,
                    P::UsualWeight,
                    {},
                    {.absorption = true},
                    O::Severe,
                    "Dénutrition sévère (HAS 2021)"},
        OutcomeCase{"DefaultsAggression",
                    born1941,
                    P::UsualWeight,
                    {},
                    {.aggression = true},
                    O::Severe,
                    "Dénutrition sévère (HAS 2021)"},
        OutcomeCase{"Weight62", born1941, P::UsualWeight, {weight62}, {}, O::EtiologicCriterionSought, seek},
        OutcomeCase{"Weight62ReducedIntake",
                    born1941,
                    P::UsualWeight,
                    {weight62},
                    {.intake = true},
                    O::Moderate,
                    "Dénutrition modérée (HAS 2021)"},
        // Albumin grades a diagnosed undernutrition, never makes one.
        OutcomeCase{"Weight62Albumin29",
                    born1941,
                    P::UsualWeight,
                    {weight62, albumin29},
                    {.intake = true},
                    O::Severe,
                    "Dénutrition sévère (HAS 2021)"},
        OutcomeCase{"NoLossAlbumin29",
                    born1941,
                    P::UsualWeight,
                    {noLoss, albumin29},
                    {.intake = true, .aggression = true},
                    O::NoPhenotypicCriterion,
                    none},
        OutcomeCase{"NoLossSarcopenia",
                    born1941,
                    P::UsualWeight,
                    {noLoss},
                    {.muscle = true, .intake = true},
                    O::Moderate,
                    "Dénutrition modérée (HAS 2021)"},
        OutcomeCase{"NoLossSarcopeniaAlone",
                    born1941,
                    P::UsualWeight,
                    {noLoss},
                    {.muscle = true},
                    O::EtiologicCriterionSought,
                    seek},
        // Before 70, 62 kg is neither thin (IMC 21.45) nor, against the usual weight, a loss.
        OutcomeCase{
            "AdultWeight62", aged46, P::UsualWeight, {weight62}, {.intake = true}, O::NoPhenotypicCriterion, none},
        OutcomeCase{"AdultWeight62InOneMonth",
                    aged46,
                    P::OneMonth,
                    {weight62},
                    {.intake = true},
                    O::Moderate,
                    "Dénutrition modérée (HAS 2019)"},
        OutcomeCase{"AdultDefaults",
                    aged69,
                    P::UsualWeight,
                    {},
                    {.absorption = true},
                    O::Severe,
                    "Dénutrition sévère (HAS 2019)"},
        OutcomeCase{"UnknownAge", noDay, P::UsualWeight, {}, {.intake = true}, O::AgeUnknown, askBirth},
        OutcomeCase{
            "Child", aged17, P::UsualWeight, {}, {.muscle = true, .intake = true}, O::NotApplicable, adultCriteria}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// The defaults of a fresh window, under French settings.
TEST(Diagnosis, AtTheDefaults)
{
    const DiagnosisResult r = UndernutritionDiagnosis::evaluate(defaults(), born(born1941), french());
    EXPECT_EQ(r.age, 85);
    EXPECT_EQ(r.ageText, "85 ans");
    EXPECT_EQ(r.referentialLine, "HAS 2021 : 70 ans et plus");
    EXPECT_EQ(r.weightLoss.value, "22,06 %");
    EXPECT_TRUE(r.weightLoss.met);
    EXPECT_EQ(r.severeWeightLoss.value, "22,06 %");
    EXPECT_TRUE(r.severeWeightLoss.met);
    EXPECT_EQ(r.bodyMassIndex.value, "18,34 kg/m2");
    EXPECT_TRUE(r.bodyMassIndex.met);
    EXPECT_EQ(r.severeBodyMassIndex.value, "18,34 kg/m2");
    EXPECT_TRUE(r.severeBodyMassIndex.met);
    EXPECT_EQ(r.severeAlbumin.value, "37 g/l");
    EXPECT_FALSE(r.severeAlbumin.met);
    EXPECT_FALSE(r.muscle.met);
    // Appetite and acute disease answered "pas d' anorexie" and "non": no hint.
    EXPECT_EQ(r.reducedIntake.hint, "");
    EXPECT_EQ(r.aggression.hint, "");
    EXPECT_EQ(r.bodyMassIndexConsistency,
              "Réponse MNA « de 21 à 22 kg/m2 » (IMC de 21 à moins de 23), IMC mesuré 18,34");
    EXPECT_EQ(r.weightLossConsistency, "Réponse MNA « de 1 à 3 kg », perte de poids mesurée 15 kg");
    // Without a tick no diagnosis: the severity rows grade nothing, nothing is coded.
    EXPECT_EQ(r.severeBodyMassIndex.state, "—");
    EXPECT_EQ(r.severeWeightLoss.state, "—");
    EXPECT_EQ(r.severeAlbumin.state, "—");
    EXPECT_EQ(r.icd10Line, "");
    EXPECT_EQ(r.screeningLine, "11/14 : risque de dénutrition");
}

TEST(Diagnosis, NumbersTakeTheCallersSeparator)
{
    FakeForm form(english());
    form.inputs[Input::EDITTRANSFERRINE] = "2.85";
    form.inputs[Input::EDITPOIDS] = "62";
    form.select(11); // "inférieur à 19 kg/m2"
    const DiagnosisResult r = UndernutritionDiagnosis::evaluate(calculated(form), born(aged46), english());
    EXPECT_EQ(r.weightLoss.value, "8.82 %");
    EXPECT_EQ(r.bodyMassIndex.value, "21.45 kg/m2");
    EXPECT_EQ(r.bodyMassIndex.threshold, "< 18.5 kg/m2");
    EXPECT_EQ(r.bodyMassIndexConsistency,
              "Réponse MNA « inférieur à 19 kg/m2 » (IMC inférieur à 19), IMC mesuré 21.45");
}

// --- What the MNA answers add ------------------------------------------------------

struct HintCase {
    const char* name;
    std::vector<int> answers; // buttons selected over the answers at start
    const char* intake;
    const char* aggression;
};

class ScreeningHintsBesideTheTicks : public testing::TestWithParam<HintCase> {};

TEST_P(ScreeningHintsBesideTheTicks, HintWithoutTicking)
{
    const HintCase& c = GetParam();
    FakeForm form;
    for (int button : c.answers)
        form.select(button);
    const DiagnosisResult r = UndernutritionDiagnosis::evaluate(calculated(form), born(born1941), french());
    EXPECT_EQ(r.reducedIntake.hint, c.intake);
    EXPECT_EQ(r.aggression.hint, c.aggression);
    EXPECT_EQ(r.reducedAbsorption.hint, "");
    // A hint ticks nothing: the physician decides.
    EXPECT_FALSE(r.reducedIntake.met);
    EXPECT_FALSE(r.aggression.met);
    EXPECT_EQ(r.outcome, DiagnosisOutcome::EtiologicCriterionSought);
}

INSTANTIATE_TEST_SUITE_P(Answers,
                         ScreeningHintsBesideTheTicks,
                         testing::Values(HintCase{"AtStart", {}, "", ""},
                                         HintCase{"SevereAnorexia", {1}, "MNA : anorexie sévère", ""},
                                         HintCase{"ModerateAnorexia", {2}, "MNA : anorexie modérée", ""},
                                         HintCase{"AcuteDisease", {18}, "", "MNA : maladie aiguë"},
                                         HintCase{"Both", {2, 18}, "MNA : anorexie modérée", "MNA : maladie aiguë"}),
                         [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

struct ConsistencyCase {
    const char* name;
    int points;
    double measured;
    const char* text;
};

constexpr const char* below19 = "Réponse MNA « inférieur à 19 kg/m2 » (IMC inférieur à 19), IMC mesuré ";
constexpr const char* from19 = "Réponse MNA « de 19 à 20 kg/m2 » (IMC de 19 à moins de 21), IMC mesuré ";
constexpr const char* from21 = "Réponse MNA « de 21 à 22 kg/m2 » (IMC de 21 à moins de 23), IMC mesuré ";
constexpr const char* from23 = "Réponse MNA « supérieur à 22 kg/m2 » (IMC de 23 ou plus), IMC mesuré ";

class BodyMassIndexConsistency : public testing::TestWithParam<ConsistencyCase> {};

TEST_P(BodyMassIndexConsistency, Text)
{
    const ConsistencyCase& c = GetParam();
    static const char* const notes[] = {below19, from19, from21, from23};
    const std::string expected = *c.text ? notes[c.points] + std::string(c.text) : "";
    EXPECT_EQ(ScreeningHints::bodyMassIndexConsistency(c.points, c.measured, french()), expected);
}

// Each note names the class the answer stands for, and writes the measure so that it
// reads in its own class: 18.996 is no "19", 20.996 no "21".
INSTANTIATE_TEST_SUITE_P(ClassEdges,
                         BodyMassIndexConsistency,
                         testing::Values(ConsistencyCase{"Below19_18_99", 0, 18.99, ""},
                                         ConsistencyCase{"Below19_18_996", 0, 18.996, ""},
                                         ConsistencyCase{"Below19_19", 0, 19, "19"},
                                         ConsistencyCase{"From19_18_99", 1, 18.99, "18,99"},
                                         ConsistencyCase{"From19_18_996", 1, 18.996, "18,99"},
                                         ConsistencyCase{"From19_19", 1, 19, ""},
                                         ConsistencyCase{"From19_20_996", 1, 20.996, ""},
                                         ConsistencyCase{"From19_21", 1, 21, "21"},
                                         ConsistencyCase{"From21_20_996", 2, 20.996, "20,99"},
                                         ConsistencyCase{"From21_21", 2, 21, ""},
                                         ConsistencyCase{"From21_22_99", 2, 22.99, ""},
                                         ConsistencyCase{"From21_23", 2, 23, "23"},
                                         ConsistencyCase{"From23_22_5", 3, 22.5, "22,5"},
                                         ConsistencyCase{"From23_22_996", 3, 22.996, "22,99"},
                                         ConsistencyCase{"From23_23", 3, 23, ""},
                                         ConsistencyCase{"From23_55_56", 3, 55.5555555555556, ""}),
                         [](const testing::TestParamInfo<ConsistencyCase>& info) {
                             return std::string(info.param.name);
                         });

class WeightLossConsistency : public testing::TestWithParam<ConsistencyCase> {};

TEST_P(WeightLossConsistency, Text)
{
    const ConsistencyCase& c = GetParam();
    EXPECT_EQ(ScreeningHints::weightLossConsistency(c.points, c.measured, french()), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    ClassEdges,
    WeightLossConsistency,
    testing::Values(ConsistencyCase{"Over3_4", 0, 4, ""},
                    ConsistencyCase{"Over3_3", 0, 3, "Réponse MNA « supérieur à 3 kg », perte de poids mesurée 3 kg"},
                    ConsistencyCase{
                        "Over3_WeightGain", 0, -14, "Réponse MNA « supérieur à 3 kg », prise de poids mesurée 14 kg"},
                    ConsistencyCase{"OneToThree_0", 2, 0, "Réponse MNA « de 1 à 3 kg », perte de poids mesurée 0 kg"},
                    ConsistencyCase{"OneToThree_1", 2, 1, ""},
                    ConsistencyCase{"OneToThree_3", 2, 3, ""},
                    ConsistencyCase{"OneToThree_4", 2, 4, "Réponse MNA « de 1 à 3 kg », perte de poids mesurée 4 kg"},
                    ConsistencyCase{"None_0", 3, 0, ""},
                    ConsistencyCase{"None_WeightGain", 3, -14, ""},
                    ConsistencyCase{"None_1", 3, 1, "Réponse MNA « aucune », perte de poids mesurée 1 kg"},
                    ConsistencyCase{"DoesNotKnow_15", 1, 15, ""},
                    ConsistencyCase{"DoesNotKnow_0", 1, 0, ""}),
    [](const testing::TestParamInfo<ConsistencyCase>& info) { return std::string(info.param.name); });

// The total in the three published bands of the MNA short form.
TEST(ScreeningBand, AtEachEdge)
{
    const std::vector<std::pair<int, std::string>> rows{
        {0, "0/14 : dénutrition avérée"},
        {5, "5/14 : dénutrition avérée"},
        {7, "7/14 : dénutrition avérée"},
        {8, "8/14 : risque de dénutrition"},
        {11, "11/14 : risque de dénutrition"},
        {12, "12/14 : état nutritionnel normal"},
        {14, "14/14 : état nutritionnel normal"},
    };
    for (const auto& [score, text] : rows)
        EXPECT_EQ(ScreeningHints::scoreBand(score), text) << score;
}

// --- The table itself -------------------------------------------------------------

// Every lookup of the diagnosis finds exactly one row, and each row names the
// recommendation it belongs to.
TEST(DiagnosisRules, OneRowPerCriterionAndRecommendation)
{
    using Key = std::tuple<Referential, CriterionKind, Criterion, int>;
    std::map<Key, int> rows;
    std::map<std::pair<Referential, CriterionKind>, int> perKind;
    for (const DiagnosisRule& rule : DiagnosisRules::rules()) {
        ++rows[{rule.referential, rule.kind, rule.criterion, rule.period ? int(*rule.period) : -1}];
        ++perKind[{rule.referential, rule.kind}];
        const std::string source = rule.source;
        EXPECT_EQ(source.substr(0, 8), rule.referential == Referential::Elderly2021 ? "HAS 2021" : "HAS 2019");
        EXPECT_EQ(rule.comparison == Comparison::Ticked,
                  rule.kind == CriterionKind::Etiologic || rule.criterion == Criterion::Muscle);
        EXPECT_EQ(rule.period.has_value(), rule.criterion == Criterion::WeightLoss);
    }
    for (const auto& [key, count] : rows)
        EXPECT_EQ(count, 1);
    for (Referential referential : {Referential::Elderly2021, Referential::Adult2019}) {
        EXPECT_EQ((perKind[{referential, CriterionKind::Phenotypic}]), 5);
        EXPECT_EQ((perKind[{referential, CriterionKind::Etiologic}]), 3);
        EXPECT_EQ((perKind[{referential, CriterionKind::Severity}]), 5);
    }
    EXPECT_THROW(
        DiagnosisRules::rule(
            Referential::NotApplicable, CriterionKind::Phenotypic, Criterion::BodyMassIndex, LossPeriod::UsualWeight),
        std::out_of_range);
}

} // namespace
