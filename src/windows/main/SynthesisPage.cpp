// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/SynthesisPage.h"

#include "assessment/Consultation.h"
#include "assessment/SynthesisTexts.h"
#include "qtsupport/Theme.h"
#include "widgets/Accessibility.h"
#include "widgets/AccessibleList.h"
#include "widgets/FlatCheckBox.h"
#include "widgets/WindowLabel.h"
#include "windows/main/MainWindowTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <string_view>

using valdorane::CriterionResult;
using valdorane::DiagnosisInputs;
using valdorane::DiagnosisResult;
using T = valdorane::SynthesisTexts;

namespace {

// ---- The layout: a header line, then two bands of two columns, then the conclusion ----

constexpr int rowHeight = 19;
constexpr int headingHeight = 18;
constexpr int headerTop = 6;
constexpr int ageLeft = 34;   // after "Âge"
constexpr int upperBand = 30; // phenotypic criteria | etiologic criteria
constexpr int pageRight = 765;

// The bands hold a row per criterion: with the losses measured against earlier
// weighings, more rows than the page has room for at full height, so they close up.
struct Pitch {
    int row;
    int heading;
    std::array<int, 2> bandGap; // under the phenotypic band, under the severity band
};
constexpr Pitch fullPitch{rowHeight, headingHeight, {7, 3}};
constexpr Pitch closePitch{15, 15, {2, 2}};
// Up to this many rows in the two bands, the page keeps its full height: the loss
// against the usual weight, IMC and the muscle tick; IMC, the loss and the albumin.
constexpr int rowsAtFullHeight = 6;

// Left column: the measured criteria as a table, and the muscle tick under them. The
// columns are as narrow as their widest texts allow, so that both fit side by side.
constexpr int leftColumn = 6;
constexpr int labelWidth = 214; // "Perte de poids par rapport au poids habituel"
constexpr int valueLeft = leftColumn + labelWidth + 2;
constexpr int valueWidth = 120;                           // "prise de poids 4 900 %", flush right
constexpr int thresholdLeft = valueLeft + valueWidth + 6; // clear of the values flush right
constexpr int thresholdWidth = 64;                        // "< 18,5 kg/m2"
constexpr int stateLeft = thresholdLeft + thresholdWidth + 2;
constexpr int stateWidth = 44;          // "présent" bold, "non saisi"
constexpr int measuredLabelWidth = 130; // "Perte de poids en 6 mois"
constexpr int leftColumnWidth = stateLeft + stateWidth - leftColumn;

// Right column: the etiologic ticks with their hints, the verdicts.
constexpr int rightColumn = 461;
constexpr int rightColumnWidth = pageRight - rightColumn;
constexpr int checkWidth = 179; // "Réduction de la prise alimentaire"
constexpr int hintLeft = rightColumn + checkWidth + 2;
// The period's list wants its longest item whole: it starts left of the column,
// where the header's age and referential never reach.
constexpr int periodCaptionLeft = 444;
constexpr int periodCaptionWidth = 120;
constexpr int verdictCaptionWidth = 96; // "Clinique (IMC seul)"

// The conclusion, under the left column, and the buttons in the lower right corner,
// under the MNA score: the record's, the patient's number with the patient's file on
// the server, the follow-up's list and the dossier. Rows as low as their smaller type.
constexpr int conclusionWidth = rightColumn - 8 - leftColumn;
constexpr int cornerRowHeight = 18;
constexpr int cornerRowTop(int row)
{
    return 228 + row * (cornerRowHeight + 2);
}
constexpr int recordButtonWidth = (pageRight - rightColumn - 4) / 3;
constexpr QRect saveButtonGeometry{rightColumn, cornerRowTop(0), recordButtonWidth, cornerRowHeight};
constexpr QRect openButtonGeometry{
    rightColumn + recordButtonWidth + 2, cornerRowTop(0), recordButtonWidth, cornerRowHeight};
constexpr QRect followUpGeometry{
    rightColumn + 2 * (recordButtonWidth + 2), cornerRowTop(0), recordButtonWidth, cornerRowHeight};
constexpr int ippCaptionWidth = 88; // "N° patient (IPP)"
constexpr int ippWidth = 58;        // nine digits
constexpr int patientButtonWidth = 80;
constexpr QRect ippCaptionGeometry{rightColumn, cornerRowTop(1), ippCaptionWidth, cornerRowHeight};
constexpr QRect ippGeometry{rightColumn + ippCaptionWidth + 2, cornerRowTop(1), ippWidth, cornerRowHeight};
constexpr QRect patientGeometry{ippGeometry.right() + 3, cornerRowTop(1), patientButtonWidth, cornerRowHeight};
constexpr QRect sendGeometry{
    patientGeometry.right() + 3, cornerRowTop(1), pageRight - patientGeometry.right() - 3, cornerRowHeight};
constexpr QRect dossierGeometry{609, cornerRowTop(2), 150, cornerRowHeight + 2};
constexpr QRect followUpListGeometry{
    rightColumn, cornerRowTop(2), dossierGeometry.left() - 4 - rightColumn, cornerRowHeight};

constexpr int rowTop(int band, int row)
{
    return band + headingHeight + row * rowHeight;
}

enum class Band { Phenotypic, Severity };

// In the order of their band, top to bottom.
struct MeasuredCriterion {
    const char* name; // LabelPERTE, LabelPERTEVALEUR, LabelPERTESEUIL, LabelPERTEETAT
    CriterionResult DiagnosisResult::*result;
    Band band;
};

constexpr MeasuredCriterion measuredCriteria[] = {
    {"PERTE", &DiagnosisResult::weightLoss, Band::Phenotypic},
    {"PERTEMOIS", &DiagnosisResult::monthLoss, Band::Phenotypic},
    {"PERTESIXMOIS", &DiagnosisResult::sixMonthsLoss, Band::Phenotypic},
    {"IMC", &DiagnosisResult::bodyMassIndex, Band::Phenotypic},
    {"IMCSEVERE", &DiagnosisResult::severeBodyMassIndex, Band::Severity},
    {"PERTESEVERE", &DiagnosisResult::severeWeightLoss, Band::Severity},
    {"PERTESEVEREMOIS", &DiagnosisResult::severeMonthLoss, Band::Severity},
    {"PERTESEVERESIXMOIS", &DiagnosisResult::severeSixMonthsLoss, Band::Severity},
    {"ALBUMINE", &DiagnosisResult::severeAlbumin, Band::Severity},
};

// In tab order, after COMBOPERIODE. The muscle tick closes the phenotypic band, where
// its row depends on the losses shown.
struct TickedCriterion {
    const char* check;
    const char* hint; // null for the muscle tick: the MNA says nothing of it
    const char* caption;
    CriterionResult DiagnosisResult::*result;
    bool DiagnosisInputs::*input;
    QRect geometry;
};

constexpr TickedCriterion tickedCriteria[] = {
    {"CheckSARCOPENIE",
     nullptr,
     T::sarcopenia,
     &DiagnosisResult::muscle,
     &DiagnosisInputs::muscle,
     {leftColumn, rowTop(upperBand, 2), leftColumnWidth, rowHeight}},
    {"CheckAPPORTS",
     "LabelMNAAPPORTS",
     T::reducedIntake,
     &DiagnosisResult::reducedIntake,
     &DiagnosisInputs::reducedIntake,
     {rightColumn, rowTop(upperBand, 0), checkWidth, rowHeight}},
    {"CheckABSORPTION",
     "LabelMNAABSORPTION",
     T::reducedAbsorption,
     &DiagnosisResult::reducedAbsorption,
     &DiagnosisInputs::reducedAbsorption,
     {rightColumn, rowTop(upperBand, 1), checkWidth, rowHeight}},
    {"CheckAGRESSION",
     "LabelMNAAGRESSION",
     T::aggression,
     &DiagnosisResult::aggression,
     &DiagnosisInputs::aggression,
     {rightColumn, rowTop(upperBand, 2), checkWidth, rowHeight}},
};

constexpr const char* verdictLabels[] = {"LabelVERDICTCLINIQUE", "LabelVERDICTBIOLOGIQUE", "LabelVERDICTECHELLE"};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QString text(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* makeNamedLabel(
    QWidget* parent, const QString& name, const QRect& geometry, const QFont& font, const QColor& colour = Qt::white)
{
    QLabel* label = makeLabel(parent, QString(), geometry, font, colour);
    label->setObjectName(name);
    return label;
}

QLabel* makeHeading(QWidget* parent, const char* heading, int left, int top, int width)
{
    return makeLabel(
        parent, utf8(heading), QRect(left, top, width, headingHeight), Theme::arial(11, true), Theme::footerText);
}

// The latest entries of a list that fit in room, the older ones told by an ellipsis:
// the whole list when it fits, the latest entry alone when nothing shorter does. Only
// the entries that may fit are measured, each once, then the few texts around the
// estimate as a whole, so that what is shown is what measuring each shorter list in
// turn would give.
QString latestThatFit(const QString& list, const QString& separator, const QFontMetrics& metrics, int room)
{
    const QStringList entries = list.split(separator, Qt::SkipEmptyParts);
    const qsizetype count = entries.size();
    if (count <= 1)
        return list;
    const QString ellipsis = QStringLiteral("…") + separator;
    // Without the first `dropped` entries; none dropped is the list as it came.
    const auto shown = [&](qsizetype dropped) {
        return dropped == 0 ? list : ellipsis + QStringList(entries.mid(dropped)).join(separator);
    };
    const auto fits = [&](qsizetype dropped) { return metrics.horizontalAdvance(shown(dropped)) <= room; };

    // From the latest back, as long as the widths added up still fit.
    const int separatorWidth = metrics.horizontalAdvance(separator);
    int width = metrics.horizontalAdvance(ellipsis) + metrics.horizontalAdvance(entries.constLast());
    qsizetype dropped = count - 1;
    while (dropped > 1) {
        width += separatorWidth + metrics.horizontalAdvance(entries.at(dropped - 1));
        if (width > room)
            break;
        --dropped;
    }
    // The sum of the parts may be a pixel off the text as a whole.
    while (dropped < count - 1 && !fits(dropped))
        ++dropped;
    while (dropped > 0 && fits(dropped - 1))
        --dropped;
    return shown(dropped);
}

} // namespace

SynthesisPage::SynthesisPage(QWidget* parent) : QWidget(parent)
{
    static_assert(std::size(measuredCriteria) == std::tuple_size_v<decltype(m_measured)>);
    static_assert(std::size(tickedCriteria) == std::tuple_size_v<decltype(m_ticked)>);
    static_assert(std::size(verdictLabels) == std::tuple_size_v<decltype(m_verdicts)>);
    setObjectName(QStringLiteral("Synthese"));
    setAccessibleName(QString::fromUtf8(valdorane::SynthesisTexts::pageName));
    setAutoFillBackground(true);
    buildHeader();
    buildCriteria();
    buildConclusion();
    arrange({});
}

void SynthesisPage::arrange(const DiagnosisResult& result)
{
    std::array<int, 2> rows{1, 0}; // the muscle tick ends the phenotypic band
    std::array<bool, std::size(measuredCriteria)> shown{};
    for (std::size_t i = 0; i < m_measured.size(); ++i) {
        const CriterionResult& criterion = result.*(measuredCriteria[i].result);
        // The loss against the usual weight, IMC and the albumin always have their row.
        const std::string_view name = measuredCriteria[i].name;
        shown[i] = criterion.present() || name == "PERTE" || name == "IMC" || name == "IMCSEVERE" ||
                   name == "PERTESEVERE" || name == "ALBUMINE";
        if (shown[i])
            ++rows[static_cast<std::size_t>(measuredCriteria[i].band)];
    }
    const Pitch pitch = rows[0] + rows[1] > rowsAtFullHeight ? closePitch : fullPitch;

    // Band by band, each row under the last.
    int top = upperBand;
    std::array<int, 2> bandTop{};
    for (std::size_t b = 0; b < m_bands.size(); ++b) {
        bandTop[b] = top;
        const BandHeadings& band = m_bands[b];
        band.heading->setGeometry(leftColumn, top, valueLeft - leftColumn, pitch.heading);
        band.value->setGeometry(valueLeft, top, valueWidth, pitch.heading);
        band.threshold->setGeometry(thresholdLeft, top, thresholdWidth, pitch.heading);
        top += pitch.heading;
        for (std::size_t i = 0; i < m_measured.size(); ++i) {
            if (static_cast<std::size_t>(measuredCriteria[i].band) != b)
                continue;
            const MeasuredRow& row = m_measured[i];
            for (QLabel* label : {row.label, row.value, row.threshold, row.state})
                label->setVisible(shown[i]);
            if (!shown[i])
                continue;
            // A measured loss's value, "prise de poids 3,77 % en 20 jours", reaches left
            // into the room its short label leaves.
            const bool measuredLoss = std::string_view(measuredCriteria[i].name).find("MOIS") != std::string_view::npos;
            const int labelRoom = measuredLoss ? measuredLabelWidth : labelWidth;
            row.label->setGeometry(leftColumn, top, labelRoom, pitch.row);
            row.value->setGeometry(
                leftColumn + labelRoom + 2, top, valueLeft + valueWidth - (leftColumn + labelRoom + 2), pitch.row);
            row.threshold->setGeometry(thresholdLeft, top, thresholdWidth, pitch.row);
            row.state->setGeometry(stateLeft, top, stateWidth, pitch.row);
            top += pitch.row;
        }
        if (b == 0) {
            m_ticked[0].check->setGeometry(leftColumn, top, leftColumnWidth, pitch.row);
            top += pitch.row;
        }
        top += pitch.bandGap[b];
    }

    // The verdicts beside the severity band, row for row.
    int right = bandTop[1];
    m_verdictsHeading->setGeometry(rightColumn, right, rightColumnWidth, pitch.heading);
    right += pitch.heading;
    for (std::size_t i = 0; i < m_verdictCaptions.size(); ++i) {
        QLabel* label = i < m_verdicts.size() ? m_verdicts[i] : m_screening;
        m_verdictCaptions[i]->setGeometry(rightColumn, right, verdictCaptionWidth, pitch.row);
        label->setGeometry(
            rightColumn + verdictCaptionWidth + 4, right, rightColumnWidth - verdictCaptionWidth - 4, pitch.row);
        right += pitch.row;
    }
    m_muscleUnticked->setGeometry(rightColumn, right + 2, rightColumnWidth, cornerRowHeight);

    // The conclusion under the severity band; closed up, without its heading.
    const bool close = pitch.row != fullPitch.row;
    m_diagnosisHeading->setVisible(!close);
    m_diagnosisHeading->setGeometry(leftColumn, top, conclusionWidth, headingHeight);
    if (!close)
        top += headingHeight;
    constexpr int diagnosisHeight = 18;
    m_diagnosis->setGeometry(leftColumn, top, conclusionWidth, diagnosisHeight);
    top += diagnosisHeight;
    for (QLabel* label : {m_code, m_bodyMassIndexConsistency, m_weightLossConsistency}) {
        label->setGeometry(leftColumn, top, conclusionWidth, pitch.row);
        top += pitch.row;
    }
}

void SynthesisPage::buildHeader()
{
    makeLabel(this, utf8(T::ageLabel), QRect(leftColumn, headerTop, ageLeft - leftColumn, rowHeight), Theme::arial(11));
    m_age =
        makeNamedLabel(this, QStringLiteral("LabelAGE"), {ageLeft, headerTop, 0, rowHeight}, Theme::arial(11, true));
    m_referential = makeNamedLabel(this,
                                   QStringLiteral("LabelREFERENTIEL"),
                                   {ageLeft, headerTop, 0, rowHeight},
                                   Theme::arial(11, true),
                                   Theme::footerText);

    QLabel* periodCaption = makeLabel(this,
                                      utf8(T::periodLabel),
                                      QRect(periodCaptionLeft, headerTop, periodCaptionWidth, rowHeight),
                                      Theme::arial(11));
    m_period = new QComboBox(this);
    Accessibility::nameList(m_period, utf8(T::periodLabel));
    // Assistive tools find the list's caption through this relation.
    periodCaption->setBuddy(m_period);
    m_period->setObjectName(QStringLiteral("COMBOPERIODE"));
    constexpr int periodLeft = periodCaptionLeft + periodCaptionWidth + 2;
    m_period->setGeometry(periodLeft, headerTop, pageRight - periodLeft, rowHeight);
    m_period->setEditable(false);
    for (const char* period : T::periods)
        m_period->addItem(utf8(period));
    // A list, not a text field: its context-menu request goes on to the window.
    m_period->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_period, &QComboBox::currentIndexChanged, this, &SynthesisPage::inputsChanged);
}

