#include "ScreeningCalculation.h"

#include "ScreeningScale.h"

namespace valdorane {

namespace {

int pointsOf(Question question, const AssessmentForm& form)
{
    for (const ScreeningAnswer& answer : ScreeningScale::answers())
        if (answer.question == question && form.isAnswerSelected(answer.button))
            return answer.points;
    return 0; // a group always has one selected answer; nothing selected scores nothing
}

} // namespace

void ScreeningCalculation::run(AssessmentState& s, AssessmentForm& form)
{
    s.ScoreAppetit = pointsOf(Question::Appetit, form);
    s.ScorePerte = pointsOf(Question::Perte, form);
    s.ScoreNeuro = pointsOf(Question::Neuro, form);
    s.ScoreMotricite = pointsOf(Question::Motricite, form);
    s.ScoreIMC = pointsOf(Question::IMC, form);
    s.ScoreStress = pointsOf(Question::Stress, form);
    s.ScoreMNA = s.ScoreAppetit + s.ScorePerte + s.ScoreNeuro + s.ScoreMotricite + s.ScoreIMC + s.ScoreStress;

    const bool normal = s.ScoreMNA >= 12;
    ChartContent chart;
    chart.verdict = normal ? "Dénutrition absente" : "Dénutrition possible";
    chart.bars.push_back({"MNA SF", normal ? colours::orange : colours::red, double(s.ScoreMNA)});
    form.showChart(ResultChart::Chart3, chart);
}

} // namespace valdorane
