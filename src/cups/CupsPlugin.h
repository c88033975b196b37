// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/PrintServiceInterface.h"

#include <QObject>

// The print service through libcups, as a library the program loads on the first
// print.
class CupsPlugin : public QObject, public PrintServiceInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PrintServiceInterface_iid)
    Q_INTERFACES(PrintServiceInterface)

public:
    PrintOutcome
    submit(const QByteArray& pdf, const PrintSettings& settings, const std::atomic_bool& abandoned) override;
    void readyThisThread() override;
};
