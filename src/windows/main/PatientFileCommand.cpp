// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/PatientFileCommand.h"

#include "assessment/ConsultationResults.h"
#include "exchange/ConsultationSending.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/FhirClient.h"
#include "exchange/FileImport.h"
#include "exchange/TokenKeyring.h"
#include "record/RecordDates.h"
#include "record/RecordError.h"
#include "widgets/Dialogs.h"
#include "widgets/FooterNote.h"
#include "windows/main/PatientChoiceDialog.h"
#include "windows/main/TokenDialog.h"

#include <QApplication>
#include <QWidget>

#include <utility>

namespace T = ExchangeTexts;
using Kind = FhirAnswer::Kind;

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

PatientFileCommand::PatientFileCommand(QWidget* window,
                                       FooterNote& note,
                                       valdorane::Consultation& consultation,
                                       std::function<void()> shown,
                                       const valdorane::NumberFormat& format,
                                       const PatientFileSettings& settings)
    : m_window(window), m_note(note), m_consultation(consultation), m_shown(std::move(shown)), m_format(format),
      m_settings(settings)
{
    if (!m_settings.usable())
        return;
    m_exchange = new PatientFileExchange(m_settings, this);
    m_keyring = new TokenKeyring(m_settings.base.toString(), this);
    connect(m_exchange, &PatientFileExchange::searched, this, &PatientFileCommand::searched);
    connect(m_exchange, &PatientFileExchange::imported, this, &PatientFileCommand::imported);
    connect(m_exchange, &PatientFileExchange::sent, this, &PatientFileCommand::sent);
    connect(&m_exchange->client(), &FhirClient::tokenNeeded, this, &PatientFileCommand::tokenNeeded);
}

PatientFileCommand::~PatientFileCommand()
{
    if (m_exchange)
        m_exchange->abort();
}

QString PatientFileCommand::quitLoss() const
{
    if (!isRunning())
        return {};
    using Step = PatientFileExchange::Step;
    const Step step = m_exchange->step();
    return utf8(step == Step::Sending || step == Step::Checking ? T::quitWhileSending : T::quitWhileSearching);
}

QString PatientFileCommand::serverName() const
{
    return m_settings.base.host();
}

QString PatientFileCommand::patientName() const
{
    const QString name = (QString::fromStdString(m_consultation.surname).simplified() + u' ' +
                          QString::fromStdString(m_consultation.firstName).simplified())
                             .trimmed();
    return name.isEmpty() ? utf8(T::unnamed) : name;
}

bool PatientFileCommand::mayStart()
{
    if (!m_exchange) {
        Dialogs::showError(m_window, m_settings.unusable);
        return false;
    }
    if (isRunning()) {
        QApplication::beep();
        m_note.showForAWhile(utf8(T::busy));
        return false;
    }
    // The field being typed in is left first, as the user leaves it: one that refuses
    // to be left (a date typed in half) takes the focus back, and nothing starts.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !m_window->isAncestorOf(focused))
        return true;
    focused->clearFocus();
    return QApplication::focusWidget() != focused;
}

void PatientFileCommand::showBusy(const char* what)
{
    m_window->setCursor(Qt::BusyCursor);
    m_note.showUntilHidden(utf8(what));
}

void PatientFileCommand::showIdle()
{
    m_window->unsetCursor();
    m_note.hide();
}

// ---- Finding the patient, then what the file holds --------------------------------

void PatientFileCommand::findPatient()
{
    if (!mayStart())
        return;
    QString why;
    const std::optional<QString> query = PatientSearch::query(m_consultation, m_settings.ippSystem, &why);
    if (!query)
        return Dialogs::showNotice(m_window, why);
    m_for = m_consultation.identifier;
    showBusy(T::searching);
    m_exchange->search(*query);
}

void PatientFileCommand::searched(const PatientFileExchange::Searched& outcome)
{
    showIdle();
    if (outcome.failure.failed)
        return Dialogs::showError(m_window, utf8(T::searchFailed) + reasonOf(outcome.failure.answer));
    const QString ipp = QString::fromStdString(m_consultation.ipp).trimmed();
    // What the search went by, as the query took it: the birth date only where it is one.
    QString criteria = utf8(T::byIpp).arg(ipp);
    if (ipp.isEmpty())
        criteria =
            valdorane::RecordDates::fhirDate(m_consultation.birth)
                ? utf8(T::byNameAndBirth).arg(patientName(), QString::fromStdString(m_consultation.birthText).trimmed())
                : utf8(T::byName).arg(patientName());
    if (outcome.found.tooMany)
        return Dialogs::showNotice(m_window, utf8(T::tooMany).arg(criteria));
    if (outcome.found.matches.isEmpty())
        return Dialogs::showNotice(m_window, utf8(T::noneFound).arg(criteria));
    const std::optional<qsizetype> chosen = PatientChoiceDialog::choose(m_window, outcome.found.matches);
    if (!chosen)
        return;
    if (m_consultation.identifier != m_for)
        return Dialogs::showNotice(m_window, utf8(T::consultationChanged));
    PatientSearch::choose(m_consultation, outcome.found.matches[*chosen]);
    m_shown();
    if (!m_consultation.exam.isValid())
        return Dialogs::showNotice(m_window, utf8(T::noExamDate));
    showBusy(T::reading);
    m_exchange->import(QString::fromStdString(m_consultation.patientReference), m_consultation.exam, m_format);
}

