// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/MainWindowControls.h"

#include "assessment/InputFields.h"
#include "assessment/OutputFields.h"
#include "assessment/ScreeningScale.h"
#include "chart/ChartStyle.h"
#include "qtsupport/QtNumberFormat.h"
#include "qtsupport/Theme.h"
#include "widgets/Accessibility.h"
#include "widgets/AccessibleList.h"
#include "widgets/BandPanel.h"
#include "widgets/ChartView.h"
#include "widgets/FlatComboBox.h"
#include "widgets/FlatEdit.h"
#include "widgets/FlatRadioButton.h"
#include "widgets/LinkLabel.h"
#include "widgets/MaskDateEdit.h"
#include "widgets/PictureBox.h"
#include "widgets/RadioGroup.h"
#include "widgets/ResultField.h"
#include "widgets/RuleLabel.h"
#include "widgets/SpinEdit.h"
#include "widgets/WindowLabel.h"
#include "windows/main/MainWindowTexts.h"
#include "windows/main/SynthesisPage.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QStackedWidget>

#include <stdexcept>
#include <utility>

using valdorane::Input;
using valdorane::Output;
using valdorane::ResultChart;

namespace {

// ---- The control table ------------------------------------------------------------
// The spin fields come from the domain's InputFields, whose bounds the record shares.

// The result fields, their captions and units from the domain's OutputFields.
constexpr Output cliniqueResults[] = {
    Output::EDITPERTEPOIDS, Output::EDITPERTE, Output::EDITIMC, Output::EDITCIRCONFERENCE, Output::EDITMUSCULAIRE};
constexpr Output biologiqueResults[] = {
    Output::EDITNRI, Output::EDITPINI, Output::EDITELMORE, Output::EDITJONG, Output::EDITRAINEY};

struct CommandEntry {
    Command command;
    const char* icon;
    const char* picture;
    const char* caption;
    const char* captionLabel;
    const char* keys; // its shortcut, in portable text
};

constexpr CommandEntry commands[] = {
    {Command::Nouveau, "Image5", "icon-nouveau", "Nouveau", "Label53", "Ctrl+N"},
    {Command::Clinique, "Image3", "icon-clinique", "Clinique", "Label30", "Ctrl+1"},
    {Command::Biologie, "Image4", "icon-biologie", "Biologie", "Label29", "Ctrl+2"},
    {Command::Echelle, "Image20", "icon-echelle", "Echelle", "Label12", "Ctrl+3"},
    {Command::Synthese, "Image21", "icon-synthese", "Synthèse", "Label70", "Ctrl+4"},
    {Command::Imprimer, "Image11", "icon-imprimer", "Imprimer", "Label27", "Ctrl+P"},
    {Command::Formules, "Image2", "icon-formules", "Formules", "Label48", "Ctrl+F"},
    {Command::APropos, "Image7", "icon-apropos", "A propos", "Label25", "Ctrl+I"},
    {Command::Aide, "Image9", "icon-aide", "Aide", "Label26", "F1"},
    {Command::Quitter, "Image6", "icon-quitter", "Quitter", "Label63", "Ctrl+Q"},
};

// The left part of the "Clinique" and "Biologique" pages: one row per input or result.
constexpr int rowTop = 6;
constexpr int rowPitch = 23;
constexpr int fieldHeight = 19;
constexpr int labelLeft = 16;
constexpr int labelWidth = 180;
constexpr int fieldLeft = 196;
constexpr int fieldWidth = 124;
constexpr int unitLeft = 326;
constexpr int unitWidth = 60;

// ---- Building -----------------------------------------------------------------------

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A row of underscores beside a band: the white line along the band's edge, at line
// (window coordinates) across the whole window.
QLabel* makeRule(QWidget* parent, const char* name, int top, int line)
{
    auto* rule = new RuleLabel(QString(80, u'_'), line - top, parent);
    rule->setObjectName(QString::fromLatin1(name));
    Accessibility::setDecorative(rule);
    rule->setFont(Theme::msSansSerif(19));
    QPalette p = rule->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    rule->setPalette(p);
    rule->setGeometry(0, top, 769, 25);
    return rule;
}

// Built inside the notebook: a page built alone and then handed over would have
// every control's font and palette resolved afresh.
QWidget* makePage(const QString& name, QWidget* notebook)
{
    auto* page = new QWidget(notebook);
    page->setObjectName(name);
    page->setAccessibleName(name);
    page->setAutoFillBackground(true);
    return page;
}

// Controls made after the window's others join the end of its focus chain: this
// moves each page's controls back to right after the page, one by one in the order
// they were made, which is where a build at start would have put them. Qt moves only
// widgets that take the focus, and leaves one in place when no such widget lies
// between, so every widget of the window takes it while they are moved.
void placeInFocusChain(QWidget* window, const std::array<QWidget*, 2>& pages)
{
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> policies;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window)
            policies.emplace_back(widget, widget->focusPolicy());
    for (const auto& [widget, policy] : policies)
        widget->setFocusPolicy(Qt::TabFocus);
    for (QWidget* page : pages) {
        QWidget* previous = page;
        for (QWidget* control : page->findChildren<QWidget*>()) {
            QWidget::setTabOrder(previous, control);
            previous = control;
        }
    }
    for (const auto& [widget, policy] : policies)
        widget->setFocusPolicy(policy);
}

