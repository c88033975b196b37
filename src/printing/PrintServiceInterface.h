// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/PrintOutcome.h"
#include "printing/PrintSettings.h"

#include <QByteArray>
#include <QtPlugin>

#include <atomic>

// What the print library offers the program, which loads it on the first print.
class PrintServiceInterface {
public:
    virtual ~PrintServiceInterface() = default;

    // Hands a PDF document to the default printer and waits for the print service's
    // answers, each wait bounded: it blocks, so it runs on a worker thread, never on
    // the window's. Gives up once the bound has passed or soon after `abandoned`
    // turns true. An empty document is not printed. Safe from several threads at
    // once: an abandoned worker may still be waiting when the next print starts.
    virtual PrintOutcome
    submit(const QByteArray& pdf, const PrintSettings& settings, const std::atomic_bool& abandoned) = 0;
    // What the library sets up once for each thread that prints, done ahead on the
    // thread that is to submit, so that the submission does not wait for it. Nothing
    // reaches the print service.
    virtual void readyThisThread() = 0;
};

#define PrintServiceInterface_iid "org.example.valdorane.PrintServiceInterface/1.0"
Q_DECLARE_INTERFACE(PrintServiceInterface, PrintServiceInterface_iid)