void SynthesisPage::buildCriteria()
{
    // Placed by arrange().
    for (std::size_t b = 0; b < m_bands.size(); ++b) {
        BandHeadings& band = m_bands[b];
        band.heading = makeHeading(this, b == 0 ? T::phenotypicHeading : T::severityHeading, 0, 0, 0);
        // The values flush right under their heading, as numbers stand in a table.
        band.value = makeLabel(
            this, utf8(T::valueHeading), {}, Theme::arial(11), Theme::footerText, Qt::AlignRight | Qt::AlignVCenter);
        band.threshold = makeLabel(this, utf8(T::thresholdHeading), {}, Theme::arial(11), Theme::footerText);
    }
    for (std::size_t i = 0; i < m_measured.size(); ++i) {
        const MeasuredCriterion& criterion = measuredCriteria[i];
        const QString name = QStringLiteral("Label") + QLatin1String(criterion.name);
        MeasuredRow& row = m_measured[i];
        row.label = makeNamedLabel(this, name, {}, Theme::arial(11));
        row.value = makeNamedLabel(this, name + QStringLiteral("VALEUR"), {}, Theme::arial(11));
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.threshold = makeNamedLabel(this, name + QStringLiteral("SEUIL"), {}, Theme::arial(11));
        row.state = makeNamedLabel(this, name + QStringLiteral("ETAT"), {}, Theme::arial(11));
    }

    makeHeading(this, T::etiologicHeading, rightColumn, upperBand, rightColumnWidth);
    for (std::size_t i = 0; i < m_ticked.size(); ++i) {
        const TickedCriterion& criterion = tickedCriteria[i];
        TickedRow& row = m_ticked[i];
        row.check = new FlatCheckBox(utf8(criterion.caption), this);
        row.check->setObjectName(QString::fromLatin1(criterion.check));
        row.check->setFont(Theme::arial(11));
        QPalette p = row.check->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        row.check->setPalette(p);
        row.check->setGeometry(criterion.geometry);
        connect(row.check, &QCheckBox::toggled, this, &SynthesisPage::inputsChanged);
        if (criterion.hint)
            row.hint = makeNamedLabel(this,
                                      QString::fromLatin1(criterion.hint),
                                      {hintLeft, criterion.geometry.top(), pageRight - hintLeft, rowHeight},
                                      Theme::arial(11));
    }

    // Beside the severity band, placed with it: the verdicts, the MNA total in its
    // published bands under the Echelle page's own verdict, and below, with room to the
    // buttons, the muscle tick taken back, when it was.
    m_verdictsHeading = makeHeading(this, T::verdictsHeading, rightColumn, 0, rightColumnWidth);
    for (std::size_t i = 0; i <= m_verdicts.size(); ++i) {
        const bool screening = i == m_verdicts.size();
        m_verdictCaptions[i] =
            makeLabel(this, utf8(screening ? T::screeningCaption : T::verdictPages[i]), {}, Theme::arial(11));
        QLabel* label = makeNamedLabel(this,
                                       screening ? QStringLiteral("LabelMNA") : QString::fromLatin1(verdictLabels[i]),
                                       {},
                                       Theme::arial(11, true));
        (screening ? m_screening : m_verdicts[i]) = label;
    }
    m_muscleUnticked = makeNamedLabel(this, QStringLiteral("LabelSARCOPENIEDECOCHEE"), {}, Theme::arial(11, true));
}

