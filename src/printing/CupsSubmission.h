#pragma once

#include "PrintOutcome.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>

// Hands a PDF document to the default printer through libcups and waits for the
// print service's answers, each wait bounded. It blocks: it runs on a worker
// thread (see PrintSubmitter), never on the window's.
class CupsSubmission {
public:
    // The milestones of one submission, in order.
    enum class Step { Connected, DestinationFound, JobCreated, DocumentSent };

    struct Settings {
        QString title;                    // the print-job title
        std::chrono::milliseconds bound;  // from the start to the service's last answer
        std::function<void(Step)> onStep; // if set, called on the submitting thread as each step is reached
    };
    // The program's own: " Aperçu avant impression", 10 seconds.
    static Settings standard();

    // Talks to the server libcups itself would use (CUPS_SERVER, client.conf, the
    // local socket), looks the default destination up once, then sends the
    // document: one copy, A4, one-sided, in colour. Gives up once the bound has
    // passed or soon after `abandoned` turns true. An empty document is not printed.
    static PrintOutcome submit(const QByteArray& pdf, const Settings& settings, const std::atomic_bool& abandoned);
};
