#include "HelpSystem.h"

// Placeholder until the help viewer lands.
void HelpSystem::showIndex(QWidget*) {}
void HelpSystem::showContext(QWidget*, int) {}
void HelpSystem::closeAll() {}
