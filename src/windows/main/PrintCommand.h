// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/AssessmentForm.h"
#include "assessment/ConsultationResults.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FooterNote;
class PrintServiceModule;
class PrintSubmitter;
class QStackedWidget;
class QWidget;
class ReportSheet;
struct PrintDocument;
struct PrintOutcome;
struct SheetSource;

// "Imprimer": fills the sheet of the page on screen from the window's consultation and
// its results, puts the page's chart on it and asks; meanwhile a worker thread makes a
// copy of the sheet a PDF in memory, which on "Oui" goes to the default printer from
// that worker while the window stays responsive; the print service's library is loaded
// on the first confirmed print. A sheet that was not printed is said so, with the
// reason, and offered as a PDF file instead; nothing is ever reported printed that was
// not. "Dossier complet (PDF)…": the four sheets filled afresh, and the follow-up's when
// earlier consultations were compared, in one PDF whose every page names the patient and
// is numbered, saved where the user says for the user's eyes only, never printed.
class PrintCommand : public QObject {
    Q_OBJECT
public:
    // Creates the sheets, owned by sheetOwner; dialogs open over dialogParent, and
    // note says that printing is under way. notebook: whose page is on screen; source:
    // what the sheets are filled from. printModule: where the print service is found.
    // All outlive this object.
    PrintCommand(QWidget* dialogParent,
                 const QStackedWidget& notebook,
                 const SheetSource& source,
                 QObject* sheetOwner,
                 PrintServiceModule& printModule,
                 FooterNote& note);
    ~PrintCommand() override;

    void run();
    // The four sheets, each with its page's current chart, and the follow-up's, as one document through
    // the save dialog; a write error is told with its reason and leaves no file.
    void saveDossier();
    // From the confirmation (or the dossier's start) to the last answer about a
    // sheet: a second request, print or dossier, is refused meanwhile.
    bool isRunning() const { return m_running; }
    // A sheet is on its way to the printer: quitting now would lose it.
    bool isPrinting() const;

    // "Imprimer le contenu de la fiche en cours ?" and its nine trailing blanks.
    static QString question();
    // What the user is asked when a sheet was not printed.
    static QString pdfOffer(const PrintOutcome& outcome);
    static QString printingNote();
    // Shown for a few seconds once the print service has accepted the sheet.
    static QString sentNote(const QString& destination);
    // A plain file name from the surname, the page and the exam date, ".pdf": letters
    // without accents and digits, hyphens between.
    static QString pdfFileName(const QString& surname, const QString& page, const QString& examDate);
    // The dossier's document title: "Dossier nutritionnel", then what is typed of
    // the surname, first name and exam date.
    static QString dossierTitle(const QString& surname, const QString& firstName, const QString& examDate);
    // Who the dossier's pages are about, at the foot of each: what is typed of the
    // names, the birth date and the exam date.
    static QString
    dossierFoot(const QString& surname, const QString& firstName, const QString& birthDate, const QString& examDate);

private:
    // A notebook page's sheet, how it is filled and the chart it carries, if any.
    struct PageSheet {
        QString page;
        ReportSheet* sheet;
        void (*fill)(ReportSheet&, const SheetSource&);
        std::optional<valdorane::ResultChart> chart;
        // The calculations whose results it prints.
        std::vector<valdorane::ConsultationResults::Page> reads;
        // Its layout when earlier consultations were compared, if it has one of its own.
        ReportSheet* followedUp = nullptr;
    };

    // The page's sheet for the consultation as it stands.
    ReportSheet& sheetOf(const PageSheet& page) const;

    // Whether the results `pages` print follow from the inputs; if not, the reason is
    // told after `refusal` and nothing is printed or saved.
    bool resultsFollow(const std::vector<valdorane::ConsultationResults::Page>& pages, const QString& refusal) const;
    // Tells the first sheet whose fonts did not resolve, and refuses it.
    bool fontsResolve(const std::vector<const ReportSheet*>& sheets, const QString& refusal) const;

    // Fills `sheet` (the page's own or a copy) as the page's.
    void fill(const PageSheet& page, ReportSheet& sheet) const;
    // What the worker runs to make the sheet a document; the sheet is its own.
    static std::function<PrintDocument()> documentOf(std::unique_ptr<ReportSheet> sheet);
    void printed(const PrintOutcome& outcome, const QByteArray& document);
    void offerPdf(const PrintOutcome& outcome);
    // The save dialog, then the document saved whole (its owner's alone) or the reason told.
    void saveAs(const QString& dialogTitle, const QString& fileName);
    void showBusy(bool busy);
    void finish();

    // The name of the notebook page on screen ("Clinique", ... "Synthese").
    QString activePage() const;

    QWidget* m_dialogParent;
    const QStackedWidget& m_notebook;
    const SheetSource& m_source;
    // In the notebook's order.
    std::array<PageSheet, 4> m_sheets;
    // The dossier's fifth sheet, when earlier consultations were compared.
    ReportSheet* m_followUp = nullptr;
    PrintSubmitter* m_submitter;
    FooterNote& m_note;
    bool m_running = false;
    // The sheet under way: its document and what names its file.
    QByteArray m_pdf;
    QString m_fileName;
};
