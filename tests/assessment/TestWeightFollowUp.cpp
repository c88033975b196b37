// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeForm.h"
#include "assessment/ConsultationResults.h"
#include "assessment/InputFields.h"
#include "assessment/ScreeningScale.h"
#include "assessment/UndernutritionDiagnosis.h"
#include "assessment/WeightFollowUp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace valdorane;
using valdorane::test::french;

namespace {

constexpr CivilDate today{2026, 12, 21};

EarlierConsultation at(CivilDate exam, const char* weight, const char* height = "170")
{
    return {exam.text(), exam, weight, height, "11", "Dénutrition modérée (HAS 2021)"};
}

// Today's consultation: 53 kg on 21/12/2026, with its earlier ones.
Consultation todayWith(std::vector<EarlierConsultation> earlier, const char* weight = "53")
{
    Consultation c;
    c.surname = "DUPONT";
    c.firstName = "Jeanne";
    c.birth = {1941, 10, 7};
    c.birthText = "07/10/1941";
    c.exam = today;
    c.examText = today.text();
    c.setText(Input::EDITPOIDS, weight);
    c.setText(Input::EDITTAILLE, "170");
    c.enter(Input::EDITPOIDS);
    c.enter(Input::EDITTAILLE);
    c.earlier = std::move(earlier);
    return c;
}

std::string lossText(const WeightFollowUp& followUp, LossPeriod period)
{
    const std::optional<MeasuredLoss>& loss = followUp.loss(period);
    return loss ? WeightFollowUp::lossText(*loss, french()) : "none";
}

struct LossCase {
    const char* name;
    std::vector<EarlierConsultation> earlier;
    const char* oneMonth;  // the loss text, or "none"
    const char* sixMonths; // the same
};

class FollowUpLoss : public testing::TestWithParam<LossCase> {};

TEST_P(FollowUpLoss, LargestLossPerWindow)
{
    const LossCase& c = GetParam();
    const WeightFollowUp followUp(todayWith(c.earlier));
    EXPECT_EQ(lossText(followUp, LossPeriod::OneMonth), c.oneMonth);
    EXPECT_EQ(lossText(followUp, LossPeriod::SixMonths), c.sixMonths);
    EXPECT_FALSE(followUp.loss(LossPeriod::UsualWeight));
}

INSTANTIATE_TEST_SUITE_P(
    Windows,
    FollowUpLoss,
    testing::Values(
        // 60 kg 40 days back: past a month.
        LossCase{"FortyDaysAt60", {at({2026, 11, 11}, "60")}, "none", "11,67 % en 40 jours"},
        // Six months hold the month.
        LossCase{"TwentyDaysAt56", {at({2026, 12, 1}, "56")}, "5,36 % en 20 jours", "5,36 % en 20 jours"},
        // A month is 31 days: the 31st day back is in it, the 32nd is not.
        LossCase{"MonthLastDay", {at({2026, 11, 20}, "56")}, "5,36 % en 31 jours", "5,36 % en 31 jours"},
        LossCase{"MonthPassed", {at({2026, 11, 19}, "56")}, "none", "5,36 % en 32 jours"},
        // Six months are 186 days.
        LossCase{"SixMonthsLastDay", {at({2026, 6, 18}, "60")}, "none", "11,67 % en 186 jours"},
        LossCase{"SixMonthsPassed", {at({2026, 6, 17}, "60")}, "none", "none"},
        // Less than a day apart is no loss over a period; the day before is.
        LossCase{"SameDay", {at(today, "56")}, "none", "none"},
        LossCase{"DayBefore", {at({2026, 12, 20}, "56")}, "5,36 % en 1 jour", "5,36 % en 1 jour"},
        // Each window takes its largest loss.
        LossCase{"EachWindowItsLargest",
                 {at({2026, 9, 12}, "63"), at({2026, 11, 26}, "57")},
                 "7,02 % en 25 jours",
                 "15,87 % en 100 jours"},
        // Between equal losses, the nearer consultation.
        LossCase{"EqualLossesNearer",
                 {at({2026, 9, 12}, "56"), at({2026, 12, 1}, "56")},
                 "5,36 % en 20 jours",
                 "5,36 % en 20 jours"},
        LossCase{"Gain", {at({2026, 12, 1}, "50")}, "prise de poids 6 % en 20 jours", "prise de poids 6 % en 20 jours"},
        // A consultation after today's, or one whose weight does not read, weighs nothing.
        LossCase{"AfterToday", {at({2026, 12, 22}, "60")}, "none", "none"},
        LossCase{"WeightUnreadable", {at({2026, 12, 1}, "")}, "none", "none"},
        LossCase{"NoEarlier", {}, "none", "none"}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

TEST(WeightFollowUp, NothingMeasuredWhenTodaysWeightOrDateDoesNotRead)
{
    EXPECT_FALSE(WeightFollowUp(todayWith({at({2026, 12, 1}, "56")}, "")).loss(LossPeriod::OneMonth));
    Consultation undated = todayWith({at({2026, 12, 1}, "56")});
    undated.exam = {2026, 12, 0};
    EXPECT_FALSE(WeightFollowUp(undated).loss(LossPeriod::OneMonth));
}

// What a measured loss compares: the two weighings and their days.
TEST(WeightFollowUp, MeasuredLossKeepsWhatItCompares)
{
    const std::optional<MeasuredLoss> loss =
        WeightFollowUp(todayWith({at({2026, 11, 11}, "60")})).loss(LossPeriod::SixMonths);
    ASSERT_TRUE(loss);
    EXPECT_EQ(*loss, (MeasuredLoss{11.666666666666666, 40, 60, {2026, 11, 11}, 53, today}));
}

TEST(WeightFollowUp, ListsEachEarlierConsultationWithItsDateAndWeight)
{
    EXPECT_EQ(WeightFollowUp(todayWith({at({2026, 11, 12}, "60"), at({2026, 12, 1}, "058")})).listText(),
              "12/11/2026 : 60 kg ; 01/12/2026 : 58 kg");
    // This morning's consultation is listed, not compared.
    EXPECT_EQ(WeightFollowUp(todayWith({at(today, "56")})).listText(), "21/12/2026 : 56 kg (même jour, non comparée)");
    EXPECT_EQ(WeightFollowUp(todayWith({})).listText(), "");
}

// Each weight-loss alternative judged on its own: against the usual weight over the
// period the physician chose, within one month and within six months of measured
// weighings. Any one met is met, the severity likewise; none cancels another.
struct AlternativesCase {
    const char* name;
    int birthYear; // 1941: 85 years old (HAS 2021); 1976: 50 (HAS 2019)
    LossPeriod period;
    const char* usual; // EDITPOIDS2, or nullptr when not given
    std::vector<EarlierConsultation> earlier;
    const char* month;     // "value threshold state" of the phenotypic row, or "" without one
    const char* sixMonths; // the same
    const char* severeSix; // the six-month severity row's state, or ""
    DiagnosisOutcome outcome;
    const char* icd10;
};

std::ostream& operator<<(std::ostream& os, const AlternativesCase& c)
{
    return os << c.name;
}

std::string row(const CriterionResult& r)
{
    return r.present() ? r.value + " " + r.threshold + " " + r.state : "";
}

class WeightLossAlternatives : public testing::TestWithParam<AlternativesCase> {};

TEST_P(WeightLossAlternatives, MostSevereMetDecides)
{
    const AlternativesCase& c = GetParam();
    Consultation consultation = todayWith(c.earlier);
    consultation.birth = {c.birthYear, 10, 7};
    consultation.birthText = consultation.birth.text();
    // 150 cm, 53 kg: IMC 23,56, no criterion at either age.
    consultation.setText(Input::EDITTAILLE, "150");
    consultation.setText(Input::EDITPOIDS2, c.usual ? c.usual : "68");
    if (c.usual)
        consultation.enter(Input::EDITPOIDS2);
    for (const InputField& field : InputFields::biologique()) {
        consultation.setText(field.input, InputFields::startText(field, french()));
        consultation.enter(field.input);
    }
    consultation.setText(Input::COMBOSEX, "Féminin");
    for (const ScreeningAnswer& answer : ScreeningScale::answers())
        if (answer.selectedAtStart)
            consultation.enterAnswer(answer.button);
    consultation.reducedIntake = true;
    consultation.period = c.period;

    const DiagnosisResult r = ConsultationResults::of(consultation, french()).diagnosis;
    EXPECT_EQ(row(r.monthLoss), c.month);
    EXPECT_EQ(row(r.sixMonthsLoss), c.sixMonths);
    EXPECT_EQ(r.severeSixMonthsLoss.present() ? r.severeSixMonthsLoss.state : "", c.severeSix);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.icd10, c.icd10);
    // The loss against the usual weight keeps its own row and the period chosen.
    EXPECT_EQ(r.weightLoss.present(), true);
    EXPECT_EQ(consultation.period, c.period);
}

using O = DiagnosisOutcome;
using P = LossPeriod;
INSTANTIATE_TEST_SUITE_P(
    Cases,
    WeightLossAlternatives,
    testing::Values(
        // 22,06 % below the usual weight is severe on its own; a small loss over 32 days
        // judged beside it never takes it away.
        AlternativesCase{"UsualSevere32Days",
                         1941,
                         P::UsualWeight,
                         "68",
                         {at({2026, 11, 19}, "56")},
                         "",
                         "5,36 % en 32 jours ≥ 10 % absent",
                         "absent",
                         O::Severe,
                         "E43"},
        AlternativesCase{"UsualSevere32Days2019",
                         1976,
                         P::UsualWeight,
                         "68",
                         {at({2026, 11, 19}, "56")},
                         "",
                         "5,36 % en 32 jours ≥ 10 % absent",
                         "absent",
                         O::Severe,
                         "E43"},
        // A gain in the last 20 days neither.
        AlternativesCase{"UsualSevereAfterAGain",
                         1941,
                         P::UsualWeight,
                         "68",
                         {at({2026, 12, 1}, "50")},
                         "prise de poids 6 % en 20 jours ≥ 5 % absent",
                         "prise de poids 6 % en 20 jours ≥ 10 % absent",
                         "absent",
                         O::Severe,
                         "E43"},
        // Without a usual weight: 7,02 % in 25 days is moderate, 15,87 % in 100 days severe.
        AlternativesCase{"SixMonthsSevere",
                         1941,
                         P::UsualWeight,
                         nullptr,
                         {at({2026, 9, 12}, "63"), at({2026, 11, 26}, "57")},
                         "7,02 % en 25 jours ≥ 5 % présent",
                         "15,87 % en 100 jours ≥ 10 % présent",
                         "présent",
                         O::Severe,
                         "E43"},
        AlternativesCase{"SixMonthsSevere2019",
                         1976,
                         P::OneMonth,
                         nullptr,
                         {at({2026, 9, 12}, "63"), at({2026, 11, 26}, "57")},
                         "7,02 % en 25 jours ≥ 5 % présent",
                         "15,87 % en 100 jours ≥ 10 % présent",
                         "présent",
                         O::Severe,
                         "E43"},
        // The month met, not severe, and nothing else: moderate.
        AlternativesCase{"MonthModerate",
                         1941,
                         P::UsualWeight,
                         nullptr,
                         {at({2026, 11, 26}, "57")},
                         "7,02 % en 25 jours ≥ 5 % présent",
                         "7,02 % en 25 jours ≥ 10 % absent",
                         "absent",
                         O::Moderate,
                         "E44.0"},
        // This morning's weighing is no loss: the usual weight decides.
        AlternativesCase{
            "SameDayWeighing", 1941, P::UsualWeight, "68", {at(today, "56")}, "", "", "", O::Severe, "E43"},
        // Under 15 % below the usual weight, dated six months: moderate.
        AlternativesCase{"UsualModerate", 1941, P::SixMonths, "60", {}, "", "", "", O::Moderate, "E44.0"},
        // Nothing lost: no phenotypic criterion, whatever the windows show.
        AlternativesCase{"NoLoss",
                         1941,
                         P::UsualWeight,
                         "53",
                         {at({2026, 12, 11}, "53")},
                         "0 % en 10 jours ≥ 5 % absent",
                         "0 % en 10 jours ≥ 10 % absent",
                         "—",
                         O::NoPhenotypicCriterion,
                         ""}),
    [](const testing::TestParamInfo<AlternativesCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    void (*change)(Consultation& earlier);
    const char* refusal; // empty: compared
};

class FollowUpRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(FollowUpRefusal, SamePatientNotLaterReadable)
{
    const RefusalCase& c = GetParam();
    Consultation earlier = todayWith({});
    earlier.exam = {2026, 11, 11};
    earlier.examText = "11/11/2026";
    earlier.setText(Input::EDITPOIDS, "60");
    c.change(earlier);
    EXPECT_EQ(WeightFollowUp::refusal(todayWith({}), earlier).value_or(""), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Files,
    FollowUpRefusal,
    testing::Values(
        RefusalCase{"SamePatient", [](Consultation&) {}, ""},
        RefusalCase{"NamesTypedOtherwise",
                    [](Consultation& e) {
                        e.surname = " Dupont ";
                        e.firstName = "JEANNE";
                    },
                    ""},
        RefusalCase{"SameDay", [](Consultation& e) { e.exam = today; }, ""},
        RefusalCase{"OtherSurname",
                    [](Consultation& e) { e.surname = "MARTIN"; },
                    "Cette consultation est celle d'un autre patient : MARTIN Jeanne, né(e) le 07/10/1941"},
        RefusalCase{"OtherFirstName",
                    [](Consultation& e) { e.firstName = "Jean"; },
                    "Cette consultation est celle d'un autre patient : DUPONT Jean, né(e) le 07/10/1941"},
        RefusalCase{"OtherBirthDate",
                    [](Consultation& e) {
                        e.birth = {1941, 10, 8};
                    },
                    "Cette consultation est celle d'un autre patient : DUPONT Jeanne, né(e) le 08/10/1941"},
        RefusalCase{
            "BirthDateNotTyped",
            [](Consultation& e) {
                e.birth = {};
                e.birthText = "  /  /    ";
            },
            "Cette consultation est celle d'un autre patient : DUPONT Jeanne, date de naissance non renseignée"},
        RefusalCase{"AfterToday",
                    [](Consultation& e) {
                        e.exam = {2026, 12, 22};
                    },
                    "Cette consultation, du 22/12/2026, est postérieure à l'examen du jour, du 21/12/2026"},
        RefusalCase{"DateImpossible",
                    [](Consultation& e) {
                        e.exam = {2026, 2, 30};
                        e.examText = "30/02/2026";
                    },
                    "La date d'examen de cette consultation n'est pas une date : « 30/02/2026 »"},
        RefusalCase{"WeightUnreadable",
                    [](Consultation& e) { e.setText(Input::EDITPOIDS, ""); },
                    "Le poids de cette consultation ne se lit pas : «  »"},
        // An example weight, or the previous patient's, is no weighing of this patient.
        RefusalCase{"WeightNotEntered",
                    [](Consultation& e) { e.setOrigin(Input::EDITPOIDS, {}); },
                    "Le poids actuel de cette consultation n'a pas été saisi"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(WeightFollowUp, TodaysDateMustReadToCompare)
{
    Consultation undated = todayWith({});
    undated.exam = {};
    Consultation earlier = todayWith({});
    earlier.exam = {2026, 11, 11};
    EXPECT_EQ(WeightFollowUp::refusal(undated, earlier).value_or(""),
              "La date de l'examen du jour n'est pas une date : aucune consultation ne peut lui être comparée");
}

TEST(WeightFollowUp, AddedOldestFirstEachOnce)
{
    const EarlierConsultation november = at({2026, 11, 11}, "60");
    const EarlierConsultation september = at({2026, 9, 12}, "62");
    const EarlierConsultation december = at({2026, 12, 1}, "56");
    Consultation c = todayWith({november});
    c.addEarlier({december, september, november});
    EXPECT_EQ(c.earlier, (std::vector<EarlierConsultation>{september, november, december}));
}

// Typing another patient's identity over today's drops the first patient's follow-up;
// a name typed again in another case or with other blanks keeps it.
TEST(WeightFollowUp, AnotherIdentityDropsTheEarlierConsultations)
{
    Consultation c = todayWith({});
    c.addEarlier({at({2026, 11, 11}, "60")});
    c.surname = " dupont ";
    EXPECT_FALSE(c.followIdentity());
    EXPECT_EQ(c.earlier.size(), 1u);
    c.birth = {1941, 10, 8};
    EXPECT_TRUE(c.followIdentity());
    EXPECT_TRUE(c.earlier.empty());
    EXPECT_TRUE(c.earlierDropped());
    c.birth = {1941, 10, 7}; // gone for good
    EXPECT_FALSE(c.followIdentity());
    EXPECT_TRUE(c.earlier.empty());
}

TEST(WeightFollowUp, CurveOfWeightAndBodyMassIndexAtTheirDates)
{
    const ChartContent chart =
        WeightFollowUp::curve({at({2026, 9, 12}, "60"), at({2026, 11, 11}, "56", ""), at(today, "53")});
    ASSERT_EQ(chart.points.size(), 3u);
    EXPECT_EQ(chart.points[0], (ChartPoint{"12/09/2026", 0}));
    EXPECT_EQ(chart.points[1], (ChartPoint{"11/11/2026", 60}));
    EXPECT_EQ(chart.points[2], (ChartPoint{"21/12/2026", 100}));
    ASSERT_EQ(chart.lines.size(), 2u);
    EXPECT_EQ(chart.lines[0].label, "Poids (kg)");
    EXPECT_EQ(chart.lines[0].values, (std::vector<double>{60, 56, 53}));
    EXPECT_EQ(chart.lines[1].label, "IMC (kg/m2)");
    EXPECT_DOUBLE_EQ(chart.lines[1].values[0], 20.761245674740483);
    EXPECT_TRUE(std::isnan(chart.lines[1].values[1])); // no height to read
    EXPECT_DOUBLE_EQ(chart.lines[1].values[2], 18.339100346020761);
    EXPECT_TRUE(chart.bars.empty());
}

} // namespace
