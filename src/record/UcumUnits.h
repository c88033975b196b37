// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace valdorane {

// The UCUM units a record's quantities may come in, brought to the unit of the
// field that shows them: g/dL to g/L, [lb_av] to kg, 10*9/L to /mm3... Only the
// conversions the fields need; any other unit is none of theirs.
class UcumUnits {
public:
    // `value` in UCUM `unit` as a value in `fieldUnit`; none when the unit is unknown
    // or measures something else.
    static std::optional<double> converted(double value, const std::string& unit, const std::string& fieldUnit);
};

} // namespace valdorane
