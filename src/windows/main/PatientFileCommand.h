// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/Consultation.h"
#include "assessment/NumberFormat.h"
#include "exchange/PatientFileExchange.h"
#include "exchange/PatientFileSettings.h"

#include <QObject>
#include <QString>

#include <functional>

class FooterNote;
class TokenKeyring;
class QWidget;

// "Rechercher le patient…" and "Envoyer au dossier patient": the window's side of the
// exchange with the hospital's FHIR server. It asks and tells in boxes over the window,
// shows what is under way in the note and a busy pointer over the window, which stays
// responsive; it refuses a second exchange while one is on its way, and says what
// quitting would lose. Every outcome is told: a failure as a failure, an unknown one as
// unknown, never as done.
class PatientFileCommand : public QObject {
    Q_OBJECT
public:
    // consultation: the window's, which the exchange changes; shown: called after it did,
    // so that the window shows it again. All outlive this object.
    PatientFileCommand(QWidget* window,
                       FooterNote& note,
                       valdorane::Consultation& consultation,
                       std::function<void()> shown,
                       const valdorane::NumberFormat& format,
                       const PatientFileSettings& settings = PatientFileSettings::load());
    ~PatientFileCommand() override;

    // Why the commands are off; empty when a server is configured and usable.
    const QString& unavailable() const { return m_settings.unusable; }
    // The hospital's patient numbers' system when one is configured; empty otherwise.
    QString ippSystem() const { return m_settings.ippSystem; }
    bool isRunning() const { return m_exchange && m_exchange->busy(); }
    // What quitting now would lose, as the quit question says it first; empty when nothing.
    QString quitLoss() const;

    void findPatient();
    void send();

private:
    bool mayStart();
    void searched(const PatientFileExchange::Searched& outcome);
    void imported(const PatientFileExchange::Imported& outcome);
    void sent(const PatientFileExchange::Delivered& outcome);
    void tokenNeeded(bool rejected);
    void askToken(bool rejected);
    void showBusy(const char* what);
    void showIdle();
    // The reason of a failure, as the sentence after "…n'a pas été envoyée : " says it.
    static QString reasonOf(const FhirAnswer& answer);
    QString patientName() const;
    QString serverName() const;

    QWidget* m_window;
    FooterNote& m_note;
    valdorane::Consultation& m_consultation;
    std::function<void()> m_shown;
    valdorane::NumberFormat m_format;
    PatientFileSettings m_settings;
    PatientFileExchange* m_exchange = nullptr;
    TokenKeyring* m_keyring = nullptr;
    bool m_keyringTried = false;
    // The consultation the exchange under way is for: another one on screen takes nothing.
    std::string m_for;
};
