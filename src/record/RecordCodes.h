// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/ScreeningScale.h"

namespace valdorane {

// How a value is coded in the record: a code of a code system, its display, and
// the UCUM unit of its quantity ("1" for a pure number).
struct RecordCode {
    const char* system;
    const char* code;
    const char* display;
    const char* unit;
};

// The code systems, codes and extensions of the consultation record. LOINC where
// LOINC has the measure, our own code system where it has none (see the help's
// page on the record).
class RecordCodes {
public:
    static constexpr const char* loinc = "http://loinc.org";
    static constexpr const char* ucum = "http://unitsofmeasure.org";
    static constexpr const char* icd10 = "http://hl7.org/fhir/sid/icd-10";
    static constexpr const char* snomed = "http://snomed.info/sct";
    static constexpr const char* ours = "https://valdorane.example.org/fhir/CodeSystem/valdorane";
    // A field's text exactly as the window showed it, beside the coded value.
    static constexpr const char* shownText = "https://valdorane.example.org/fhir/StructureDefinition/shown-text";
    // A date as its field held it, "1941-10-07", with 00 for the parts left empty.
    static constexpr const char* dateParts = "https://valdorane.example.org/fhir/StructureDefinition/date-parts";
    static constexpr const char* ordinalValue = "http://hl7.org/fhir/StructureDefinition/ordinalValue";
    // On the Encounter: a field's text that was not given for this patient (an example
    // value, the previous patient's), by the field's name, so that it opens as it was.
    static constexpr const char* notGiven = "https://valdorane.example.org/fhir/StructureDefinition/not-entered";

    // The tag that makes a bundle ours, and the version of its layout: 2 records only
    // what was given for the patient, 1 recorded every field.
    static constexpr const char* recordTag = "consultation-record";
    static constexpr const char* recordVersion = "2";
    static constexpr const char* firstRecordVersion = "1";

    static constexpr RecordCode mnaPanel{
        loinc, "107107-5", "Mini nutritional assessment - short form 3 months Reported.MNA-SF", "1"};
    static constexpr RecordCode mnaTotal{loinc, "107114-1", "Total score Reported.MNA-SF", "{score}"};

    static constexpr RecordCode lossPeriod{ours, "loss-period", "Perte de poids survenue", "1"};
    static constexpr RecordCode muscle{ours, "muscle-criterion", "Critère musculaire coché", "1"};
    static constexpr RecordCode reducedIntake{ours, "reduced-intake", "Réduction de la prise alimentaire cochée", "1"};
    static constexpr RecordCode reducedAbsorption{ours, "reduced-absorption", "Absorption réduite cochée", "1"};
    static constexpr RecordCode aggression{ours, "aggression", "Situation d'agression cochée", "1"};
    static constexpr RecordCode diagnosis{ours, "diagnosis", "Diagnostic de dénutrition (HAS)", "1"};
    static constexpr RecordCode earlier{ours, "earlier-consultation", "Consultation antérieure", "1"};
    static constexpr RecordCode earlierDiagnosis{
        ours, "earlier-diagnosis", "Diagnostic de la consultation antérieure", "1"};

    static const RecordCode& input(Input input); // every input but COMBOSEX
    static const RecordCode& output(Output output);
    // The item of the MNA short form a question is recorded as.
    static const RecordCode& question(Question question);
    // FlatRadioButtonN as "answer-N".
    static std::string answerCode(int button);
    // The codes of LossPeriod, in its order.
    static const char* periodCode(int period);
};

} // namespace valdorane
