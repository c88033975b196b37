// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/PrintCommand.h"

#include "assessment/InputFields.h"
#include "assessment/ResultsCheck.h"
#include "chart/ChartStyle.h"
#include "printing/PdfFile.h"
#include "printing/PrintOutcome.h"
#include "printing/PrintSubmitter.h"
#include "printing/ReportSheet.h"
#include "printing/SheetFill.h"
#include "printing/SheetLayouts.h"
#include "printing/SheetPdf.h"
#include "printing/SheetRenderer.h"
#include "printing/SheetSource.h"
#include "widgets/Dialogs.h"
#include "widgets/ErrorReporting.h"
#include "widgets/FooterNote.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

namespace Text {
const QString question = QStringLiteral("Imprimer le contenu de la fiche en cours ?") + QString(9, u' ');
const QString pdfQuestion = QStringLiteral("Voulez-vous l'enregistrer dans un fichier PDF ?");
const QString printing = QStringLiteral("Impression en cours…");
const QString sent = QStringLiteral("Fiche envoyée à « %1 »");
const QString notMade = QStringLiteral("La fiche n'a pas pu être mise en page : elle n'a pas été imprimée");
const QString saveTitle = QStringLiteral("Enregistrer la fiche au format PDF");
const QString pdfFilter = QStringLiteral("Documents PDF (*.pdf)");
const QString untitled = QStringLiteral("Fiche");
const QString dossier = QStringLiteral("Dossier");
const QString dossierTitle = QStringLiteral("Dossier nutritionnel");
const QString dossierNotMade = QStringLiteral("Le dossier n'a pas pu être mis en page : il n'a pas été enregistré");
const QString saveDossierTitle = QStringLiteral("Enregistrer le dossier au format PDF");
// The foot of each of the dossier's pages: "DUPONT Hélène, né(e) le 12/03/1938 — examen du
// 04/01/2027", then "page 2/5".
const QString bornOn = QStringLiteral("né(e) le %1");
const QString examinedOn = QStringLiteral("examen du %1");
const QString pageNumber = QStringLiteral("page %1/%2");
// Results that do not follow from the inputs beside them are never printed or saved.
const QString sheetRefused = QStringLiteral("La fiche n'est pas imprimée : ");
const QString dossierRefused = QStringLiteral("Le dossier n'est pas enregistré : ");
const QString fieldEmpty = QStringLiteral("le champ « %1 » ne contient pas de valeur");
const QString fieldUnreadable = QStringLiteral("le champ « %1 » ne contient pas une valeur correcte : « %2 »");
const QString calculationStopped = QStringLiteral("le calcul de la page « %1 » ne va pas à son terme : %2");
const QString fontMissing = QStringLiteral("la police « %1 » n'est pas disponible sur cet ordinateur");
const QString sex = QStringLiteral("Sexe");
const char* const pageNames[] = {"Clinique", "Biologique", "Echelle"};
} // namespace Text

QString reasonOf(const valdorane::UnfollowedResults& unfollowed)
{
    const QString message = QString::fromStdString(unfollowed.message);
    if (!unfollowed.input)
        return Text::calculationStopped.arg(QString::fromLatin1(Text::pageNames[static_cast<int>(unfollowed.page)]),
                                            message);
    const valdorane::Input input = *unfollowed.input;
    const QString caption =
        input == valdorane::Input::COMBOSEX ? Text::sex : QString::fromUtf8(valdorane::InputFields::of(input).label);
    const QString text = QString::fromStdString(unfollowed.text);
    if (text.trimmed().isEmpty())
        return Text::fieldEmpty.arg(caption);
    return Text::fieldUnreadable.arg(caption, text);
}

// Why a sheet whose fonts do not resolve is refused, after `refusal`; empty when they
// resolve. Without its fonts a sheet would go as boxes, or as a page with no text at all.
QString fontRefusal(const ReportSheet& sheet, const QString& refusal)
{
    const QString family = SheetRenderer::missingFont(sheet);
    return family.isEmpty() ? QString() : refusal + Text::fontMissing.arg(family);
}

