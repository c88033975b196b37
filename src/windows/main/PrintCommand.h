#pragma once

#include "AssessmentForm.h"

#include <QString>

class QObject;
class QWidget;
class ReportSheet;
class SheetSource;

// "Imprimer": confirms, fills the sheet of the page on screen from the window's
// typed source, puts the page's chart on it and prints it on the default printer;
// without a printer it offers to save the sheet as a PDF file.
class PrintCommand {
public:
    // Creates the three sheets, owned by sheetOwner; dialogs open over dialogParent.
    PrintCommand(QWidget* dialogParent, const SheetSource& source, QObject* sheetOwner);
    void run();

    // "Imprimer le contenu de la fiche en cours ?" and its nine trailing blanks.
    static QString question();
    static QString noPrinterQuestion();
    // A plain file name from the surname, the page and the exam date, ".pdf".
    static QString pdfFileName(const QString& surname, const QString& page, const QString& examDate);

private:
    void produce(ReportSheet& sheet, valdorane::ResultChart chart);
    void offerPdf(const ReportSheet& sheet);

    QWidget* m_dialogParent;
    const SheetSource& m_source;
    ReportSheet* m_clinique;
    ReportSheet* m_biologique;
    ReportSheet* m_echelle;
    bool m_running = false;
};
