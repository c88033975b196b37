#include "ApplicationSetup.h"
#include "FormuleForm.h"
#include "HelpSystem.h"
#include "ProgramForm.h"
#include "ProposForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ApplicationSetup::initialise(app);

    // Every window is created once, in this order, and lives until the end.
    Tprogramform programform;
    TProposForm ProposForm(&programform);
    TFormuleForm FormuleForm(&programform);
    programform.setSecondaryWindows(&FormuleForm, &ProposForm);

    programform.show();
    const int result = QApplication::exec();
    HelpSystem::closeAll();
    return result;
}
