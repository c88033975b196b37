// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ConsultationSending.h"

#include "exchange/FhirJson.h"
#include "record/ConsultationWriter.h"
#include "record/RecordCodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

#include <stdexcept>

QString ConsultationSending::sendingSystem()
{
    return QString::fromStdString(valdorane::RecordCodes::base()) +
           QStringLiteral("/NamingSystem/consultation-sending");
}

ConsultationSending::Prepared ConsultationSending::prepare(const valdorane::Consultation& consultation,
                                                           const valdorane::ConsultationResults& results,
                                                           const valdorane::NumberFormat& format,
                                                           const QString& ippSystem)
{
    valdorane::RecordSettings settings;
    settings.ippSystem = ippSystem.toStdString();
    const QByteArray transaction = valdorane::ConsultationWriter::transaction(consultation, results, format, settings);
    QJsonObject bundle = QJsonDocument::fromJson(transaction).object();
    Prepared prepared{{}, QUuid::createUuid().toString(QUuid::WithoutBraces)};
    QJsonArray entries = bundle.value(QLatin1String("entry")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries.at(i).toObject();
        QJsonObject resource = entry.value(QLatin1String("resource")).toObject();
        if (resource.value(QLatin1String("resourceType")).toString() != QLatin1String("Encounter"))
            continue;
        QJsonArray identifiers = resource.value(QLatin1String("identifier")).toArray();
        identifiers.append(QJsonObject{{"system", sendingSystem()}, {"value", prepared.sendingId}});
        resource[QLatin1String("identifier")] = identifiers;
        entry[QLatin1String("resource")] = resource;
        entries.replace(i, entry);
    }
    bundle[QLatin1String("entry")] = entries;
    prepared.bundle = QJsonDocument(bundle).toJson(QJsonDocument::Compact);
    return prepared;
}

QString ConsultationSending::arrivalQuery(const QString& sendingId)
{
    return QStringLiteral("Encounter?identifier=") + FhirJson::token(sendingSystem(), sendingId);
}

bool ConsultationSending::arrived(const QJsonObject& searchset, const QString& sendingId)
{
    for (const QJsonObject& encounter : FhirJson::searchMatches(searchset, QStringLiteral("Encounter")))
        for (const QJsonValue item : encounter.value(QLatin1String("identifier")).toArray()) {
            const QJsonObject identifier = item.toObject();
            if (identifier.value(QLatin1String("system")).toString() == sendingSystem() &&
                identifier.value(QLatin1String("value")).toString() == sendingId)
                return true;
        }
    return false;
}

QString ConsultationSending::patientOf(const QJsonObject& response)
{
    if (response.value(QLatin1String("resourceType")).toString() != QLatin1String("Bundle") ||
        response.value(QLatin1String("type")).toString() != QLatin1String("transaction-response"))
        throw std::runtime_error("la réponse du serveur n'est pas celle d'une transaction FHIR.");
    // "Patient/123/_history/1", or the same after the server's base.
    static const QRegularExpression location(QStringLiteral("(?:^|/)Patient/([A-Za-z0-9\\-.]{1,64})(?:/_history/|$)"));
    for (const QJsonValue item : response.value(QLatin1String("entry")).toArray()) {
        const QString where =
            item.toObject().value(QLatin1String("response")).toObject().value(QLatin1String("location")).toString();
        if (const QRegularExpressionMatch m = location.match(where); m.hasMatch())
            return QStringLiteral("Patient/") + m.captured(1);
    }
    return {};
}
