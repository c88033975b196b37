// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/RecordCodes.h"

#include "assessment/OutputFields.h"

#include <array>
#include <stdexcept>

namespace valdorane {

namespace {
[[maybe_unused]] constexpr const char* loinc = RecordCodes::loinc;
[[maybe_unused]] constexpr const char* ours = RecordCodes::ours;
} // namespace

// Indexed by Input. Checked against LOINC: body height, body weight, albumin,
// prealbumin, C-reactive protein, transferrin and the lymphocyte count. LOINC's
// mid-arm circumference codes name the side, which the field does not, and no
// LOINC code was confirmed for the usual weight, the triceps skinfold or
// orosomucoid: those are ours.
const RecordCode& RecordCodes::input(Input input)
{
    static constexpr std::array<RecordCode, inputCount> table{{
        {loinc, "8302-2", "Body height", "cm"},
        {loinc, "29463-7", "Body weight", "kg"},
        {ours, "usual-weight", "Poids habituel", "kg"},
        {ours, "triceps-skinfold", "Pli cutané tricipital", "mm"},
        {ours, "arm-circumference", "Circonférence brachiale", "cm"},
        {nullptr, nullptr, nullptr, nullptr}, // COMBOSEX: the Patient's gender
        {loinc, "1751-7", "Albumin [Mass/volume] in Serum or Plasma", "g/L"},
        {loinc, "14338-8", "Prealbumin [Mass/volume] in Serum or Plasma", "mg/L"},
        {loinc, "1988-5", "C reactive protein [Mass/volume] in Serum or Plasma", "mg/L"},
        {ours, "orosomucoid", "Orosomucoïde", "mg/L"},
        {loinc, "3034-6", "Transferrin [Mass/volume] in Serum or Plasma", "g/L"},
        {loinc, "26474-7", "Lymphocytes [#/volume] in Blood", "/mm3"},
    }};
    const RecordCode& code = table.at(static_cast<std::size_t>(input));
    if (code.system == nullptr)
        throw std::out_of_range("COMBOSEX has no observation");
    return code;
}

// Indexed by Output, from the outputs' own table: the body-mass index is LOINC's,
// the other indices ours.
const RecordCode& RecordCodes::output(Output output)
{
    static const std::array<RecordCode, outputCount> table = [] {
        std::array<RecordCode, outputCount> codes{};
        for (const OutputField& field : OutputFields::all())
            codes[indexOf(field.output)] = {
                field.loinc ? loinc : ours, field.loinc ? field.loinc : field.code, field.display, field.ucum};
        return codes;
    }();
    return table[indexOf(output)];
}

// Indexed by Question. The items of the LOINC panel 107107-5, as the HL7 US Core
// example of the panel codes them; that example records the body-mass index item
// as the measured index, while the page records the band the physician chose, so
// that item is ours.
const RecordCode& RecordCodes::question(Question question)
{
    static constexpr std::array<RecordCode, questionCount> table{{
        {loinc,
         "107108-3",
         "Has food intake declined due to loss of appetite, digestive problems, chewing or swallowing difficulties 3 "
         "months",
         "1"},
        {loinc, "107109-1", "Weight loss 3 months", "1"},
        {loinc, "107113-3", "Neuropsychological problems", "1"},
        {loinc, "107110-9", "Decreased mobility due to loss of weight", "1"},
        {ours, "mna-bmi-band", "Index de masse corporelle (réponse MNA)", "1"},
        {loinc, "107111-7", "Has suffered psychological stress or acute disease 3 months", "1"},
    }};
    return table.at(static_cast<std::size_t>(question));
}

std::string RecordCodes::answerCode(int button)
{
    return "answer-" + std::to_string(button);
}

const char* RecordCodes::periodCode(int period)
{
    static constexpr std::array codes{"usual-weight", "one-month", "six-months"};
    return codes.at(static_cast<std::size_t>(period));
}

} // namespace valdorane