void SynthesisPage::buildConclusion()
{
    // Placed by arrange(): the diagnosis, the code the record takes under it, the
    // consistency notes.
    m_diagnosisHeading = makeHeading(this, T::diagnosisHeading, leftColumn, 0, conclusionWidth);
    m_diagnosis = makeNamedLabel(this, QStringLiteral("LabelDIAGNOSTIC"), {}, Theme::arial(13, true));
    m_code = makeNamedLabel(this, QStringLiteral("LabelCIM10"), {}, Theme::arial(11, true));
    m_bodyMassIndexConsistency = makeNamedLabel(this, QStringLiteral("LabelCOHERENCEIMC"), {}, Theme::arial(11));
    m_weightLossConsistency = makeNamedLabel(this, QStringLiteral("LabelCOHERENCEPOIDS"), {}, Theme::arial(11));

    auto button = [this](const char* text,
                         const QString& name,
                         const QRect& geometry,
                         void (SynthesisPage::*signal)(),
                         int fontSize = 11) {
        auto* b = new QPushButton(utf8(text), this);
        b->setObjectName(name);
        b->setGeometry(geometry);
        b->setFont(Theme::arial(fontSize, true));
        QPalette p = b->palette();
        p.setColor(QPalette::Button, Theme::arrowFace);
        p.setColor(QPalette::ButtonText, Theme::indicatorGreen);
        p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::darkGray);
        b->setPalette(p);
        b->setContextMenuPolicy(Qt::NoContextMenu);
        connect(b, &QPushButton::clicked, this, signal);
        return b;
    };
    // The tooltip and accessible description say the whole command and its keys.
    auto tellKeys = [](QPushButton* b, const char* command, const QKeySequence& keys) {
        b->setToolTip(utf8(command) + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + u')');
        b->setAccessibleDescription(b->toolTip());
    };
    // A record button shows a short caption; its accessible name says the whole command.
    auto recordButton = [&button, &tellKeys](const char* caption,
                                             const char* command,
                                             const QKeySequence& keys,
                                             const QString& name,
                                             const QRect& geometry,
                                             void (SynthesisPage::*signal)()) {
        QPushButton* b = button(caption, name, geometry, signal, 10);
        b->setAccessibleName(utf8(command));
        tellKeys(b, command, keys);
        return b;
    };
    recordButton(T::saveCaption,
                 T::saveButton,
                 QKeySequence(QKeySequence::Save),
                 QStringLiteral("ButtonENREGISTRER"),
                 saveButtonGeometry,
                 &SynthesisPage::saveRequested);
    recordButton(T::openCaption,
                 T::openButton,
                 QKeySequence(QKeySequence::Open),
                 QStringLiteral("ButtonOUVRIR"),
                 openButtonGeometry,
                 &SynthesisPage::openRequested);
    m_dossier =
        button(T::dossierButton, QStringLiteral("ButtonDOSSIER"), dossierGeometry, &SynthesisPage::dossierRequested);
    tellKeys(m_dossier, T::dossierButton, QKeySequence(QString::fromLatin1(MainWindowTexts::dossierKeys)));
    m_followUp = recordButton(T::followUpCaption,
                              T::followUpButton,
                              QKeySequence(QString::fromLatin1(MainWindowTexts::followUpKeys)),
                              QStringLiteral("ButtonSUIVI"),
                              followUpGeometry,
                              &SynthesisPage::followUpRequested);
    m_followUpList =
        makeNamedLabel(this, QStringLiteral("LabelSUIVI"), followUpListGeometry, Theme::arial(11), Theme::footerText);

    QLabel* ippCaption = makeLabel(this, utf8(T::ippLabel), ippCaptionGeometry, Theme::arial(11));
    m_ipp = new QLineEdit(this);
    m_ipp->setObjectName(QStringLiteral("EditIPP"));
    m_ipp->setGeometry(ippGeometry);
    m_ipp->setFont(Theme::arial(11));
    m_ipp->setMaxLength(valdorane::Consultation::maxIppLength);
    ippCaption->setBuddy(m_ipp);
    m_ipp->setAccessibleName(utf8(T::ippLabel));
    connect(m_ipp, &QLineEdit::textEdited, this, &SynthesisPage::ippEdited);
    m_patient = recordButton(T::patientCaption,
                             T::patientButton,
                             QKeySequence(QString::fromLatin1(MainWindowTexts::patientKeys)),
                             QStringLiteral("ButtonPATIENT"),
                             patientGeometry,
                             &SynthesisPage::patientSearchRequested);
    m_send = recordButton(T::sendCaption,
                          T::sendButton,
                          QKeySequence(QString::fromLatin1(MainWindowTexts::sendKeys)),
                          QStringLiteral("ButtonENVOYER"),
                          sendGeometry,
                          &SynthesisPage::sendRequested);
    setPatientFile(QString::fromUtf8(T::noServer));
}

