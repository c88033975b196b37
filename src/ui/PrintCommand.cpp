#include "PrintCommand.h"

PrintCommand::PrintCommand(QWidget* mainWindow)
    : m_window(mainWindow)
{
}

void PrintCommand::run()
{
    // Placeholder until printing lands.
}
