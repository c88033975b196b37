// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/ProgramForm.h"

#include "assessment/ScreeningScale.h"
#include "assessment/WeightFollowUp.h"
#include "qtsupport/QtNumberFormat.h"
#include "qtsupport/Theme.h"
#include "record/ConsultationReader.h"
#include "record/RecordError.h"
#include "widgets/Accessibility.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"
#include "widgets/ErrorReporting.h"
#include "widgets/FlatEdit.h"
#include "widgets/FlatRadioButton.h"
#include "widgets/FooterNote.h"
#include "widgets/MaskDateEdit.h"
#include "widgets/PictureBox.h"
#include "widgets/SpinEdit.h"
#include "widgets/TypedEntry.h"
#include "widgets/WindowPlacement.h"
#include "windows/main/ConsultationFileCommand.h"
#include "windows/main/MainWindowControls.h"
#include "windows/main/MainWindowTexts.h"
#include "windows/main/PatientFileCommand.h"
#include "windows/main/PrintCommand.h"
#include "windows/main/SynthesisPage.h"
#include "windows/main/WindowForm.h"
#include "windows/secondary/FormuleForm.h"
#include "windows/secondary/ProposForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using valdorane::ResultChart;
using Page = valdorane::ConsultationResults::Page;

namespace {

using Handler = void (Tprogramform::*)();

// What each command of the bar runs, from its icon and from its keys alike.
constexpr std::pair<Command, Handler> commandHandlers[] = {
    {Command::Nouveau, &Tprogramform::Image5Click},
    {Command::Clinique, &Tprogramform::Image3Click},
    {Command::Biologie, &Tprogramform::Image4Click},
    {Command::Echelle, &Tprogramform::Image20Click},
    {Command::Synthese, &Tprogramform::Image21Click},
    {Command::Imprimer, &Tprogramform::Image11Click},
    {Command::Formules, &Tprogramform::Image2Click},
    {Command::APropos, &Tprogramform::Image7Click},
    {Command::Aide, &Tprogramform::Image9Click},
    {Command::Quitter, &Tprogramform::PopupMenu1Popup},
};

// A saved consultation to compare with; one that cannot be read is told in the
// follow-up's own words.
valdorane::Consultation readConsultationFile(const QString& path, const valdorane::NumberFormat& format)
{
    const std::optional<QByteArray> bytes = ConsultationFileCommand::recordBytes(path);
    if (!bytes)
        throw valdorane::RecordError(MainWindowTexts::followUpUnreadable);
    return valdorane::ConsultationReader::read(*bytes, format);
}

QString refusedText(const QString& path, const std::string& reason)
{
    return QString::fromUtf8(MainWindowTexts::followUpRefusedOpen) + QFileInfo(path).fileName() +
           QString::fromUtf8(MainWindowTexts::followUpRefusedClose) + QString::fromStdString(reason);
}

} // namespace

// ---- Creation -------------------------------------------------------------------

Tprogramform::Tprogramform(PrintServiceModule& printModule, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_consultation(MainWindowControls::consultationAtStart()), m_sheetSource{m_consultation,
                                                                               m_results,
                                                                               QtNumberFormat::system()}
{
    Accessibility::hideDecorationsIn(this);
    setObjectName(QStringLiteral("programform"));
    setWindowTitle(Theme::productTitle);
    setFixedSize(windowSize());
    setFont(Theme::msSansSerif(11));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Theme::windowGreen);
    setPalette(p);
    // Frameless: the banner and the background are its title bar.
    WindowPlacement::moveByBackground(this);

    m_controls = std::make_unique<MainWindowControls>(this);
    m_controls->setHiddenPagesBuilt([this] { connectHiddenPages(); });
    m_form = std::make_unique<WindowForm>(*m_controls, m_consultation, m_results);
    m_note = new FooterNote(this);
    m_printCommand =
        std::make_unique<PrintCommand>(this, *m_controls->Notebook1(), m_sheetSource, this, printModule, *m_note);
    m_patientFile = std::make_unique<PatientFileCommand>(
        this, *m_note, m_consultation, [this] { showFromPatientFile(); }, m_form->numberFormat());
    // Saved records name the patient's number in the hospital's system, once it is configured.
    valdorane::RecordSettings recordSettings;
    if (!m_patientFile->ippSystem().isEmpty())
        recordSettings.ippSystem = m_patientFile->ippSystem().toStdString();
    m_fileCommand = std::make_unique<ConsultationFileCommand>(this, recordSettings);
    FormCreate();
    readControls();
    // Bound after the start values are in, so that setting them runs nothing.
    connectHandlers();
    connectKeys();

    // F1 is taken before the focused control sees it.
    qApp->installEventFilter(this);
}

