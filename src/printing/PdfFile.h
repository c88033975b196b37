// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Saves a document (a PDF, or the consultation record) to a file whole or not at
// all: it is written beside the file under a temporary name and takes the file's
// name only once complete, so a failure leaves neither a partial file nor a damaged
// earlier one.
class PdfFile {
public:
    struct Outcome {
        bool saved = false;
        QString message; // plain French, naming the file and the reason; empty when saved
    };

    // An empty document (a sheet that could not be made) is not saved. Every document
    // is a patient's health data: readable and writable by its owner alone (0600),
    // whatever the umask.
    static Outcome save(const QByteArray& pdf, const QString& fileName);
};
