// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeForm.h"
#include "assessment/ConsultationResults.h"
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
    std::optional<LossPeriod> period;
};

class FollowUpLoss : public testing::TestWithParam<LossCase> {};

TEST_P(FollowUpLoss, LargestLossPerWindowAndPeriodSelected)
{
    const LossCase& c = GetParam();
    const WeightFollowUp followUp(todayWith(c.earlier));
    EXPECT_EQ(lossText(followUp, LossPeriod::OneMonth), c.oneMonth);
    EXPECT_EQ(lossText(followUp, LossPeriod::SixMonths), c.sixMonths);
    EXPECT_FALSE(followUp.loss(LossPeriod::UsualWeight));
    EXPECT_EQ(followUp.period(Referential::Elderly2021), c.period);
    EXPECT_EQ(followUp.period(Referential::Adult2019), c.period); // the same thresholds
}

using P = LossPeriod;
INSTANTIATE_TEST_SUITE_P(
    Windows,
    FollowUpLoss,
    testing::Values(
        // 60 kg 40 days back: past a month, 11,67 % meets the six-month 10 %.
        LossCase{"FortyDaysAt60", {at({2026, 11, 11}, "60")}, "none", "11,67 % en 40 jours", P::SixMonths},
        // 56 kg 20 days back: 5,36 % meets the one-month 5 %.
        LossCase{"TwentyDaysAt56", {at({2026, 12, 1}, "56")}, "5,36 % en 20 jours", "5,36 % en 20 jours", P::OneMonth},
        // A month is 31 days: the 31st day back is in it, the 32nd is not.
        LossCase{"MonthLastDay", {at({2026, 11, 20}, "56")}, "5,36 % en 31 jours", "5,36 % en 31 jours", P::OneMonth},
        // Past the month, 5,36 % does not meet 10 %: the longest period covered.
        LossCase{"MonthPassed", {at({2026, 11, 19}, "56")}, "none", "5,36 % en 32 jours", P::SixMonths},
        // Six months are 186 days.
        LossCase{"SixMonthsLastDay", {at({2026, 6, 18}, "60")}, "none", "11,67 % en 186 jours", P::SixMonths},
        LossCase{"SixMonthsPassed", {at({2026, 6, 17}, "60")}, "none", "none", std::nullopt},
        LossCase{"SameDay", {at(today, "56")}, "5,36 % en 0 jour", "5,36 % en 0 jour", P::OneMonth},
        // Within the month but below 5 %: the month is the longest period covered.
        LossCase{
            "SmallLossInMonth", {at({2026, 12, 11}, "54")}, "1,85 % en 10 jours", "1,85 % en 10 jours", P::OneMonth},
        // Each window takes its largest loss; the month is tried first.
        LossCase{"SixMonthsMetOnly",
                 {at({2026, 9, 12}, "60"), at({2026, 12, 11}, "54")},
                 "1,85 % en 10 jours",
                 "11,67 % en 100 jours",
                 P::SixMonths},
        LossCase{"MonthMetFirst",
                 {at({2026, 9, 12}, "60"), at({2026, 12, 11}, "58")},
                 "8,62 % en 10 jours",
                 "11,67 % en 100 jours",
                 P::OneMonth},
        // Between equal losses, the nearer consultation.
        LossCase{"EqualLossesNearer",
                 {at({2026, 9, 12}, "56"), at({2026, 12, 1}, "56")},
                 "5,36 % en 20 jours",
                 "5,36 % en 20 jours",
                 P::OneMonth},
        LossCase{"Gain",
                 {at({2026, 12, 1}, "50")},
                 "prise de poids 6 % en 20 jours",
                 "prise de poids 6 % en 20 jours",
                 P::OneMonth},
        // A consultation after today's, or one whose weight does not read, weighs nothing.
        LossCase{"AfterToday", {at({2026, 12, 22}, "60")}, "none", "none", std::nullopt},
        LossCase{"WeightUnreadable", {at({2026, 12, 1}, "")}, "none", "none", std::nullopt},
        LossCase{"NoEarlier", {}, "none", "none", std::nullopt}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

TEST(WeightFollowUp, NothingMeasuredWhenTodaysWeightOrDateDoesNotRead)
{
    EXPECT_FALSE(WeightFollowUp(todayWith({at({2026, 12, 1}, "56")}, "")).loss(LossPeriod::OneMonth));
    Consultation undated = todayWith({at({2026, 12, 1}, "56")});
    undated.exam = {2026, 12, 0};
    EXPECT_FALSE(WeightFollowUp(undated).loss(LossPeriod::OneMonth));
    EXPECT_EQ(WeightFollowUp(undated).period(Referential::Elderly2021), std::nullopt);
}

TEST(WeightFollowUp, NoThresholdUnder18OnlyThePeriodCovered)
{
    const WeightFollowUp followUp(todayWith({at({2026, 11, 11}, "60")}));
    EXPECT_EQ(followUp.period(Referential::NotApplicable), LossPeriod::SixMonths);
}

TEST(WeightFollowUp, ListsEachEarlierConsultationWithItsDateAndWeight)
{
    EXPECT_EQ(WeightFollowUp(todayWith({at({2026, 11, 12}, "60"), at({2026, 12, 1}, "058")})).listText(),
              "12/11/2026 : 60 kg ; 01/12/2026 : 58 kg");
    EXPECT_EQ(WeightFollowUp(todayWith({})).listText(), "");
}

// The weight-loss criteria read the measured loss, with its interval, instead of the
// loss against the usual weight.
TEST(WeightFollowUp, MeasuredLossFeedsTheWeightLossCriteria)
{
    AssessmentState s;
    s.PourcentagePerte = 22.0588235294118; // against the usual weight: severe on its own
    s.IMC = 25;
    s.Albumine = 40;
    DiagnosisInputs inputs;
    inputs.birth = {1941, 10, 7};
    inputs.exam = today;
    inputs.period = LossPeriod::SixMonths;
    inputs.reducedIntake = true;
    inputs.measuredLoss = WeightFollowUp(todayWith({at({2026, 11, 11}, "60")})).loss(LossPeriod::SixMonths);

    const DiagnosisResult r = UndernutritionDiagnosis::evaluate(s, inputs, french());
    EXPECT_EQ(r.weightLoss.label, "Perte de poids en 6 mois");
    EXPECT_EQ(r.weightLoss.value, "11,67 % en 40 jours");
    EXPECT_TRUE(r.weightLoss.met);
    EXPECT_EQ(r.severeWeightLoss.value, "11,67 % en 40 jours");
    EXPECT_FALSE(r.severeWeightLoss.met); // 15 % in six months
    EXPECT_EQ(r.outcome, DiagnosisOutcome::Moderate);

    inputs.measuredLoss.reset();
    const DiagnosisResult usual = UndernutritionDiagnosis::evaluate(s, inputs, french());
    EXPECT_EQ(usual.weightLoss.value, "22,06 %");
    EXPECT_EQ(usual.outcome, DiagnosisOutcome::Severe);
}

// A consultation carries its earlier ones to its results: the synthesis, its sheet
// and the record read the measured loss from there.
TEST(WeightFollowUp, ConsultationResultsReadTheLossOfTheirPeriod)
{
    Consultation c = todayWith({at({2026, 11, 11}, "60")});
    c.setText(Input::EDITPOIDS2, "68");
    c.period = LossPeriod::SixMonths;
    EXPECT_EQ(ConsultationResults::of(c, french()).diagnosis.weightLoss.value, "11,67 % en 40 jours");
    // A period without an earlier weight: the loss against the usual weight.
    c.period = LossPeriod::OneMonth;
    EXPECT_EQ(ConsultationResults::of(c, french()).diagnosis.weightLoss.value, "22,06 %");
}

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