Tprogramform::~Tprogramform() = default;

// Each control's change writes the consultation first, then runs its handler. A
// value the user changed, confirmed or stepped is given for this patient; one the
// program itself sets (at start, from a record) is not.
void Tprogramform::connectHandlers()
{
    for (const IdentityField field : {IdentityField::EditNOM, IdentityField::EditPRENOM}) {
        connect(m_controls->identity(field), &QLineEdit::textChanged, this, &Tprogramform::readControls);
        connect(m_controls->identity(field), &QLineEdit::textChanged, this, &Tprogramform::COMBOPERIODEChange);
    }
    for (const valdorane::Input input : MainWindowControls::cliniqueSpins())
        connectSpin(input, &Tprogramform::EDITTAILLEChange);
    const auto sexGiven = [this] { valueGiven(valdorane::Input::COMBOSEX); };
    connect(m_controls->COMBOSEX(), &QComboBox::currentIndexChanged, this, sexGiven);
    connect(m_controls->COMBOSEX(), &QComboBox::currentIndexChanged, this, &Tprogramform::EDITTAILLEChange);
    // Chosen again as it was: given all the same.
    connect(m_controls->COMBOSEX(), &QComboBox::activated, this, sexGiven);
    for (MaskDateEdit* date : {m_controls->EditNAISSANCE(), m_controls->EditEXAMEN()}) {
        connect(date, &QLineEdit::textChanged, this, &Tprogramform::readControls);
        connect(date, &QLineEdit::textChanged, this, &Tprogramform::COMBOPERIODEChange);
    }

    for (const auto& [command, handler] : commandHandlers)
        connect(m_controls->command(command), &PictureBox::clicked, this, [this, handler = handler] {
            runCommand(handler);
        });
}

void Tprogramform::connectHiddenPages()
{
    // Built with their start values: a consultation loaded before shows here now.
    const bool loading = std::exchange(m_loading, true);
    m_controls->show(m_consultation);
    m_loading = loading;
    for (const valdorane::Input input : MainWindowControls::biologiqueSpins())
        connectSpin(input, &Tprogramform::EDITALBUMINEChange);
    for (int button = 1; button <= static_cast<int>(valdorane::answerCount); ++button) {
        connect(m_controls->answer(button), &FlatRadioButton::clicked, this, [this, button] { answerGiven(button); });
        connect(m_controls->answer(button), &FlatRadioButton::clicked, this, &Tprogramform::FlatRadioButton1Click);
    }
}

void Tprogramform::connectSpin(valdorane::Input input, void (Tprogramform::*calculation)())
{
    SpinEdit* spin = m_controls->spin(input);
    const auto given = [this, input] { valueGiven(input); };
    connect(spin, &QLineEdit::textChanged, this, given);
    connect(spin, &QLineEdit::textChanged, this, calculation);
    connect(spin, &SpinEdit::confirmed, this, given);
}

