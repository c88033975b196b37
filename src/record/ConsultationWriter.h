// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/Consultation.h"
#include "assessment/ConsultationResults.h"
#include "assessment/NumberFormat.h"
#include "record/RecordCodes.h"

#include <QByteArray>

#include <string>

namespace valdorane {

// What a record says beyond the consultation: the system of the hospital's patient
// numbers its Patient.identifier is written in.
struct RecordSettings {
    std::string ippSystem = RecordCodes::placeholderIppSystem();
};

// A consultation as FHIR R4 JSON: the Patient with the hospital's patient number, the
// Encounter of the exam with the consultation's identifier, an Observation per value
// given for the patient, coded in LOINC and UCUM (weight, height and BMI as vital
// signs of the R4 profiles), the MNA short form as the LOINC panel with its items and
// total, the computed indices, the physician's ticks and period, each weight loss
// judged, the diagnosis with its Condition, and the earlier consultations. Each
// resource is identified from the consultation's identifier, so that the same
// consultation is known again wherever it goes. Each field's text rides beside its
// coded value, so that ConsultationReader gives back the same consultation.
class ConsultationWriter {
public:
    // One Bundle of type collection. Throws RecordError when the consultation cannot be
    // recorded as it stands: nothing given for the patient, an input whose text is no
    // value of its field, an exam date that is no day; and never writes what
    // ConsultationReader would refuse.
    static QByteArray write(const Consultation& consultation,
                            const ConsultationResults& results,
                            const NumberFormat& format,
                            const RecordSettings& settings = {});

    // The same as one transaction for a FHIR server: the patient referred to by its
    // server id when the consultation is tied to one, else created only if no patient
    // has its patient number; every other resource put by its identifier, so that a
    // second sending updates the first in place, and those the consultation no longer
    // has deleted; values taken from the patient's file are referred to, not sent
    // again. The dossier, when given, as a DocumentReference. Throws RecordError as
    // write() does, and for a consultation tied to no patient and without a number.
    static QByteArray transaction(const Consultation& consultation,
                                  const ConsultationResults& results,
                                  const NumberFormat& format,
                                  const RecordSettings& settings,
                                  const QByteArray& dossierPdf = {});
};

} // namespace valdorane
