// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "ProgramUnderTest.h"
#include "printing/ReportSheet.h"
#include "widgets/ChartView.h"
#include "widgets/SpinEdit.h"
#include "windows/main/PrintCommand.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

using printtest::DialogScript;
using printtest::TextOrder;

// "Dossier complet (PDF)…" on the "Synthese" page of the real window: the four sheets
// in one titled and dated PDF through the save dialog, never the printer; a write
// error told, nothing left behind; never while a print is under way.
class TestDossier : public QObject, ProgramUnderTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

    ReportSheet* sheet(const QString& name) const { return child<ReportSheet>(name); }
    static QString today() { return QDate::currentDate().toString("dd/MM/yyyy"); }

    // Everything in a folder, hidden files and temporary names included.
    static QStringList contents(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The button as the physician clicks it; the save dialog runs inside the click.
    void clickDossier() { QTest::mouseClick(child<QPushButton>("ButtonDOSSIER"), Qt::LeftButton); }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        // So that an unprivileged user can reach the folders inside.
        QFile::setPermissions(m_folder->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                  QFile::ExeOther);
        startProgram();
    }
    void cleanup()
    {
        stopProgram();
        m_folder.reset();
    }

    // Four A4 pages, the pages' sheets in the notebook's order, under the patient's
    // title, by the program, dated now, each page's foot naming the patient and
    // numbering it; whatever the name holds, title and foot read it back as typed. For
    // its owner's eyes only, whatever the umask.
    void fourPagesInOneFile_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("foot");
        QTest::addColumn<QString>("defaultName");
        const QString date = QDate::currentDate().toString("dd-MM-yyyy");
        QTest::newRow("at the defaults") << "NUTRITIONNEL"
                                         << "Jean"
                                         << "Dossier nutritionnel — NUTRITIONNEL Jean — " + today()
                                         << "NUTRITIONNEL Jean, né(e) le 07/10/1941 — examen du " + today()
                                         << "NUTRITIONNEL-Dossier-" + date + ".pdf";
        QTest::newRow("PDF string syntax in the name")
            << "O'HARA (DIT) \\"
            << ""
            << "Dossier nutritionnel — O'HARA (DIT) \\ — " + today()
            << "O'HARA (DIT) \\, né(e) le 07/10/1941 — examen du " + today() << "O-HARA-DIT-Dossier-" + date + ".pdf";
    }
    void fourPagesInOneFile()
    {
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QString, title);
        QFETCH(QString, foot);
        QFETCH(QString, defaultName);
        const mode_t umaskBefore = ::umask(0);
        confirmShownValues();
        child<QLineEdit>("EditNOM")->setText(surname);
        child<QLineEdit>("EditPRENOM")->setText(firstName);
        showPage(QStringLiteral("Synthese"));
        child<QCheckBox>("CheckAPPORTS")->click();

        const QString path = m_folder->filePath("dossier.pdf");
        DialogScript script({DialogScript::saveAs(path)});
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        clickDossier();
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        ::umask(umaskBefore);
        // No question, no printer: the save dialog only.
        QCOMPARE(script.seen, QStringList{"PdfSaveDialog"});
        QCOMPARE(script.defaultFileName, defaultName);
        QVERIFY(!m_window->printCommand().isRunning());
        QCOMPARE(contents(m_folder->path()), QStringList{"dossier.pdf"});

        QCOMPARE(printtest::pdfInfo(path, "Pages"), QStringLiteral("4"));
        QCOMPARE(printtest::pdfInfo(path, "Title"), title);
        QCOMPARE(printtest::pdfInfo(path, "Author"), QStringLiteral("VALDORANE 2.0"));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        const QString sizes = printtest::run("pdfinfo", {"-f", "1", "-l", "4", path});
        QCOMPARE(sizes.count("size:  595 x 842 pts (A4)"), 4);
        const QString info = printtest::run("pdfinfo", {"-isodates", path});
        const QRegularExpression created(QStringLiteral("^CreationDate:\\s*(\\S+)$"),
                                         QRegularExpression::MultilineOption);
        const QDateTime date = QDateTime::fromString(created.match(info).captured(1), Qt::ISODate);
        QVERIFY2(date.isValid() && date >= before && date <= after, qPrintable(info));

        const QList<QStringList> pages{
            {"Evaluer le statut nutritionnel", "Poids idéal 62,8575 kg", "Indices nutritionnels cliniques", "QUETELET"},
            {"Evaluer le statut nutritionnel", "Indices nutritionnels biologiques", "Orosomucoïde"},
            {"Echelle Mini Nutritional Assessment", "Nombre total de points 11", "MNA SF"},
            {"Synthèse : diagnostic de la dénutrition",
             "Réduction de la prise alimentaire coché présent",
             "Dénutrition sévère (HAS 2021)",
             "CIM-10 : E43",
             "Echelle (MNA) Dénutrition possible",
             "HAS 2021 : Diagnostic de la dénutrition chez la personne de 70 ans et plus, novembre 2021"}};
        const QString shownSurname = child<QLineEdit>("EditNOM")->text();
        for (int page = 1; page <= 4; ++page) {
            const QString text = printtest::pdfText(path, TextOrder::Layout, page, page);
            const QString numbered = foot + QStringLiteral(" page %1/4").arg(page);
            for (const QString& expected :
                 pages[page - 1] + QStringList{shownSurname, "VALDORANE 2.0 — 2026", numbered})
                QVERIFY2(text.contains(expected),
                         qPrintable(QString("page %1: %2 not in %3").arg(page).arg(expected, text)));
            // Each page holds its own sheet only.
            QCOMPARE(text.contains("Synthèse : diagnostic"), page == 4);
            QCOMPARE(text.contains("Mini Nutritional"), page == 3);
        }
    }

    // Ctrl+D from any page, a typed entry still open applied first.
    void ctrlDFromAnotherPage()
    {
        startTyping(QStringLiteral("EDITPOIDS"), QStringLiteral("62"));
        const QString path = m_folder->filePath("dossier.pdf");
        DialogScript script({DialogScript::saveAs(path)});
        press(QKeySequence(QStringLiteral("Ctrl+D")));
        QCOMPARE(script.seen, QStringList{"PdfSaveDialog"});
        QCOMPARE(page(), QStringLiteral("Clinique"));
        QCOMPARE(printtest::pdfInfo(path, "Pages"), QStringLiteral("4"));
        QCOMPARE(sheet("QuickReportImage")->caption("QRLabel34"), QStringLiteral("62"));
    }

    // Each sheet carries its page's chart as it is now, not as an earlier print left it.
    void chartsAreTheCurrentOnes()
    {
        DialogScript print({DialogScript::press("&Oui"),
                            DialogScript::press("&Oui"),
                            DialogScript::saveAs(m_folder->filePath("clinique.pdf"))});
        m_window->Image11Click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->printCommand().isRunning(), 20000);
        const valdorane::ChartContent printed = sheet("QuickReportImage")->chart();
        QCOMPARE(printed, child<ChartView>("Chart1")->content());

        child<SpinEdit>("EDITPOIDS")->setText("62");
        showPage(QStringLiteral("Synthese"));
        DialogScript script({DialogScript::saveAs(m_folder->filePath("dossier.pdf"))});
        clickDossier();
        QCOMPARE(script.seen, QStringList{"PdfSaveDialog"});
        QVERIFY(sheet("QuickReportImage")->chart() != printed);
        const QList<std::pair<QString, QString>> charts{
            {"QuickReportImage", "Chart1"}, {"QuickReportImage1", "Chart2"}, {"QuickReportImage2", "Chart3"}};
        for (const auto& [name, chart] : charts) {
            QVERIFY(!child<ChartView>(chart)->content().bars.empty());
            QCOMPARE(sheet(name)->chart(), child<ChartView>(chart)->content());
        }
        QCOMPARE(sheet("QuickReportImage")->caption("QRLabel34"), QStringLiteral("62"));
        QCOMPARE(sheet("QuickReportImage3")->caption("QRLabelPERTEVALEUR"), QStringLiteral("8,82 %"));
    }

    void cancelledSaveDialogSavesNothing()
    {
        showPage(QStringLiteral("Synthese"));
        DialogScript script({DialogScript::cancel()});
        clickDossier();
        QCOMPARE(script.seen, QStringList{"PdfSaveDialog"});
        QVERIFY(contents(m_folder->path()).isEmpty());
        QVERIFY(!m_window->printCommand().isRunning());
    }

    // A folder the user may not write in: the file and the reason told in the error
    // box, and nothing there afterwards, not even a temporary file.
    void writeErrorIsToldAndLeavesNothing()
    {
        const QString folder = m_folder->filePath("lecture-seule");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        const QString path = folder + "/dossier.pdf";
        showPage(QStringLiteral("Synthese"));

        DialogScript script({DialogScript::saveAs(path), [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }});
        {
            const printtest::AsUnprivilegedUser user;
            QVERIFY(user.ok());
            clickDossier();
        }
        QCOMPARE(script.seen,
                 (QStringList{"PdfSaveDialog",
                              QString("Le fichier « %1 » n'a pas pu être enregistré : vous n'avez pas le droit "
                                      "d'écrire dans ce dossier.")
                                  .arg(QDir::toNativeSeparators(path))}));
        QVERIFY(contents(folder).isEmpty());
        QVERIFY(!m_window->printCommand().isRunning());
    }

    // A print under way refuses the dossier, and the dossier under way refuses a print.
    void refusedWhileTheOtherIsUnderWay_data()
    {
        QTest::addColumn<bool>("dossierFirst");
        QTest::newRow("print, then dossier") << false;
        QTest::newRow("dossier, then print") << true;
    }
    void refusedWhileTheOtherIsUnderWay()
    {
        QFETCH(bool, dossierFirst);
        showPage(QStringLiteral("Synthese"));
        // The second step would close what a second command wrongly opened.
        DialogScript script({[&](QWidget* dialog) {
                                 if (dossierFirst)
                                     m_window->Image11Click();
                                 else
                                     m_window->ButtonDOSSIERClick();
                                 DialogScript::cancel()(dialog);
                             },
                             DialogScript::cancel()});
        if (dossierFirst)
            clickDossier();
        else
            m_window->Image11Click();
        QCOMPARE(script.unanswered(), 1);
        QCOMPARE(script.seen, QStringList{dossierFirst ? QString("PdfSaveDialog") : PrintCommand::question()});
        QVERIFY(!m_window->printCommand().isRunning());
        QVERIFY(contents(m_folder->path()).isEmpty());
    }
};

int main(int argc, char* argv[])
{
    // No printer within reach: a print that went to one would show its failure.
    printtest::noScheduler();
    // The save dialog opens in a home of the test's own, which an unprivileged user may
    // look into too.
    QTemporaryDir home;
    QFile::setPermissions(home.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    qputenv("HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    TestDossier test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestDossier.moc"
