// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/CivilDate.h"
#include "assessment/Consultation.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One patient the server found: what the choice box shows of it and what ties a
// consultation to it.
struct PatientMatch {
    QString reference; // "Patient/123"
    QString surname;
    QString firstName;
    valdorane::CivilDate birth; // 0 for the parts the server does not give
    QString sex;                // one of the sex list's items, or empty
    QString ipp;                // in the hospital's system; empty when it has none there
};

// "Rechercher le patient…": the search of the consultation's patient, by the patient
// number when one is typed, else by surname, first name and birth date as typed; the
// server's answer read as hostile; the consultation tied to the patient chosen.
class PatientSearch {
public:
    // More than this is too many to choose from: the user is asked to say more.
    static constexpr int maxMatches = 20;

    // The search (relative to the base), or none with why in `why`: nothing to search by.
    static std::optional<QString>
    query(const valdorane::Consultation& consultation, const QString& ippSystem, QString* why);

    struct Found {
        QList<PatientMatch> matches;
        bool tooMany = false;
    };
    // A searchset of Patients. Throws std::runtime_error, in French, for what is none.
    static Found read(const QJsonObject& bundle, const QString& ippSystem);

    // The identity from the server (surname, first name, birth date, sex, number), all
    // opened, and the consultation tied to that patient; earlier consultations of
    // another patient dropped.
    static void choose(valdorane::Consultation& consultation, const PatientMatch& match);
};