// Whether anything was typed: a blank date keeps only its separators.
bool typed(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The plain spelling of a ligature of French or German names, which no accent removal
// gives; empty for any other character.
QString unligated(QChar c)
{
    switch (c.unicode()) {
    case u'Œ':
        return QStringLiteral("OE");
    case u'œ':
        return QStringLiteral("oe");
    case u'Æ':
        return QStringLiteral("AE");
    case u'æ':
        return QStringLiteral("ae");
    case u'ß':
        return QStringLiteral("ss");
    default:
        return {};
    }
}

} // namespace

PrintCommand::PrintCommand(QWidget* dialogParent,
                           const QStackedWidget& notebook,
                           const SheetSource& source,
                           QObject* sheetOwner,
                           PrintServiceModule& printModule,
                           FooterNote& note)
    : m_dialogParent(dialogParent), m_notebook(notebook), m_source(source),
      m_submitter(new PrintSubmitter(printModule, this)), m_note(note)
{
    using valdorane::ResultChart;
    // Made in the order the program has always made them, the synthesis last.
    ReportSheet* biologique = SheetLayouts::createBiologique(sheetOwner);
    ReportSheet* echelle = SheetLayouts::createEchelle(sheetOwner);
    ReportSheet* clinique = SheetLayouts::createClinique(sheetOwner);
    ReportSheet* synthese = SheetLayouts::createSynthese(sheetOwner);
    m_followUp = SheetLayouts::createSuivi(sheetOwner);
    ReportSheet* syntheseFollowedUp = SheetLayouts::createSyntheseSuivi(sheetOwner);
    using Page = valdorane::ConsultationResults::Page;
    m_sheets = {{
        {QStringLiteral("Clinique"), clinique, &SheetFill::fillClinique, ResultChart::Chart1, {Page::Clinique}},
        {QStringLiteral("Biologique"), biologique, &SheetFill::fillBiologique, ResultChart::Chart2, {Page::Biologique}},
        {QStringLiteral("Echelle"), echelle, &SheetFill::fillEchelle, ResultChart::Chart3, {Page::Echelle}},
        {QStringLiteral("Synthese"),
         synthese,
         &SheetFill::fillSynthese,
         std::nullopt,
         {Page::Clinique, Page::Biologique, Page::Echelle},
         syntheseFollowedUp},
    }};
    connect(m_submitter, &PrintSubmitter::finished, this, &PrintCommand::printed);
}

PrintCommand::~PrintCommand()
{
    if (m_running && m_submitter->isBusy())
        QApplication::restoreOverrideCursor();
}

bool PrintCommand::isPrinting() const
{
    return m_submitter->isBusy();
}

QString PrintCommand::question()
{
    return Text::question;
}

QString PrintCommand::pdfOffer(const PrintOutcome& outcome)
{
    return outcome.message + u'\n' + Text::pdfQuestion;
}

QString PrintCommand::printingNote()
{
    return Text::printing;
}

QString PrintCommand::sentNote(const QString& destination)
{
    return Text::sent.arg(destination);
}

void PrintCommand::run()
{
    // While a sheet is under way (printing, or its dialogs running their own event
    // loop) a second request would fill and print a sheet twice: it is refused.
    if (m_running) {
        QApplication::beep();
        return;
    }
    m_running = true;
    try {
        const auto page =
            std::find_if(m_sheets.begin(), m_sheets.end(), [&](const PageSheet& p) { return p.page == activePage(); });
        if (page == m_sheets.end())
            return finish();
        if (!resultsFollow(page->reads, Text::sheetRefused))
            return finish();
        // A copy filled from the page as it stands is made a document by the worker while
        // the user answers: the answer then only sends it. The page cannot change
        // meanwhile, the question being modal.
        ReportSheet& sheet = sheetOf(*page);
        std::unique_ptr<ReportSheet> copy = sheet.copy();
        fill(*page, *copy);
        if (!m_submitter->prepare(documentOf(std::move(copy))))
            return finish();
        // Sent on "Oui" itself, while the box is still closing.
        if (!Dialogs::confirm(m_dialogParent, Text::question, [this] { m_submitter->send(); })) {
            m_submitter->drop();
            return finish();
        }
        // The program's own sheet then holds what is printed.
        fill(*page, sheet);
        m_fileName = pdfFileName(QString::fromStdString(m_source.consultation.surname),
                                 page->page,
                                 QString::fromStdString(m_source.consultation.examText));
        showBusy(true);
    } catch (...) {
        m_submitter->drop();
        finish();
        throw;
    }
}