void PatientFileCommand::imported(const PatientFileExchange::Imported& outcome)
{
    showIdle();
    if (outcome.failure.failed)
        return Dialogs::showError(m_window, utf8(T::readFailed) + reasonOf(outcome.failure.answer));
    if (m_consultation.identifier != m_for)
        return Dialogs::showNotice(m_window, utf8(T::consultationChanged));
    FileImport::apply(outcome.result, m_consultation);
    m_shown();
    Dialogs::showInformation(m_window, FileImport::summary(outcome.result));
}

// ---- Sending ------------------------------------------------------------------------

void PatientFileCommand::send()
{
    if (!mayStart())
        return;
    ConsultationSending::Prepared sending;
    try {
        sending = ConsultationSending::prepare(m_consultation,
                                               valdorane::ConsultationResults::of(m_consultation, m_format),
                                               m_format,
                                               m_settings.ippSystem);
    } catch (const valdorane::RecordError& error) {
        return Dialogs::showError(m_window, utf8(T::notPrepared) + QString::fromUtf8(error.what()));
    }
    const QString question =
        m_consultation.patientReference.empty()
            ? utf8(T::sendQuestionUntied).arg(patientName(), serverName(), QString::fromStdString(m_consultation.ipp))
            : utf8(T::sendQuestion).arg(patientName(), serverName());
    if (!Dialogs::confirm(m_window, question))
        return;
    m_for = m_consultation.identifier;
    showBusy(T::sending);
    m_exchange->send(sending);
}

void PatientFileCommand::sent(const PatientFileExchange::Delivered& outcome)
{
    using Delivery = PatientFileExchange::Delivery;
    showIdle();
    switch (outcome.delivery) {
    case Delivery::Sent:
        // Sent again later, it goes to the same patient, whom the server now knows.
        if (m_consultation.identifier == m_for && m_consultation.patientReference.empty())
            m_consultation.patientReference = outcome.patientReference.toStdString();
        m_note.showForAWhile(utf8(T::sent));
        if (outcome.afterCheck)
            Dialogs::showInformation(m_window, utf8(T::sentAfterCheck));
        return;
    case Delivery::NotSent:
        return Dialogs::showError(
            m_window, outcome.afterCheck ? utf8(T::notSentAfterCheck) : utf8(T::notSent) + reasonOf(outcome.answer));
    case Delivery::Unconfirmed:
        return Dialogs::showError(m_window, utf8(T::unconfirmed).arg(reasonOf(outcome.answer)));
    }
}

QString PatientFileCommand::reasonOf(const FhirAnswer& answer)
{
    switch (answer.kind) {
    case Kind::Refused:
        return utf8(T::serverRefused) + answer.reason;
    case Kind::Forbidden:
        return utf8(T::rightsRefused) + (answer.reason.isEmpty() ? QString() : u'\n' + answer.reason);
    case Kind::Unauthorized:
        return utf8(T::tokenRefused);
    default:
        return answer.reason;
    }
}

// ---- The access token ---------------------------------------------------------------

void PatientFileCommand::tokenNeeded(bool rejected)
{
    // The keyring first, once per run: a token the user asked to keep is not asked again.
    if (!rejected && !m_keyringTried && TokenKeyring::available()) {
        m_keyringTried = true;
        return m_keyring->read([this](const QByteArray& token) {
            if (token.isEmpty())
                askToken(false);
            else
                m_exchange->client().setToken(token);
        });
    }
    askToken(rejected);
}

void PatientFileCommand::askToken(bool rejected)
{
    const std::optional<TokenDialog::Given> given =
        TokenDialog::ask(m_window, serverName(), rejected, TokenKeyring::available());
    if (!given)
        return m_exchange->client().withholdToken();
    m_exchange->client().setToken(given->token);
    if (!TokenKeyring::available())
        return;
    if (!given->keep)
        return m_keyring->forget();
    m_keyring->write(given->token, [this](const QString& why) {
        if (!why.isEmpty())
            Dialogs::showNotice(m_window, utf8(T::notKept).arg(why));
    });
}
