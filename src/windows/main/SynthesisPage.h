// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/UndernutritionDiagnosis.h"

#include <QWidget>

#include <array>

class FlatCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Synthese" page: the diagnosis of undernutrition by the HAS criteria, from the
// measurements, the period of the weight loss and the physician's ticks, beside the
// verdicts of the other pages. The period and the ticks are the page's own inputs,
// kept as the physician left them; the window evaluates them and fills the page.
class SynthesisPage : public QWidget {
    Q_OBJECT
public:
    // The chart titles of the "Clinique", "Biologique" and "Echelle" pages.
    struct Verdicts {
        QString clinique;
        QString biologique;
        QString echelle;
    };

    explicit SynthesisPage(QWidget* parent = nullptr);

    // The period and the ticks as the page holds them, with the identity's dates.
    valdorane::DiagnosisInputs inputs(const valdorane::CivilDate& birth, const valdorane::CivilDate& exam) const;

    // Sets the period and the ticks; the dates are the identity's.
    void setInputs(const valdorane::DiagnosisInputs& inputs);

    // Unticks CheckSARCOPENIE without a change to report: the window has already
    // taken the tick back from the consultation.
    void untickMuscle();
    // Whether LabelSARCOPENIEDECOCHEE says the muscle tick was taken back.
    void showMuscleUnticked(bool unticked);

    // Shows a diagnosis and the verdicts; the period and the ticks stay as they are.
    void setResult(const valdorane::DiagnosisResult& result, const Verdicts& verdicts);

    // LabelSUIVI: the earlier consultations compared with, "12/11/2026 : 60 kg ; …";
    // when those of another patient were dropped, it says so.
    void setFollowUp(const QString& list, bool dropped = false);

    // EditIPP: the hospital's patient number, as typed.
    QString ipp() const;
    void setIpp(const QString& ipp);

    // ButtonPATIENT and ButtonENVOYER: on, or off with the reason in their tooltip.
    void setPatientFile(const QString& unavailable);

    // The control that takes the focus when the page is opened: COMBOPERIODE.
    QWidget* firstControl() const;

signals:
    // The period or a tick changed.
    void inputsChanged();
    // "Dossier complet (PDF)…" was clicked.
    void dossierRequested();
    // "Enregistrer la consultation…", "Ouvrir une consultation…" were clicked.
    void saveRequested();
    void openRequested();
    // "Comparer à une consultation antérieure…" was clicked.
    void followUpRequested();
    // EditIPP was typed in.
    void ippEdited();
    // "Rechercher le patient…", "Envoyer au dossier patient" were clicked.
    void patientSearchRequested();
    void sendRequested();

private:
    // A measured criterion's row: its label, value, threshold and whether it is met.
    struct MeasuredRow {
        QLabel* label = nullptr;
        QLabel* value = nullptr;
        QLabel* threshold = nullptr;
        QLabel* state = nullptr;
    };
    // A ticked criterion and, for an etiologic one, the MNA hint beside it.
    struct TickedRow {
        FlatCheckBox* check = nullptr;
        QLabel* hint = nullptr;
    };

    // A band's heading and the headings of its value and threshold columns.
    struct BandHeadings {
        QLabel* heading = nullptr;
        QLabel* value = nullptr;
        QLabel* threshold = nullptr;
    };

    void buildHeader();
    void buildCriteria();
    void buildConclusion();
    // Places the rows the result has, band under band: at full height as long as they
    // fit, closed up when the measured losses add theirs.
    void arrange(const valdorane::DiagnosisResult& result);

    QLabel* m_age = nullptr;
    QLabel* m_referential = nullptr;
    QComboBox* m_period = nullptr;
    std::array<BandHeadings, 2> m_bands{}; // phenotypic, severity
    std::array<MeasuredRow, 9> m_measured{};
    std::array<TickedRow, 4> m_ticked{};
    QLabel* m_verdictsHeading = nullptr;
    std::array<QLabel*, 3> m_verdicts{};
    // The captions of the verdicts, then of the MNA score.
    std::array<QLabel*, 4> m_verdictCaptions{};
    QLabel* m_diagnosisHeading = nullptr;
    QLabel* m_screening = nullptr;      // LabelMNA
    QLabel* m_muscleUnticked = nullptr; // LabelSARCOPENIEDECOCHEE
    QLabel* m_diagnosis = nullptr;
    QLabel* m_code = nullptr; // LabelCIM10
    QLabel* m_bodyMassIndexConsistency = nullptr;
    QLabel* m_weightLossConsistency = nullptr;
    QPushButton* m_dossier = nullptr;
    QPushButton* m_followUp = nullptr;
    QLabel* m_followUpList = nullptr;
    // The list LabelSUIVI was last fitted to, and whether others had been dropped.
    QString m_fittedFollowUp;
    bool m_fittedDropped = false;
    QLineEdit* m_ipp = nullptr;
    QPushButton* m_patient = nullptr;
    QPushButton* m_send = nullptr;
};
