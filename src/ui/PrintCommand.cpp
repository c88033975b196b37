#include "PrintCommand.h"

#include "ChartView.h"
#include "Dialogs.h"
#include "ProgramForm.h"
#include "QtNumberFormat.h"
#include "ReportSheet.h"
#include "SheetFill.h"
#include "SheetLayouts.h"
#include "SheetRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScopedValueRollback>
#include <QStackedWidget>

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

// The main window's controls as the sheets read them, by objectName.
class WindowSource : public SheetSource {
public:
    explicit WindowSource(QWidget* window) : m_window(window) {}

    QString controlText(const QString& name) const override
    {
        const QWidget* control = m_window->findChild<QWidget*>(name);
        if (!control)
            return {};
        // A list shows its selected item, every other control its text.
        const QVariant text = control->property("text");
        return text.isValid() ? text.toString() : control->property("currentText").toString();
    }

    bool isChecked(const QString& name) const override
    {
        const QWidget* control = m_window->findChild<QWidget*>(name);
        return control && control->property("checked").toBool();
    }

    const valdorane::AssessmentState& state() const override
    {
        static const valdorane::AssessmentState none;
        const auto* form = qobject_cast<const Tprogramform*>(m_window);
        return form ? form->state() : none;
    }

    valdorane::NumberFormat numberFormat() const override { return QtNumberFormat::system(); }

private:
    QWidget* m_window;
};

} // namespace

PrintCommand::PrintCommand(QWidget* mainWindow)
    : m_window(mainWindow), m_clinique(nullptr), m_biologique(nullptr), m_echelle(nullptr)
{
    m_biologique = SheetLayouts::createBiologique(mainWindow);
    m_echelle = SheetLayouts::createEchelle(mainWindow);
    m_clinique = SheetLayouts::createClinique(mainWindow);
}

QString PrintCommand::question()
{
    return Text::question;
}

QString PrintCommand::noPrinterQuestion()
{
    return Text::noPrinter;
}

QString PrintCommand::activePage() const
{
    const auto* notebook = m_window->findChild<QStackedWidget*>(QStringLiteral("Notebook1"));
    const QWidget* page = notebook ? notebook->currentWidget() : nullptr;
    return page ? page->objectName() : QString();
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

    if (!Dialogs::confirm(m_window, Text::question))
        return;

    const WindowSource source(m_window);
    // Each test reads the page anew, as each print has finished before the next.
    if (activePage() == QLatin1String("Clinique")) {
        SheetFill::fillClinique(*m_clinique, source);
        produce(*m_clinique, QStringLiteral("Chart1"));
    }
    if (activePage() == QLatin1String("Biologique")) {
        SheetFill::fillBiologique(*m_biologique, source);
        produce(*m_biologique, QStringLiteral("Chart2"));
    }
    if (activePage() == QLatin1String("Echelle")) {
        SheetFill::fillEchelle(*m_echelle, source);
        produce(*m_echelle, QStringLiteral("Chart3"));
    }
}

void PrintCommand::produce(ReportSheet& sheet, const QString& chartName)
{
    // The chart goes onto the sheet as content, redrawn there in print colours: the
    // screen chart and the clipboard are left alone.
    if (const auto* chart = m_window->findChild<ChartView*>(chartName))
        sheet.setChart(chart->content(), chart->barWidthPercent());

    if (!SheetRenderer::hasDefaultPrinter()) {
        offerPdf(sheet);
        return;
    }
    if (!SheetRenderer::printOnDefaultPrinter(sheet))
        Dialogs::showError(m_window, Text::printFailed);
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
    if (!Dialogs::confirm(m_window, Text::noPrinter))
        return;

    const WindowSource source(m_window);
    QFileDialog dialog(m_window, Text::saveTitle);
    dialog.setObjectName(QStringLiteral("PdfSaveDialog"));
    // Our own dialog, so that it looks the same everywhere and tests can answer it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Text::pdfFilter);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(QDir::homePath());
    dialog.selectFile(pdfFileName(
        source.controlText(QStringLiteral("EditNOM")), activePage(), source.controlText(QStringLiteral("EditEXAMEN"))));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    const QString fileName = dialog.selectedFiles().constFirst();
    if (!SheetRenderer::printToPdf(sheet, fileName))
        Dialogs::showError(m_window, Text::saveFailed.arg(QDir::toNativeSeparators(fileName)));
}
