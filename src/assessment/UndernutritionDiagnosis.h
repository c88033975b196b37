// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/AssessmentState.h"
#include "assessment/CivilDate.h"
#include "assessment/DiagnosisRules.h"
#include "assessment/MeasuredLoss.h"
#include "assessment/NumberFormat.h"
#include "assessment/ScreeningScale.h"

#include <array>

#include <optional>
#include <string>
#include <vector>

namespace valdorane {

// What the physician gives on the synthesis page besides the measurements.
struct DiagnosisInputs {
    CivilDate birth;                             // EditNAISSANCE
    CivilDate exam;                              // EditEXAMEN
    LossPeriod period = LossPeriod::UsualWeight; // COMBOPERIODE
    bool muscle = false;                         // CheckSARCOPENIE
    bool reducedIntake = false;                  // CheckAPPORTS
    bool reducedAbsorption = false;              // CheckABSORPTION
    bool aggression = false;                     // CheckAGRESSION
    // The largest losses measured against an earlier weighing within one month and
    // within six months of the exam, when one lies in the window: each a weight-loss
    // alternative beside the loss against the usual weight (PourcentagePerte).
    std::optional<MeasuredLoss> monthLoss{};
    std::optional<MeasuredLoss> sixMonthsLoss{};
    // The two dates as their fields show them, read only when a date is no real day:
    // to tell an empty field from an impossible date, and to quote it.
    std::string birthText{};
    std::string examText{};
    // Which inputs (by Input) and answers (by Question) were given for this patient:
    // nothing is judged on a value that was not. All, unless told otherwise.
    std::array<bool, inputCount> given = allOf<inputCount>(true);
    std::array<bool, questionCount> answered = allOf<questionCount>(true);

    template <std::size_t N> static constexpr std::array<bool, N> allOf(bool value)
    {
        std::array<bool, N> all{};
        all.fill(value);
        return all;
    }
    bool isGiven(Input input) const { return given[indexOf(input)]; }
    bool isAnswered(Question question) const { return answered[indexOf(question)]; }
};

// The age the two dates give, or why they give none.
struct AgeReading {
    std::optional<int> age;   // whole years at the exam date; none when the dates give no believable age
    std::string text;         // LabelAGE: "85 ans", "date de naissance impossible : 31/02/1940"
    bool examAtFault = false; // the exam date, not the birth date, keeps the age unknown
};

// One criterion as the page and the sheet show it.
struct CriterionResult {
    std::string label;       // "Perte de poids en 1 mois", "IMC", "Sarcopénie confirmée", ...
    std::string value;       // measured value and unit, "22,06 %", "11,67 % en 40 jours"; empty for a tick
    std::string threshold;   // threshold applied, "≥ 10 %"; empty for a tick or when none applies
    std::string hint;        // beside an etiologic tick, what the MNA answers suggest; else empty
    bool met = false;        // a measure meets its threshold; a tick is ticked
    std::string state;       // "présent", "absent", "non saisi"; "—" for a severity without diagnosis; empty when
                             // not judged
    const char* source = ""; // recommendation and kind of the rule applied; empty when none
    bool given = true;       // its value was given for this patient; never met when not

    // Whether a rule judged it: without a recommendation nothing says met or not.
    bool judged() const { return *source != '\0'; }
    // Whether there is such a criterion to show: a measured loss needs a weighing in its window.
    bool present() const { return !label.empty(); }
};

enum class DiagnosisOutcome {
    AgeUnknown,               // no valid age: the line asks for the date at fault
    NotApplicable,            // under 18: the adult criteria do not apply
    NotEntered,               // a value the diagnosis needs was not given: the line names it
    NoPhenotypicCriterion,    // "Pas de critère phénotypique de dénutrition"
    EtiologicCriterionSought, // a phenotypic criterion without any etiologic one
    Moderate,
    Severe,
};

struct DiagnosisResult {
    std::optional<int> age; // whole years at the exam date, when the dates give one
    std::string ageText;    // LabelAGE
    Referential referential = Referential::AgeUnknown;
    std::string referentialLine; // LabelREFERENTIEL

    // Phenotypic criteria: the weight loss against the usual weight (PourcentagePerte,
    // over the period the physician chose), the losses measured within one month and
    // within six months (none when no weighing lies in the window), IMC, the muscle tick.
    CriterionResult weightLoss;
    CriterionResult monthLoss;
    CriterionResult sixMonthsLoss;
    CriterionResult bodyMassIndex;
    CriterionResult muscle;
    // Etiologic criteria: the physician's ticks, each with its MNA hint.
    CriterionResult reducedIntake;
    CriterionResult reducedAbsorption;
    CriterionResult aggression;
    // Severity criteria: IMC, the same weight losses, Albumine.
    CriterionResult severeBodyMassIndex;
    CriterionResult severeWeightLoss;
    CriterionResult severeMonthLoss;
    CriterionResult severeSixMonthsLoss;
    CriterionResult severeAlbumin;
    // What the measured rows compare: the weighings and days of each.
    std::optional<MeasuredLoss> monthMeasured;
    std::optional<MeasuredLoss> sixMonthsMeasured;

    // In the order the blocks show them.
    std::array<CriterionResult*, 5> severityCriteria()
    {
        return {&severeBodyMassIndex, &severeWeightLoss, &severeMonthLoss, &severeSixMonthsLoss, &severeAlbumin};
    }

    DiagnosisOutcome outcome = DiagnosisOutcome::AgeUnknown;
    std::string diagnosisLine; // LabelDIAGNOSTIC
    std::string icd10;         // "E43", "E44.0"; empty without a diagnosis
    std::string icd10Line;     // LabelCIM10: "CIM-10 : E43"; empty without a diagnosis
    std::string screeningLine; // LabelMNA: "11/14 : risque de dénutrition"
    // The inputs the diagnosis needed and did not have, in the order the line names them.
    std::vector<Input> missing;

    // The MNA answers against the measurements; empty when consistent.
    std::string bodyMassIndexConsistency; // LabelCOHERENCEIMC
    std::string weightLossConsistency;    // LabelCOHERENCEPOIDS
};

// The diagnosis of undernutrition by the HAS criteria: at least one phenotypic and
// one etiologic criterion, severe when a severity criterion holds, moderate
// otherwise. It reads IMC, PourcentagePerte, PertePoids, Albumine and the MNA item
// points as the three calculations stored them, and derives nothing the physician
// has to judge.
class UndernutritionDiagnosis {
public:
    static DiagnosisResult
    evaluate(const AssessmentState& state, const DiagnosisInputs& inputs, const NumberFormat& format);

    // 70 and over: HAS 2021; 18 to 69: HAS 2019; under 18 and an unknown age: none.
    static Referential referentialFor(std::optional<int> age);

    // "85 ans", "1 an"; for an empty, incomplete or impossible date, a birth after the
    // exam or an age over 120, no age and what is wrong.
    static AgeReading readAge(const DiagnosisInputs& inputs);
};

} // namespace valdorane
