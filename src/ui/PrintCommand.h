#pragma once

#include <QString>

class QWidget;
class ReportSheet;

// "Imprimer": confirms, fills the sheet of the page on screen from the main
// window's controls, puts the page's chart on it and prints it on the default
// printer; without a printer it offers to save the sheet as a PDF file.
class PrintCommand {
public:
    // Creates the three sheets, owned by the main window.
    explicit PrintCommand(QWidget* mainWindow);
    void run();

    // "Imprimer le contenu de la fiche en cours ?" and its nine trailing blanks.
    static QString question();
    static QString noPrinterQuestion();
    // A plain file name from the surname, the page and the exam date, ".pdf".
    static QString pdfFileName(const QString& surname, const QString& page, const QString& examDate);

private:
    QString activePage() const;
    void produce(ReportSheet& sheet, const QString& chartName);
    void offerPdf(const ReportSheet& sheet);

    QWidget* m_window;
    ReportSheet* m_clinique;
    ReportSheet* m_biologique;
    ReportSheet* m_echelle;
    bool m_running = false;
};