void Tprogramform::connectKeys()
{
    for (const auto& [command, handler] : commandHandlers) {
        // F1 is context help, taken before any shortcut sees it (eventFilter).
        if (command == Command::Aide || MainWindowControls::shortcut(command).isEmpty())
            continue;
        connectCommandKeys(MainWindowControls::shortcut(command), handler);
    }
    connectCommandKeys(QKeySequence::Save, &Tprogramform::ButtonENREGISTRERClick);
    connectCommandKeys(QKeySequence::Open, &Tprogramform::ButtonOUVRIRClick);
    connectCommandKeys(QKeySequence(QString::fromLatin1(MainWindowTexts::dossierKeys)),
                       &Tprogramform::ButtonDOSSIERClick);
    connectCommandKeys(QKeySequence(QString::fromLatin1(MainWindowTexts::followUpKeys)),
                       &Tprogramform::ButtonSUIVIClick);
    connectCommandKeys(QKeySequence(QString::fromLatin1(MainWindowTexts::patientKeys)),
                       &Tprogramform::ButtonPATIENTClick);
    connectCommandKeys(QKeySequence(QString::fromLatin1(MainWindowTexts::sendKeys)), &Tprogramform::ButtonENVOYERClick);
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, [this] { focusSpin(+1); });
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this), &QShortcut::activated, this, [this] {
        focusSpin(-1);
    });
}

void Tprogramform::connectCommandKeys(const QKeySequence& keys, void (Tprogramform::*handler)())
{
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, handler] { runCommand(handler); });
}

void Tprogramform::runCommand(void (Tprogramform::*handler)())
{
    if (pendingEntryApplied())
        (this->*handler)();
}

bool Tprogramform::pendingEntryApplied()
{
    // An entry closes when its field is hidden: only one of the page on screen can be open.
    for (SpinEdit* spin : m_controls->pageSpins(m_controls->Notebook1()->currentIndex()))
        if (TypedEntry* entry = spin->typedEntry())
            return entry->apply();
    return true;
}

void Tprogramform::focusSpin(int step)
{
    // The spin fields are no Tab stops: F6 and Shift+F6 go round those of the page.
    const std::vector<SpinEdit*> spins = m_controls->pageSpins(m_controls->Notebook1()->currentIndex());
    if (spins.empty())
        return;
    const auto count = static_cast<std::ptrdiff_t>(spins.size());
    const auto focused = std::find(spins.begin(), spins.end(), QApplication::focusWidget());
    const std::ptrdiff_t next = focused == spins.end() ? (step > 0 ? 0 : count - 1)
                                                       : ((focused - spins.begin() + step) % count + count) % count;
    // Not a Tab move, which would select the whole text.
    spins[static_cast<std::size_t>(next)]->setFocus(Qt::OtherFocusReason);
}

void Tprogramform::FormCreate()
{
    m_controls->EditEXAMEN()->setText(MaskDateEdit::dateText(QDate::currentDate()));
    m_controls->COMBOSEX()->setCurrentIndex(0);
}

void Tprogramform::readControls()
{
    take([] {});
}

void Tprogramform::valueGiven(valdorane::Input input)
{
    take([this, input] { m_consultation.enter(input); });
}

void Tprogramform::answerGiven(int button)
{
    // The selection as the buttons hold it when they notify: the click's own toggling
    // may not be over yet.
    take([this, button] {
        m_consultation.setOrigin(valdorane::ScreeningScale::answer(button).question, {valdorane::Origin::Entered});
    });
}

void Tprogramform::take(const std::function<void()>& given)
{
    if (m_loading)
        return;
    // Bound to the controls' own signals: no handler of ours is around it.
    ErrorReporting::guard(this, [&] {
        m_controls->read(m_consultation);
        given();
        // Earlier consultations of the patient whose identity was typed over go.
        m_consultation.followIdentity();
        diagnose();
    });
}

void Tprogramform::diagnose()
{
    m_results.diagnose(m_consultation, m_form->numberFormat());
    SynthesisPage* page = m_controls->synthesis();
    if (m_consultation.followAgeBand(m_results.diagnosis)) {
        if (page)
            page->untickMuscle();
        m_results.diagnose(m_consultation, m_form->numberFormat());
    }
    if (page)
        page->showMuscleUnticked(m_consultation.muscleUnticked());
}

