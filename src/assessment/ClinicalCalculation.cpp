// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/ClinicalCalculation.h"

#include "assessment/Arithmetic.h"
#include "assessment/IdealWeight.h"
#include "assessment/TextRules.h"
#include "assessment/VerdictRules.h"

namespace valdorane {

namespace {

// Standard anthropometry: the arm muscle circumference is the arm circumference less
// π × the triceps skinfold; the skinfold is in millimetres, so π / 10.
constexpr long double piPerMillimetre = 0.314L;
// Heymsfield et al., Am J Clin Nutr 1982;36:680-690: the arm muscle area C² / (4π),
// with π as 3.14, less the bone area (10 cm² for men, 6.5 cm² for women); the
// total muscle mass, kg, is height (cm) × (0.0264 + 0.0029 × that corrected area).
constexpr long double heymsfieldPi = 3.14L;
constexpr long double boneAreaMen = 10.0L;
constexpr long double boneAreaWomen = 6.5L;
constexpr long double massPerHeight = 0.0264L;
constexpr long double massPerHeightAndArea = 0.0029L;

} // namespace

void ClinicalCalculation::run(AssessmentState& s, AssessmentForm& form)
{
    using A = Arithmetic;
    using L = long double;
    auto show = [&](Output output, double value) { form.setResult(output, value); };

    s.Taille = TextRules::toInteger(form.inputText(Input::EDITTAILLE));
    s.PoidsActuel = TextRules::toInteger(form.inputText(Input::EDITPOIDS));
    s.PoidsHabituel = TextRules::toInteger(form.inputText(Input::EDITPOIDS2));

    s.PertePoids = A::difference(s.PoidsHabituel, s.PoidsActuel);
    show(Output::EDITPERTEPOIDS, s.PertePoids);

    s.PoidsIdeal = IdealWeight::of(s.Taille);

    const L metres = L(s.Taille) / 100.0L;
    s.IMC = static_cast<double>(A::divide(L(s.PoidsActuel), metres * metres));
    show(Output::EDITIMC, s.IMC);

    s.PourcentagePerte =
        static_cast<double>(A::divide(L(A::difference(s.PoidsHabituel, s.PoidsActuel)), L(s.PoidsHabituel)) * 100.0L);
    show(Output::EDITPERTE, s.PourcentagePerte);

    s.PliTricipital = TextRules::toInteger(form.inputText(Input::EDITTRICIPITAL));
    s.CirconferenceBrachiale = TextRules::toInteger(form.inputText(Input::EDITBRACHIALE));

    s.CirconferenceMusculaire = static_cast<double>(L(s.CirconferenceBrachiale) - piPerMillimetre * L(s.PliTricipital));
    show(Output::EDITCIRCONFERENCE, s.CirconferenceMusculaire);

    s.SurfaceMusculaire =
        static_cast<double>(L(s.CirconferenceMusculaire) * L(s.CirconferenceMusculaire) / (4.0L * heymsfieldPi));

    const std::string sex = form.inputText(Input::COMBOSEX);
    const auto muscleMass = [&](long double boneArea) {
        return static_cast<double>(L(s.Taille) *
                                   (massPerHeight + massPerHeightAndArea * (L(s.SurfaceMusculaire) - boneArea)));
    };
    if (sex == "Masculin")
        s.MasseMusculaire = muscleMass(boneAreaMen);
    if (sex == "Féminin")
        s.MasseMusculaire = muscleMass(boneAreaWomen);
    show(Output::EDITMUSCULAIRE, s.MasseMusculaire);

    ChartContent chart;
    chart.bars.push_back({"ACTUEL", colours::orange, double(s.PoidsActuel)});
    chart.bars.push_back({"HABITUEL", colours::orange, double(s.PoidsHabituel)});
    chart.bars.push_back({"PERTE", colours::orange, s.PertePoids});
    const Verdict verdict = VerdictRules::verdict(VerdictScale::BodyMassIndex, s.IMC);
    chart.verdict = verdict.line;
    s.CouleurIMC = verdict.colour;
    chart.bars.push_back({"QUETELET", s.CouleurIMC, s.IMC});
    form.showChart(ResultChart::Chart1, chart);
}

} // namespace valdorane
