// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/DiagnosisRules.h"
#include "assessment/ScreeningScale.h"

#include <array>
#include <string>

namespace valdorane {

// How a value is coded in the record: a code of a code system, its display, and
// the UCUM unit of its quantity ("1" for a pure number). `system` is null for our
// own code system, whose address RecordCodes::ours() gives.
struct RecordCode {
    const char* system;
    const char* code;
    const char* display;
    const char* unit;

    bool isOurs() const { return system == nullptr; }
};

// How an input is coded: LOINC where LOINC has the measure, our own code where it
// has none, or both where the LOINC code could not be checked against LOINC itself;
// the category of its observation and, for a vital sign, the R4 profile it follows.
struct InputCode {
    Input input;
    const char* loinc;   // null without a LOINC code
    const char* ours;    // null when LOINC alone codes it
    const char* display; // LOINC's long common name, or ours
    const char* unit;    // UCUM
    const char* category;
    const char* profile; // null for none
};

// The code systems, codes, identifiers and extensions of the consultation record.
// Every address of the program's own lives under one canonical base, set once, at
// build time (VALDORANE_CANONICAL_BASE); the help's page on the record lists them.
class RecordCodes {
public:
    static constexpr const char* loinc = "http://loinc.org";
    static constexpr const char* ucum = "http://unitsofmeasure.org";
    static constexpr const char* icd10 = "http://hl7.org/fhir/sid/icd-10";
    static constexpr const char* snomed = "http://snomed.info/sct";
    static constexpr const char* identifierType = "http://terminology.hl7.org/CodeSystem/v2-0203";
    static constexpr const char* observationCategory = "http://terminology.hl7.org/CodeSystem/observation-category";
    static constexpr const char* ordinalValue = "http://hl7.org/fhir/StructureDefinition/ordinalValue";

    // The canonical base: "https://valdorane.example.org/fhir".
    static const std::string& base();
    // Our code system.
    static const std::string& ours();
    // One of our extensions, "…/StructureDefinition/shown-text".
    static std::string extension(const char* name);
    // The identifiers' systems: of the consultations, and of each resource of one
    // (its value "uuid/code"); the hospital's patient numbers until the hospital says.
    static const std::string& consultationSystem();
    static const std::string& resourceSystem();
    static const std::string& placeholderIppSystem();
    // Our code system as the records of the first format version named it.
    static bool isOurs(const std::string& system);

    // A field's text exactly as the window showed it, beside the coded value.
    static constexpr const char* shownText = "shown-text";
    // A date as its field held it, "1941-10-07", with 00 for the parts left empty.
    static constexpr const char* dateParts = "date-parts";
    // On the Encounter: a field's text that was not given for this patient.
    static constexpr const char* notGiven = "not-entered";
    // On a value the patient's file gave: the server's reference of its observation.
    static constexpr const char* fileSource = "file-source";

    // The tag our records carry, and the version of their layout: 2 records only what
    // was given for the patient, read by the standard fields; 1 recorded every field.
    // A bundle without the tag is read as the version of today.
    static constexpr const char* recordTag = "consultation-record";
    static constexpr const char* recordVersion = "2";
    static constexpr const char* firstRecordVersion = "1";

    static constexpr RecordCode mnaPanel{
        loinc, "107107-5", "Mini nutritional assessment - short form 3 months Reported.MNA-SF", "1"};
    static constexpr RecordCode mnaTotal{loinc, "107114-1", "Total score Reported.MNA-SF", "{score}"};

    static constexpr RecordCode lossPeriod{nullptr, "loss-period", "Perte de poids survenue", "1"};
    static constexpr RecordCode muscle{nullptr, "muscle-criterion", "Critère musculaire coché", "1"};
    static constexpr RecordCode reducedIntake{
        nullptr, "reduced-intake", "Réduction de la prise alimentaire cochée", "1"};
    static constexpr RecordCode reducedAbsorption{nullptr, "reduced-absorption", "Absorption réduite cochée", "1"};
    static constexpr RecordCode aggression{nullptr, "aggression", "Situation d'agression cochée", "1"};
    static constexpr RecordCode diagnosis{nullptr, "diagnosis", "Diagnostic de dénutrition (HAS)", "1"};
    static constexpr RecordCode earlier{nullptr, "earlier-consultation", "Consultation antérieure", "1"};
    static constexpr RecordCode earlierDiagnosis{
        nullptr, "earlier-diagnosis", "Diagnostic de la consultation antérieure", "1"};
    // A weight loss judged: against the usual weight, within one month, within six
    // months; its components the weights and days it compares.
    static const RecordCode& loss(LossPeriod alternative);
    static constexpr RecordCode comparedWeight{nullptr, "compared-weight", "Poids comparé", "kg"};
    static constexpr RecordCode comparedDate{nullptr, "compared-date", "Date du poids comparé", "1"};
    static constexpr RecordCode lossInterval{nullptr, "loss-interval", "Intervalle de la perte", "d"};
    static constexpr RecordCode usualWeight{nullptr, "usual-weight", "Poids habituel", "kg"};

    // The undernutrition's codes: ICD-10 as the French coding guide applies it to the
    // HAS criteria, and the severity in SNOMED CT.
    struct Grade {
        RecordCode icd10;
        RecordCode severity;
    };
    static const Grade& severe();
    static const Grade& moderate();

    static const InputCode& input(Input input); // every input but COMBOSEX
    static const RecordCode& output(Output output);
    // The item of the MNA short form a question is recorded as.
    static const RecordCode& question(Question question);
    // FlatRadioButtonN as "answer-N".
    static std::string answerCode(int button);
    // The LOINC answer of FlatRadioButtonN, where LOINC's answer list for the item was
    // found; null otherwise.
    static const char* loincAnswer(int button);
    // The codes of LossPeriod, in its order.
    static const char* periodCode(LossPeriod period);
};

} // namespace valdorane