void Tprogramform::loadConsultation(const valdorane::Consultation& consultation)
{
    // The pages not built yet take it when they are.
    m_consultation = consultation;
    m_loading = true;
    m_controls->show(consultation);
    m_loading = false;
    // What the controls show is the consultation; its origins and earlier ones have no control.
    m_controls->read(m_consultation);

    // As at start: nothing calculated, then the "Clinique" page.
    m_results = {};
    m_controls->clearResults();
    diagnose();
    m_controls->Notebook1()->setCurrentIndex(0);
    EDITTAILLEChange();
    m_controls->chart(ResultChart::Chart1)->setFocus(Qt::OtherFocusReason);
}

void Tprogramform::setSecondaryWindows(TFormuleForm* formuleForm, TProposForm* proposForm)
{
    m_formuleForm = formuleForm;
    m_proposForm = proposForm;
}

void Tprogramform::setHelpCalls(HelpCalls calls)
{
    m_help = std::move(calls);
}

QString Tprogramform::quitQuestion()
{
    return QString::fromUtf8(MainWindowTexts::quitQuestion) + QString(11, u' ');
}

QString Tprogramform::quitQuestionWhilePrinting()
{
    return QString::fromUtf8(MainWindowTexts::quitWhilePrinting) + u'\n' + quitQuestion();
}

// ---- Calculations -----------------------------------------------------------------

void Tprogramform::calculate(Page page)
{
    try {
        m_results.calculate(page, *m_form);
    } catch (...) {
        diagnose();
        throw;
    }
    diagnose();
}

void Tprogramform::EDITTAILLEChange()
{
    if (!m_loading)
        ErrorReporting::guard(this, [this] { calculate(Page::Clinique); });
}

void Tprogramform::EDITALBUMINEChange()
{
    if (!m_loading)
        ErrorReporting::guard(this, [this] { calculate(Page::Biologique); });
}

void Tprogramform::FlatRadioButton1Click()
{
    if (m_loading)
        return;
    ErrorReporting::guard(this, [this] {
        const ChartView* chart = m_controls->chart(ResultChart::Chart3);
        const QString before = chart->spokenDescription();
        calculate(Page::Echelle);
        // The focused answer does not tell the total it leads to: a new one is told at once.
        if (chart->spokenDescription() != before)
            Accessibility::announce(this,
                                    chart->spokenDescription() +
                                        QString::fromUtf8(MainWindowTexts::spokenVerdictSeparator) + chart->title());
    });
}

SynthesisPage* Tprogramform::synthesisPage()
{
    if (SynthesisPage* page = m_controls->synthesis())
        return page;
    SynthesisPage* page = m_controls->buildSynthesis();
    // Built with the start period and ticks: the consultation's go in before it is bound.
    page->setInputs(m_consultation.diagnosisInputs());
    page->setIpp(QString::fromStdString(m_consultation.ipp));
    page->showMuscleUnticked(m_consultation.muscleUnticked());
    connect(page, &SynthesisPage::inputsChanged, this, &Tprogramform::readControls);
    connect(page, &SynthesisPage::inputsChanged, this, &Tprogramform::COMBOPERIODEChange);
    connect(page, &SynthesisPage::dossierRequested, this, &Tprogramform::ButtonDOSSIERClick);
    connect(page, &SynthesisPage::saveRequested, this, &Tprogramform::ButtonENREGISTRERClick);
    connect(page, &SynthesisPage::openRequested, this, &Tprogramform::ButtonOUVRIRClick);
    connect(page, &SynthesisPage::followUpRequested, this, &Tprogramform::ButtonSUIVIClick);
    connect(page, &SynthesisPage::ippEdited, this, &Tprogramform::EditIPPChange);
    page->setPatientFile(m_patientFile->unavailable());
    connect(page, &SynthesisPage::patientSearchRequested, this, &Tprogramform::ButtonPATIENTClick);
    connect(page, &SynthesisPage::sendRequested, this, &Tprogramform::ButtonENVOYERClick);
    return page;
}

void Tprogramform::EditIPPChange()
{
    // Another number is another patient than the one the server gave.
    take([this] { m_consultation.patientReference.clear(); });
}

void Tprogramform::COMBOPERIODEChange()
{
    if (m_loading)
        return;
    // Off screen the page waits for its command, which fills it afresh.
    if (m_controls->synthesis() && m_controls->Notebook1()->currentWidget() == m_controls->synthesis())
        ErrorReporting::guard(this, [this] { fillSynthesis(); });
}

