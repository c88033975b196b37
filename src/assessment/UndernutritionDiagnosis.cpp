// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/UndernutritionDiagnosis.h"

#include "assessment/ComparedValue.h"
#include "assessment/ScreeningHints.h"
#include "assessment/SynthesisTexts.h"
#include "assessment/TextRules.h"
#include "assessment/WeightFollowUp.h"

#include <algorithm>
#include <vector>

namespace valdorane {

namespace {

using T = SynthesisTexts;

// Beyond it a birth date is taken for a typing error: no one that old is assessed.
constexpr int oldestAge = 120;

std::string referentialLine(Referential referential)
{
    switch (referential) {
    case Referential::Elderly2021:
        return T::referentialElderly;
    case Referential::Adult2019:
        return T::referentialAdult;
    case Referential::NotApplicable:
        return T::referentialChild;
    case Referential::AgeUnknown:
        return T::referentialAgeUnknown;
    }
    return "";
}

const char* muscleLabel(Referential referential)
{
    switch (referential) {
    case Referential::Elderly2021:
        return T::sarcopenia;
    case Referential::Adult2019:
    case Referential::NotApplicable:
        return T::muscleReduction;
    case Referential::AgeUnknown:
        return T::muscleAgeUnknown;
    }
    return "";
}

std::string diagnosisLine(DiagnosisOutcome outcome, Referential referential, bool examAtFault)
{
    const char* recommendation =
        referential == Referential::Adult2019 ? T::adultRecommendation : T::elderlyRecommendation;
    switch (outcome) {
    case DiagnosisOutcome::AgeUnknown:
        return examAtFault ? T::askExamDate : T::askBirthDate;
    case DiagnosisOutcome::NotApplicable:
        return T::childCriteria;
    case DiagnosisOutcome::NotEntered:
        return T::askValues;
    case DiagnosisOutcome::NoPhenotypicCriterion:
        return T::noPhenotypic;
    case DiagnosisOutcome::EtiologicCriterionSought:
        return T::seekEtiologic;
    case DiagnosisOutcome::Moderate:
        return std::string(T::moderate) + " (" + recommendation + ")";
    case DiagnosisOutcome::Severe:
        return std::string(T::severe) + " (" + recommendation + ")";
    }
    return "";
}

bool anyDigit(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a date text holds a day, a month and a four-digit year, whatever their
// order and separator: three runs of digits, one of them four long.
bool complete(const std::string& text)
{
    int runs = 0;
    bool year = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        ++runs;
        year = year || end - i == 4;
        i = end;
    }
    return runs == 3 && year;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "le poids actuel, la taille et le poids habituel"
std::string missingList(const std::vector<Input>& missing)
{
    std::string list;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0)
            list += i + 1 == missing.size() ? T::lastSeparator : T::listSeparator;
        switch (missing[i]) {
        case Input::EDITPOIDS:
            list += T::currentWeightNamed;
            break;
        case Input::EDITTAILLE:
            list += T::heightNamed;
            break;
        default:
            list += T::usualWeightNamed;
            break;
        }
    }
    return list;
}

// The MNA total in its band; when answers were not given, how many.
std::string screeningLine(int ScoreMNA, const DiagnosisInputs& inputs)
{
    const auto notGiven = std::count(inputs.answered.begin(), inputs.answered.end(), false);
    if (notGiven == static_cast<std::ptrdiff_t>(inputs.answered.size()))
        return T::notEntered;
    if (notGiven == 0)
        return ScreeningHints::scoreBand(ScoreMNA);
    return TextRules::integerText(ScoreMNA) + T::screeningOutOf + TextRules::integerText(static_cast<int>(notGiven)) +
           (notGiven == 1 ? T::oneAnswerNotEntered : T::answersNotEntered);
}

} // namespace

