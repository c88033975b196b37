// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/BiologicalCalculation.h"

#include "assessment/Arithmetic.h"
#include "assessment/IdealWeight.h"
#include "assessment/TextRules.h"
#include "assessment/VerdictRules.h"

namespace valdorane {

namespace {

// Buzby et al., 1988: NRI = 1.519 × albumin (g/l) + 41.7 × current / usual weight,
// the weight ratio here in per cent, hence 0.417.
constexpr long double nriAlbumin = 1.519L;
constexpr long double nriWeightPercent = 0.417L;
// Rainey-MacDonald et al., JPEN 1983;7:15-20: 1.20 × albumin (g/dl) + 0.013 ×
// transferrin (mg/dl) - 6.43.
constexpr long double raineyAlbumin = 1.2L;
constexpr long double raineyTransferrin = 0.013L;
constexpr long double raineyConstant = 6.43L;
// NSE of Elmore and NI of Jong: no published source was found; their constants are
// those the program has always used.
constexpr long double elmoreAlbumin = 238.664L;
constexpr long double elmoreLymphocytes = 0.07242L;
constexpr long double elmoreWeightLoss = 24.657L;
constexpr long double jongAlbumin = 0.24L;
constexpr long double jongPrealbumin = 19.21L;
constexpr long double jongLymphocytes = 1.86L;
constexpr long double jongWeightPercent = 0.04L;
constexpr long double jongConstant = 20.68L;

} // namespace

void BiologicalCalculation::run(AssessmentState& s, AssessmentForm& form)
{
    using A = Arithmetic;
    using L = long double;
    const NumberFormat format = form.numberFormat();
    auto integer = [&](Input input) { return TextRules::toInteger(form.inputText(input)); };
    auto show = [&](Output output, double value) { form.setResult(output, value); };

    s.PoidsActuel = integer(Input::EDITPOIDS);
    s.PoidsHabituel = integer(Input::EDITPOIDS2);
    s.Taille = integer(Input::EDITTAILLE);
    s.PoidsIdeal = IdealWeight::of(s.Taille);

    s.Albumine = integer(Input::EDITALBUMINE);
    s.Prealbumine = integer(Input::EDITPREALBUMINE);
    s.CReactive = integer(Input::EDITREACTIVE);
    s.Orosomucoide = integer(Input::EDITMUCOIDE);

    s.PINI = static_cast<double>(
        A::divide(L(A::product(s.CReactive, s.Orosomucoide)), L(A::product(s.Albumine, s.Prealbumine))));
    show(Output::EDITPINI, s.PINI);

    s.NRI = static_cast<double>(nriAlbumin * L(s.Albumine) +
                                nriWeightPercent * (A::divide(L(s.PoidsActuel), L(s.PoidsHabituel)) * 100.0L));
    show(Output::EDITNRI, s.NRI);

    s.Transferrine = static_cast<double>(TextRules::toDecimal(form.inputText(Input::EDITTRANSFERRINE), format));

    // The published index takes albumin in g/dl and transferrin in mg/dl; the fields
    // hold both in g/l.
    s.NIRainey = static_cast<double>(raineyAlbumin * L(s.Albumine) / 10.0L +
                                     raineyTransferrin * L(s.Transferrine) * 100.0L - raineyConstant);
    show(Output::EDITRAINEY, s.NIRainey);

    s.Lymphocytes = integer(Input::EDITLYMPHOCYTES);

    s.NSE = static_cast<double>(elmoreAlbumin * L(s.Albumine) / 10.0L + elmoreLymphocytes * L(s.Lymphocytes) -
                                elmoreWeightLoss * L(s.PertePoids));
    show(Output::EDITELMORE, s.NSE);

    s.NIJong = static_cast<double>(
        (-jongAlbumin * L(s.Albumine)) - jongPrealbumin * L(s.Prealbumine) - jongLymphocytes * L(s.Lymphocytes) -
        jongWeightPercent * (A::divide(L(s.PoidsActuel), L(s.PoidsIdeal)) * 100.0L) + jongConstant);
    show(Output::EDITJONG, s.NIJong);

    // The bars, and whether the NI of Jong has one, go by the values as their fields
    // show them: a rounding residue is no bar below or above the axis.
    const auto shown = TextRules::shownResult;
    ChartContent chart;
    const Verdict verdict = VerdictRules::verdict(VerdictScale::Nri, s.NRI);
    chart.verdict = verdict.line;
    s.CouleurNRI = verdict.colour;
    chart.bars.push_back({"BUZBY", s.CouleurNRI, shown(s.NRI)});
    chart.bars.push_back({"CARPENTIER", colours::orange, shown(s.PINI)});
    chart.bars.push_back({"ELMORE", colours::orange, shown(s.NSE)});
    if (shown(s.NIJong) > 0)
        chart.bars.push_back({"JONG", colours::orange, shown(s.NIJong)});
    chart.bars.push_back({"RAINEY", colours::orange, shown(s.NIRainey)});
    form.showChart(ResultChart::Chart2, chart);
}

} // namespace valdorane
