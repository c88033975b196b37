// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/Consultation.h"
#include "assessment/ConsultationResults.h"
#include "assessment/NumberFormat.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// "Envoyer au dossier patient": the consultation as one FHIR transaction, its Encounter
// marked with an identifier of this sending alone, so that when the answer is lost the
// server can be asked whether this very sending arrived, and not an earlier one of the
// same consultation; and what the server's answers say.
class ConsultationSending {
public:
    // The system of the sendings' identifiers, under the program's canonical base.
    static QString sendingSystem();

    struct Prepared {
        QByteArray bundle;
        QString sendingId;
    };
    // Throws RecordError, in French, when the consultation cannot be sent as it stands.
    static Prepared prepare(const valdorane::Consultation& consultation,
                            const valdorane::ConsultationResults& results,
                            const valdorane::NumberFormat& format,
                            const QString& ippSystem);

    // The search (relative to the base) of the Encounter this sending carries.
    static QString arrivalQuery(const QString& sendingId);
    // Whether that search found it. Throws std::runtime_error, in French, for no searchset.
    static bool arrived(const QJsonObject& searchset, const QString& sendingId);
    // The patient the transaction-response names ("Patient/123"), empty when none.
    // Throws std::runtime_error, in French, when it is no transaction-response.
    static QString patientOf(const QJsonObject& response);
};
