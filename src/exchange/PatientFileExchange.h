// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/CivilDate.h"
#include "assessment/NumberFormat.h"
#include "exchange/ConsultationSending.h"
#include "exchange/FhirAnswer.h"
#include "exchange/FileImport.h"
#include "exchange/PatientSearch.h"

#include <QObject>

#include <memory>

class FhirClient;
struct PatientFileSettings;

// The three exchanges with the patient's file, one at a time, each ending in one
// signal that says what became of it: the patient searched, the file's weighings and
// results read, the consultation sent. A sending whose answer was lost after it may
// have reached the server is followed by the question whether it arrived.
class PatientFileExchange : public QObject {
    Q_OBJECT
public:
    enum class Step { Idle, Searching, Importing, Sending, Checking };

    explicit PatientFileExchange(const PatientFileSettings& settings, QObject* parent = nullptr);

    FhirClient& client() { return *m_client; }
    Step step() const { return m_step; }
    bool busy() const { return m_step != Step::Idle; }

    struct Failure {
        bool failed = false;
        FhirAnswer answer; // what the server or the network said, when failed
    };

    struct Searched {
        Failure failure;
        PatientSearch::Found found;
    };
    // query: from PatientSearch::query.
    void search(const QString& query);

    struct Imported {
        Failure failure;
        FileImport::Result result;
    };
    void
    import(const QString& patientReference, const valdorane::CivilDate& exam, const valdorane::NumberFormat& format);

    enum class Delivery { Sent, NotSent, Unconfirmed };
    struct Delivered {
        Delivery delivery = Delivery::NotSent;
        // Why it was not sent, or why its arrival is unknown.
        FhirAnswer answer;
        // Known only once the server asked whether it arrived.
        bool afterCheck = false;
        // The patient the server holds it under, "Patient/123"; empty when unknown.
        QString patientReference;
    };
    void send(const ConsultationSending::Prepared& sending);

    // Whatever is under way given up: no signal comes of it.
    void abort();

signals:
    void searched(const Searched& outcome);
    void imported(const Imported& outcome);
    void sent(const Delivered& outcome);

private:
    struct ImportRun;
    // One page of a search, and then the next, up to FileImport::maxPages.
    void readPage(const std::shared_ptr<ImportRun>& run, FileImport::Search search, const QString& relative, int page);
    void check(const ConsultationSending::Prepared& sending, const FhirAnswer& lost);
    void finish(const Delivered& outcome);
    static FhirAnswer unexpected(const char* what);

    FhirClient* m_client;
    Step m_step = Step::Idle;
};
