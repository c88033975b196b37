// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintServiceStandIns.h"
#include "PrintTestSupport.h"

#include "BoxAnswerer.h"
#include "ProgramUnderTest.h"
#include "printing/PrintOutcome.h"
#include "widgets/SpinEdit.h"
#include "windows/main/PrintCommand.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

using printtest::DialogScript;
using printtest::PrivateCups;

namespace {
// Made before the application, so that the print system only ever sees our scheduler.
QTemporaryDir* cupsFolder = nullptr;
} // namespace

// "Imprimer" from the real window on a private CUPS scheduler: a raw default queue
// keeps each job as it came, and the scheduler can refuse, stall or die. Each case
// checks what the user is told, that the window stays responsive, and that a sheet
// that was not printed can still be saved.
class TestPrintCommandCups : public QObject, ProgramUnderTest {
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    std::unique_ptr<QTemporaryDir> m_files;

    void startScheduler(PrivateCups::Queue queue = PrivateCups::Queue::Default)
    {
        m_cups = std::make_unique<PrivateCups>(cupsFolder->path());
        if (const QString why = m_cups->start(queue); !why.isEmpty())
            QFAIL(qPrintable("the private CUPS scheduler failed: " + why));
    }

    void waitForTheCommand(int ms = 20000) { QTRY_VERIFY_WITH_TIMEOUT(!m_window->printCommand().isRunning(), ms); }
    QLabel* note() const { return m_window->findChild<QLabel*>("FooterNote"); }

private slots:
    void initTestCase()
    {
        QVERIFY(cupsFolder && cupsFolder->isValid());
        if (const QString why = PrivateCups::cannotRunHere(); !why.isEmpty())
            QSKIP(qPrintable("no private CUPS scheduler: " + why));
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        m_files = std::make_unique<QTemporaryDir>();
        startProgram();
    }

    void cleanup()
    {
        stopProgram();
        m_cups.reset();
    }

