// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/ScreeningScale.h"

#include "assessment/Wordings.h"

#include <stdexcept>

namespace valdorane {

const std::array<ScreeningQuestion, questionCount>& ScreeningScale::questions()
{
    static const std::array<ScreeningQuestion, questionCount> table{{
        {Question::Appetit, screenText(Worded::AppetiteQuestion), "Panel3"},
        {Question::Perte, screenText(Worded::RecentLossQuestion), "Panel1"},
        {Question::Neuro, "Problèmes neuropsychologiques", "Panel5"},
        {Question::Motricite, "Motricité actuelle", "Panel2"},
        {Question::IMC, "Index de masse corporelle", "Panel4"},
        {Question::Stress, screenText(Worded::AcuteDiseaseQuestion), "Panel6"},
    }};
    return table;
}

const std::array<ScreeningAnswer, answerCount>& ScreeningScale::answers()
{
    static const std::array<ScreeningAnswer, answerCount> table{{
        {1, Question::Appetit, "anorexie sévère", 0, false},
        {2, Question::Appetit, "anorexie modérée", 1, false},
        {3, Question::Appetit, "pas d' anorexie", 2, true},
        {4, Question::Perte, "supérieur à 3 kg", 0, false},
        {5, Question::Perte, "ne sait pas ", 1, false},
        {6, Question::Perte, "de 1 à 3 kg", 2, true},
        {7, Question::Perte, "aucune", 3, false},
        {8, Question::Motricite, "du lit au fauteuil", 0, false},
        {9, Question::Motricite, "autonome à l' intérieur", 1, true},
        {10, Question::Motricite, "sort du domicile", 2, false},
        {11, Question::IMC, "inférieur à 19 kg/m2", 0, false},
        {12, Question::IMC, "de 19 à 20 kg/m2", 1, false},
        {13, Question::IMC, "de 21 à 22 kg/m2", 2, true},
        {14, Question::IMC, "supérieur à 22 kg/m2", 3, false},
        {15, Question::Neuro, "démence ou dépression sévères", 0, false},
        {16, Question::Neuro, "démence ou dépression modérées", 1, false},
        {17, Question::Neuro, "aucun", 2, true},
        {18, Question::Stress, "oui", 0, false},
        {19, Question::Stress, "non", 2, true},
    }};
    return table;
}

const ScreeningAnswer& ScreeningScale::answer(int button)
{
    if (button < 1 || button > static_cast<int>(answerCount))
        throw std::out_of_range("no such screening answer");
    return answers()[static_cast<std::size_t>(button - 1)];
}

} // namespace valdorane
