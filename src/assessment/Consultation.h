// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/CivilDate.h"
#include "assessment/DiagnosisRules.h"
#include "assessment/ScreeningScale.h"
#include "assessment/UndernutritionDiagnosis.h"
#include "assessment/ValueOrigin.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace valdorane {

// An earlier consultation of the same patient, as far as the follow-up needs it:
// its date and what its fields showed then.
struct EarlierConsultation {
    std::string examText;   // EditEXAMEN as it showed, "12/11/2026"
    CivilDate exam;         // the same, read
    std::string weightText; // EDITPOIDS
    std::string heightText; // EDITTAILLE; empty when not recorded
    std::string mnaScore;   // the screening total, "11"; empty when unknown
    std::string diagnosis;  // LabelDIAGNOSTIC as it read; empty when unknown

    friend bool operator==(const EarlierConsultation&, const EarlierConsultation&) = default;
};

// Who a consultation is of, as typed: what tells one patient from another.
struct PatientIdentity {
    std::string surname;
    std::string firstName;
    CivilDate birth;

    // The same surname, first name and birth date, names compared without their outer
    // blanks, inner runs of blanks as one, and ASCII letters in either case.
    bool isSamePatient(const PatientIdentity& other) const;

    friend bool operator==(const PatientIdentity&, const PatientIdentity&) = default;
};

// What a consultation holds: the identity, the text of every input exactly as its
// field shows it and where that value came from, the screening answers and where
// each came from, the synthesis ticks and period, and the earlier consultations
// compared with. Texts, not numbers: the text rules stay the only way from a field to
// a value, so whatever reads a consultation (the calculations, the sheets, the
// record) reaches the same results to the digit.
struct ConsultationContent {
    // Names this consultation wherever it goes, from its start to the next one: kept
    // across saves and openings, so that the same consultation is known again.
    std::string identifier;
    std::string surname;   // EditNOM
    std::string firstName; // EditPRENOM
    std::string ipp;       // EditIPP: the hospital's patient number; empty when unknown
    static constexpr int maxIppLength = 64;
    // The patient on the hospital's server this consultation is tied to
    // ("Patient/123"); empty when none.
    std::string patientReference;
    std::string birthText; // EditNAISSANCE as shown, "12/03/1941", "  /  /    " when empty
    std::string examText;  // EditEXAMEN as shown
    // The dates read from those texts, with 0 for the parts left incomplete.
    CivilDate birth;
    CivilDate exam;

    // Indexed by Input; COMBOSEX holds the selected item of the sex list.
    std::array<std::string, inputCount> inputs;
    std::array<ValueOrigin, inputCount> origins;
    // answers[N - 1]: FlatRadioButtonN is selected.
    std::array<bool, answerCount> answers{};
    // Indexed by Question: where the selected answer of each question came from.
    std::array<ValueOrigin, questionCount> answerOrigins;

    LossPeriod period = LossPeriod::UsualWeight; // COMBOPERIODE
    bool muscle = false;                         // CheckSARCOPENIE
    bool reducedIntake = false;                  // CheckAPPORTS
    bool reducedAbsorption = false;              // CheckABSORPTION
    bool aggression = false;                     // CheckAGRESSION

    // Oldest first; the latest maxEarlier are kept.
    std::vector<EarlierConsultation> earlier;
    static constexpr std::size_t maxEarlier = 100;
    // Whose the earlier consultations are.
    PatientIdentity followed;

    friend bool operator==(const ConsultationContent&, const ConsultationContent&) = default;
};

// The consultation of the patient on screen, from its start to the next one: what
// it holds, and what has become of it since it was last saved or opened. Equal
// consultations hold the same; their histories may differ.
class Consultation : public ConsultationContent {
public:
    // A consultation begins with its own identifier.
    Consultation() { identifier = newIdentifier(); }

