// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/InputFields.h"

#include "assessment/TextRules.h"

#include <algorithm>
#include <stdexcept>

namespace valdorane {

namespace {
constexpr auto Integer = InputKind::Integer;
constexpr auto Decimal = InputKind::Decimal;
} // namespace

const std::array<InputField, 5>& InputFields::clinique()
{
    static const std::array<InputField, 5> table{{
        {Input::EDITTAILLE, "Taille", "cm", Integer, 30, 250, 1, 170},
        {Input::EDITPOIDS, "Poids actuel", "kg", Integer, 5, 250, 1, 53},
        {Input::EDITPOIDS2, "Poids habituel", "kg", Integer, 5, 250, 1, 68},
        {Input::EDITTRICIPITAL, "Pli cutané tricipital", "mm", Integer, 1, 200, 1, 12},
        {Input::EDITBRACHIALE, "Circonférence brachiale", "cm", Integer, 1, 200, 1, 30},
    }};
    return table;
}

// Orosomucoid and transferrin are captioned in the units their values are in
// (normal ranges about 500-1200 mg/l and 2-3.6 g/l).
const std::array<InputField, 6>& InputFields::biologique()
{
    static const std::array<InputField, 6> table{{
        {Input::EDITALBUMINE, "Albumine sérique", "g/l", Integer, 1, 200, 1, 37},
        {Input::EDITPREALBUMINE, "Pré albumine plasmatique", "mg/l", Integer, 1, 1200, 1, 280},
        {Input::EDITREACTIVE, "C réactive protéine", "mg/l", Integer, 1, 200, 1, 4},
        {Input::EDITMUCOIDE, "Orosomucoïde", "mg/l", Integer, 1, 9000, 1, 850},
        {Input::EDITTRANSFERRINE, "Transferrine plasmatique", "g/l", Decimal, 0.2, 50, 0.01, 2.85},
        {Input::EDITLYMPHOCYTES, "Lymphocytes sanguins", "/mm3", Decimal, 10, 150000, 10, 2400},
    }};
    return table;
}

std::string InputFields::startText(const InputField& field, const NumberFormat& format)
{
    return field.kind == InputKind::Integer ? TextRules::integerText(static_cast<int>(field.start))
                                            : TextRules::spinText(field.start, format);
}

bool InputFields::isSex(const std::string& text)
{
    return std::find(sexes.begin(), sexes.end(), text) != sexes.end();
}

const InputField& InputFields::of(Input input)
{
    for (const InputField& field : clinique())
        if (field.input == input)
            return field;
    for (const InputField& field : biologique())
        if (field.input == input)
            return field;
    throw std::out_of_range("no spin field");
}

} // namespace valdorane
