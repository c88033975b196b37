// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/PrintOutcome.h"
#include "printing/PrintSettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class PrintServiceModule;

// The document a worker made to print, or why there is none.
struct PrintDocument {
    QByteArray pdf;
    QString whyNotMade; // when pdf is empty: the sheet could not be made a document
};

// Prints a PDF document on the default printer from a worker thread, so that the
// window thread only starts it and later hears the outcome; one at a time. The
// worker may make the document first, while the user is still asked whether to
// print. The print service's library is loaded by the first send(), on this thread.
// Whatever the print service does, the outcome comes within the bound and a
// moment: a worker still blocked then is abandoned, told to give up, and never
// heard from again.
class PrintSubmitter : public QObject {
    Q_OBJECT
public:
    // module: where the print service is found; it outlives this object.
    explicit PrintSubmitter(PrintServiceModule& module, QObject* parent = nullptr);
    // Does not wait for a blocked worker beyond a moment; the worker then ends
    // on its own without touching this object.
    ~PrintSubmitter() override;

    // The program's own: " Aperçu avant impression", 10 seconds.
    static PrintSettings standardSettings();

    // prepare() and send() at once. False, and nothing started, while an earlier
    // document is still under way.
    bool submit(const QByteArray& pdf, const PrintSettings& settings = standardSettings());

    // Starts a worker making the document, which then waits: nothing goes to the
    // print service before send(). make() runs on the worker and must read nothing
    // the window thread may change meanwhile. False, and nothing started, while an
    // earlier document is still prepared or under way.
    bool prepare(std::function<PrintDocument()> make);
    // The prepared document goes to the printer as soon as it is made; a document that
    // could not be made is told as such, and nothing is sent. When the print service's
    // library cannot be loaded, the outcome says so. Nothing happens when nothing is
    // prepared.
    void send(const PrintSettings& settings = standardSettings());
    // The prepared document is dropped, unsent and untold.
    void drop();

    // Sent, its outcome not yet told.
    bool isBusy() const { return m_run != nullptr && m_sent; }

signals:
    // Once per send(), on this object's thread, always after send() has returned;
    // with the document, once it was made, so that it can still be saved.
    void finished(const PrintOutcome& outcome, const QByteArray& document);

private:
    struct Run;
    void deliver(const std::shared_ptr<Run>& run, const PrintOutcome& outcome, const QByteArray& document);
    void abandon();

    PrintServiceModule& m_module;
    std::shared_ptr<Run> m_run;
    bool m_sent = false;
    QTimer m_deadline;
};