    const std::string& text(Input input) const { return inputs[indexOf(input)]; }
    const ValueOrigin& origin(Input input) const { return origins[indexOf(input)]; }
    const ValueOrigin& origin(Question question) const { return answerOrigins[indexOf(question)]; }
    // The text as the program sets it: its origin stays.
    void setText(Input input, std::string text) { inputs[indexOf(input)] = std::move(text); }
    void setOrigin(Input input, ValueOrigin origin) { origins[indexOf(input)] = std::move(origin); }
    void setOrigin(Question question, ValueOrigin origin) { answerOrigins[indexOf(question)] = std::move(origin); }
    // The physician changed or confirmed the value, or chose the answer.
    void enter(Input input) { setOrigin(input, {Origin::Entered}); }
    void enterAnswer(int button);

    bool isAnswerSelected(int button) const { return answers.at(static_cast<std::size_t>(button - 1)); }
    // Selects one answer and clears the others of its question, as a click on it does.
    void selectAnswer(int button);
    // The selected answer's button of a question; 0 when none is.
    int selectedAnswer(Question question) const;

    // Whether the value was given for this patient: entered, opened or from the file.
    bool isGiven(Input input) const { return origin(input).isGiven(); }
    bool isGiven(Question question) const { return origin(question).isGiven(); }
    // Whether any input or answer was given for this patient.
    bool holdsGivenValues() const;

    PatientIdentity identity() const { return {surname, firstName, birth}; }
    // The birth date when it is a real day, none otherwise.
    std::optional<CivilDate> birthDate() const
    {
        return birth.isValid() ? std::optional<CivilDate>(birth) : std::nullopt;
    }

    // What the diagnosis takes besides the measurements: the dates, the period, the
    // ticks, which values were given, and the loss the earlier consultations give
    // over the period.
    DiagnosisInputs diagnosisInputs() const;

    // ---- Its life ----

    // A new consultation's identifier: a random UUID, "3f2b…".
    static std::string newIdentifier();

    // Earlier consultations of this patient added to the follow-up, oldest first,
    // each once, the latest maxEarlier kept. The number left out, if any.
    std::size_t addEarlier(const std::vector<EarlierConsultation>& more);
    // After the identity changed: earlier consultations of another patient are
    // dropped. True when they were.
    bool followIdentity();
    // The follow-up was dropped since it was last added to.
    bool earlierDropped() const { return m_earlierDropped; }

    // A muscle tick stands for the criterion of the age band it was given in: once the
    // diagnosis names the other band's criterion, it is taken back. True when it was.
    bool followAgeBand(const DiagnosisResult& diagnosis);
    bool muscleUnticked() const { return m_muscleUnticked; }

    // The consultation of the next patient: a new identifier, the identity, the exam
    // date and every value as the window leaves them, but nothing given for this
    // patient, no patient number or server tie, no earlier consultation, tick or period,
    // and nothing saved.
    void startNext();

    // Saved as or opened from the file named `name`; what it holds is kept to tell a
    // change since.
    void markSaved(const std::string& name);
    void markOpened(const std::string& name);
    // Whether it came from a saved record, its exam date with it.
    bool wasOpened() const { return m_opened; }
    // The file it was last saved as or opened from; empty when none.
    const std::string& fileName() const { return m_fileName; }
    // Losing it now would lose what was given for this patient: something was, and it
    // has not been saved (or opened) as it is.
    bool needsSaving() const;
    // Whether it changed since it was last saved (or opened, when `sinceOpened`).
    bool changedSinceKept() const { return m_kept && !(*m_kept == *this); }
    bool keptBySave() const { return m_keptBySave; }

private:
    std::optional<ConsultationContent> m_kept;
    bool m_keptBySave = false;
    bool m_opened = false;
    std::string m_fileName;
    bool m_earlierDropped = false;
    // The muscle criterion as it read when ticked; empty while unticked.
    std::string m_muscleTickedAs;
    bool m_muscleUnticked = false;
};

} // namespace valdorane
