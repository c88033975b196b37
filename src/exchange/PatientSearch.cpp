// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PatientSearch.h"

#include "assessment/InputFields.h"
#include "exchange/ExchangeTexts.h"
#include "exchange/FhirJson.h"
#include "record/RecordDates.h"

#include <QJsonArray>

using valdorane::Consultation;

namespace {

// A name as the fields hold it: bounded, on one line.
QString nameText(const QString& text)
{
    QString line = text.simplified();
    return line.left(200);
}

// The official name, else the first one.
QJsonObject nameOf(const QJsonObject& patient)
{
    const QJsonArray names = patient.value(QLatin1String("name")).toArray();
    for (const QJsonValue name : names)
        if (name.toObject().value(QLatin1String("use")).toString() == QLatin1String("official"))
            return name.toObject();
    return names.isEmpty() ? QJsonObject() : names.first().toObject();
}

} // namespace

std::optional<QString> PatientSearch::query(const Consultation& consultation, const QString& ippSystem, QString* why)
{
    const QString count = QStringLiteral("&_count=%1").arg(maxMatches + 1);
    const QString ipp = QString::fromStdString(consultation.ipp).trimmed();
    if (!ipp.isEmpty())
        return QStringLiteral("Patient?identifier=") + FhirJson::token(ippSystem, ipp) + count;
    const QString surname = QString::fromStdString(consultation.surname).simplified();
    if (surname.isEmpty()) {
        if (why)
            *why = QString::fromUtf8(ExchangeTexts::nothingToSearch);
        return std::nullopt;
    }
    QString q = QStringLiteral("Patient?family=") + FhirJson::encoded(surname);
    const QString firstName = QString::fromStdString(consultation.firstName).simplified();
    if (!firstName.isEmpty())
        q += QStringLiteral("&given=") + FhirJson::encoded(firstName);
    if (const std::optional<QString> birth = valdorane::RecordDates::fhirDate(consultation.birth))
        q += QStringLiteral("&birthdate=") + *birth;
    return q + count;
}

PatientSearch::Found PatientSearch::read(const QJsonObject& bundle, const QString& ippSystem)
{
    const QList<QJsonObject> patients = FhirJson::searchMatches(bundle, QStringLiteral("Patient"));
    Found found;
    for (const QJsonObject& p : patients) {
        if (found.matches.size() == maxMatches) {
            found.tooMany = true;
            break;
        }
        PatientMatch m;
        m.reference = FhirJson::referenceOf(p);
        const QJsonObject name = nameOf(p);
        m.surname = nameText(name.value(QLatin1String("family")).toString());
        QStringList given;
        for (const QJsonValue g : name.value(QLatin1String("given")).toArray())
            given << g.toString();
        m.firstName = nameText(given.join(u' '));
        if (const auto birth = valdorane::RecordDates::parseFhirDate(p.value(QLatin1String("birthDate")).toString()))
            m.birth = *birth;
        const QString gender = p.value(QLatin1String("gender")).toString();
        if (gender == QLatin1String("male"))
            m.sex = QString::fromUtf8(valdorane::InputFields::sexes[0]);
        else if (gender == QLatin1String("female"))
            m.sex = QString::fromUtf8(valdorane::InputFields::sexes[1]);
        for (const QJsonValue item : p.value(QLatin1String("identifier")).toArray()) {
            const QJsonObject identifier = item.toObject();
            if (identifier.value(QLatin1String("system")).toString() == ippSystem) {
                m.ipp =
                    identifier.value(QLatin1String("value")).toString().simplified().left(Consultation::maxIppLength);
                break;
            }
        }
        found.matches << m;
    }
    if (bundle.value(QLatin1String("total")).toInt() > maxMatches || FhirJson::hasNextPage(bundle))
        found.tooMany = true;
    return found;
}

void PatientSearch::choose(Consultation& consultation, const PatientMatch& match)
{
    using valdorane::Input;
    consultation.surname = match.surname.toStdString();
    consultation.firstName = match.firstName.toStdString();
    consultation.birth = match.birth;
    consultation.birthText = valdorane::RecordDates::shownText(match.birth).toStdString();
    if (!match.sex.isEmpty()) {
        consultation.setText(Input::COMBOSEX, match.sex.toStdString());
        consultation.setOrigin(Input::COMBOSEX, {valdorane::Origin::Opened});
    }
    consultation.ipp = match.ipp.toStdString();
    consultation.patientReference = match.reference.toStdString();
    consultation.followIdentity();
}
