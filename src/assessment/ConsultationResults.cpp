// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/ConsultationResults.h"

#include "assessment/AssessmentError.h"
#include "assessment/BiologicalCalculation.h"
#include "assessment/ClinicalCalculation.h"
#include "assessment/ConsultationForm.h"
#include "assessment/ScreeningCalculation.h"
#include "assessment/TextRules.h"

namespace valdorane {

std::string ConsultationResults::text(Output output, const NumberFormat& format) const
{
    const std::optional<double>& shown = value(output);
    return shown ? TextRules::numberText(*shown, format) : std::string();
}

void ConsultationResults::calculate(Page page, ConsultationForm& form)
{
    std::optional<Input>& failed = failedInput.at(static_cast<std::size_t>(page));
    form.forgetLastInput();
    try {
        switch (page) {
        case Page::Clinique:
            ClinicalCalculation::run(state, form);
            break;
        case Page::Biologique:
            BiologicalCalculation::run(state, form);
            break;
        case Page::Echelle:
            ScreeningCalculation::run(state, form);
            break;
        }
        failed.reset();
    } catch (const AssessmentError& error) {
        // A text that does not convert is the last one read; a division by zero
        // names no field.
        failed.reset();
        if (const std::optional<Input> last = form.lastInputRead()) {
            const std::string& text = form.consultation().text(*last);
            if (error.what() == TextRules::integerMessage(text) || error.what() == TextRules::decimalMessage(text))
                failed = last;
        }
        throw;
    }
}

void ConsultationResults::diagnose(const Consultation& consultation, const NumberFormat& format)
{
    diagnosis = UndernutritionDiagnosis::evaluate(state, consultation.diagnosisInputs(), format);
}

ConsultationResults ConsultationResults::of(const Consultation& consultation, const NumberFormat& format)
{
    ConsultationResults results;
    ConsultationForm form(consultation, results, format);
    // Each page as if opened in turn: one that fails keeps what it reached, and the
    // next goes on from the numbers as they stand, as in the window.
    for (const Page page : {Page::Clinique, Page::Biologique, Page::Echelle}) {
        try {
            results.calculate(page, form);
        } catch (const AssessmentError&) {
        }
    }
    results.diagnose(consultation, format);
    return results;
}

} // namespace valdorane
