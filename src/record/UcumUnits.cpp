// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/UcumUnits.h"

#include <array>

namespace valdorane {

namespace {

// How much of the field's unit one of the other makes. UCUM codes are case-sensitive;
// a litre may be written L or l.
struct Conversion {
    const char* fieldUnit;
    const char* unit;
    double factor;
};

constexpr std::array<Conversion, 34> conversions{{
    // Masses per volume of the blood values.
    {"g/L", "g/L", 1},
    {"g/L", "g/l", 1},
    {"g/L", "g/dL", 10},
    {"g/L", "g/dl", 10},
    {"g/L", "mg/dL", 0.01},
    {"g/L", "mg/dl", 0.01},
    {"g/L", "mg/L", 0.001},
    {"g/L", "mg/l", 0.001},
    {"mg/L", "mg/L", 1},
    {"mg/L", "mg/l", 1},
    {"mg/L", "mg/dL", 10},
    {"mg/L", "mg/dl", 10},
    {"mg/L", "g/L", 1000},
    {"mg/L", "g/l", 1000},
    {"mg/L", "g/dL", 10000},
    {"mg/L", "ug/mL", 1},
    // Cells per volume: a microlitre is a cubic millimetre.
    {"/mm3", "/mm3", 1},
    {"/mm3", "/uL", 1},
    {"/mm3", "/ul", 1},
    {"/mm3", "10*3/uL", 1000},
    {"/mm3", "10*3/ul", 1000},
    {"/mm3", "10*3/mm3", 1000},
    {"/mm3", "10*9/L", 1000},
    {"/mm3", "10*9/l", 1000},
    {"/mm3", "10*6/L", 0.001},
    // Weights and lengths.
    {"kg", "kg", 1},
    {"kg", "g", 0.001},
    {"kg", "[lb_av]", 0.45359237},
    {"cm", "cm", 1},
    {"cm", "m", 100},
    {"cm", "mm", 0.1},
    {"cm", "[in_i]", 2.54},
    {"mm", "mm", 1},
    {"mm", "cm", 10},
}};

} // namespace

std::optional<double> UcumUnits::converted(double value, const std::string& unit, const std::string& fieldUnit)
{
    for (const Conversion& conversion : conversions)
        if (fieldUnit == conversion.fieldUnit && unit == conversion.unit)
            return value * conversion.factor;
    return std::nullopt;
}

} // namespace valdorane
