// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>

// What became of one sheet handed to the default printer, with the plain French
// text to show when it was not printed.
struct PrintOutcome {
    enum class Status {
        Printed,    // the print service accepted the job and its document
        NoPrinter,  // the print service answered that there is no printer at all
        NoAnswer,   // the print service could not be reached or did not answer in time
        NotPrinted, // refused or broken off; the message gives the service's reason
    };

    Status status = Status::NotPrinted;
    QString message;     // empty when printed
    QString destination; // the printer, once the service has named it
    int jobId = 0;       // the service's number for the job, when printed

    bool printed() const { return status == Status::Printed; }

    static PrintOutcome printedOn(const QString& destination, int jobId);
    static PrintOutcome noPrinter();
    static PrintOutcome noAnswer(const QString& destination = {});
    // reason: the print service's own words, when it gave any.
    static PrintOutcome notPrinted(const QString& destination, const QString& reason);
    // The library the program prints through could not be loaded.
    static PrintOutcome noPrintModule(const QString& fileName);
};

Q_DECLARE_METATYPE(PrintOutcome)