int rowY(int row)
{
    return rowTop + row * rowPitch;
}

struct RowLabels {
    QLabel* caption;
    const char* unit;

    // The caption names the field for assistive technology, the unit describes it.
    void describe(QWidget* field) const
    {
        caption->setBuddy(field);
        field->setAccessibleDescription(utf8(unit));
    }
};

RowLabels addRowLabels(QWidget* page, int row, const char* label, const char* unit)
{
    QLabel* caption =
        makeLabel(page, utf8(label), QRect(labelLeft, rowY(row), labelWidth, fieldHeight), Theme::arial(11));
    if (*unit)
        makeLabel(page, utf8(unit), QRect(unitLeft, rowY(row), unitWidth, fieldHeight), Theme::arial(11));
    return {caption, unit};
}

} // namespace

MainWindowControls::MainWindowControls(QWidget* window)
{
    buildHeader(window);
    buildIdentity(window);
    buildNotebook(window);
    buildCommandBar(window);
    buildFooter(window);
}

void MainWindowControls::buildHeader(QWidget* window)
{
    // Behind the band, on its lower edge.
    makeRule(window, "Label23", 53, 73);
    auto* band = new BandPanel(Theme::bandGreen, window);
    band->setObjectName(QStringLiteral("GradPan1"));
    band->setGeometry(0, 0, 769, 73);
    Accessibility::setDecorative(band);
    auto* banner = new PictureBox(QStringLiteral(":/pictures/banner.svg"), band);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(152, 8, 465, 60);
}

void MainWindowControls::buildIdentity(QWidget* window)
{
    struct Row {
        IdentityField field;
        const char* label;
        const char* caption;
        QPoint captionAt;
        const char* name;
        QPoint fieldAt;
    };
    const Row rows[] = {
        {IdentityField::EditNOM, "Label3", MainWindowTexts::nom, {26, 91}, "EditNOM", {264, 91}},
        {IdentityField::EditPRENOM, "Label39", MainWindowTexts::prenom, {26, 115}, "EditPRENOM", {264, 115}},
        {IdentityField::EditNAISSANCE, "Label40", MainWindowTexts::naissance, {394, 91}, "EditNAISSANCE", {640, 91}},
        {IdentityField::EditEXAMEN, "Label2", MainWindowTexts::examen, {394, 115}, "EditEXAMEN", {640, 115}},
    };
    for (const Row& row : rows) {
        QLabel* caption = makeLabel(window, utf8(row.caption), QRect(row.captionAt, QSize(200, 19)), Theme::arial(11));
        caption->setObjectName(QString::fromLatin1(row.label));
        const bool date = row.field == IdentityField::EditNAISSANCE || row.field == IdentityField::EditEXAMEN;
        FlatEdit* field = date ? new MaskDateEdit(window) : new FlatEdit(window);
        field->setObjectName(QString::fromLatin1(row.name));
        field->setGeometry(QRect(row.fieldAt, QSize(105, 19)));
        caption->setBuddy(field);
        m_identity[static_cast<std::size_t>(row.field)] = field;
    }

    identity(IdentityField::EditNOM)->setUpperCase(true);
    identity(IdentityField::EditNOM)->setText(utf8(MainWindowTexts::sampleName));
    identity(IdentityField::EditPRENOM)->setText(utf8(MainWindowTexts::sampleFirstName));
    EditNAISSANCE()->setText(utf8(MainWindowTexts::sampleBirthDate).replace(u'/', MaskDateEdit::dateSeparator()));
    EditEXAMEN()->setReadOnly(true);
}

