#include "PrintCommand.h"

#include "Dialogs.h"
#include "ReportSheet.h"
#include "SheetFill.h"
#include "SheetLayouts.h"
#include "SheetRenderer.h"
#include "SheetSource.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScopedValueRollback>

namespace {

namespace Text {
const QString question = QStringLiteral("Imprimer le contenu de la fiche en cours ?") + QString(9, u' ');
const QString noPrinter = QStringLiteral("Aucune imprimante n'est installée : la fiche ne peut pas être imprimée.\n"
                                         "Voulez-vous l'enregistrer dans un fichier PDF ?");
const QString saveTitle = QStringLiteral("Enregistrer la fiche au format PDF");
const QString pdfFilter = QStringLiteral("Documents PDF (*.pdf)");
const QString printFailed = QStringLiteral("La fiche n'a pas pu être imprimée");
const QString saveFailed = QStringLiteral("Le fichier PDF n'a pas pu être enregistré : %1");
const QString untitled = QStringLiteral("Fiche");
} // namespace Text

} // namespace

PrintCommand::PrintCommand(QWidget* dialogParent, const SheetSource& source, QObject* sheetOwner)
    : m_dialogParent(dialogParent), m_source(source), m_clinique(nullptr), m_biologique(nullptr), m_echelle(nullptr)
{
    m_biologique = SheetLayouts::createBiologique(sheetOwner);
    m_echelle = SheetLayouts::createEchelle(sheetOwner);
    m_clinique = SheetLayouts::createClinique(sheetOwner);
}

QString PrintCommand::question()
{
    return Text::question;
}

QString PrintCommand::noPrinterQuestion()
{
    return Text::noPrinter;
}

void PrintCommand::run()
{
    // While a sheet is under way (its dialogs run their own event loop) a second
    // request would fill and print a sheet twice: it is refused.
    if (m_running) {
        QApplication::beep();
        return;
    }
    const QScopedValueRollback running(m_running, true);

    if (!Dialogs::confirm(m_dialogParent, Text::question))
        return;

    // Each test reads the page anew, as each print has finished before the next.
    if (m_source.activePage() == QLatin1String("Clinique")) {
        SheetFill::fillClinique(*m_clinique, m_source);
        produce(*m_clinique, valdorane::ResultChart::Chart1);
    }
    if (m_source.activePage() == QLatin1String("Biologique")) {
        SheetFill::fillBiologique(*m_biologique, m_source);
        produce(*m_biologique, valdorane::ResultChart::Chart2);
    }
    if (m_source.activePage() == QLatin1String("Echelle")) {
        SheetFill::fillEchelle(*m_echelle, m_source);
        produce(*m_echelle, valdorane::ResultChart::Chart3);
    }
}

void PrintCommand::produce(ReportSheet& sheet, valdorane::ResultChart chart)
{
    // The chart goes onto the sheet as content, redrawn there in print colours: the
    // screen chart and the clipboard are left alone.
    sheet.setChart(m_source.chartContent(chart), m_source.chartBarWidthPercent(chart));

    if (!SheetRenderer::hasDefaultPrinter()) {
        offerPdf(sheet);
        return;
    }
    if (!SheetRenderer::printOnDefaultPrinter(sheet))
        Dialogs::showError(m_dialogParent, Text::printFailed);
}

QString PrintCommand::pdfFileName(const QString& surname, const QString& page, const QString& examDate)
{
    // Letters and digits only, anything else a single hyphen: no separators,
    // no dots, nothing a file system could read as a path.
    auto plain = [](const QString& text) {
        QString out;
        for (const QChar c : text) {
            if (c.isLetterOrNumber())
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

void PrintCommand::offerPdf(const ReportSheet& sheet)
{
    if (!Dialogs::confirm(m_dialogParent, Text::noPrinter))
        return;

    QFileDialog dialog(m_dialogParent, Text::saveTitle);
    dialog.setObjectName(QStringLiteral("PdfSaveDialog"));
    // Our own dialog, so that it looks the same everywhere and tests can answer it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Text::pdfFilter);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(pdfFileName(m_source.controlText(IdentityField::EditNOM),
                                  m_source.activePage(),
                                  m_source.controlText(IdentityField::EditEXAMEN)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    const QString fileName = dialog.selectedFiles().constFirst();
    if (!SheetRenderer::printToPdf(sheet, fileName))
        Dialogs::showError(m_dialogParent, Text::saveFailed.arg(QDir::toNativeSeparators(fileName)));
}
