// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/WindowForm.h"

#include "assessment/TextRules.h"
#include "qtsupport/QtNumberFormat.h"
#include "widgets/ChartView.h"
#include "widgets/ResultField.h"
#include "windows/main/MainWindowControls.h"

WindowForm::WindowForm(const MainWindowControls& controls,
                       const valdorane::Consultation& consultation,
                       valdorane::ConsultationResults& results)
    : ConsultationForm(consultation, results, QtNumberFormat::system()), m_controls(controls)
{
}

void WindowForm::setResult(valdorane::Output output, double value)
{
    ConsultationForm::setResult(output, value);
    ResultField* field = m_controls.result(output);
    field->setText(QString::fromStdString(valdorane::TextRules::numberText(value, numberFormat())));
    // A long number shows from its first digit, as a text field shows it.
    field->setCursorPosition(0);
}

void WindowForm::showChart(valdorane::ResultChart chart, const valdorane::ChartContent& content)
{
    ConsultationForm::showChart(chart, content);
    m_controls.chart(chart)->setContent(content);
}
