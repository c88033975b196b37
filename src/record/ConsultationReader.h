// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/Consultation.h"
#include "assessment/NumberFormat.h"

#include <QByteArray>

namespace valdorane {

// A consultation back from FHIR R4 JSON: a record ConsultationWriter wrote, in any of
// its format versions, or the same resources as a FHIR server gives them back (with
// their ids and meta, absolute references, in any order, as a collection, a document,
// a searchset or a transaction). The standard fields come first: the patient's name,
// birth date, gender and number, the exam's period, each value in its UCUM unit
// brought to its field's, only from a final, amended or corrected observation. The
// program's own extensions may be missing; where present they give each text exactly
// as it was shown, and must agree with the standard value. Every file is read as
// hostile: the whole consultation or nothing, with the reason.
class ConsultationReader {
public:
    // Larger files are refused before they are parsed.
    static constexpr qsizetype maxSize = qsizetype(1024) * 1024;
    // The longest name a name field holds.
    static constexpr qsizetype maxNameLength = 32767;

    // Throws RecordError with the reason in French: too large, not JSON, cut short, a
    // member named twice, another resource than a Bundle, a Bundle without one patient
    // and one exam, a version of our format we do not know, a missing or ill-typed
    // part, a unit no field takes, a value its field could not show, a shown text that
    // contradicts its value, earlier consultations after the exam or listed twice,
    // nothing given for the patient.
    static Consultation read(const QByteArray& bytes, const NumberFormat& format);
};

} // namespace valdorane