void PrintCommand::saveDossier()
{
    // As a second print: while a sheet is under way its filling must not change.
    if (m_running) {
        QApplication::beep();
        return;
    }
    m_running = true;
    try {
        using Page = valdorane::ConsultationResults::Page;
        if (!resultsFollow({Page::Clinique, Page::Biologique, Page::Echelle}, Text::dossierRefused))
            return finish();
        std::vector<const ReportSheet*> sheets;
        for (const PageSheet& page : m_sheets) {
            ReportSheet& sheet = sheetOf(page);
            fill(page, sheet);
            sheets.push_back(&sheet);
        }
        // The weight over time, once there is more than today's.
        if (!m_source.consultation.earlier.empty()) {
            SheetFill::fillSuivi(*m_followUp, m_source);
            sheets.push_back(m_followUp);
        }
        if (!fontsResolve(sheets, Text::dossierRefused))
            return finish();
        const valdorane::Consultation& consultation = m_source.consultation;
        const QString surname = QString::fromStdString(consultation.surname);
        const QString firstName = QString::fromStdString(consultation.firstName);
        const QString examDate = QString::fromStdString(consultation.examText);
        // The program knows no physician: the author is the program.
        m_pdf = SheetPdf::render(
            sheets,
            {.title = dossierTitle(surname, firstName, examDate),
             .author = SheetPdf::creator,
             .foot = dossierFoot(surname, firstName, QString::fromStdString(consultation.birthText), examDate),
             .pageNumber = Text::pageNumber});
        if (m_pdf.isEmpty())
            Dialogs::showError(m_dialogParent, Text::dossierNotMade);
        else
            // Health data, as the consultation's record: for its owner's eyes only.
            saveAs(Text::saveDossierTitle, pdfFileName(surname, Text::dossier, examDate));
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

bool PrintCommand::resultsFollow(const std::vector<valdorane::ConsultationResults::Page>& pages,
                                 const QString& refusal) const
{
    const std::optional<valdorane::UnfollowedResults> unfollowed =
        valdorane::ResultsCheck::unfollowed(m_source.consultation, pages, m_source.format);
    if (!unfollowed)
        return true;
    Dialogs::showError(m_dialogParent, refusal + reasonOf(*unfollowed));
    return false;
}

bool PrintCommand::fontsResolve(const std::vector<const ReportSheet*>& sheets, const QString& refusal) const
{
    for (const ReportSheet* sheet : sheets) {
        if (const QString why = fontRefusal(*sheet, refusal); !why.isEmpty()) {
            Dialogs::showError(m_dialogParent, why);
            return false;
        }
    }
    return true;
}

QString PrintCommand::activePage() const
{
    const QWidget* page = m_notebook.currentWidget();
    return page ? page->objectName() : QString();
}

ReportSheet& PrintCommand::sheetOf(const PageSheet& page) const
{
    return page.followedUp && !m_source.consultation.earlier.empty() ? *page.followedUp : *page.sheet;
}

void PrintCommand::fill(const PageSheet& page, ReportSheet& sheet) const
{
    page.fill(sheet, m_source);
    // The chart goes onto the sheet as content, redrawn there in print colours: the
    // screen chart and the clipboard are left alone.
    if (page.chart)
        sheet.setChart(m_source.results.chart(*page.chart), ChartStyle::barWidthPercentOf(*page.chart));
}

std::function<PrintDocument()> PrintCommand::documentOf(std::unique_ptr<ReportSheet> sheet)
{
    return [sheet = std::shared_ptr<const ReportSheet>(std::move(sheet))]() -> PrintDocument {
        try {
            if (QString why = fontRefusal(*sheet, Text::sheetRefused); !why.isEmpty())
                return {{}, std::move(why)};
            // One document whichever way it goes, so paper and file show the same pixels.
            QByteArray pdf = SheetPdf::render(*sheet);
            if (pdf.isEmpty())
                return {{}, Text::notMade};
            return {std::move(pdf), {}};
        } catch (const std::exception& error) {
            // Told on the window thread as a sheet not made; the detail is for the log.
            std::fprintf(stderr, "valdorane: the sheet was not made: %s\n", error.what());
            return {{}, Text::notMade};
        } catch (...) {
            return {{}, Text::notMade};
        }
    };
}

void PrintCommand::printed(const PrintOutcome& outcome, const QByteArray& document)
{
    showBusy(false);
    m_pdf = document;
    // Outside "Imprimer"'s own handler: the guard is ours.
    ErrorReporting::guard(m_dialogParent, [&] {
        if (outcome.printed())
            m_note.showForAWhile(sentNote(outcome.destination));
        else if (outcome.handedOver())
            // The service has the sheet: told, never offered again as a file.
            Dialogs::showNotice(m_dialogParent, outcome.message);
        else if (outcome.status == PrintOutcome::Status::NotMade || m_pdf.isEmpty())
            // No document to offer as a file either.
            Dialogs::showError(m_dialogParent, outcome.message);
        else
            offerPdf(outcome);
    });
    finish();
}

void PrintCommand::showBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_note.showUntilHidden(Text::printing);
    } else {
        QApplication::restoreOverrideCursor();
        m_note.hide();
    }
}

