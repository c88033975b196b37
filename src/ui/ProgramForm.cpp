#include "ProgramForm.h"

#include "BandPanel.h"
#include "BiologicalCalculation.h"
#include "ChartView.h"
#include "ClinicalCalculation.h"
#include "Dialogs.h"
#include "ErrorReporting.h"
#include "FlatEdit.h"
#include "FlatRadioButton.h"
#include "FormuleForm.h"
#include "HelpSystem.h"
#include "LinkLabel.h"
#include "MaskDateEdit.h"
#include "PictureBox.h"
#include "ProposForm.h"
#include "QtNumberFormat.h"
#include "ResultField.h"
#include "ScreeningCalculation.h"
#include "ScreeningScale.h"
#include "SpinEdit.h"
#include "TextRules.h"
#include "WindowForm.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>

namespace {

// ---- The window's texts -------------------------------------------------------

namespace texts {
const char* const title = "VALDORANE 2.0";
const char* const quitQuestion = "Voulez-vous vraiment quitter le programme ?";
const char* const nom = "Nom";
const char* const prenom = "Prénom";
const char* const naissance = "Date de naissance";
const char* const examen = "Date de l' examen";
const char* const sampleName = "NUTRITIONNEL";
const char* const sampleFirstName = "Jean";
const char* const sampleBirthDate = "07/10/1941";
const char* const sexe = "Sexe";
const char* const masculin = "Masculin";
const char* const feminin = "Féminin";
const char* const cliniqueHeading = "Indices nutritionnels cliniques";
const char* const biologiqueHeading = "Indices nutritionnels biologiques";
const char* const echelleHeading = "Echelle Mini Nutritional Assessment";
const char* const credit = "Logiciel VALDORANE — équipe de développement";
const char* const contact = "valdorane@example.org";
} // namespace texts

struct SpinInput {
    const char* name;
    const char* label;
    const char* unit;
    SpinEdit::Kind kind;
    double minValue;
    double maxValue;
    double increment;
    double start;
};

struct ResultOutput {
    const char* name;
    const char* label;
    const char* unit;
};

constexpr auto Integer = SpinEdit::Kind::Integer;
constexpr auto Decimal = SpinEdit::Kind::Decimal;

const SpinInput cliniqueInputs[] = {
    {"EDITTAILLE", "Taille", "cm", Integer, 30, 250, 1, 170},
    {"EDITPOIDS", "Poids actuel", "kg", Integer, 5, 250, 1, 53},
    {"EDITPOIDS2", "Poids habituel", "kg", Integer, 5, 250, 1, 68},
    {"EDITTRICIPITAL", "Pli cutané tricipital", "mm", Integer, 1, 200, 1, 12},
    {"EDITBRACHIALE", "Circonférence brachiale", "cm", Integer, 1, 200, 1, 30},
};

const ResultOutput cliniqueResults[] = {
    {"EDITPERTEPOIDS", "Perte de poids", "kg"},
    {"EDITPERTE", "Pourcentage de perte de poids", "%"},
    {"EDITIMC", "Index de QUETELET", "kg/m2"},
    {"EDITCIRCONFERENCE", "Circonférence musculaire brachiale", "cm"},
    {"EDITMUSCULAIRE", "Masse musculaire totale", "kg"},
};

// Orosomucoid and transferrin are captioned in the units their values are in
// (normal ranges about 500-1200 mg/l and 2-3.6 g/l).
const SpinInput biologiqueInputs[] = {
    {"EDITALBUMINE", "Albumine sérique", "g/l", Integer, 1, 200, 1, 37},
    {"EDITPREALBUMINE", "Pré albumine plasmatique", "mg/l", Integer, 1, 1200, 1, 280},
    {"EDITREACTIVE", "C réactive protéine", "mg/l", Integer, 1, 200, 1, 4},
    {"EDITMUCOIDE", "Orosomucoïde", "mg/l", Integer, 1, 9000, 1, 850},
    {"EDITTRANSFERRINE", "Transferrine plasmatique", "g/l", Decimal, 0.2, 50, 0.01, 2.85},
    {"EDITLYMPHOCYTES", "Lymphocytes sanguins", "/mm3", Decimal, 10, 150000, 10, 2400},
};

const ResultOutput biologiqueResults[] = {
    {"EDITNRI", "Indice NRI de BUZBY", ""},
    {"EDITPINI", "Indice PINI de CARPENTIER ", ""},
    {"EDITELMORE", "Indice NSE d' ELMORE", ""},
    {"EDITJONG", "Indice NI de JONG", ""},
    {"EDITRAINEY", "Indice NI de RAINEY", ""},
};

struct Command {
    const char* icon;
    const char* picture;
    const char* caption;
    const char* captionLabel;
    void (Tprogramform::*handler)();
};

const Command commands[] = {
    {"Image5", "icon-nouveau", "Nouveau", "Label53", &Tprogramform::Image5Click},
    {"Image3", "icon-clinique", "Clinique", "Label30", &Tprogramform::Image3Click},
    {"Image4", "icon-biologie", "Biologie", "Label29", &Tprogramform::Image4Click},
    {"Image20", "icon-echelle", "Echelle", "Label12", &Tprogramform::Image20Click},
    {"Image11", "icon-imprimer", "Imprimer", "Label27", &Tprogramform::Image11Click},
    {"Image2", "icon-formules", "Formules", "Label48", &Tprogramform::Image2Click},
    {"Image7", "icon-apropos", "A propos", "Label25", &Tprogramform::Image7Click},
    {"Image9", "icon-aide", "Aide", "Label26", &Tprogramform::Image9Click},
    {"Image6", "icon-quitter", "Quitter", "Label63", &Tprogramform::PopupMenu1Popup},
};

// ---- The window's look --------------------------------------------------------

const QColor windowGreen(0, 128, 0);
const QColor bandGreen(82, 164, 0);
const QColor footerText(255, 255, 232);
const QColor footerHover(255, 255, 128);

// Arial is drawn with its metric-compatible twin, MS Sans Serif with a plain sans-serif.
QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont sansSerif(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

QLabel* makeLabel(QWidget* parent,
                  const QString& text,
                  const QRect& geometry,
                  const QFont& font,
                  const QColor& colour = Qt::white,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(alignment);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setGeometry(geometry);
    return label;
}

QWidget* makePage(const QString& name)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    return page;
}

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

int rowY(int row)
{
    return rowTop + row * rowPitch;
}

void addRowLabels(QWidget* page, int row, const char* label, const char* unit)
{
    makeLabel(page, QString::fromUtf8(label), QRect(labelLeft, rowY(row), labelWidth, fieldHeight), arial(11));
    if (*unit)
        makeLabel(page, QString::fromUtf8(unit), QRect(unitLeft, rowY(row), unitWidth, fieldHeight), arial(11));
}

SpinEdit* addSpin(QWidget* page, int row, const SpinInput& input)
{
    addRowLabels(page, row, input.label, input.unit);
    auto* spin = new SpinEdit(input.kind, input.minValue, input.maxValue, input.increment, page);
    spin->setObjectName(QString::fromLatin1(input.name));
    spin->setGeometry(fieldLeft, rowY(row), fieldWidth, fieldHeight);
    const auto format = QtNumberFormat::system();
    spin->setText(QString::fromStdString(input.kind == Integer
                                             ? valdorane::TextRules::integerText(static_cast<int>(input.start))
                                             : valdorane::TextRules::spinText(input.start, format)));
    return spin;
}

void addResults(QWidget* page, int firstRow, const char* heading, const ResultOutput* results, int count)
{
    makeLabel(page,
              QString::fromUtf8(heading),
              QRect(labelLeft, rowY(firstRow), labelWidth + fieldWidth, fieldHeight),
              arial(11, true),
              footerText);
    for (int i = 0; i < count; ++i) {
        const int row = firstRow + 1 + i;
        addRowLabels(page, row, results[i].label, results[i].unit);
        auto* field = new ResultField(page);
        field->setObjectName(QString::fromLatin1(results[i].name));
        field->setGeometry(fieldLeft, rowY(row), fieldWidth, fieldHeight);
    }
}

} // namespace

