// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentState.h"
#include "assessment/Consultation.h"
#include "assessment/ConsultationResults.h"
#include "printing/SheetSource.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ConsultationFileCommand;
class FooterNote;
class MainWindowControls;
class PatientFileCommand;
class PrintCommand;
class PrintServiceModule;
class QKeySequence;
class SynthesisPage;
class TFormuleForm;
class TProposForm;
class WindowForm;

// The main window: identity block, the three pages "Clinique", "Biologique" and
// "Echelle" with their inputs, results and charts, the "Synthese" page that draws
// the diagnosis from them, the command bar and the footer.
// It holds one consultation for the life of the program, written from the controls
// as the user changes them, and what the calculations made of it; the sheets read
// both, never the controls. Its controls come from its control table
// (MainWindowControls); this class holds the handlers.
class Tprogramform : public QWidget {
    Q_OBJECT
public:
    // Where "Aide" and F1 go.
    struct HelpCalls {
        std::function<void(QWidget*)> showIndex;
        std::function<void(QWidget*, int)> showContext;
    };

    // printModule: where "Imprimer" finds the print service; it outlives the window.
    explicit Tprogramform(PrintServiceModule& printModule, QWidget* parent = nullptr);
    ~Tprogramform() override;

    const valdorane::AssessmentState& state() const { return m_results.state; }
    const MainWindowControls& controls() const { return *m_controls; }
    // The consultation as the controls show it, with the earlier ones it came with.
    const valdorane::Consultation& consultation() const { return m_consultation; }
    // What the calculations made of it, page by page as they ran, and the diagnosis.
    const valdorane::ConsultationResults& results() const { return m_results; }
    // Shows a consultation: the identity, every input, the answers, the ticks and the
    // period into the controls, its earlier consultations kept; then the "Clinique"
    // page calculated as at start, the other pages calculated when opened.
    void loadConsultation(const valdorane::Consultation& consultation);
    // What the sheets are filled from.
    const SheetSource& sheetSource() const { return m_sheetSource; }
    const PrintCommand& printCommand() const { return *m_printCommand; }

    // The secondary windows, created once at start after this one.
    void setSecondaryWindows(TFormuleForm* formuleForm, TProposForm* proposForm);
    void setHelpCalls(HelpCalls calls);

    static QString quitQuestion();
    // Asked instead while a sheet is on its way to the printer.
    static QString quitQuestionWhilePrinting();
    const PatientFileCommand& patientFileCommand() const { return *m_patientFile; }
    // Fixed: every control has its place in it.
    static QSize windowSize() { return {769, 566}; }
    // The quit question as it is asked now, when nothing given for the patient would
    // be lost: while a sheet is printing, it first says that it would be.
    QString currentQuitQuestion() const;
    // Asked instead when the consultation holds values given for the patient that are
    // not saved: "La consultation de NOM Prénom n'est pas enregistrée."
    QString unsavedQuestion() const;

public slots:
    // The calculations, bound to the inputs of their pages.
    void EDITTAILLEChange();
    void EDITALBUMINEChange();
    void FlatRadioButton1Click();
    // The synthesis, evaluated again from the assessment when its page is on screen:
    // bound to the period, the ticks and the two dates.
    void COMBOPERIODEChange();
    void EditIPPChange();

