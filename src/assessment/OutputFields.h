// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"

#include <array>
#include <span>

namespace valdorane {

// One result of the "Clinique" or "Biologique" page: how the page and the sheet
// caption it, its unit, how the record codes it, and the inputs it is computed
// from. The window, the sheets and the record all read this one table.
struct OutputField {
    Output output;
    const char* label;      // UTF-8, as on the page
    const char* sheetLabel; // as on paper
    const char* unit;       // beside the field; empty for an index without unit
    const char* ucum;       // the record's unit, "1" for a pure number
    const char* loinc;      // the record's LOINC code; null when the code is ours
    const char* code;       // our own code, when LOINC has none
    const char* display;    // the code's display in the record
    std::array<Input, 5> inputs;
    std::size_t inputCount;

    std::span<const Input> sources() const { return {inputs.data(), inputCount}; }
};

class OutputFields {
public:
    // Indexed by Output: the "Clinique" results, then the "Biologique" ones, each top to bottom.
    static const std::array<OutputField, outputCount>& all();
    static const OutputField& of(Output output) { return all()[indexOf(output)]; }
};

} // namespace valdorane
