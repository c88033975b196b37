// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/AssessmentState.h"
#include "assessment/Consultation.h"
#include "assessment/NumberFormat.h"
#include "assessment/ResultBar.h"
#include "assessment/UndernutritionDiagnosis.h"

#include <array>
#include <optional>
#include <string>

namespace valdorane {

// What follows from a consultation, as the window would show it after each page was
// calculated: the three calculations run on the consultation's texts in the window's
// order, then the diagnosis. A page whose inputs do not all convert keeps the results
// it reached before stopping, and says which field stopped it.
class ConsultationForm;

struct ConsultationResults {
    // The calculated pages, in the window's order; they index failedInput.
    enum class Page { Clinique, Biologique, Echelle };

    AssessmentState state;
    // Indexed by Output: the value each result field shows, none before its calculation
    // first wrote it. Numbers: text is made where they are shown, printed or written.
    std::array<std::optional<double>, outputCount> values;
    std::array<ChartContent, chartCount> charts; // indexed by ResultChart
    // Per page (Clinique, Biologique, Echelle): the input that did not convert, if any.
    std::array<std::optional<Input>, 3> failedInput;
    DiagnosisResult diagnosis;

    const std::optional<double>& value(Output output) const { return values[indexOf(output)]; }
    // As the result field shows it: the number text of its value; empty before its calculation.
    std::string text(Output output, const NumberFormat& format) const;
    const ChartContent& chart(ResultChart c) const { return charts[indexOf(c)]; }

    static ConsultationResults of(const Consultation& consultation, const NumberFormat& format);

    // One page's calculation, as the window runs it when the page opens or one of its
    // inputs changes; form reads the consultation and writes into these results. A
    // failing step ends the run, keeps what was written before it, names in
    // failedInput the field that did not convert, if one did not, and leaves as the
    // AssessmentError it was.
    void calculate(Page page, ConsultationForm& form);
    // The diagnosis from the numbers as they stand and the consultation's dates,
    // period and ticks.
    void diagnose(const Consultation& consultation, const NumberFormat& format);
};

} // namespace valdorane