void Tprogramform::fillSynthesis()
{
    // The very result the synthesis sheet prints.
    const auto verdict = [this](ResultChart chart) { return QString::fromStdString(m_results.chart(chart).verdict); };
    m_controls->synthesis()->setResult(
        m_results.diagnosis,
        {verdict(ResultChart::Chart1), verdict(ResultChart::Chart2), verdict(ResultChart::Chart3)});
    m_controls->synthesis()->setFollowUp(QString::fromStdString(valdorane::WeightFollowUp(m_consultation).listText()),
                                         m_consultation.earlierDropped());
}

void Tprogramform::compareWith(const QStringList& files)
{
    using valdorane::WeightFollowUp;
    const valdorane::NumberFormat format = m_form->numberFormat();
    // Every file read and checked before anything changes: one refused, none taken.
    std::vector<valdorane::EarlierConsultation> earlier;
    for (const QString& path : files) {
        std::optional<valdorane::Consultation> read;
        try {
            read = readConsultationFile(path, format);
        } catch (const valdorane::RecordError& error) {
            return Dialogs::showError(this, refusedText(path, error.what()));
        }
        if (const std::optional<std::string> refusal = WeightFollowUp::refusal(m_consultation, *read))
            return Dialogs::showError(this, refusedText(path, *refusal));
        const std::vector<valdorane::EarlierConsultation> found = WeightFollowUp::earlierOf(*read, format);
        earlier.insert(earlier.end(), found.begin(), found.end());
    }
    const std::size_t left = m_consultation.addEarlier(earlier);
    // The measured losses are alternatives of their own: the period the physician chose
    // for the loss against the usual weight stays chosen.
    diagnose();
    synthesisPage();
    fillSynthesis();
    if (left > 0)
        Dialogs::showNotice(
            this,
            QString::fromUtf8(MainWindowTexts::earlierLeftOpen).arg(valdorane::Consultation::maxEarlier).arg(left));
}

// ---- Commands ---------------------------------------------------------------------

void Tprogramform::Image5Click()
{
    if (mayLoseConsultation())
        startNextConsultation();
}

void Tprogramform::startNextConsultation()
{
    // The identity emptied, and the exam date of a record back to today; every other
    // field shows what it showed, given for nobody now.
    m_loading = true;
    m_controls->identity(IdentityField::EditNOM)->setText(QString());
    m_controls->identity(IdentityField::EditPRENOM)->setText(QString());
    m_controls->EditNAISSANCE()->setText(QString());
    if (m_consultation.wasOpened())
        m_controls->EditEXAMEN()->setText(MaskDateEdit::dateText(QDate::currentDate()));
    m_controls->read(m_consultation);
    m_consultation.startNext();
    // Nothing of the last patient's judgement, nor his number, stays.
    if (SynthesisPage* page = m_controls->synthesis()) {
        page->setInputs(m_consultation.diagnosisInputs());
        page->setIpp({});
    }
    m_loading = false;
    // The diagnosis without them, on the page if it is on screen.
    ErrorReporting::guard(this, [this] { diagnose(); });
    COMBOPERIODEChange();
    m_controls->identity(IdentityField::EditNOM)->setFocus(Qt::OtherFocusReason);
}

QString Tprogramform::unsavedQuestion() const
{
    const QString name = QString::fromStdString(m_consultation.surname).trimmed() + u' ' +
                         QString::fromStdString(m_consultation.firstName).trimmed();
    return name.trimmed().isEmpty() ? QString::fromUtf8(MainWindowTexts::unsavedUnnamed)
                                    : QString::fromUtf8(MainWindowTexts::unsavedOpen) + name.trimmed() +
                                          QString::fromUtf8(MainWindowTexts::unsavedClose);
}

