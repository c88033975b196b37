// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/Consultation.h"

#include <array>
#include <functional>
#include <vector>

class ChartView;
class FlatEdit;
class FlatRadioButton;
class MaskDateEdit;
class PictureBox;
class QComboBox;
class QKeySequence;
class QStackedWidget;
class QWidget;
class ResultField;
class SpinEdit;
class SynthesisPage;

// The identity block above the notebook.
enum class IdentityField { EditNOM, EditPRENOM, EditNAISSANCE, EditEXAMEN };

// The commands of the bar under the notebook, left to right.
enum class Command { Nouveau, Clinique, Biologie, Echelle, Synthese, Imprimer, Formules, APropos, Aide, Quitter };

// Every control of the main window, typed, as its control table built them: the
// handlers, the calculations and the print command reach the controls through
// here, never by name.
class MainWindowControls {
public:
    // Builds the header, identity block, notebook pages, command bar and footer
    // inside window, with their start texts; connects nothing. The "Biologique" and
    // "Echelle" pages stand empty until buildHiddenPages().
    explicit MainWindowControls(QWidget* window);

    // Fills the two pages hidden at start, once: the window calls it after its first
    // paint, and any request for one of their controls before then does it at once,
    // so every reader finds them. The tab order is the one a build at start would give.
    void buildHiddenPages();
    bool hiddenPagesBuilt() const { return m_hiddenPagesBuilt; }
    // Runs once the two pages are filled, with their start values in.
    void setHiddenPagesBuilt(std::function<void()> handler) { m_hiddenPagesHandler = std::move(handler); }

    FlatEdit* identity(IdentityField field) const;
    MaskDateEdit* EditNAISSANCE() const;
    MaskDateEdit* EditEXAMEN() const;
    QStackedWidget* Notebook1() const { return m_notebook; }
    QComboBox* COMBOSEX() const { return m_sex; }
    // Every input but COMBOSEX is a spin field.
    SpinEdit* spin(valdorane::Input input) const;
    ResultField* result(valdorane::Output output) const;
    ChartView* chart(valdorane::ResultChart chart) const;
    // button: 1 to 19, the N of FlatRadioButtonN.
    FlatRadioButton* answer(int button) const;
    PictureBox* command(Command command) const;
    // The fourth page, "Synthese", built on its first showing (nullptr before): few
    // consultations need it, and it would cost every start.
    SynthesisPage* synthesis() const { return m_synthesis; }
    // Builds it, as the notebook's fourth page, if it is not yet; returns it.
    SynthesisPage* buildSynthesis();
    // The keys of a command, given in its tooltip and accessible description.
    static QKeySequence shortcut(Command command);

    // What the controls show, into the consultation: those not built yet leave what
    // it holds. Reading builds nothing.
    void read(valdorane::Consultation& consultation) const;
    // The consultation into the controls built so far; the others take it when built.
    void show(const valdorane::Consultation& consultation);
    // Every result field and chart built so far emptied, as before any calculation.
    void clearResults();
    // What the controls built after the start hold then: the start texts of the
    // "Biologique" spin fields and the answers selected at start.
    static valdorane::Consultation consultationAtStart();

    // The spin fields of the page at this index of Notebook1, top to bottom.
    std::vector<SpinEdit*> pageSpins(int page) const;
    // The spin fields of one page, top to bottom.
    static const std::array<valdorane::Input, 5>& cliniqueSpins();
    static const std::array<valdorane::Input, 6>& biologiqueSpins();

private:
    void buildHeader(QWidget* window);
    void buildIdentity(QWidget* window);
    void buildNotebook(QWidget* window);
    QWidget* buildCliniquePage();
    void fillBiologiquePage(QWidget* page);
    void fillEchellePage(QWidget* page);
    // Logically const: the controls exist for every reader, built at first need.
    void needHiddenPages() const;
    void buildCommandBar(QWidget* window);
    void buildFooter(QWidget* window);

    std::array<FlatEdit*, 4> m_identity{};
    QStackedWidget* m_notebook = nullptr;
    QComboBox* m_sex = nullptr;
    std::array<SpinEdit*, valdorane::inputCount> m_spins{}; // by Input; none at COMBOSEX
    std::array<ResultField*, valdorane::outputCount> m_results{};
    std::array<ChartView*, valdorane::chartCount> m_charts{};
    std::array<FlatRadioButton*, valdorane::answerCount> m_answers{};
    std::array<PictureBox*, 10> m_commands{};
    SynthesisPage* m_synthesis = nullptr;
    std::array<QWidget*, 2> m_hiddenPages{}; // "Biologique", "Echelle"
    bool m_hiddenPagesBuilt = false;
    std::function<void()> m_hiddenPagesHandler;
};