void MainWindowControls::buildNotebook(QWidget* window)
{
    m_notebook = new QStackedWidget(window);
    m_notebook->setObjectName(QStringLiteral("Notebook1"));
    m_notebook->setGeometry(0, 136, 769, 289);
    m_notebook->addWidget(buildCliniquePage());
    m_hiddenPages = {makePage(QStringLiteral("Biologique"), m_notebook),
                     makePage(QStringLiteral("Echelle"), m_notebook)};
    for (QWidget* page : m_hiddenPages)
        m_notebook->addWidget(page);
    m_notebook->setCurrentIndex(0);
}

void MainWindowControls::buildHiddenPages()
{
    if (m_hiddenPagesBuilt)
        return;
    m_hiddenPagesBuilt = true;
    fillBiologiquePage(m_hiddenPages[0]);
    fillEchellePage(m_hiddenPages[1]);
    placeInFocusChain(m_notebook->window(), m_hiddenPages);
    if (m_hiddenPagesHandler)
        m_hiddenPagesHandler();
}

void MainWindowControls::needHiddenPages() const
{
    if (!m_hiddenPagesBuilt)
        const_cast<MainWindowControls*>(this)->buildHiddenPages();
}

namespace {

std::string startText(const valdorane::InputField& input)
{
    return valdorane::InputFields::startText(input, QtNumberFormat::system());
}

SpinEdit* addSpin(QWidget* page, int row, const valdorane::InputField& input)
{
    const RowLabels labels = addRowLabels(page, row, input.label, input.unit);
    const bool integer = input.kind == valdorane::InputKind::Integer;
    auto* spin = new SpinEdit(integer ? SpinEdit::Kind::Integer : SpinEdit::Kind::Decimal,
                              input.minValue,
                              input.maxValue,
                              input.increment,
                              page);
    spin->setObjectName(QString::fromLatin1(valdorane::objectName(input.input)));
    spin->setGeometry(fieldLeft, rowY(row), fieldWidth, fieldHeight);
    labels.caption->setBuddy(spin);
    spin->setCaption(utf8(input.label), utf8(input.unit));
    spin->setText(QString::fromStdString(startText(input)));
    return spin;
}

template <std::size_t N>
void addResults(QWidget* page,
                int firstRow,
                const char* heading,
                const Output (&results)[N],
                std::array<ResultField*, valdorane::outputCount>& fields)
{
    makeLabel(page,
              utf8(heading),
              QRect(labelLeft, rowY(firstRow), labelWidth + fieldWidth, fieldHeight),
              Theme::arial(11, true),
              Theme::footerText);
    int row = firstRow + 1;
    for (const Output output : results) {
        const valdorane::OutputField& result = valdorane::OutputFields::of(output);
        const RowLabels labels = addRowLabels(page, row, result.label, result.unit);
        auto* field = new ResultField(page);
        field->setObjectName(QString::fromLatin1(valdorane::objectName(output)));
        field->setGeometry(fieldLeft, rowY(row), fieldWidth, fieldHeight);
        labels.describe(field);
        fields[valdorane::indexOf(output)] = field;
        ++row;
    }
}

} // namespace

QWidget* MainWindowControls::buildCliniquePage()
{
    QWidget* page = makePage(QStringLiteral("Clinique"), m_notebook);
    const RowLabels labels = addRowLabels(page, 0, MainWindowTexts::sexe, "");
    m_sex = new FlatComboBox(page);
    Accessibility::nameList(m_sex, utf8(MainWindowTexts::sexe));
    m_sex->setObjectName(QStringLiteral("COMBOSEX"));
    m_sex->setGeometry(fieldLeft, rowY(0), fieldWidth, fieldHeight);
    labels.describe(m_sex);
    m_sex->setEditable(false);
    m_sex->addItems({utf8(MainWindowTexts::masculin), utf8(MainWindowTexts::feminin)});
    m_sex->setCurrentIndex(-1);
    // A list, not a text field: its context-menu request goes on to the window.
    m_sex->setContextMenuPolicy(Qt::NoContextMenu);

    int row = 1;
    for (const valdorane::InputField& input : valdorane::InputFields::clinique())
        m_spins[static_cast<std::size_t>(input.input)] = addSpin(page, row++, input);
    addResults(page, row, MainWindowTexts::cliniqueHeading, cliniqueResults, m_results);

    auto* chart = new ChartView(QStringLiteral("Series1"),
                                QStringLiteral(":/pictures/chart-clinique.svg"),
                                ChartStyle::barWidthPercentOf(ResultChart::Chart1),
                                "FFF",
                                page);
    chart->setObjectName(QStringLiteral("Chart1"));
    chart->setGeometry(384, 0, 369, 289);
    m_charts[static_cast<std::size_t>(ResultChart::Chart1)] = chart;
    return page;
}

