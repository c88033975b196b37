// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/Consultation.h"

#include "assessment/WeightFollowUp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <random>
#include <tuple>

namespace valdorane {

namespace {

// A name as typed, compared without its outer blanks, with inner runs of blanks as
// one and ASCII letters in either case: "Dupont " and "DUPONT" are one patient,
// "Dupond" another.
std::string comparable(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

bool PatientIdentity::isSamePatient(const PatientIdentity& other) const
{
    return comparable(surname) == comparable(other.surname) && comparable(firstName) == comparable(other.firstName) &&
           birth == other.birth;
}

void Consultation::selectAnswer(int button)
{
    const Question question = ScreeningScale::answer(button).question;
    for (const ScreeningAnswer& answer : ScreeningScale::answers())
        if (answer.question == question)
            answers[static_cast<std::size_t>(answer.button - 1)] = answer.button == button;
}

void Consultation::enterAnswer(int button)
{
    selectAnswer(button);
    setOrigin(ScreeningScale::answer(button).question, {Origin::Entered});
}

int Consultation::selectedAnswer(Question question) const
{
    for (const ScreeningAnswer& answer : ScreeningScale::answers())
        if (answer.question == question && isAnswerSelected(answer.button))
            return answer.button;
    return 0;
}

bool Consultation::holdsGivenValues() const
{
    const auto given = [](const ValueOrigin& origin) { return origin.isGiven(); };
    return std::any_of(origins.begin(), origins.end(), given) ||
           std::any_of(answerOrigins.begin(), answerOrigins.end(), given);
}

DiagnosisInputs Consultation::diagnosisInputs() const
{
    DiagnosisInputs inputs{birth, exam, period, muscle, reducedIntake, reducedAbsorption, aggression};
    inputs.birthText = birthText;
    inputs.examText = examText;
    const WeightFollowUp followUp(*this);
    inputs.monthLoss = followUp.loss(LossPeriod::OneMonth);
    inputs.sixMonthsLoss = followUp.loss(LossPeriod::SixMonths);
    for (std::size_t i = 0; i < inputCount; ++i)
        inputs.given[i] = origins[i].isGiven();
    for (std::size_t i = 0; i < questionCount; ++i)
        inputs.answered[i] = answerOrigins[i].isGiven();
    return inputs;
}

std::string Consultation::newIdentifier()
{
    // Version 4, variant 1: 122 random bits.
    static std::mt19937_64 generator{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t bits = generator();
        for (std::size_t j = 0; j < 8; ++j)
            bytes[i + j] = static_cast<std::uint8_t>(bits >> (8 * j));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

std::size_t Consultation::addEarlier(const std::vector<EarlierConsultation>& more)
{
    for (const EarlierConsultation& c : more)
        if (std::find(earlier.begin(), earlier.end(), c) == earlier.end())
            earlier.push_back(c);
    std::stable_sort(earlier.begin(), earlier.end(), [](const EarlierConsultation& a, const EarlierConsultation& b) {
        return std::tie(a.exam.year, a.exam.month, a.exam.day) < std::tie(b.exam.year, b.exam.month, b.exam.day);
    });
    // A record holds what it can be read back with: the oldest go first.
    std::size_t dropped = 0;
    if (earlier.size() > maxEarlier) {
        dropped = earlier.size() - maxEarlier;
        earlier.erase(earlier.begin(), earlier.begin() + static_cast<std::ptrdiff_t>(dropped));
    }
    followed = identity();
    m_earlierDropped = false;
    return dropped;
}

bool Consultation::followIdentity()
{
    if (earlier.empty() || identity().isSamePatient(followed))
        return false;
    earlier.clear();
    followed = {};
    m_earlierDropped = true;
    return true;
}

bool Consultation::followAgeBand(const DiagnosisResult& diagnosis)
{
    const std::string& label = diagnosis.muscle.label;
    if (!muscle) {
        m_muscleTickedAs.clear();
    } else if (m_muscleTickedAs.empty()) {
        m_muscleTickedAs = label;
        m_muscleUnticked = false;
    } else if (diagnosis.age && label != m_muscleTickedAs) {
        muscle = false;
        m_muscleTickedAs.clear();
        m_muscleUnticked = true;
        return true;
    }
    return false;
}

void Consultation::startNext()
{
    identifier = newIdentifier();
    ipp.clear();
    patientReference.clear();
    origins = {};
    answerOrigins = {};
    period = LossPeriod::UsualWeight;
    muscle = reducedIntake = reducedAbsorption = aggression = false;
    earlier.clear();
    followed = {};
    m_kept.reset();
    m_keptBySave = false;
    m_opened = false;
    m_fileName.clear();
    m_earlierDropped = false;
    m_muscleTickedAs.clear();
    m_muscleUnticked = false;
}

void Consultation::markSaved(const std::string& name)
{
    m_kept = *this;
    m_keptBySave = true;
    m_fileName = name;
}

void Consultation::markOpened(const std::string& name)
{
    // A tick read from a record stands as it was given.
    m_muscleTickedAs.clear();
    m_muscleUnticked = false;
    m_earlierDropped = false;
    m_kept = *this;
    m_keptBySave = false;
    m_opened = true;
    m_fileName = name;
}

bool Consultation::needsSaving() const
{
    return holdsGivenValues() && (!m_kept || changedSinceKept());
}

} // namespace valdorane
