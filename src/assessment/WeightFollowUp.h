// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentState.h"
#include "assessment/Consultation.h"
#include "assessment/DiagnosisRules.h"
#include "assessment/MeasuredLoss.h"
#include "assessment/NumberFormat.h"
#include "assessment/ResultBar.h"
#include "assessment/UndernutritionDiagnosis.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace valdorane {

// A period of the weight-loss criterion, in days: an earlier weighing from `fromDays`
// to `days` before today's exam gives a weight "of the last month" or "of the last six
// months". The six months hold the month.
struct FollowUpWindow {
    LossPeriod period;
    int fromDays;
    int days;
    const char* source;
};

// The weight over time: today's consultation against the earlier ones of the same
// patient. The loss of a period is the largest one against a weight of its window,
// in percent of that weight, so that the criterion reads the real interval beside the
// loss against a usual weight the physician has to date. Two weighings less than a day
// apart are no loss over a period: an earlier consultation of today's date is listed,
// never compared.
class WeightFollowUp {
public:
    // One month, then six.
    static const std::array<FollowUpWindow, 2>& windows();

    // Today's exam date and EDITPOIDS, and its earlier consultations. A weight or a
    // date that does not read gives no loss.
    explicit WeightFollowUp(const Consultation& today);

    // The largest loss against a weight of the period's window; none for the usual
    // weight, or when no earlier consultation lies in the window.
    const std::optional<MeasuredLoss>& loss(LossPeriod period) const;

    // LabelSUIVI: each earlier consultation, oldest first, "12/11/2026 : 60 kg"; one of
    // today's date "21/12/2026 : 56 kg (même jour, non comparée)".
    std::string listText() const;

    // LabelPERTEVALEUR: "11,67 % en 40 jours"; a gain reads "prise de poids 3,77 % en 20 jours".
    static std::string lossText(const MeasuredLoss& loss, const NumberFormat& format);
    // " en 40 jours", after a loss's percentage.
    static std::string intervalText(int days);
    // Why a period has no measured loss: "aucune pesée de 1 à 31 jours avant l'examen".
    static std::string noWeighingText(LossPeriod period);

    // Why `earlier` cannot be compared with `today`, in French: another patient (not
    // the same surname, first name and birth date; the box names the patient found),
    // an exam date after today's, a weight not given, or a date or weight that does
    // not read. None when it can.
    static std::optional<std::string> refusal(const Consultation& today, const Consultation& earlier);

    // What the follow-up keeps of a consultation: its date, weight, height, MNA score
    // and diagnosis line.
    static EarlierConsultation
    summary(const Consultation& consultation, const AssessmentState& state, const DiagnosisResult& diagnosis);

    // What the follow-up takes of a saved consultation of the patient: the earlier
    // consultations it lists and itself, as the calculations find it.
    static std::vector<EarlierConsultation> earlierOf(const Consultation& record, const NumberFormat& format);

    // The body-mass index of a consultation's weight and height; none when they do
    // not read or the height is zero.
    static std::optional<double> bodyMassIndex(const EarlierConsultation& consultation);

    // The weight curve and the body-mass index of `entries` (the earlier consultations
    // and today's, oldest first), each point at its date.
    static ChartContent curve(const std::vector<EarlierConsultation>& entries);

private:
    std::vector<EarlierConsultation> m_earlier;
    CivilDate m_exam;
    std::array<std::optional<MeasuredLoss>, 3> m_losses; // indexed by LossPeriod
};

} // namespace valdorane