Referential UndernutritionDiagnosis::referentialFor(std::optional<int> age)
{
    if (!age)
        return Referential::AgeUnknown;
    if (*age >= 70)
        return Referential::Elderly2021;
    if (*age >= 18)
        return Referential::Adult2019;
    return Referential::NotApplicable;
}

AgeReading UndernutritionDiagnosis::readAge(const DiagnosisInputs& inputs)
{
    if (!inputs.birth.isValid()) {
        if (!anyDigit(inputs.birthText))
            return {std::nullopt, T::ageUnknown};
        if (!complete(inputs.birthText))
            return {std::nullopt, T::birthIncomplete};
        return {std::nullopt, T::birthImpossible + trimmed(inputs.birthText)};
    }
    if (!inputs.exam.isValid()) {
        if (!anyDigit(inputs.examText))
            return {std::nullopt, T::examUnknown, true};
        return {std::nullopt, T::examImpossible + trimmed(inputs.examText), true};
    }
    const std::optional<int> age = CivilDate::ageInYears(inputs.birth, inputs.exam);
    if (!age)
        return {std::nullopt, T::birthAfterExam};
    if (*age > oldestAge)
        return {std::nullopt, T::ageOverMaximum};
    return {age, TextRules::integerText(*age) + (*age < 2 ? T::year : T::years)};
}

