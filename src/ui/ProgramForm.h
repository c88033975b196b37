#pragma once

#include "AssessmentState.h"
#include "PrintCommand.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ChartView;
class FlatEdit;
class FlatRadioButton;
class MaskDateEdit;
class PictureBox;
class QComboBox;
class QStackedWidget;
class ResultField;
class SpinEdit;
class TFormuleForm;
class TProposForm;
class WindowForm;

// The main window: identity block, the three pages "Clinique", "Biologique" and
// "Echelle" with their inputs, results and charts, the command bar and the footer.
// It holds the assessment for the life of the program.
class Tprogramform : public QWidget {
    Q_OBJECT
public:
    // Where "Aide" and F1 go: the help system unless replaced.
    struct HelpCalls {
        std::function<void(QWidget*)> showIndex;
        std::function<void(QWidget*, int)> showContext;
    };

    explicit Tprogramform(QWidget* parent = nullptr);
    ~Tprogramform() override;

    const valdorane::AssessmentState& state() const { return m_state; }

    // The secondary windows, created once at start after this one.
    void setSecondaryWindows(TFormuleForm* formuleForm, TProposForm* proposForm);
    void setHelpCalls(HelpCalls calls);

    static QString quitQuestion();

public slots:
    // The calculations, bound to the inputs of their pages.
    void EDITTAILLEChange();
    void EDITALBUMINEChange();
    void FlatRadioButton1Click();

    // The command bar.
    void Image5Click();     // "Nouveau"
    void Image3Click();     // "Clinique"
    void Image4Click();     // "Biologie"
    void Image20Click();    // "Echelle"
    void Image11Click();    // "Imprimer"
    void Image2Click();     // "Formules"
    void Image7Click();     // "A propos"
    void Image9Click();     // "Aide"
    void PopupMenu1Popup(); // "Quitter" and the right-click hook

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildHeader();
    void buildIdentity();
    void buildNotebook();
    QWidget* buildCliniquePage();
    QWidget* buildBiologiquePage();
    QWidget* buildEchellePage();
    void buildCommandBar();
    void buildFooter();

    void runClinical();
    void runBiological();
    void runScreening();

    valdorane::AssessmentState m_state;

    FlatEdit* EditNOM = nullptr;
    FlatEdit* EditPRENOM = nullptr;
    MaskDateEdit* EditNAISSANCE = nullptr;
    MaskDateEdit* EditEXAMEN = nullptr;
    QStackedWidget* Notebook1 = nullptr;
    QComboBox* COMBOSEX = nullptr;
    ChartView* Chart1 = nullptr;
    ChartView* Chart2 = nullptr;
    ChartView* Chart3 = nullptr;

    std::unique_ptr<WindowForm> m_form;
    PrintCommand m_printCommand;
    HelpCalls m_help;
    TFormuleForm* m_formuleForm = nullptr;
    TProposForm* m_proposForm = nullptr;
    bool m_centred = false;
};