    // The command bar.
    void Image5Click();     // "Nouveau"
    void Image3Click();     // "Clinique"
    void Image4Click();     // "Biologie"
    void Image20Click();    // "Echelle"
    void Image21Click();    // "Synthèse"
    void Image11Click();    // "Imprimer"
    void Image2Click();     // "Formules"
    void Image7Click();     // "A propos"
    void Image9Click();     // "Aide"
    void PopupMenu1Popup(); // "Quitter" and the right-click hook
    // "Dossier complet (PDF)…" (Ctrl+D) on the "Synthese" page: the four sheets in one PDF file.
    void ButtonDOSSIERClick();
    // "Enregistrer la consultation…" (Ctrl+S) and "Ouvrir une consultation…" (Ctrl+O),
    // also on the "Synthese" page: the consultation record.
    void ButtonENREGISTRERClick();
    void ButtonOUVRIRClick();
    // "Comparer à une consultation antérieure…" (Ctrl+Shift+O) on the "Synthese" page:
    // saved consultations of the same patient, their dates and weights kept beside
    // today's; the weight-loss criterion then reads the loss over the real interval.
    void ButtonSUIVIClick();
    // "Rechercher le patient…" (Ctrl+Shift+F) and "Envoyer au dossier patient"
    // (Ctrl+Shift+E) on the "Synthese" page: the patient's file on the hospital's server.
    void ButtonPATIENTClick();
    void ButtonENVOYERClick();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // The one place the consultation is written: a control changed. valueGiven and
    // answerGiven: the user changed, confirmed or stepped that value, or clicked that
    // answer, which gives it for this patient.
    void readControls();
    void valueGiven(valdorane::Input input);
    void answerGiven(int button);
    void take(const std::function<void()>& given);
    // One page's calculation, then the diagnosis from the numbers as they stand. A
    // muscle tick the age band no longer stands for is taken back, and the page says so.
    void calculate(valdorane::ConsultationResults::Page page);
    void diagnose();
    void connectHandlers();
    void connectSpin(valdorane::Input input, void (Tprogramform::*calculation)());
    // "Nouveau" once the user agreed: the next patient's consultation.
    void startNextConsultation();
    // Whether the consultation may go: nothing given is unsaved, or the user saved it
    // or chose not to. before: what the question says first.
    bool mayLoseConsultation(const QString& before = {});
    // Through the save dialog; the note says where it went. False when not saved.
    bool saveConsultation();
    // What quitting now would lose, each followed by a line break: "Une fiche est en
    // cours d'impression…" while a sheet prints, what the exchange under way would.
    QString pendingLoss() const;
    // The patient's file changed the consultation: the window shows it, on the
    // "Synthese" page where the commands are.
    void showFromPatientFile();
    // The user said to end the program: the application is asked to.
    void quit();
    // Those of "Biologique" and "Echelle", once they are built.
    void connectHiddenPages();
    // The synthesis page, built and connected on its first showing.
    SynthesisPage* synthesisPage();
    void fillSynthesis();
    // The earlier consultations of the files chosen, or the box that says why one is
    // refused and nothing changed.
    void compareWith(const QStringList& files);
    // Ctrl+N, Ctrl+1 to 3, Ctrl+P, Ctrl+F and Ctrl+Q run their commands; F6 and
    // Shift+F6 reach the spin fields of the page.
    void connectKeys();
    void connectCommandKeys(const QKeySequence& keys, void (Tprogramform::*handler)());
    // A command from the bar, the keys or the right click, run once a typed entry still
    // open is applied as Enter applies it, so that it acts on the value the screen
    // shows. An entry refused keeps its box told, stays open, and the command is not run.
    void runCommand(void (Tprogramform::*handler)());
    bool pendingEntryApplied();
    void focusSpin(int step);
    void requestMenuFromKeyboard();

    valdorane::Consultation m_consultation;
    valdorane::ConsultationResults m_results;
    SheetSource m_sheetSource;
    std::unique_ptr<MainWindowControls> m_controls;
    std::unique_ptr<WindowForm> m_form;
    std::unique_ptr<PrintCommand> m_printCommand;
    std::unique_ptr<PatientFileCommand> m_patientFile;
    std::unique_ptr<ConsultationFileCommand> m_fileCommand;
    FooterNote* m_note = nullptr;
    HelpCalls m_help;
    TFormuleForm* m_formuleForm = nullptr;
    TProposForm* m_proposForm = nullptr;
    bool m_centred = false;
    bool m_hiddenPagesQueued = false;
    // While a consultation goes into the controls: their changes write and run nothing.
    bool m_loading = false;
    // The user agreed to end the program: closing the window asks nothing more.
    bool m_quitAgreed = false;
};