DiagnosisResult
UndernutritionDiagnosis::evaluate(const AssessmentState& s, const DiagnosisInputs& inputs, const NumberFormat& format)
{
    using K = CriterionKind;
    using C = Criterion;
    DiagnosisResult r;
    const AgeReading age = readAge(inputs);
    r.age = age.age;
    r.ageText = age.text;
    r.referential = referentialFor(r.age);
    r.referentialLine = referentialLine(r.referential);

    // Without a recommendation a criterion keeps its label, value and tick, nothing more.
    const bool applicable = r.referential == Referential::Elderly2021 || r.referential == Referential::Adult2019;
    auto ruleOf = [&](K kind, C criterion) -> const DiagnosisRule* {
        return applicable ? &DiagnosisRules::rule(r.referential, kind, criterion, inputs.period) : nullptr;
    };
    // A measure is written once for both its rows, read against both their thresholds.
    auto shown = [&](double value, const char* unit, std::initializer_list<const DiagnosisRule*> rules) {
        std::vector<Bound> bounds;
        for (const DiagnosisRule* rule : rules)
            if (rule)
                bounds.push_back(rule->bound());
        return ComparedValue::text(value, bounds, format) + unit;
    };
    // A value not given for this patient is shown, never judged.
    auto measured = [&](const DiagnosisRule* rule, std::string label, double value, std::string valueText, bool given) {
        CriterionResult result;
        result.label = std::move(label);
        result.value = std::move(valueText);
        result.given = given;
        if (rule) {
            result.threshold = DiagnosisRules::thresholdText(*rule, format);
            result.met = given && DiagnosisRules::holds(*rule, value);
            result.state = !given ? T::notEntered : result.met ? T::criterionMet : T::criterionNotMet;
            result.source = rule->source;
        }
        return result;
    };
    auto ticked = [&](const DiagnosisRule* rule, std::string label, bool tick, std::string hint) {
        CriterionResult result;
        result.label = std::move(label);
        result.hint = std::move(hint);
        result.met = tick;
        if (rule) {
            result.state = tick ? T::criterionMet : T::criterionNotMet;
            result.source = rule->source;
        }
        return result;
    };

    // The weight loss of a period, under a recommendation.
    auto lossRuleOf = [&](K kind, LossPeriod period) -> const DiagnosisRule* {
        return applicable ? &DiagnosisRules::rule(r.referential, kind, C::WeightLoss, period) : nullptr;
    };
    const DiagnosisRule* imcRule = ruleOf(K::Phenotypic, C::BodyMassIndex);
    const DiagnosisRule* severeImcRule = ruleOf(K::Severity, C::BodyMassIndex);
    const DiagnosisRule* albuminRule = ruleOf(K::Severity, C::Albumin);

    using I = Input;
    const bool weightGiven = inputs.isGiven(I::EDITPOIDS);
    const bool heightGiven = inputs.isGiven(I::EDITTAILLE);
    const bool usualGiven = inputs.isGiven(I::EDITPOIDS2);
    const bool imcGiven = weightGiven && heightGiven;
    const std::string imcText = shown(s.IMC, T::kilogramsPerSquareMetre, {imcRule, severeImcRule});

    // Each weight-loss alternative judged on its own, as a row of both blocks: against
    // the usual weight, over the period the physician says it came in; and measured
    // within one month and within six months, when a weighing lies in the window. A gain
    // is no loss to compare: written as a gain, without its sign.
    auto loss = [&](CriterionResult& phenotypic,
                    CriterionResult& severe,
                    LossPeriod rulePeriod,
                    std::string label,
                    double percent,
                    const std::string& interval,
                    bool given) {
        const DiagnosisRule* rule = lossRuleOf(K::Phenotypic, rulePeriod);
        const DiagnosisRule* severeRule = lossRuleOf(K::Severity, rulePeriod);
        const std::string text = (percent < 0 ? T::weightGain + TextRules::valueMarkText(-percent, format) + T::percent
                                              : shown(percent, T::percent, {rule, severeRule})) +
                                 interval;
        phenotypic = measured(rule, label, percent, text, given);
        severe = measured(severeRule, std::move(label), percent, text, given);
    };
    const std::size_t period = static_cast<std::size_t>(inputs.period);
    loss(r.weightLoss,
         r.severeWeightLoss,
         inputs.period,
         inputs.period == LossPeriod::UsualWeight
             ? std::string(T::weightLoss) + " " + T::periods[period]
             : std::string(T::weightLoss) + " " + T::periods[period] + T::againstUsualWeight,
         s.PourcentagePerte,
         "",
         weightGiven && usualGiven);
    // Today's weight against a recorded one.
    auto measuredLoss = [&](CriterionResult& phenotypic,
                            CriterionResult& severe,
                            const std::optional<MeasuredLoss>& measure,
                            LossPeriod window) {
        if (measure)
            loss(phenotypic,
                 severe,
                 window,
                 std::string(T::weightLoss) + " " + T::periods[static_cast<std::size_t>(window)],
                 measure->percent,
                 WeightFollowUp::intervalText(measure->days),
                 weightGiven);
    };
    measuredLoss(r.monthLoss, r.severeMonthLoss, inputs.monthLoss, LossPeriod::OneMonth);
    measuredLoss(r.sixMonthsLoss, r.severeSixMonthsLoss, inputs.sixMonthsLoss, LossPeriod::SixMonths);
    r.monthMeasured = inputs.monthLoss;
    r.sixMonthsMeasured = inputs.sixMonthsLoss;
    const bool lossToJudge = usualGiven || inputs.monthLoss || inputs.sixMonthsLoss;

    r.bodyMassIndex = measured(imcRule, T::bodyMassIndex, s.IMC, imcText, imcGiven);
    r.muscle = ticked(ruleOf(K::Phenotypic, C::Muscle), muscleLabel(r.referential), inputs.muscle, "");

    // The MNA hints only from answers given for this patient.
    r.reducedIntake = ticked(ruleOf(K::Etiologic, C::ReducedIntake),
                             T::reducedIntake,
                             inputs.reducedIntake,
                             inputs.isAnswered(Question::Appetit) ? ScreeningHints::reducedIntake(s.ScoreAppetit) : "");
    r.reducedAbsorption =
        ticked(ruleOf(K::Etiologic, C::ReducedAbsorption), T::reducedAbsorption, inputs.reducedAbsorption, "");
    r.aggression = ticked(ruleOf(K::Etiologic, C::Aggression),
                          T::aggression,
                          inputs.aggression,
                          inputs.isAnswered(Question::Stress) ? ScreeningHints::aggression(s.ScoreStress) : "");

    r.severeBodyMassIndex = measured(severeImcRule, T::bodyMassIndex, s.IMC, imcText, imcGiven);
    r.severeAlbumin = measured(albuminRule,
                               T::albumin,
                               s.Albumine,
                               shown(s.Albumine, T::gramsPerLitre, {albuminRule}),
                               inputs.isGiven(I::EDITALBUMINE));

    // Any alternative met is met; none cancels another.
    const bool phenotypic =
        r.weightLoss.met || r.monthLoss.met || r.sixMonthsLoss.met || r.bodyMassIndex.met || r.muscle.met;
    const bool etiologic = r.reducedIntake.met || r.reducedAbsorption.met || r.aggression.met;
    const bool severe = r.severeBodyMassIndex.met || r.severeWeightLoss.met || r.severeMonthLoss.met ||
                        r.severeSixMonthsLoss.met || r.severeAlbumin.met;
    // What the diagnosis cannot do without: the weight, the height, and a loss to judge.
    if (!weightGiven)
        r.missing.push_back(I::EDITPOIDS);
    if (!heightGiven)
        r.missing.push_back(I::EDITTAILLE);
    if (!lossToJudge)
        r.missing.push_back(I::EDITPOIDS2);
    if (r.referential == Referential::AgeUnknown)
        r.outcome = DiagnosisOutcome::AgeUnknown;
    else if (r.referential == Referential::NotApplicable)
        r.outcome = DiagnosisOutcome::NotApplicable;
    else if (!r.missing.empty())
        r.outcome = DiagnosisOutcome::NotEntered;
    else if (!phenotypic)
        r.outcome = DiagnosisOutcome::NoPhenotypicCriterion;
    else if (!etiologic)
        r.outcome = DiagnosisOutcome::EtiologicCriterionSought;
    else
        r.outcome = severe ? DiagnosisOutcome::Severe : DiagnosisOutcome::Moderate;
    r.diagnosisLine = diagnosisLine(r.outcome, r.referential, age.examAtFault);
    if (r.outcome == DiagnosisOutcome::NotEntered)
        r.diagnosisLine += missingList(r.missing);

    const bool diagnosed = r.outcome == DiagnosisOutcome::Moderate || r.outcome == DiagnosisOutcome::Severe;
    if (!diagnosed)
        for (CriterionResult* criterion : r.severityCriteria())
            if (criterion->judged() && criterion->given)
                criterion->state = T::nothingToGrade;
    if (diagnosed) {
        r.icd10 = r.outcome == DiagnosisOutcome::Severe ? T::icd10Severe : T::icd10Moderate;
        r.icd10Line = T::icd10Prefix + r.icd10;
    }
    // A moderate grade is only as sure as the severity criteria it could judge.
    if (r.outcome == DiagnosisOutcome::Moderate) {
        std::vector<const char*> unjudged;
        if (!r.severeAlbumin.given)
            unjudged.push_back(T::albuminNotEntered);
        if (!usualGiven)
            unjudged.push_back(T::usualWeightNotEntered);
        if (!unjudged.empty()) {
            r.diagnosisLine += T::severityOpen;
            for (std::size_t i = 0; i < unjudged.size(); ++i)
                r.diagnosisLine += (i == 0 ? "" : T::listSeparator) + std::string(unjudged[i]);
            r.icd10Line += T::icd10ToConfirm;
        }
    }
    r.screeningLine = screeningLine(s.ScoreMNA, inputs);

    if (inputs.isAnswered(Question::IMC) && imcGiven)
        r.bodyMassIndexConsistency = ScreeningHints::bodyMassIndexConsistency(s.ScoreIMC, s.IMC, format);
    if (inputs.isAnswered(Question::Perte) && weightGiven && usualGiven)
        r.weightLossConsistency = ScreeningHints::weightLossConsistency(s.ScorePerte, s.PertePoids, format);
    return r;
}

} // namespace valdorane
