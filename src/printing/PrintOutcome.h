// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>

// What became of one sheet handed to the default printer, with the plain French
// text to show when there is more to say than that it went.
struct PrintOutcome {
    enum class Status {
        Printed,     // the print service accepted the job and its document
        Stopped,     // accepted, but the printer is stopped: the sheet waits in its queue
        Late,        // the document went, its answer did not come; the job, asked after, is printed or waits
        Unconfirmed, // the document went, and neither its answer nor the job's state came
        NoPrinter,   // the print service answered that there is no printer at all
        NoAnswer,    // the print service could not be reached or did not answer before the document went
        NotPrinted,  // refused, broken off or nowhere to go; the message says why
        NotMade,     // the sheet could not be made a document: nothing was sent
    };

    Status status = Status::NotPrinted;
    QString message;     // empty when printed
    QString destination; // the printer, once the service has named it
    int jobId = 0;       // the service's number for the job, once it has one that stays

    bool printed() const { return status == Status::Printed; }
    // The sheet reached the print service, which has it or may have it: offering it
    // again as a file would invite printing it twice.
    bool handedOver() const { return status == Status::Printed || status == Status::Stopped || status == Status::Late; }

    static PrintOutcome printedOn(const QString& destination, int jobId);
    // reason: the printer's state message, when it has one.
    static PrintOutcome stoppedOn(const QString& destination, int jobId, const QString& reason);
    // The job's state when asked after the document: what it says of the sheet.
    enum class JobState { Completed, Processing, Waiting };
    static PrintOutcome lateOn(const QString& destination, int jobId, JobState state);
    static PrintOutcome unconfirmedOn(const QString& destination, int jobId);
    static PrintOutcome noPrinter();
    static PrintOutcome noAnswer(const QString& destination = {});
    // reason: the print service's own words, when it gave any.
    static PrintOutcome notPrinted(const QString& destination, const QString& reason);
    // The connection to the print service was lost before the document went.
    static PrintOutcome connectionLost(const QString& destination);
    // The default the user chose names no printer of the service; origin: where it
    // was chosen (an environment variable, an lpoptions file).
    static PrintOutcome noSuchPrinter(const QString& name, const QString& origin);
    // The service has printers, but none is its default.
    static PrintOutcome noDefaultPrinter();
    // The server answered, but not as a print service.
    static PrintOutcome notAPrintService(const QString& server);
    // The library the program prints through could not be loaded.
    static PrintOutcome noPrintModule(const QString& fileName);
    // message: why the sheet could not be made.
    static PrintOutcome notMade(const QString& message);
};

Q_DECLARE_METATYPE(PrintOutcome)
