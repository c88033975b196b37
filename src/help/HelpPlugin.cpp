// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpPlugin.h"

#include "HelpSystem.h"

void HelpPlugin::showIndex(QWidget* owner)
{
    HelpSystem::showIndex(owner);
}

void HelpPlugin::showContext(QWidget* owner, int context)
{
    HelpSystem::showContext(owner, context);
}

void HelpPlugin::closeAll()
{
    HelpSystem::closeAll();
}
