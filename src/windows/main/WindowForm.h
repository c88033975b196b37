// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/ConsultationForm.h"

class MainWindowControls;

// The calculations' view of the main window: they read the window's consultation,
// and each result goes into the window's results and onto its field or chart.
class WindowForm : public valdorane::ConsultationForm {
public:
    WindowForm(const MainWindowControls& controls,
               const valdorane::Consultation& consultation,
               valdorane::ConsultationResults& results);

    void setResult(valdorane::Output output, double value) override;
    void showChart(valdorane::ResultChart chart, const valdorane::ChartContent& content) override;

private:
    const MainWindowControls& m_controls;
};