void PrintCommand::finish()
{
    m_running = false;
    m_pdf.clear();
}

QString PrintCommand::pdfFileName(const QString& surname, const QString& page, const QString& examDate)
{
    // Letters without their accents and digits only, anything else a single hyphen:
    // no separators, no dots, nothing a file system could read as a path, and the
    // same name on every system.
    auto plain = [](const QString& text) {
        QString out;
        for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
            if (c.category() == QChar::Mark_NonSpacing)
                continue;
            if (const QString plainSpelling = unligated(c); !plainSpelling.isEmpty())
                out += plainSpelling;
            else if (c.isLetterOrNumber())
                out += c;
            else if (!out.isEmpty() && !out.endsWith(u'-'))
                out += u'-';
        }
        while (out.endsWith(u'-'))
            out.chop(1);
        return out;
    };
    QStringList parts;
    for (const QString& part : {surname, page, examDate})
        if (const QString p = plain(part); !p.isEmpty())
            parts.append(p);
    if (parts.isEmpty())
        parts.append(Text::untitled);
    return parts.join(u'-') + QStringLiteral(".pdf");
}

QString PrintCommand::dossierTitle(const QString& surname, const QString& firstName, const QString& examDate)
{
    QStringList person;
    for (const QString& name : {surname, firstName})
        if (typed(name))
            person.append(name.simplified());
    QStringList parts{Text::dossierTitle};
    if (!person.isEmpty())
        parts.append(person.join(u' '));
    if (typed(examDate))
        parts.append(examDate.simplified());
    return parts.join(QStringLiteral(" — "));
}

QString PrintCommand::dossierFoot(const QString& surname,
                                  const QString& firstName,
                                  const QString& birthDate,
                                  const QString& examDate)
{
    QStringList person;
    for (const QString& name : {surname, firstName})
        if (typed(name))
            person.append(name.simplified());
    QStringList parts;
    if (!person.isEmpty())
        parts.append(person.join(u' '));
    if (typed(birthDate))
        parts.append(Text::bornOn.arg(birthDate.simplified()));
    QString foot = parts.join(QStringLiteral(", "));
    if (typed(examDate))
        foot += (foot.isEmpty() ? QString() : QStringLiteral(" — ")) + Text::examinedOn.arg(examDate.simplified());
    return foot;
}

void PrintCommand::offerPdf(const PrintOutcome& outcome)
{
    const QString offer = pdfOffer(outcome);
    // No printer at all, or a sheet that may have printed, is a plain question; a
    // refusal or a silent service is a failure.
    const bool plain =
        outcome.status == PrintOutcome::Status::NoPrinter || outcome.status == PrintOutcome::Status::Unconfirmed;
    const bool wanted =
        plain ? Dialogs::confirm(m_dialogParent, offer) : Dialogs::confirmAfterFailure(m_dialogParent, offer);
    if (wanted)
        saveAs(Text::saveTitle, m_fileName);
}

void PrintCommand::saveAs(const QString& dialogTitle, const QString& fileName)
{
    const QString path =
        Dialogs::saveFileName(m_dialogParent, dialogTitle, fileName, Text::pdfFilter, QStringLiteral("pdf"));
    if (path.isEmpty())
        return;

    const PdfFile::Outcome saved = PdfFile::save(m_pdf, path);
    if (!saved.saved)
        Dialogs::showError(m_dialogParent, saved.message);
}
