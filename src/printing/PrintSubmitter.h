#pragma once

#include "CupsSubmission.h"
#include "PrintOutcome.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>

// Prints a PDF document on the default printer from a worker thread, so that the
// window thread only starts it and later hears the outcome; one at a time.
// Whatever the print service does, the outcome comes within the bound and a
// moment: a worker still blocked then is abandoned, told to give up, and never
// heard from again.
class PrintSubmitter : public QObject {
    Q_OBJECT
public:
    explicit PrintSubmitter(QObject* parent = nullptr);
    // Does not wait for a blocked worker beyond a moment; the worker then ends
    // on its own without touching this object.
    ~PrintSubmitter() override;

    // False, and nothing started, while an earlier document is still under way.
    bool submit(const QByteArray& pdf, const CupsSubmission::Settings& settings = CupsSubmission::standard());
    bool isBusy() const { return m_run != nullptr; }

signals:
    // Once per accepted submit(), on this object's thread.
    void finished(const PrintOutcome& outcome);

private:
    struct Run;
    void deliver(const std::shared_ptr<Run>& run, const PrintOutcome& outcome);
    void abandon();

    std::shared_ptr<Run> m_run;
    QTimer m_deadline;
};
