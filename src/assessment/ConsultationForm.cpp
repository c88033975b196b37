// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/ConsultationForm.h"

namespace valdorane {

ConsultationForm::ConsultationForm(const Consultation& consultation, ConsultationResults& results, NumberFormat format)
    : m_consultation(consultation), m_results(results), m_format(std::move(format))
{
}

std::string ConsultationForm::inputText(Input input) const
{
    m_lastInput = input;
    return m_consultation.text(input);
}

bool ConsultationForm::isAnswerSelected(int button) const
{
    return m_consultation.isAnswerSelected(button);
}

void ConsultationForm::setResult(Output output, double value)
{
    m_results.values[indexOf(output)] = value;
}

void ConsultationForm::showChart(ResultChart chart, const ChartContent& content)
{
    m_results.charts[indexOf(chart)] = content;
}

} // namespace valdorane
