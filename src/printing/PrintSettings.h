// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <functional>

// How one PDF document is handed to the print service.
struct PrintSettings {
    // The milestones of one submission, in order.
    enum class Step { Connected, DestinationFound, JobCreated, DocumentSent };

    QString title;                    // the print-job title
    std::chrono::milliseconds bound;  // from the start to the service's last answer
    std::function<void(Step)> onStep; // if set, called on the submitting thread as each step is reached
};