// ---- Creation -------------------------------------------------------------------

Tprogramform::Tprogramform(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_printCommand(this), m_help{&HelpSystem::showIndex, &HelpSystem::showContext}
{
    setObjectName(QStringLiteral("programform"));
    setWindowTitle(QString::fromUtf8(texts::title));
    setFixedSize(769, 566);
    setFont(sansSerif(11));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, windowGreen);
    setPalette(p);

    buildHeader();
    buildIdentity();
    buildNotebook();
    buildCommandBar();
    buildFooter();

    m_form = std::make_unique<WindowForm>(this);
    FormCreate();

    // Bound after the start values are in, so that setting them runs nothing.
    for (const auto& input : cliniqueInputs)
        connect(findChild<SpinEdit*>(QString::fromLatin1(input.name)),
                &QLineEdit::textChanged,
                this,
                &Tprogramform::EDITTAILLEChange);
    connect(COMBOSEX, &QComboBox::currentIndexChanged, this, &Tprogramform::EDITTAILLEChange);
    for (const auto& input : biologiqueInputs)
        connect(findChild<SpinEdit*>(QString::fromLatin1(input.name)),
                &QLineEdit::textChanged,
                this,
                &Tprogramform::EDITALBUMINEChange);
    for (FlatRadioButton* answer : findChildren<FlatRadioButton*>())
        connect(answer, &FlatRadioButton::clicked, this, &Tprogramform::FlatRadioButton1Click);

    // F1 is taken before the focused control sees it.
    qApp->installEventFilter(this);
}

