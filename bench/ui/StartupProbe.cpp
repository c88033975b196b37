#include "ProbeReport.h"

#include "ApplicationSetup.h"
#include "ChartView.h"
#include "FormuleForm.h"
#include "HelpSystem.h"
#include "ProgramForm.h"
#include "ProposForm.h"

#include <QApplication>
#include <QEvent>

namespace {

// The first paint of the "Clinique" chart with its bars in: the window as the user
// first sees it.
class FirstFilledPaint : public QObject {
public:
    explicit FirstFilledPaint(ChartView* chart) : m_chart(chart) { chart->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_chart && event->type() == QEvent::Paint && !m_chart->content().bars.empty()) {
            m_chart->removeEventFilter(this);
            probe::reportPainted();
        }
        return false;
    }

private:
    ChartView* m_chart;
};

} // namespace

// The start-up of src/app/main.cpp, step for step, with the probe watching.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ApplicationSetup::initialise(app);

    Tprogramform programform;
    TProposForm ProposForm(&programform);
    TFormuleForm FormuleForm(&programform);
    programform.setSecondaryWindows(&FormuleForm, &ProposForm);
    FirstFilledPaint watch(programform.findChild<ChartView*>(QStringLiteral("Chart1")));

    programform.show();
    const int result = QApplication::exec();
    HelpSystem::closeAll();
    return result;
}
