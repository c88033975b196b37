#include "PrintTestSupport.h"

#include "NoHelp.h"
#include "PrintCommand.h"
#include "Program.h"
#include "ProgramForm.h"

#include <QPrinterInfo>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

using printtest::DialogScript;

namespace {
// Made before the application, so that the print system only ever sees our scheduler.
QTemporaryDir* cupsFolder = nullptr;
} // namespace

// "Imprimer" through a real CUPS queue: a scheduler of the test's own whose default
// printer keeps each job as it came; the job must be our one-page A4 PDF.
class TestPrintCommandCups : public QObject {
    Q_OBJECT

    std::unique_ptr<printtest::PrivateCups> m_cups;

private slots:
    void initTestCase()
    {
        QVERIFY(cupsFolder && cupsFolder->isValid());
        if (const QString why = printtest::PrivateCups::cannotRunHere(); !why.isEmpty())
            QSKIP(qPrintable("no private CUPS scheduler: " + why));
        m_cups = std::make_unique<printtest::PrivateCups>(cupsFolder->path());
        if (const QString why = m_cups->start(); !why.isEmpty())
            QFAIL(qPrintable("the private CUPS scheduler failed: " + why));
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("VALDORANE-TEST"));
    }
    void cleanupTestCase()
    {
        if (m_cups)
            m_cups->stop();
    }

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
    }
    void printsOnTheDefaultPrinter()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, texts);

        Program program(*qApp, noHelp());
        Tprogramform& window = program.programform();
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (page == "Biologique")
            window.Image4Click();
        if (page == "Echelle")
            window.Image20Click();
        QCOMPARE(window.findChild<QStackedWidget*>("Notebook1")->currentWidget()->objectName(), page);

        const qsizetype before = m_cups->jobs().size();
        DialogScript script({DialogScript::press("&Oui")});
        window.Image11Click();
        // Straight to the printer: no question after the confirmation.
        QCOMPARE(script.seen, QStringList{PrintCommand::question()});

        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), before + 1, 30000);
        const QString job = m_cups->jobs().constLast();
        QCOMPARE(printtest::PrivateCups::titleOf(job), QStringLiteral(" Aperçu avant impression"));
        QCOMPARE(printtest::pdfInfo(job, "Pages"), QStringLiteral("1"));
        QVERIFY(printtest::pdfInfo(job, "Page size").contains("(A4)"));
        const QString text = printtest::pdfText(job);
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/valdorane-cups-XXXXXX"));
    cupsFolder = &folder;
    qputenv("CUPS_SERVER", (folder.path() + QStringLiteral("/cups.sock")).toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    QApplication app(argc, argv);
    TestPrintCommandCups test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestPrintCommandCups.moc"