Tprogramform::~Tprogramform() = default;

void Tprogramform::buildHeader()
{
    // Behind the band, which covers all but the bottom of its underscores: a white rule.
    makeLabel(this, QString(80, u'_'), QRect(0, 53, 769, 25), sansSerif(19), Qt::white, Qt::AlignLeft | Qt::AlignBottom)
        ->setObjectName(QStringLiteral("Label23"));

    auto* band = new BandPanel(bandGreen, this);
    band->setObjectName(QStringLiteral("GradPan1"));
    band->setGeometry(0, 0, 769, 73);
    auto* banner = new PictureBox(QStringLiteral(":/pictures/banner.svg"), band);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(152, 8, 465, 60);
}

void Tprogramform::buildIdentity()
{
    makeLabel(this, QString::fromUtf8(texts::nom), QRect(26, 91, 200, 19), arial(11))
        ->setObjectName(QStringLiteral("Label3"));
    makeLabel(this, QString::fromUtf8(texts::prenom), QRect(26, 115, 200, 19), arial(11))
        ->setObjectName(QStringLiteral("Label39"));
    makeLabel(this, QString::fromUtf8(texts::naissance), QRect(394, 91, 200, 19), arial(11))
        ->setObjectName(QStringLiteral("Label40"));
    makeLabel(this, QString::fromUtf8(texts::examen), QRect(394, 115, 200, 19), arial(11))
        ->setObjectName(QStringLiteral("Label2"));

    EditNOM = new FlatEdit(this);
    EditNOM->setObjectName(QStringLiteral("EditNOM"));
    EditNOM->setGeometry(264, 91, 105, 19);
    EditNOM->setUpperCase(true);
    EditNOM->setText(QString::fromUtf8(texts::sampleName));

    EditPRENOM = new FlatEdit(this);
    EditPRENOM->setObjectName(QStringLiteral("EditPRENOM"));
    EditPRENOM->setGeometry(264, 115, 105, 19);
    EditPRENOM->setText(QString::fromUtf8(texts::sampleFirstName));

    EditNAISSANCE = new MaskDateEdit(this);
    EditNAISSANCE->setObjectName(QStringLiteral("EditNAISSANCE"));
    EditNAISSANCE->setGeometry(640, 91, 105, 19);
    EditNAISSANCE->setText(QString::fromUtf8(texts::sampleBirthDate).replace(u'/', MaskDateEdit::dateSeparator()));

    EditEXAMEN = new MaskDateEdit(this);
    EditEXAMEN->setObjectName(QStringLiteral("EditEXAMEN"));
    EditEXAMEN->setGeometry(640, 115, 105, 19);
    EditEXAMEN->setReadOnly(true);
}

void Tprogramform::buildNotebook()
{
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->setGeometry(0, 136, 769, 289);
    Notebook1->addWidget(buildCliniquePage());
    Notebook1->addWidget(buildBiologiquePage());
    Notebook1->addWidget(buildEchellePage());
    Notebook1->setCurrentIndex(0);
}

