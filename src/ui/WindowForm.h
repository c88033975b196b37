#pragma once

#include "AssessmentForm.h"

#include <array>

class ChartView;
class FlatRadioButton;
class QWidget;
class ResultField;

// The main window's controls as the calculations see them: input texts read at
// the moment they are needed, answers' selection, result fields and charts.
class WindowForm : public valdorane::AssessmentForm {
public:
    // Finds every control by its objectName among window's children.
    explicit WindowForm(QWidget* window);

    std::string inputText(valdorane::Input input) const override;
    bool isAnswerSelected(int button) const override;
    void setResultText(valdorane::Output output, const std::string& text) override;
    void showChart(valdorane::ResultChart chart, const valdorane::ChartContent& content) override;
    valdorane::NumberFormat numberFormat() const override;

private:
    std::array<QWidget*, 12> m_inputs{};
    std::array<ResultField*, 10> m_outputs{};
    std::array<ChartView*, 3> m_charts{};
    std::array<FlatRadioButton*, 19> m_answers{};
};
