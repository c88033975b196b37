// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace valdorane {

// The six questions of the MNA short form as the "Echelle" page shows them.
enum class Question { Appetit, Perte, Neuro, Motricite, IMC, Stress };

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
    static const std::array<ScreeningQuestion, 6>& questions();
    // FlatRadioButton1 to FlatRadioButton19, in button order.
    static const std::array<ScreeningAnswer, 19>& answers();
    static const ScreeningAnswer& answer(int button);
};

} // namespace valdorane
