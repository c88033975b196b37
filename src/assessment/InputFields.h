// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"

#include <array>
#include <string>

namespace valdorane {

enum class InputKind { Integer, Decimal };

// One spin field of the "Clinique" or "Biologique" page: its caption, unit and the
// bounds it keeps its value in. The window builds its fields from this table and
// the record checks the values it reads against the same bounds.
struct InputField {
    Input input;
    const char* label; // UTF-8, as on the page
    const char* unit;
    InputKind kind;
    double minValue;
    double maxValue;
    double increment;
    double start; // value at start
};

class InputFields {
public:
    // COMBOSEX's items, in the list's order.
    static constexpr std::array<const char*, 2> sexes{"Masculin", "Féminin"};

    // Top to bottom on their page.
    static const std::array<InputField, 5>& clinique();
    static const std::array<InputField, 6>& biologique();
    // Throws std::out_of_range for COMBOSEX, which is no spin field.
    static const InputField& of(Input input);
    // The text the field shows at start: "170", "2,85" under French settings.
    static std::string startText(const InputField& field, const NumberFormat& format);
    // One of COMBOSEX's items.
    static bool isSex(const std::string& text);
};

} // namespace valdorane
