// SPDX-License-Identifier: GPL-3.0-or-later
#include "cups/CupsPlugin.h"

#include "cups/CupsSubmission.h"

PrintOutcome CupsPlugin::submit(const QByteArray& pdf, const PrintSettings& settings, const std::atomic_bool& abandoned)
{
    return CupsSubmission::submit(pdf, settings, abandoned);
}

void CupsPlugin::readyThisThread()
{
    CupsSubmission::readyThisThread();
}