QString SynthesisPage::ipp() const
{
    return m_ipp->text();
}

void SynthesisPage::setIpp(const QString& ipp)
{
    m_ipp->setText(ipp);
}

void SynthesisPage::setPatientFile(const QString& unavailable)
{
    // Off, their tooltip says why; on, it says the command and its keys again.
    for (QPushButton* b : {m_patient, m_send}) {
        b->setEnabled(unavailable.isEmpty());
        b->setToolTip(unavailable.isEmpty() ? b->accessibleDescription() : unavailable);
    }
}

DiagnosisInputs SynthesisPage::inputs(const valdorane::CivilDate& birth, const valdorane::CivilDate& exam) const
{
    DiagnosisInputs inputs;
    inputs.birth = birth;
    inputs.exam = exam;
    inputs.period = static_cast<valdorane::LossPeriod>(m_period->currentIndex());
    for (std::size_t i = 0; i < m_ticked.size(); ++i)
        inputs.*(tickedCriteria[i].input) = m_ticked[i].check->isChecked();
    return inputs;
}

void SynthesisPage::setInputs(const DiagnosisInputs& inputs)
{
    m_period->setCurrentIndex(static_cast<int>(inputs.period));
    for (std::size_t i = 0; i < m_ticked.size(); ++i)
        m_ticked[i].check->setChecked(inputs.*(tickedCriteria[i].input));
}

