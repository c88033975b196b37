// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace valdorane {

// The six questions of the MNA short form as the "Echelle" page shows them.
enum class Question { Appetit, Perte, Neuro, Motricite, IMC, Stress };

inline constexpr std::size_t questionCount = static_cast<std::size_t>(Question::Stress) + 1;
// FlatRadioButton1 to FlatRadioButton19.
inline constexpr std::size_t answerCount = 19;

constexpr std::size_t indexOf(Question question)
{
    return static_cast<std::size_t>(question);
}

struct ScreeningQuestion {
    Question question;
    const char* heading; // as on the page
    const char* panel;   // objectName of the panel holding its answers
};

struct ScreeningAnswer {
    int button; // N of FlatRadioButtonN
    Question question;
    const char* caption;
    int points;
    bool selectedAtStart;
};

class ScreeningScale {
public:
    // In the order the page stacks them: left column, then right column.
    static const std::array<ScreeningQuestion, questionCount>& questions();
    // FlatRadioButton1 to FlatRadioButton19, in button order.
    static const std::array<ScreeningAnswer, answerCount>& answers();
    static const ScreeningAnswer& answer(int button);
};

} // namespace valdorane
