#include "WindowForm.h"

#include "ChartView.h"
#include "FlatRadioButton.h"
#include "QtNumberFormat.h"
#include "ResultField.h"

#include <QComboBox>
#include <QLineEdit>

#include <stdexcept>

using valdorane::Input;
using valdorane::Output;
using valdorane::ResultChart;

namespace {

template <typename T> T* required(QWidget* window, const QString& name)
{
    T* control = window->findChild<T*>(name);
    if (!control)
        throw std::logic_error("missing control " + name.toStdString());
    return control;
}

} // namespace

WindowForm::WindowForm(QWidget* window)
{
    for (std::size_t i = 0; i < m_inputs.size(); ++i)
        m_inputs[i] = required<QWidget>(window, QString::fromLatin1(objectName(static_cast<Input>(i))));
    for (std::size_t i = 0; i < m_outputs.size(); ++i)
        m_outputs[i] = required<ResultField>(window, QString::fromLatin1(objectName(static_cast<Output>(i))));
    for (std::size_t i = 0; i < m_charts.size(); ++i)
        m_charts[i] = required<ChartView>(window, QString::fromLatin1(objectName(static_cast<ResultChart>(i))));
    for (std::size_t i = 0; i < m_answers.size(); ++i)
        m_answers[i] = required<FlatRadioButton>(window, QStringLiteral("FlatRadioButton%1").arg(i + 1));
}

std::string WindowForm::inputText(Input input) const
{
    QWidget* control = m_inputs.at(static_cast<std::size_t>(input));
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentText().toStdString();
    return static_cast<QLineEdit*>(control)->text().toStdString();
}

bool WindowForm::isAnswerSelected(int button) const
{
    return m_answers.at(static_cast<std::size_t>(button - 1))->isChecked();
}

void WindowForm::setResultText(Output output, const std::string& text)
{
    ResultField* field = m_outputs.at(static_cast<std::size_t>(output));
    field->setText(QString::fromStdString(text));
    // A long number shows from its first digit, as a text field shows it.
    field->setCursorPosition(0);
}

void WindowForm::showChart(ResultChart chart, const valdorane::ChartContent& content)
{
    m_charts.at(static_cast<std::size_t>(chart))->setContent(content);
}

valdorane::NumberFormat WindowForm::numberFormat() const
{
    return QtNumberFormat::system();
}