void SynthesisPage::setResult(const DiagnosisResult& result, const Verdicts& verdicts)
{
    // The referential follows the age, whose text runs from "1 an" to what is wrong
    // with the dates.
    m_age->setText(text(result.ageText));
    m_age->resize(m_age->fontMetrics().horizontalAdvance(m_age->text()) + 2, rowHeight);
    const int referentialLeft = m_age->geometry().right() + 7;
    m_referential->setGeometry(referentialLeft, headerTop, periodCaptionLeft - 8 - referentialLeft, rowHeight);
    m_referential->setText(text(result.referentialLine));

    arrange(result);
    for (std::size_t i = 0; i < m_measured.size(); ++i) {
        const CriterionResult& criterion = result.*(measuredCriteria[i].result);
        const MeasuredRow& row = m_measured[i];
        row.label->setText(text(criterion.label));
        row.value->setText(text(criterion.value));
        row.threshold->setText(text(criterion.threshold));
        row.state->setText(text(criterion.state));
        row.state->setFont(Theme::arial(11, criterion.state == T::criterionMet));
    }
    for (std::size_t i = 0; i < m_ticked.size(); ++i) {
        const CriterionResult& criterion = result.*(tickedCriteria[i].result);
        m_ticked[i].check->setText(text(criterion.label));
        if (m_ticked[i].hint)
            m_ticked[i].hint->setText(text(criterion.hint));
    }

    m_diagnosis->setText(text(result.diagnosisLine));
    m_code->setText(text(result.icd10Line));
    m_screening->setText(text(result.screeningLine));
    // The page's inputs carry the diagnosis they lead to, with its code, and a new one
    // that the focused tick or list brought is told at once.
    const QString diagnosis = m_code->text().isEmpty()
                                  ? m_diagnosis->text()
                                  : m_diagnosis->text() + utf8(T::spokenCodeSeparator) + m_code->text();
    const QString before = m_period->accessibleDescription();
    m_period->setAccessibleDescription(diagnosis);
    for (const TickedRow& row : m_ticked)
        row.check->setAccessibleDescription(diagnosis);
    if (before != diagnosis && isAncestorOf(QApplication::focusWidget()))
        Accessibility::announce(window(), diagnosis);
    m_bodyMassIndexConsistency->setText(text(result.bodyMassIndexConsistency));
    m_weightLossConsistency->setText(text(result.weightLossConsistency));
    m_verdicts[0]->setText(verdicts.clinique);
    m_verdicts[1]->setText(verdicts.biologique);
    m_verdicts[2]->setText(verdicts.echelle);
}

void SynthesisPage::untickMuscle()
{
    FlatCheckBox* muscle = m_ticked[0].check;
    const QSignalBlocker quiet(muscle);
    muscle->setChecked(false);
}

void SynthesisPage::showMuscleUnticked(bool unticked)
{
    m_muscleUnticked->setText(unticked ? utf8(T::muscleUnticked) : QString());
}

void SynthesisPage::setFollowUp(const QString& list, bool dropped)
{
    // Every change of the page fills it again with the same list: it is fitted once.
    if (list == m_fittedFollowUp && dropped == m_fittedDropped)
        return;
    m_fittedFollowUp = list;
    m_fittedDropped = dropped;
    if (dropped && list.isEmpty()) {
        m_followUpList->setText(utf8(T::followUpDropped));
        m_followUpList->setToolTip(m_followUpList->text());
        return;
    }
    m_followUpList->setText(
        latestThatFit(list, utf8(T::followUpSeparator), m_followUpList->fontMetrics(), m_followUpList->width()));
    m_followUpList->setToolTip(list);
}

QWidget* SynthesisPage::firstControl() const
{
    return m_period;
}