QWidget* Tprogramform::buildCliniquePage()
{
    QWidget* page = makePage(QStringLiteral("Clinique"));
    addRowLabels(page, 0, texts::sexe, "");
    COMBOSEX = new QComboBox(page);
    COMBOSEX->setObjectName(QStringLiteral("COMBOSEX"));
    COMBOSEX->setGeometry(fieldLeft, rowY(0), fieldWidth, fieldHeight);
    COMBOSEX->setEditable(false);
    COMBOSEX->addItems({QString::fromUtf8(texts::masculin), QString::fromUtf8(texts::feminin)});
    COMBOSEX->setCurrentIndex(-1);
    // A list, not a text field: its context-menu request goes on to the window.
    COMBOSEX->setContextMenuPolicy(Qt::NoContextMenu);

    int row = 1;
    for (const auto& input : cliniqueInputs)
        addSpin(page, row++, input);
    addResults(page, row, texts::cliniqueHeading, cliniqueResults, int(std::size(cliniqueResults)));

    Chart1 = new ChartView(QStringLiteral("Series1"), QStringLiteral(":/pictures/chart-clinique.svg"), 85, "FFF", page);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(384, 0, 369, 289);
    return page;
}

QWidget* Tprogramform::buildBiologiquePage()
{
    QWidget* page = makePage(QStringLiteral("Biologique"));
    int row = 0;
    for (const auto& input : biologiqueInputs)
        addSpin(page, row++, input);
    addResults(page, row, texts::biologiqueHeading, biologiqueResults, int(std::size(biologiqueResults)));

    Chart2 =
        new ChartView(QStringLiteral("BarSeries1"), QStringLiteral(":/pictures/chart-biologique.svg"), 85, "", page);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    Chart2->setGeometry(384, 0, 369, 289);
    return page;
}

QWidget* Tprogramform::buildEchellePage()
{
    QWidget* page = makePage(QStringLiteral("Echelle"));
    makeLabel(page, QString::fromUtf8(texts::echelleHeading), QRect(10, 4, 392, 18), arial(13, true), footerText);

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
        makeLabel(page,
                  QString::fromUtf8(question.heading),
                  QRect(columnLeft[column], top[column], columnWidth[column], headingHeight),
                  arial(11, true),
                  footerText);
        auto* panel = new QWidget(page);
        panel->setObjectName(QString::fromLatin1(question.panel));
        int count = 0;
        for (const auto& answer : valdorane::ScreeningScale::answers()) {
            if (answer.question != question.question)
                continue;
            auto* button = new FlatRadioButton(QString::fromUtf8(answer.caption), panel);
            button->setObjectName(QStringLiteral("FlatRadioButton%1").arg(answer.button));
            button->setFont(arial(11));
            QPalette p = button->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            button->setPalette(p);
            button->setGeometry(answerIndent, count * answerPitch, columnWidth[column] - answerIndent, answerPitch - 1);
            button->setChecked(answer.selectedAtStart);
            ++count;
        }
        panel->setGeometry(columnLeft[column], top[column] + headingHeight, columnWidth[column], count * answerPitch);
        top[column] += headingHeight + count * answerPitch + 8;
    }

    Chart3 = new ChartView(QStringLiteral("BarSeries2"), QStringLiteral(":/pictures/chart-echelle.svg"), 40, "", page);
    Chart3->setObjectName(QStringLiteral("Chart3"));
    Chart3->setGeometry(408, 0, 345, 289);
    return page;
}

void Tprogramform::buildCommandBar()
{
    // Icon k at left 136 + 56k; its caption 4 pixels further left and 8 wider.
    int k = 0;
    for (const Command& command : commands) {
        const int left = 136 + 56 * k++;
        auto* icon =
            new PictureBox(QStringLiteral(":/pictures/%1.svg").arg(QString::fromLatin1(command.picture)), this);
        icon->setObjectName(QString::fromLatin1(command.icon));
        icon->setGeometry(left, 428, 48, 48);
        icon->setClickable(true);
        icon->setCursor(Qt::PointingHandCursor);
        connect(icon, &PictureBox::clicked, this, command.handler);
        makeLabel(this,
                  QString::fromUtf8(command.caption),
                  QRect(left - 4, 476, 56, 18),
                  arial(11),
                  Qt::white,
                  Qt::AlignHCenter | Qt::AlignTop)
            ->setObjectName(QString::fromLatin1(command.captionLabel));
    }
}

