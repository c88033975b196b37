#pragma once

#include "ProgramForm.h"

// Help calls that open nothing, for tests that do not look at the help.
inline Tprogramform::HelpCalls noHelp()
{
    return {[](QWidget*) {}, [](QWidget*, int) {}};
}
