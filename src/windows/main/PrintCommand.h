#pragma once

#include "AssessmentForm.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class PrintSubmitter;
class QLabel;
class QWidget;
class ReportSheet;
class SheetSource;
struct PrintOutcome;

// "Imprimer": confirms, fills the sheet of the page on screen from the window's
// typed source, puts the page's chart on it and makes it a PDF in memory, which
// goes to the default printer from a worker thread while the window stays
// responsive. A sheet that was not printed is said so, with the reason, and
// offered as a PDF file instead; nothing is ever reported printed that was not.
class PrintCommand : public QObject {
    Q_OBJECT
public:
    // Creates the three sheets, owned by sheetOwner; dialogs open over dialogParent,
    // and the note that printing is under way shows on it.
    PrintCommand(QWidget* dialogParent, const SheetSource& source, QObject* sheetOwner);
    ~PrintCommand() override;

    void run();
    // From the confirmation to the last answer about a sheet: a second request is
    // refused meanwhile.
    bool isRunning() const { return m_running; }

    // "Imprimer le contenu de la fiche en cours ?" and its nine trailing blanks.
    static QString question();
    // What the user is asked when a sheet was not printed.
    static QString pdfOffer(const PrintOutcome& outcome);
    static QString printingNote();
    // A plain file name from the surname, the page and the exam date, ".pdf".
    static QString pdfFileName(const QString& surname, const QString& page, const QString& examDate);

private:
    void produce(ReportSheet& sheet, valdorane::ResultChart chart);
    void printed(const PrintOutcome& outcome);
    void offerPdf(const PrintOutcome& outcome);
    void showBusy(bool busy);
    void finish();

    QWidget* m_dialogParent;
    const SheetSource& m_source;
    ReportSheet* m_clinique;
    ReportSheet* m_biologique;
    ReportSheet* m_echelle;
    PrintSubmitter* m_submitter;
    QLabel* m_note;
    bool m_running = false;
    // The sheet under way: its document and what names its file.
    QByteArray m_pdf;
    QString m_fileName;
};