void MainWindowControls::fillBiologiquePage(QWidget* page)
{
    int row = 0;
    for (const valdorane::InputField& input : valdorane::InputFields::biologique())
        m_spins[static_cast<std::size_t>(input.input)] = addSpin(page, row++, input);
    addResults(page, row, MainWindowTexts::biologiqueHeading, biologiqueResults, m_results);

    auto* chart = new ChartView(QStringLiteral("BarSeries1"),
                                QStringLiteral(":/pictures/chart-biologique.svg"),
                                ChartStyle::barWidthPercentOf(ResultChart::Chart2),
                                "",
                                page);
    chart->setObjectName(QStringLiteral("Chart2"));
    chart->setGeometry(384, 0, 369, 289);
    m_charts[static_cast<std::size_t>(ResultChart::Chart2)] = chart;
}

void MainWindowControls::fillEchellePage(QWidget* page)
{
    makeLabel(
        page, utf8(MainWindowTexts::echelleHeading), QRect(10, 4, 392, 18), Theme::arial(13, true), Theme::footerText);

    // Three questions a column, each a heading over its own panel of answers.
    constexpr int columnLeft[] = {10, 214};
    constexpr int columnWidth[] = {200, 190};
    constexpr int answerIndent = 4;
    constexpr int headingHeight = 16;
    constexpr int answerPitch = 17;
    int top[] = {28, 28};
    const auto& questions = valdorane::ScreeningScale::questions();
    for (std::size_t q = 0; q < questions.size(); ++q) {
        const int column = q < 3 ? 0 : 1;
        const auto& question = questions[q];
        QLabel* heading = makeLabel(page,
                                    utf8(question.heading),
                                    QRect(columnLeft[column], top[column], columnWidth[column], headingHeight),
                                    Theme::arial(11, true),
                                    Theme::footerText);
        auto* panel = new RadioGroup(page);
        panel->setObjectName(QString::fromLatin1(question.panel));
        // The heading names the group its answers belong to.
        heading->setBuddy(panel);
        int count = 0;
        for (const auto& answer : valdorane::ScreeningScale::answers()) {
            if (answer.question != question.question)
                continue;
            auto* button = new FlatRadioButton(utf8(answer.caption), panel);
            button->setObjectName(QStringLiteral("FlatRadioButton%1").arg(answer.button));
            button->setFont(Theme::arial(11));
            QPalette p = button->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            button->setPalette(p);
            button->setGeometry(answerIndent, count * answerPitch, columnWidth[column] - answerIndent, answerPitch - 1);
            button->setChecked(answer.selectedAtStart);
            m_answers[static_cast<std::size_t>(answer.button - 1)] = button;
            ++count;
        }
        panel->setGeometry(columnLeft[column], top[column] + headingHeight, columnWidth[column], count * answerPitch);
        top[column] += headingHeight + count * answerPitch + 8;
    }

    auto* chart = new ChartView(QStringLiteral("BarSeries2"),
                                QStringLiteral(":/pictures/chart-echelle.svg"),
                                ChartStyle::barWidthPercentOf(ResultChart::Chart3),
                                "",
                                page);
    chart->setObjectName(QStringLiteral("Chart3"));
    chart->setGeometry(408, 0, 345, 289);
    m_charts[static_cast<std::size_t>(ResultChart::Chart3)] = chart;
}