    // One job per "Oui": the page's sheet, one A4 page, under the job title.
    void printsOnTheDefaultPrinter_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Clinique") << "Clinique"
                                  << QStringList{"Evaluer le statut nutritionnel", "NUTRITIONNEL", "62,8575", "Taille"};
        QTest::newRow("Biologique") << "Biologique"
                                    << QStringList{"Evaluer le statut nutritionnel", "Pré albumine plasmatique"};
        QTest::newRow("Echelle") << "Echelle"
                                 << QStringList{"Echelle Mini Nutritional Assessment",
                                                "pas d' anorexie",
                                                "Nombre total de points 11",
                                                "MNA SF"};
        QTest::newRow("Synthese") << "Synthese"
                                  << QStringList{"Synthèse : diagnostic de la dénutrition",
                                                 "NUTRITIONNEL",
                                                 "Critère phénotypique présent : rechercher un critère étiologique",
                                                 "HAS 2019 : Diagnostic de la dénutrition"};
    }
    void printsOnTheDefaultPrinter()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, texts);
        startScheduler();
        confirmShownValues();
        showPage(page);

        const QStringList before = m_cups->jobs();
        DialogScript script({DialogScript::press("&Oui")});
        m_window->Image11Click();
        waitForTheCommand();
        // Straight to the printer: no question after the confirmation.
        QCOMPARE(script.seen, QStringList{PrintCommand::question()});
        // The queue's backend keeps the job once the scheduler has handed it over.
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), before.size() + 1, 30000);
        const QString job = m_cups->jobs().constLast();
        QCOMPARE(PrivateCups::titleOf(job), QStringLiteral(" Aperçu avant impression"));
        QCOMPARE(printtest::pdfInfo(job, "Pages"), QStringLiteral("1"));
        QVERIFY(printtest::pdfInfo(job, "Page size").contains("(A4)"));
        const QString text = printtest::pdfText(job);
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
        QVERIFY(PrivateCups::optionsOf(job).contains("print-color-mode=color"));
        QVERIFY(!QApplication::overrideCursor());
        // Said where the sheet went, for a few seconds.
        QCOMPARE(note()->text(), QStringLiteral("Fiche envoyée à « VALDORANE-TEST »"));
        QVERIFY(note()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!note()->isVisible(), 30000);
    }

    // A stopped printer takes the sheet, which waits: told in a box with the printer's
    // reason, and not offered as a file (it would print twice).
    void stoppedPrinterIsTold()
    {
        startScheduler();
        QCOMPARE(
            printtest::run("cupsdisable", {"-h", m_cups->socket(), "-r", "En maintenance", PrivateCups::queueName}),
            QString());
        const qsizetype before = m_cups->jobs().size();
        DialogScript script({DialogScript::press("&Oui"), DialogScript::cancel()});
        m_window->Image11Click();
        waitForTheCommand();
        QCOMPARE(script.seen.size(), 2);
        const QString told = script.seen.at(1);
        for (const char* part :
             {"« VALDORANE-TEST » est arrêtée", "En maintenance", "attend dans sa file d'impression"})
            QVERIFY2(told.contains(part), qPrintable(told));
        QVERIFY(!note()->isVisible());
        QCOMPARE(m_cups->jobs().size(), before);
        printtest::run("cupsenable", {"-h", m_cups->socket(), PrivateCups::queueName});
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), before + 1, 30000);
    }

    // The scheduler took the document but its answer is held back beyond the bound:
    // the job is asked after, and the sheet is said printed, not offered again.
    void aLateAnswerIsNotTakenForAFailure()
    {
        startScheduler();
        printtest::HoldingProxy proxy(
            cupsFolder->filePath("proxy.sock"), m_cups->socket(), printtest::HoldingProxy::Hold::AnswerToDocument);
        QVERIFY(proxy.listening());
        qputenv("CUPS_SERVER", QFile::encodeName(proxy.socket()));
        const auto restore = qScopeGuard([] { printtest::useScheduler(cupsFolder->filePath("cups.sock")); });
        const qsizetype before = m_cups->jobs().size();
        DialogScript script({DialogScript::press("&Oui"), DialogScript::cancel()});
        m_window->Image11Click();
        waitForTheCommand(40000);
        QCOMPARE(proxy.held(), 1);
        QCOMPARE(script.seen,
                 (QStringList{PrintCommand::question(),
                              "Le service d'impression a tardé à répondre.\n"
                              "La fiche a bien été imprimée sur l'imprimante « VALDORANE-TEST »."}));
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), before + 1, 30000);
    }

    // Quitting while a sheet is on its way says it would be lost.
    void quitWhilePrintingSaysSo()
    {
        startScheduler();
        m_cups->pause();
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Non"), DialogScript::press("&Non")});
        m_window->Image11Click();
        QTRY_VERIFY(note()->isVisible());
        m_window->PopupMenu1Popup();
        QCOMPARE(script.seen.size(), 2);
        QCOMPARE(script.seen.at(1), Tprogramform::quitQuestionWhilePrinting());
        QVERIFY(script.seen.at(1).contains("impression"));
        QVERIFY(script.seen.at(1).endsWith(Tprogramform::quitQuestion()));
        // Still under way: the answer "Non" left it alone.
        QVERIFY(m_window->printCommand().isPrinting());
        waitForTheCommand(20000);
        m_cups->resume();
        QCOMPARE(script.unanswered(), 0);
    }

    // A default that names no printer, or a server that is no print service: what is
    // wrong is named, and the sheet offered as a file.
    void aMissingDestinationIsNamed_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("message");
        QTest::newRow("PRINTER=NOSUCH") << "PRINTER"
                                        << "L'imprimante « NOSUCH » n'existe pas : la fiche n'a pas été imprimée.\n"
                                           "Elle est choisie comme imprimante par défaut par la variable "
                                           "d'environnement PRINTER.";
        QTest::newRow("plain HTTP server")
            << "plain HTTP"
            << "Le serveur « %1 » n'est pas un service d'impression : la fiche n'a pas été imprimée.";
    }
    void aMissingDestinationIsNamed()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        printtest::PlainHttpServer web;
        const auto restore = qScopeGuard([] { printtest::useScheduler(cupsFolder->filePath("cups.sock")); });
        if (setUp == "plain HTTP") {
            QVERIFY(web.listening());
            qputenv("CUPS_SERVER", web.address().toUtf8());
            message = message.arg(web.address());
        } else {
            startScheduler();
            qputenv("PRINTER", "NOSUCH");
        }
        const QString path = m_files->filePath("fiche.pdf");
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Oui"), DialogScript::saveAs(path)});
        m_window->Image11Click();
        waitForTheCommand();
        QCOMPARE(script.seen,
                 (QStringList{PrintCommand::question(),
                              message + "\nVoulez-vous l'enregistrer dans un fichier PDF ?",
                              "PdfSaveDialog"}));
        QCOMPARE(printtest::pdfInfo(path, "Pages"), QStringLiteral("1"));
    }

    // A queue that refuses jobs: nothing printed, the reason told, the same sheet saved instead.
    void refusingQueueOffersThePdf()
    {
        startScheduler();
        QVERIFY(m_cups->setAccepting(false));
        const QStringList before = m_cups->jobs();
        const QString path = m_files->filePath("refusee.pdf");
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Oui"), DialogScript::saveAs(path)});
        m_window->Image11Click();
        waitForTheCommand();

        QCOMPARE(script.seen.size(), 3);
        const QString told = script.seen.at(1);
        QVERIFY2(told.startsWith("La fiche n'a pas été imprimée sur l'imprimante « VALDORANE-TEST »."),
                 qPrintable(told));
        QVERIFY2(told.contains("accepte pas de tâche"), qPrintable(told)); // the scheduler's own reason
        QVERIFY(told.endsWith("Voulez-vous l'enregistrer dans un fichier PDF ?"));
        QCOMPARE(m_cups->jobs(), before);
        QVERIFY(m_cups->setAccepting(true));
        QCOMPARE(printtest::pdfInfo(path, "Pages"), QStringLiteral("1"));
        QVERIFY(printtest::pdfText(path).contains("62,8575"));
    }

    // A stalled scheduler: the window keeps answering, shows that printing is under
    // way, refuses a second print, and says within the bound that the service does not answer.
    void stalledSchedulerKeepsTheWindowResponsive()
    {
        startScheduler();
        m_cups->pause();
        // The longest the event loop went unserved: a window waiting on the stalled
        // service would go the whole bound, 10 s; a loaded machine only slows the beats.
        int ticks = 0;
        qint64 longestGap = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer heartbeat;
        connect(&heartbeat, &QTimer::timeout, [&] {
            ++ticks;
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        heartbeat.start(20);

        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Non")});
        m_window->Image11Click();
        QTRY_VERIFY(note()->isVisible());
        QCOMPARE(note()->text(), PrintCommand::printingNote());
        QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        // A second request meanwhile starts nothing: no second confirmation.
        m_window->Image11Click();
        QCOMPARE(script.seen.size(), 1);

        waitForTheCommand(20000);
        m_cups->resume();
        QCOMPARE(script.seen,
                 (QStringList{PrintCommand::question(), PrintCommand::pdfOffer(PrintOutcome::noAnswer())}));
        // The event loop ran all along.
        QVERIFY(ticks > 0);
        QVERIFY2(longestGap < 3000, qPrintable(QString::number(longestGap)));
        QVERIFY(!note()->isVisible());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A scheduler that died: said so as a service that does not answer, not as "no printer".
    void deadSchedulerIsNotNoPrinter()
    {
        startScheduler();
        m_cups->kill();
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Non")});
        m_window->Image11Click();
        waitForTheCommand();
        QCOMPARE(script.seen,
                 (QStringList{PrintCommand::question(), PrintCommand::pdfOffer(PrintOutcome::noAnswer())}));
    }

    // The dossier goes to its file only: the scheduler is asked nothing, not even for
    // the default printer, and no job is made.
    void dossierNeverTouchesThePrinter()
    {
        startScheduler();
        showPage("Synthese");
        const QStringList jobs = m_cups->jobs();
        const QStringList operations = m_cups->operations();
        const QString path = m_files->filePath("dossier.pdf");
        DialogScript script({DialogScript::saveAs(path)});
        m_window->ButtonDOSSIERClick();
        QCOMPARE(script.seen, QStringList{"PdfSaveDialog"});
        QCOMPARE(printtest::pdfInfo(path, "Pages"), QStringLiteral("4"));
        QVERIFY(!note()->isVisible());
        QCOMPARE(m_cups->operations(), operations);
        QCOMPARE(m_cups->jobs(), jobs);
    }

    // A field left without a value stops its page's calculation, whose earlier results
    // stay on screen: a sheet printing them beside that field is refused, naming the
    // field, before anything reaches the printer. A page whose results do not read
    // the field prints as ever.
    void staleResultsAreNotPrinted_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("told"); // empty: the sheet prints
        const QString refused = QStringLiteral("La fiche n'est pas imprimée : ");
        QTest::newRow("height, Clinique") << "EDITTAILLE"
                                          << ""
                                          << "Clinique" << refused + "le champ « Taille » ne contient pas de valeur.";
        QTest::newRow("height zero, Clinique") << "EDITTAILLE"
                                               << "0"
                                               << "Clinique"
                                               << refused + "le calcul de la page « Clinique » ne va pas à son terme : "
                                                            "Division par zéro en virgule flottante.";
        QTest::newRow("transferrin, Biologique")
            << "EDITTRANSFERRINE"
            << ""
            << "Biologique" << refused + "le champ « Transferrine plasmatique » ne contient pas de valeur.";
        // The biological indices read the weights too.
        QTest::newRow("weight, Biologique")
            << "EDITPOIDS"
            << ""
            << "Biologique" << refused + "le champ « Poids actuel » ne contient pas de valeur.";
        QTest::newRow("albumin, Synthese")
            << "EDITALBUMINE"
            << ""
            << "Synthese" << refused + "le champ « Albumine sérique » ne contient pas de valeur.";
        QTest::newRow("height, Echelle") << "EDITTAILLE"
                                         << ""
                                         << "Echelle"
                                         << "";
    }
    void staleResultsAreNotPrinted()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, page);
        QFETCH(QString, told);
        startScheduler();
        {
            // The calculations tell their own failure, as ever.
            BoxAnswerer calculations(BoxAnswerer::press(Qt::Key_Return));
            showPage("Biologique");
            child<SpinEdit>(field)->setText(text);
            showPage(page);
        }
        const QStringList jobs = m_cups->jobs();
        const QStringList operations = m_cups->operations();
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return)); // "Oui" to the confirmation
        m_window->Image11Click();
        waitForTheCommand();
        if (told.isEmpty()) {
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].text, PrintCommand::question());
            QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), jobs.size() + 1, 30000);
            return;
        }
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, told);
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        QVERIFY(!m_window->printCommand().isRunning());
        QCOMPARE(m_cups->operations(), operations);
        QCOMPARE(m_cups->jobs(), jobs);
    }

    // Nor saved in the dossier, whose sheets print every page's results.
    void staleResultsAreNotSaved()
    {
        startScheduler();
        {
            BoxAnswerer calculations(BoxAnswerer::press(Qt::Key_Return));
            showPage("Biologique");
            child<SpinEdit>("EDITALBUMINE")->setText(QString());
            showPage("Synthese");
        }
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        m_window->ButtonDOSSIERClick();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text,
                 QStringLiteral("Le dossier n'est pas enregistré : "
                                "le champ « Albumine sérique » ne contient pas de valeur."));
        QVERIFY(!m_window->findChild<QWidget*>("PdfSaveDialog"));
        QVERIFY(QDir(m_files->path()).isEmpty());
        QVERIFY(!m_window->printCommand().isRunning());
    }

    // A scheduler that answers with no printer at all: the plain question, as before.
    void noDestinationIsNoPrinter()
    {
        startScheduler();
        // The scheduler answers, but knows no printer any more.
        QProcess remove;
        remove.start("lpadmin", {"-h", m_cups->socket(), "-x", PrivateCups::queueName});
        QVERIFY(remove.waitForFinished(30000) && remove.exitCode() == 0);
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Non")});
        m_window->Image11Click();
        waitForTheCommand();
        QCOMPARE(script.seen,
                 (QStringList{PrintCommand::question(), PrintCommand::pdfOffer(PrintOutcome::noPrinter())}));
        QVERIFY(PrintCommand::pdfOffer(PrintOutcome::noPrinter()).startsWith("Aucune imprimante n'est installée"));
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/valdorane-cups-XXXXXX"));
    cupsFolder = &folder;
    printtest::useScheduler(folder.filePath(QStringLiteral("cups.sock")));
    QApplication app(argc, argv);
    TestPrintCommandCups test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "TestPrintCommandCups.moc"
