// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PatientFileExchange.h"

#include "exchange/ExchangeTexts.h"
#include "exchange/FhirClient.h"
#include "exchange/FhirJson.h"

#include <memory>
#include <stdexcept>

PatientFileExchange::PatientFileExchange(const PatientFileSettings& settings, QObject* parent)
    : QObject(parent), m_client(new FhirClient(settings, this))
{
}

FhirAnswer PatientFileExchange::unexpected(const char* what)
{
    FhirAnswer a;
    a.kind = FhirAnswer::Kind::Refused;
    a.reason = QString::fromUtf8(ExchangeTexts::unexpected).arg(QString::fromUtf8(what));
    return a;
}

void PatientFileExchange::search(const QString& query)
{
    m_step = Step::Searching;
    m_client->get(query, [this](const FhirAnswer& answer) {
        m_step = Step::Idle;
        Searched outcome;
        if (!answer.done()) {
            outcome.failure = {true, answer};
            return emit searched(outcome);
        }
        try {
            outcome.found = PatientSearch::read(answer.resource, m_client->settings().ippSystem);
        } catch (const std::runtime_error& error) {
            outcome.failure = {true, unexpected(error.what())};
        }
        emit searched(outcome);
    });
}

// One reading of the file: both searches at once, each page by page; the outcome once
// both are read, or at the first failure.
struct PatientFileExchange::ImportRun {
    QString patientReference;
    valdorane::CivilDate exam;
    valdorane::NumberFormat format;
    QList<QJsonObject> pages{};
    QStringList unread{};
    int searchesLeft = 2;
    bool failed = false;
};

void PatientFileExchange::import(const QString& patientReference,
                                 const valdorane::CivilDate& exam,
                                 const valdorane::NumberFormat& format)
{
    m_step = Step::Importing;
    auto run =
        std::make_shared<ImportRun>(ImportRun{.patientReference = patientReference, .exam = exam, .format = format});
    readPage(run, FileImport::Search::Measures, FileImport::measuresQuery(patientReference, exam), 1);
    readPage(run, FileImport::Search::Blood, FileImport::bloodQuery(patientReference, exam), 1);
}

void PatientFileExchange::readPage(const std::shared_ptr<ImportRun>& run,
                                   FileImport::Search search,
                                   const QString& relative,
                                   int page)
{
    m_client->get(relative, [this, run, search, page](const FhirAnswer& answer) {
        if (run->failed)
            return;
        Imported outcome;
        if (!answer.done()) {
            run->failed = true;
            m_client->abortAll();
            m_step = Step::Idle;
            outcome.failure = {true, answer};
            return emit imported(outcome);
        }
        run->pages << answer.resource;
        // The rest of a long search, on the same server only: the token goes nowhere else.
        if (const QString next = FhirJson::nextPage(answer.resource); !next.isEmpty()) {
            const std::optional<QString> nextRelative = m_client->underBase(next);
            if (nextRelative && page < FileImport::maxPages)
                return readPage(run, search, *nextRelative, page + 1);
            run->unread << FileImport::unreadLine(search, page, nextRelative ? QString() : next);
        }
        if (--run->searchesLeft > 0)
            return;
        m_step = Step::Idle;
        try {
            outcome.result = FileImport::read(run->pages, run->patientReference, run->exam, run->format);
            outcome.result.unread = run->unread;
        } catch (const std::runtime_error& error) {
            outcome.failure = {true, unexpected(error.what())};
        }
        emit imported(outcome);
    });
}

void PatientFileExchange::send(const ConsultationSending::Prepared& sending)
{
    m_step = Step::Sending;
    m_client->postTransaction(sending.bundle, [this, sending](const FhirAnswer& answer) {
        Delivered outcome;
        outcome.answer = answer;
        if (answer.done()) {
            try {
                outcome.patientReference = ConsultationSending::patientOf(answer.resource);
            } catch (const std::runtime_error&) {
                // A 2xx to a transaction is its acceptance, whatever its body says besides.
            }
            outcome.delivery = Delivery::Sent;
            return finish(outcome);
        }
        const bool unknown = answer.mayHaveArrived &&
                             (answer.kind == FhirAnswer::Kind::Lost || answer.kind == FhirAnswer::Kind::TimedOut);
        if (!unknown) {
            // The server said no, or nothing of it ever left: a transaction is all or nothing.
            outcome.delivery = Delivery::NotSent;
            return finish(outcome);
        }
        check(sending, answer);
    });
}

void PatientFileExchange::check(const ConsultationSending::Prepared& sending, const FhirAnswer& lost)
{
    m_step = Step::Checking;
    m_client->get(ConsultationSending::arrivalQuery(sending.sendingId),
                  [this, sending, lost](const FhirAnswer& answer) {
                      Delivered outcome;
                      outcome.answer = lost;
                      outcome.afterCheck = true;
                      outcome.delivery = Delivery::Unconfirmed;
                      if (answer.done()) {
                          try {
                              if (ConsultationSending::arrived(answer.resource, sending.sendingId))
                                  outcome.delivery = Delivery::Sent;
                              // Not there, and the server ended the connection itself: it is done with
                              // the request. Given up by the program instead, the server may still be at
                              // work on it: its arrival stays unknown.
                              else if (lost.kind == FhirAnswer::Kind::Lost)
                                  outcome.delivery = Delivery::NotSent;
                          } catch (const std::runtime_error&) {
                              // unknown, as when the check itself fails
                          }
                      }
                      finish(outcome);
                  });
}

void PatientFileExchange::finish(const Delivered& outcome)
{
    m_step = Step::Idle;
    emit sent(outcome);
}

void PatientFileExchange::abort()
{
    m_client->abortAll();
    m_step = Step::Idle;
}