void MainWindowControls::buildCommandBar(QWidget* window)
{
    // The icons centred on the window, 56 pixels apart: icon k at left 108 + 56k; its
    // caption 4 pixels further left and 8 wider.
    constexpr int pitch = 56;
    constexpr int first = (769 - (pitch * (static_cast<int>(std::size(commands)) - 1) + 48)) / 2;
    int k = 0;
    for (const CommandEntry& entry : commands) {
        const int left = first + pitch * k++;
        auto* icon =
            new PictureBox(QStringLiteral(":/pictures/%1.svg").arg(QString::fromLatin1(entry.picture)), window);
        icon->setObjectName(QString::fromLatin1(entry.icon));
        icon->setGeometry(left, 428, 48, 48);
        icon->setClickable(true);
        icon->setCursor(Qt::PointingHandCursor);
        icon->setAccessibleName(utf8(entry.caption));
        // The keys are told where the mouse and the screen reader meet the command.
        const QString keys = QKeySequence(QString::fromLatin1(entry.keys)).toString(QKeySequence::NativeText);
        const QString told = QStringLiteral("%1 (%2)").arg(utf8(entry.caption), keys);
        icon->setToolTip(told);
        icon->setAccessibleDescription(told);
        m_commands[static_cast<std::size_t>(entry.command)] = icon;
        QLabel* caption = makeLabel(window,
                                    utf8(entry.caption),
                                    QRect(left - 4, 476, 56, 18),
                                    Theme::arial(11),
                                    Qt::white,
                                    Qt::AlignHCenter | Qt::AlignTop);
        caption->setObjectName(QString::fromLatin1(entry.captionLabel));
        // Its icon carries the same name: told once.
        Accessibility::setDecorative(caption);
    }
}

void MainWindowControls::buildFooter(QWidget* window)
{
    auto* footer = new QLabel(window);
    footer->setObjectName(QStringLiteral("Label5"));
    footer->setGeometry(0, 506, 769, 60);
    footer->setAutoFillBackground(true);
    QPalette p = footer->palette();
    p.setColor(QPalette::Window, Theme::bandGreen);
    footer->setPalette(p);
    Accessibility::setDecorative(footer);

    // On the footer band's upper edge.
    makeRule(window, "Label24", 484, 505);
    makeLabel(window,
              utf8(MainWindowTexts::credit),
              QRect(128, 512, 513, 25),
              Theme::arial(19),
              Theme::footerText,
              Qt::AlignCenter)
        ->setObjectName(QStringLiteral("Label6"));

    auto* link = new LinkLabel(utf8(MainWindowTexts::contact), QStringLiteral("mailto:"), window);
    link->setObjectName(QStringLiteral("AsUrlLabel1"));
    link->setGeometry(271, 534, 227, 22);
    link->setLooks({Theme::arial(19), Theme::footerText, false, Qt::AlignCenter},
                   {Theme::arial(19), Theme::footerHover, true, Qt::AlignCenter});
}

// ---- Access ---------------------------------------------------------------------------

namespace {

template <typename T, std::size_t N> T* checked(const std::array<T*, N>& controls, std::size_t index)
{
    T* control = controls.at(index);
    if (!control)
        throw std::logic_error("the main window has no such control");
    return control;
}

} // namespace

FlatEdit* MainWindowControls::identity(IdentityField field) const
{
    return checked(m_identity, static_cast<std::size_t>(field));
}

MaskDateEdit* MainWindowControls::EditNAISSANCE() const
{
    return static_cast<MaskDateEdit*>(identity(IdentityField::EditNAISSANCE));
}

MaskDateEdit* MainWindowControls::EditEXAMEN() const
{
    return static_cast<MaskDateEdit*>(identity(IdentityField::EditEXAMEN));
}

SpinEdit* MainWindowControls::spin(Input input) const
{
    if (!m_spins.at(static_cast<std::size_t>(input)))
        needHiddenPages();
    return checked(m_spins, static_cast<std::size_t>(input));
}

ResultField* MainWindowControls::result(Output output) const
{
    if (!m_results.at(static_cast<std::size_t>(output)))
        needHiddenPages();
    return checked(m_results, static_cast<std::size_t>(output));
}

ChartView* MainWindowControls::chart(ResultChart chart) const
{
    if (!m_charts.at(static_cast<std::size_t>(chart)))
        needHiddenPages();
    return checked(m_charts, static_cast<std::size_t>(chart));
}

FlatRadioButton* MainWindowControls::answer(int button) const
{
    needHiddenPages();
    return checked(m_answers, static_cast<std::size_t>(button - 1));
}

SynthesisPage* MainWindowControls::buildSynthesis()
{
    if (!m_synthesis) {
        buildHiddenPages();                          // the fourth page comes after them
        m_synthesis = new SynthesisPage(m_notebook); // built inside, as the other pages
        m_notebook->addWidget(m_synthesis);
    }
    return m_synthesis;
}

PictureBox* MainWindowControls::command(Command command) const
{
    return checked(m_commands, static_cast<std::size_t>(command));
}

std::vector<SpinEdit*> MainWindowControls::pageSpins(int page) const
{
    std::vector<SpinEdit*> spins;
    const auto add = [&](const auto& inputs) {
        for (const Input input : inputs)
            spins.push_back(spin(input));
    };
    if (page == 0)
        add(cliniqueSpins());
    else if (page == 1)
        add(biologiqueSpins());
    return spins;
}

