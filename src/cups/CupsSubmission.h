// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/PrintOutcome.h"
#include "printing/PrintSettings.h"

#include <QByteArray>

#include <atomic>

// Hands a PDF document to the default printer through libcups and waits for the
// print service's answers, each wait bounded. It blocks: it runs on a worker
// thread (see PrintSubmitter), never on the window's.
class CupsSubmission {
public:
    // Talks to the server libcups itself would use (CUPS_SERVER, client.conf, the
    // local socket), looks the default destination up once, then sends the
    // document: one copy, A4, one-sided, in colour. Gives up once the bound has
    // passed or soon after `abandoned` turns true. An empty document is not printed.
    static PrintOutcome submit(const QByteArray& pdf, const PrintSettings& settings, const std::atomic_bool& abandoned);
    // libcups keeps its settings for each thread, read on first use (client.conf, the
    // user, the IPP port from the services database): read now, on the calling thread.
    static void readyThisThread();
};