bool Tprogramform::mayLoseConsultation(const QString& before)
{
    if (!m_consultation.needsSaving())
        return true;
    switch (Dialogs::askToSave(this, before + unsavedQuestion())) {
    case Dialogs::SaveAnswer::Save:
        return saveConsultation();
    case Dialogs::SaveAnswer::Discard:
        return true;
    case Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

void Tprogramform::Image3Click()
{
    m_controls->Notebook1()->setCurrentIndex(0);
    m_controls->chart(ResultChart::Chart1)->setFocus(Qt::OtherFocusReason);
}

void Tprogramform::Image4Click()
{
    // A failing calculation leaves the page switched and the focus where it was.
    ErrorReporting::guard(this, [this] {
        m_controls->buildHiddenPages();
        m_controls->Notebook1()->setCurrentIndex(1);
        calculate(Page::Biologique);
        m_controls->chart(ResultChart::Chart2)->setFocus(Qt::OtherFocusReason);
    });
}

void Tprogramform::Image20Click()
{
    ErrorReporting::guard(this, [this] {
        m_controls->buildHiddenPages();
        m_controls->Notebook1()->setCurrentIndex(2);
        calculate(Page::Echelle);
        m_controls->chart(ResultChart::Chart3)->setFocus(Qt::OtherFocusReason);
    });
}

void Tprogramform::Image21Click()
{
    // The three calculations in their pages' order; a failure stops there and the
    // page keeps what it showed.
    ErrorReporting::guard(this, [this] {
        SynthesisPage* page = synthesisPage();
        m_controls->Notebook1()->setCurrentWidget(page);
        calculate(Page::Clinique);
        calculate(Page::Biologique);
        calculate(Page::Echelle);
        fillSynthesis();
        page->firstControl()->setFocus(Qt::OtherFocusReason);
    });
}

void Tprogramform::Image11Click()
{
    ErrorReporting::guard(this, [this] { m_printCommand->run(); });
}

void Tprogramform::Image2Click()
{
    if (m_formuleForm)
        m_formuleForm->exec();
}

void Tprogramform::Image7Click()
{
    if (m_proposForm)
        m_proposForm->exec();
}

void Tprogramform::Image9Click()
{
    if (m_help.showIndex)
        m_help.showIndex(this);
}

void Tprogramform::ButtonDOSSIERClick()
{
    ErrorReporting::guard(this, [this] { m_printCommand->saveDossier(); });
}

void Tprogramform::ButtonENREGISTRERClick()
{
    ErrorReporting::guard(this, [this] { saveConsultation(); });
}

bool Tprogramform::saveConsultation()
{
    // Every page's results, whichever were opened: the record is the whole consultation.
    const valdorane::NumberFormat format = m_form->numberFormat();
    const std::optional<QString> saved =
        m_fileCommand->save(m_consultation, valdorane::ConsultationResults::of(m_consultation, format), format);
    if (!saved)
        return false;
    const QString name = QFileInfo(*saved).fileName();
    m_consultation.markSaved(name.toStdString());
    m_note->showForAWhile(ConsultationFileCommand::savedNote(name));
    return true;
}

void Tprogramform::ButtonOUVRIRClick()
{
    ErrorReporting::guard(this, [this] {
        if (!mayLoseConsultation())
            return;
        // A refused file has changed nothing.
        if (const auto opened = m_fileCommand->open(m_form->numberFormat())) {
            loadConsultation(opened->consultation);
            m_consultation.markOpened(QFileInfo(opened->path).fileName().toStdString());
        }
    });
}

QString Tprogramform::pendingLoss() const
{
    QString loss =
        m_printCommand->isPrinting() ? QString::fromUtf8(MainWindowTexts::quitWhilePrinting) + u'\n' : QString();
    if (const QString exchange = m_patientFile->quitLoss(); !exchange.isEmpty())
        loss += exchange + u'\n';
    return loss;
}

void Tprogramform::ButtonPATIENTClick()
{
    ErrorReporting::guard(this, [this] { m_patientFile->findPatient(); });
}

void Tprogramform::ButtonENVOYERClick()
{
    ErrorReporting::guard(this, [this] { m_patientFile->send(); });
}

void Tprogramform::showFromPatientFile()
{
    const valdorane::Consultation changed = m_consultation;
    loadConsultation(changed);
    Image21Click();
}

QString Tprogramform::currentQuitQuestion() const
{
    // What quitting now would lose, then the question.
    return pendingLoss() + quitQuestion();
}

void Tprogramform::ButtonSUIVIClick()
{
    ErrorReporting::guard(this, [this] {
        // The diagnosis it changes is on the synthesis page: it comes on screen first.
        if (m_controls->Notebook1()->currentWidget() != m_controls->synthesis())
            Image21Click();
        const QStringList files = Dialogs::openFileNames(this,
                                                         QString::fromUtf8(MainWindowTexts::followUpDialogTitle),
                                                         QString::fromUtf8(MainWindowTexts::consultationFilter),
                                                         QStringLiteral("FollowUpOpenDialog"));
        if (!files.isEmpty())
            compareWith(files);
    });
}

void Tprogramform::PopupMenu1Popup()
{
    // Work not saved is asked about instead of the plain question: whatever the answer
    // but "Annuler", the user has said what quitting is to do.
    if (m_consultation.needsSaving() ? mayLoseConsultation(pendingLoss())
                                     : Dialogs::confirm(this, currentQuitQuestion()))
        quit();
}

void Tprogramform::quit()
{
    // The application closes its windows on the way out: this one goes without asking again.
    m_quitAgreed = true;
    QCoreApplication::quit();
}

// ---- Window events ----------------------------------------------------------------

void Tprogramform::setVisible(bool visible)
{
    // Centred before the first showing makes the native window, so that it is made
    // where it stays: moving a window already made costs round trips to the X server
    // before the first paint.
    if (visible && !m_centred) {
        m_centred = true;
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::setVisible(visible);
}

void Tprogramform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Before the first paint, so the "Clinique" page never shows an empty chart.
    EDITTAILLEChange();
    m_controls->chart(ResultChart::Chart1)->setFocus(Qt::OtherFocusReason);
}

namespace {

// Queued behind everything else already waiting, the first paint's flush included.
const auto buildHiddenPagesEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

void Tprogramform::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // What the first look does not show is built once it has been painted.
    if (!m_controls->hiddenPagesBuilt() && !m_hiddenPagesQueued) {
        m_hiddenPagesQueued = true;
        QCoreApplication::postEvent(this, new QEvent(buildHiddenPagesEvent), Qt::LowEventPriority);
    }
}

void Tprogramform::customEvent(QEvent* event)
{
    if (event->type() == buildHiddenPagesEvent)
        ErrorReporting::guard(this, [this] { m_controls->buildHiddenPages(); });
    else
        QWidget::customEvent(event);
}

void Tprogramform::closeEvent(QCloseEvent* event)
{
    // The desktop's close ends the program without a question, unless work would be lost
    // or an exchange with the patient's file is on its way. A typed entry still open is
    // applied first, as by a command: its value is work too.
    const auto refused = [this] {
        return m_consultation.needsSaving()
                   ? !mayLoseConsultation(pendingLoss())
                   : m_patientFile->isRunning() && !Dialogs::confirm(this, currentQuitQuestion());
    };
    if (!m_quitAgreed && (!pendingEntryApplied() || refused()))
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void Tprogramform::contextMenuEvent(QContextMenuEvent* event)
{
    // Whatever no text field answered with its edit menu ends here.
    event->accept();
    runCommand(&Tprogramform::PopupMenu1Popup);
}

bool Tprogramform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isActiveWindow()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto held = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_F1 && held == Qt::NoModifier) {
            if (m_help.showContext)
                m_help.showContext(this, 0);
            return true;
        }
        if (key->key() == Qt::Key_F10 && held == Qt::ShiftModifier && !QApplication::activePopupWidget()) {
            requestMenuFromKeyboard();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tprogramform::requestMenuFromKeyboard()
{
    // Shift+F10 is the menu key's twin: the same request, which the window passes to
    // the focused control first, once the key has been handled.
    QCoreApplication::postEvent(windowHandle(),
                                new QContextMenuEvent(QContextMenuEvent::Keyboard, QPoint(), mapToGlobal(QPoint())));
}
