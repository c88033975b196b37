// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/CivilDate.h"
#include "assessment/Consultation.h"
#include "assessment/NumberFormat.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// What the patient's file already holds, brought into the consultation: the body
// weights of the six months before the exam as earlier weighings of the follow-up,
// the latest height of those months, and the latest result of each blood value of the
// "Biologique" page within the 30 days before the exam. Units are brought to the
// fields' through UCUM as the record reader does; only final, amended or corrected
// results are taken, within their field's bounds. What was older, and what was
// refused and why, is said beside what was taken. Pure: the server's searchsets in,
// a consultation out.
class FileImport {
public:
    static constexpr int weighingDays = 186;
    static constexpr int bloodDays = 30;
    // The pages of one search read at most; beyond them the box says the file holds more.
    static constexpr int maxPages = 25;

    enum class Search { Measures, Blood };
    // The two searches (relative to the base): the weights and heights since six
    // months before the exam, and the blood values of the year before it, latest first.
    static QString measuresQuery(const QString& patientReference, const valdorane::CivilDate& exam);
    static QString bloodQuery(const QString& patientReference, const valdorane::CivilDate& exam);

    struct Taken {
        valdorane::Input input;
        std::string text;              // as its field writes it
        valdorane::ValueOrigin origin; // from the file, with its day and its Observation
    };
    struct Result {
        std::vector<Taken> values;
        std::vector<valdorane::EarlierConsultation> weighings; // oldest first
        // For the box, one line each: "Albumine sérique 29 g/l du 30/12/2026".
        QStringList taken;
        QStringList older;
        QStringList refused;
        QStringList unread; // a search whose later pages were not read, and why
    };
    // Throws std::runtime_error, in French, when a bundle is no searchset.
    static Result read(const QList<QJsonObject>& searchsets,
                       const QString& patientReference,
                       const valdorane::CivilDate& exam,
                       const valdorane::NumberFormat& format);

    // The line of the box for a search read to its page `pages` only: the limit reached,
    // or its next page given at `elsewhere`, an address off the configured server.
    static QString unreadLine(Search search, int pages, const QString& elsewhere = {});

    // The values into their fields and the weighings into the follow-up.
    static void apply(const Result& result, valdorane::Consultation& consultation);

    // The box's text: what was taken, what was older and left, what was refused.
    static QString summary(const Result& result);
};
