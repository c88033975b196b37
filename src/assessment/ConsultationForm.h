// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/Consultation.h"
#include "assessment/ConsultationResults.h"

#include <optional>

namespace valdorane {

// The calculations' view of a consultation: its texts and answers in, the results
// out. It remembers the last input read, so that a step that does not convert names
// its field.
class ConsultationForm : public AssessmentForm {
public:
    ConsultationForm(const Consultation& consultation, ConsultationResults& results, NumberFormat format);

    std::string inputText(Input input) const override;
    bool isAnswerSelected(int button) const override;
    void setResult(Output output, double value) override;
    void showChart(ResultChart chart, const ChartContent& content) override;
    NumberFormat numberFormat() const override { return m_format; }

    const Consultation& consultation() const { return m_consultation; }
    std::optional<Input> lastInputRead() const { return m_lastInput; }
    void forgetLastInput() { m_lastInput.reset(); }

private:
    const Consultation& m_consultation;
    ConsultationResults& m_results;
    NumberFormat m_format;
    mutable std::optional<Input> m_lastInput;
};

} // namespace valdorane