void MainWindowControls::read(valdorane::Consultation& consultation) const
{
    const auto text = [this](IdentityField field) {
        // The date fields' text property is what they hold: blanks for untyped positions.
        return identity(field)->property("text").toString().toStdString();
    };
    consultation.surname = text(IdentityField::EditNOM);
    consultation.firstName = text(IdentityField::EditPRENOM);
    consultation.birthText = text(IdentityField::EditNAISSANCE);
    consultation.examText = text(IdentityField::EditEXAMEN);
    consultation.birth = EditNAISSANCE()->civilDate();
    consultation.exam = EditEXAMEN()->civilDate();
    consultation.setText(Input::COMBOSEX, m_sex->currentText().toStdString());
    for (std::size_t i = 0; i < m_spins.size(); ++i)
        if (const SpinEdit* spin = m_spins[i])
            consultation.inputs[i] = spin->text().toStdString();
    for (std::size_t i = 0; i < m_answers.size(); ++i)
        if (const FlatRadioButton* button = m_answers[i])
            consultation.answers[i] = button->isChecked();
    if (m_synthesis) {
        const valdorane::DiagnosisInputs choices = m_synthesis->inputs({}, {});
        consultation.period = choices.period;
        consultation.muscle = choices.muscle;
        consultation.reducedIntake = choices.reducedIntake;
        consultation.reducedAbsorption = choices.reducedAbsorption;
        consultation.aggression = choices.aggression;
        consultation.ipp = m_synthesis->ipp().toStdString();
    }
}

void MainWindowControls::show(const valdorane::Consultation& consultation)
{
    const auto setText = [this](IdentityField field, const std::string& text) {
        identity(field)->setProperty("text", QString::fromStdString(text));
    };
    setText(IdentityField::EditNOM, consultation.surname);
    setText(IdentityField::EditPRENOM, consultation.firstName);
    setText(IdentityField::EditNAISSANCE, consultation.birthText);
    setText(IdentityField::EditEXAMEN, consultation.examText);
    // A sex the list does not hold leaves it without selection, and an empty text.
    m_sex->setCurrentIndex(m_sex->findText(QString::fromStdString(consultation.text(Input::COMBOSEX))));
    for (std::size_t i = 0; i < m_spins.size(); ++i)
        if (SpinEdit* spin = m_spins[i])
            spin->setText(QString::fromStdString(consultation.inputs[i]));
    // Selecting clears the others of the group: only the selected are set.
    for (std::size_t i = 0; i < m_answers.size(); ++i)
        if (FlatRadioButton* button = m_answers[i]; button && consultation.answers[i])
            button->setChecked(true);
    for (std::size_t i = 0; i < m_answers.size(); ++i)
        if (FlatRadioButton* button = m_answers[i]; button && !consultation.answers[i] && button->isChecked())
            button->setChecked(false);
    if (m_synthesis) {
        m_synthesis->setInputs(consultation.diagnosisInputs());
        m_synthesis->setIpp(QString::fromStdString(consultation.ipp));
    }
}

void MainWindowControls::clearResults()
{
    for (ResultField* field : m_results)
        if (field)
            field->clear();
    for (ChartView* chart : m_charts)
        if (chart)
            chart->setContent({});
}

valdorane::Consultation MainWindowControls::consultationAtStart()
{
    valdorane::Consultation consultation;
    for (const valdorane::InputField& input : valdorane::InputFields::biologique())
        consultation.setText(input.input, startText(input));
    for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers())
        consultation.answers[static_cast<std::size_t>(answer.button - 1)] = answer.selectedAtStart;
    return consultation;
}

QKeySequence MainWindowControls::shortcut(Command command)
{
    for (const CommandEntry& entry : commands)
        if (entry.command == command)
            return QKeySequence(QString::fromLatin1(entry.keys));
    return {};
}

const std::array<Input, 5>& MainWindowControls::cliniqueSpins()
{
    static const std::array<Input, 5> inputs = [] {
        std::array<Input, 5> list{};
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i] = valdorane::InputFields::clinique()[i].input;
        return list;
    }();
    return inputs;
}

const std::array<Input, 6>& MainWindowControls::biologiqueSpins()
{
    static const std::array<Input, 6> inputs = [] {
        std::array<Input, 6> list{};
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i] = valdorane::InputFields::biologique()[i].input;
        return list;
    }();
    return inputs;
}