void Tprogramform::buildFooter()
{
    auto* footer = new QLabel(this);
    footer->setObjectName(QStringLiteral("Label5"));
    footer->setGeometry(0, 506, 769, 60);
    footer->setAutoFillBackground(true);
    QPalette p = footer->palette();
    p.setColor(QPalette::Window, bandGreen);
    footer->setPalette(p);

    makeLabel(
        this, QString(80, u'_'), QRect(0, 484, 769, 25), sansSerif(19), Qt::white, Qt::AlignLeft | Qt::AlignBottom)
        ->setObjectName(QStringLiteral("Label24"));

    makeLabel(this, QString::fromUtf8(texts::credit), QRect(128, 512, 513, 25), arial(19), footerText, Qt::AlignCenter)
        ->setObjectName(QStringLiteral("Label6"));

    auto* link = new LinkLabel(QString::fromUtf8(texts::contact), QStringLiteral("mailto:"), this);
    link->setObjectName(QStringLiteral("AsUrlLabel1"));
    link->setGeometry(271, 534, 227, 22);
    link->setLooks({arial(19), footerText, false, Qt::AlignCenter}, {arial(19), footerHover, true, Qt::AlignCenter});
}

void Tprogramform::FormCreate()
{
    EditEXAMEN->setText(MaskDateEdit::dateText(QDate::currentDate()));
    COMBOSEX->setCurrentIndex(0);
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
    return QString::fromUtf8(texts::quitQuestion) + QString(11, u' ');
}

// ---- Calculations -----------------------------------------------------------------

void Tprogramform::runClinical()
{
    valdorane::ClinicalCalculation::run(m_state, *m_form);
}

void Tprogramform::runBiological()
{
    valdorane::BiologicalCalculation::run(m_state, *m_form);
}

void Tprogramform::runScreening()
{
    valdorane::ScreeningCalculation::run(m_state, *m_form);
}

void Tprogramform::EDITTAILLEChange()
{
    ErrorReporting::guard(this, [this] { runClinical(); });
}

void Tprogramform::EDITALBUMINEChange()
{
    ErrorReporting::guard(this, [this] { runBiological(); });
}

void Tprogramform::FlatRadioButton1Click()
{
    ErrorReporting::guard(this, [this] { runScreening(); });
}

// ---- Commands ---------------------------------------------------------------------

void Tprogramform::Image5Click()
{
    EditNOM->setText(QString());
    EditPRENOM->setText(QString());
    EditNAISSANCE->setText(QString());
    EditNOM->setFocus(Qt::OtherFocusReason);
}

void Tprogramform::Image3Click()
{
    Notebook1->setCurrentIndex(0);
    Chart1->setFocus(Qt::OtherFocusReason);
}

void Tprogramform::Image4Click()
{
    // A failing calculation leaves the page switched and the focus where it was.
    ErrorReporting::guard(this, [this] {
        Notebook1->setCurrentIndex(1);
        runBiological();
        Chart2->setFocus(Qt::OtherFocusReason);
    });
}

void Tprogramform::Image20Click()
{
    ErrorReporting::guard(this, [this] {
        Notebook1->setCurrentIndex(2);
        runScreening();
        Chart3->setFocus(Qt::OtherFocusReason);
    });
}

void Tprogramform::Image11Click()
{
    ErrorReporting::guard(this, [this] { m_printCommand.run(); });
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

void Tprogramform::PopupMenu1Popup()
{
    if (Dialogs::confirm(this, quitQuestion()))
        QCoreApplication::quit();
}

// ---- Window events ----------------------------------------------------------------

void Tprogramform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    // Before the first paint, so the "Clinique" page never shows an empty chart.
    EDITTAILLEChange();
    Chart1->setFocus(Qt::OtherFocusReason);
}

void Tprogramform::contextMenuEvent(QContextMenuEvent* event)
{
    // Whatever no text field answered with its edit menu ends here.
    event->accept();
    PopupMenu1Popup();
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
    }
    return QWidget::eventFilter(watched, event);
}
