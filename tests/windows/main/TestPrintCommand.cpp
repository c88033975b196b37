// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "ProgramUnderTest.h"
#include "printing/PrintOutcome.h"
#include "printing/ReportSheet.h"
#include "widgets/ChartView.h"
#include "widgets/FlatRadioButton.h"
#include "windows/main/PrintCommand.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

using printtest::DialogScript;

// "Imprimer" on a machine without any printer: the confirmation, the sheet filled
// from the real window, the offer to save it as a PDF, and what the PDF holds.
class TestPrintCommand : public QObject, ProgramUnderTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

    ReportSheet* sheet(const QString& name) const { return m_window->findChild<ReportSheet*>(name); }

    // The print service's answer comes later, from another thread.
    void waitForTheCommand() { QTRY_VERIFY_WITH_TIMEOUT(!m_window->printCommand().isRunning(), 20000); }

    // Prints the page on screen to a PDF in the test folder; returns its path.
    QString printToPdf(const QString& fileName, DialogScript** script = nullptr)
    {
        QString path = m_folder->filePath(fileName);
        auto* answers =
            new DialogScript({DialogScript::press("&Oui"), DialogScript::press("&Oui"), DialogScript::saveAs(path)});
        answers->setParent(m_window);
        m_window->Image11Click();
        waitForTheCommand();
        if (script)
            *script = answers;
        return path;
    }

    // No scheduler is within reach in these tests.
    static QString noAnswerOffer() { return PrintCommand::pdfOffer(PrintOutcome::noAnswer()); }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        startProgram();
    }
    void cleanup() { stopProgram(); }

    void anythingButOuiPrintsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Non") << false;
        QTest::newRow("Escape") << true;
    }
    void anythingButOuiPrintsNothing()
    {
        QFETCH(bool, escape);
        DialogScript script({escape ? DialogScript::escape() : DialogScript::press("&Non")});
        m_window->Image11Click();
        QCOMPARE(script.seen, QStringList{PrintCommand::question()});
        QCOMPARE(PrintCommand::question().size(), 51);
        QCOMPARE(sheet("QuickReportImage")->caption("QRLabel2"), QStringLiteral("Nom"));
        QCOMPARE(sheet("QuickReportImage")->caption("QRLabel43"), QStringLiteral("Nom"));
        QVERIFY(QDir(m_folder->path()).isEmpty());
    }

    // Each page prints its own sheet: one A4 page carrying the page's texts.
    void eachPageToPdf_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QStringList>("texts");
        const QString today = QDate::currentDate().toString("dd-MM-yyyy");
        QTest::newRow("Clinique") << "Clinique"
                                  << "NUTRITIONNEL-Clinique-" + today + ".pdf"
                                  << QStringList{"Evaluer le statut nutritionnel",
                                                 "NUTRITIONNEL",
                                                 "Jean",
                                                 "07/10/1941",
                                                 "Masculin",
                                                 "Poids idéal",
                                                 "62,8575",
                                                 "Indices nutritionnels cliniques",
                                                 "kg/m2",
                                                 "VALDORANE 2.0 — 2026"};
        QTest::newRow("Biologique") << "Biologique"
                                    << "NUTRITIONNEL-Biologique-" + today + ".pdf"
                                    << QStringList{"Evaluer le statut nutritionnel",
                                                   "NUTRITIONNEL",
                                                   "Masculin",
                                                   "Pré albumine plasmatique",
                                                   "Orosomucoïde",
                                                   "Indice NRI de BUZBY",
                                                   "Indices nutritionnels biologiques"};
        QTest::newRow("Echelle") << "Echelle"
                                 << "NUTRITIONNEL-Echelle-" + today + ".pdf"
                                 << QStringList{"Echelle Mini Nutritional Assessment",
                                                "NUTRITIONNEL",
                                                "pas d' anorexie",
                                                "de 1 à 3 kg",
                                                "autonome à l' intérieur",
                                                "de 21 à 22 kg/m2",
                                                "Nombre total de points 11",
                                                "Dénutrition possible",
                                                "MNA SF"};
        QTest::newRow("Synthese") << "Synthese"
                                  << "NUTRITIONNEL-Synthese-" + today + ".pdf"
                                  << QStringList{
                                         "Synthèse : diagnostic de la dénutrition",
                                         "NUTRITIONNEL",
                                         "07/10/1941",
                                         "Âge",
                                         "HAS 2021 : 70 ans et plus",
                                         "22,06 %",
                                         "18,34 kg/m2 < 22 kg/m2 présent",
                                         "Sarcopénie confirmée non coché absent",
                                         "Réduction de la prise alimentaire non coché absent",
                                         "37 g/l < 30 g/l —",
                                         "Critère phénotypique présent : rechercher un critère étiologique",
                                         "Réponse MNA « de 21 à 22 kg/m2 » (IMC de 21 à moins de 23), IMC mesuré",
                                         "Réponse MNA « de 1 à 3 kg », perte de poids mesurée 15 kg",
                                         "Clinique (IMC seul) Dénutrition légère",
                                         "Biologique (NRI) Dénutrition modérée",
                                         "Echelle (MNA) Dénutrition possible",
                                         "Score MNA 11/14 : risque de dénutrition",
                                         "HAS 2019 : Diagnostic de la dénutrition de l'enfant et de l'adulte, novembre",
                                         "HAS 2021 : Diagnostic de la dénutrition chez la personne de 70 ans",
                                         "VALDORANE 2.0 — 2026"};
    }
    void eachPageToPdf()
    {
        QFETCH(QString, page);
        QFETCH(QString, defaultName);
        QFETCH(QStringList, texts);
        confirmShownValues();
        showPage(page);

        DialogScript* script = nullptr;
        const QString pdf = printToPdf("fiche.pdf", &script);
        QCOMPARE(script->seen, (QStringList{PrintCommand::question(), noAnswerOffer(), "PdfSaveDialog"}));
        QCOMPARE(script->defaultFileName, defaultName);
        QVERIFY(QFile::exists(pdf));

        QCOMPARE(printtest::pdfInfo(pdf, "Pages"), QStringLiteral("1"));
        QVERIFY(printtest::pdfInfo(pdf, "Page size").contains("(A4)"));
        // Line by line: a table's row reads as one.
        const QString text = printtest::pdfText(pdf, printtest::TextOrder::Layout);
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
        // Only the page on screen is printed.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files).size(), 1);
        if (page != "Echelle")
            QVERIFY(!text.contains("Mini Nutritional"));
        if (page != "Synthese")
            QVERIFY(!text.contains("HAS 2021"));
    }

    void cancelledSaveDialogSavesNothing()
    {
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Oui"), DialogScript::cancel()});
        m_window->Image11Click();
        waitForTheCommand();
        QCOMPARE(script.unanswered(), 0);
        QVERIFY(QDir(m_folder->path()).isEmpty());
    }

    void declinedPdfOfferSavesNothing()
    {
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Non")});
        m_window->Image11Click();
        waitForTheCommand();
        QCOMPARE(script.seen.size(), 2);
        QVERIFY(QDir(m_folder->path()).isEmpty());
    }

    // The sheet receives the window's texts as displayed, in print colours its chart.
    void sheetFilledFromTheWindow()
    {
        m_window->Image5Click(); // "Nouveau": empty identity, so an empty birth date
        QComboBox* sex = m_window->findChild<QComboBox*>("COMBOSEX");
        sex->setCurrentText("Féminin");
        showPage("Biologique");
        printToPdf("biologique.pdf");
        ReportSheet* biologique = sheet("QuickReportImage1");
        QCOMPARE(biologique->caption("QRLabel4"), QStringLiteral("  /  /    "));
        QCOMPARE(biologique->caption("QRLabel37"), QStringLiteral("Féminin"));
        QCOMPARE(biologique->caption("QRLabel2"), QString());
        QCOMPARE(biologique->chart(), m_window->findChild<ChartView*>("Chart2")->content());

        showPage("Echelle");
        m_window->findChild<FlatRadioButton*>("FlatRadioButton5")->click();
        printToPdf("echelle.pdf");
        ReportSheet* echelle = sheet("QuickReportImage2");
        QCOMPARE(echelle->caption("QRLabel7"), QStringLiteral("ne sait pas "));
        QCOMPARE(echelle->caption("QRLabel39"), QStringLiteral("1"));
        QCOMPARE(echelle->caption("QRLabel29"), QStringLiteral("10"));
        QCOMPARE(echelle->chart(), m_window->findChild<ChartView*>("Chart3")->content());
        // The other sheets were left as they were.
        QCOMPARE(sheet("QuickReportImage")->caption("QRLabel2"), QStringLiteral("Nom"));
        QCOMPARE(sheet("QuickReportImage3")->caption("QRLabelAGE"), QStringLiteral("Nom"));

        // The synthesis as the page shows it: the physician's tick, the period, the
        // answer just changed.
        showPage("Synthese");
        m_window->findChild<QCheckBox*>("CheckAPPORTS")->click();
        m_window->findChild<QComboBox*>("COMBOPERIODE")->setCurrentIndex(1);
        printToPdf("synthese.pdf");
        ReportSheet* synthese = sheet("QuickReportImage3");
        QCOMPARE(synthese->caption("QRLabel4"), QStringLiteral("  /  /    "));
        QCOMPARE(synthese->caption("QRLabelAGE"), QStringLiteral("âge non renseigné"));
        QCOMPARE(synthese->caption("QRLabelPERTE"), QStringLiteral("Perte de poids en 1 mois (poids habituel)"));
        QCOMPARE(synthese->caption("QRLabelAPPORTSVALEUR"), QStringLiteral("coché"));
        QCOMPARE(synthese->caption("QRLabelCOHERENCEPOIDS"), QString());
        for (const QString label : {"LabelDIAGNOSTIC", "LabelPERTESEUIL", "LabelREFERENTIEL"})
            QCOMPARE(synthese->caption("QR" + label), m_window->findChild<QLabel*>(label)->text());
        // No birth date, no diagnosis, whatever is ticked.
        QCOMPARE(synthese->caption("QRLabelDIAGNOSTIC"),
                 QStringLiteral("Diagnostic non posé : renseigner une date de naissance valide"));
        QCOMPARE(synthese->chart(), valdorane::ChartContent{});
    }

    // Ctrl+P while a typed entry is still open prints the value the screen shows.
    void anOpenEntryIsAppliedBeforePrinting()
    {
        startTyping(QStringLiteral("EDITPOIDS"), QStringLiteral("62"));
        const QString path = m_folder->filePath(QStringLiteral("clinique.pdf"));
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Oui"), DialogScript::saveAs(path)});
        press(QKeySequence(QStringLiteral("Ctrl+P")));
        waitForTheCommand();
        QCOMPARE(script.unanswered(), 0);
        QVERIFY(!child<SpinEdit>(QStringLiteral("EDITPOIDS"))->typedEntry());
        QCOMPARE(sheet("QuickReportImage")->caption("QRLabel34"), QStringLiteral("62"));
        QVERIFY(printtest::pdfText(path).contains(QStringLiteral("62")));
    }

    void clipboardIsLeftAlone()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("ordonnance en cours"));
        printToPdf("clinique.pdf");
        QVERIFY(QFile::exists(m_folder->filePath("clinique.pdf")));
        QCOMPARE(clipboard->text(), QStringLiteral("ordonnance en cours"));
    }

    // A request that comes while the command is under way starts nothing.
    void secondRequestIsRefused()
    {
        DialogScript script({[this](QWidget* box) {
                                 m_window->Image11Click();
                                 DialogScript::press("&Non")(box);
                             },
                             DialogScript::press("&Non")});
        m_window->Image11Click();
        QCOMPARE(script.seen, QStringList{PrintCommand::question()});
    }

    void dossierTitle_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("title");
        QTest::newRow("all typed") << "NUTRITIONNEL"
                                   << "Jean"
                                   << "20/12/2026"
                                   << "Dossier nutritionnel — NUTRITIONNEL Jean — 20/12/2026";
        QTest::newRow("blanks inside kept single") << " LE  BRETON "
                                                   << "Anne  Marie"
                                                   << "20/12/2026"
                                                   << "Dossier nutritionnel — LE BRETON Anne Marie — 20/12/2026";
        QTest::newRow("no first name, no date") << "NUTRITIONNEL"
                                                << ""
                                                << "  /  /    "
                                                << "Dossier nutritionnel — NUTRITIONNEL";
        QTest::newRow("nothing typed") << ""
                                       << "  "
                                       << "  /  /    "
                                       << "Dossier nutritionnel";
    }
    void dossierTitle()
    {
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QString, date);
        QFETCH(QString, title);
        QCOMPARE(PrintCommand::dossierTitle(surname, firstName, date), title);
    }

    // The foot of the dossier's pages: what is typed, nothing for what is blank.
    void dossierFoot_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("examDate");
        QTest::addColumn<QString>("foot");
        QTest::newRow("all typed") << " LE  BRETON "
                                   << "Anne"
                                   << "12/03/1938"
                                   << "20/12/2026"
                                   << "LE BRETON Anne, né(e) le 12/03/1938 — examen du 20/12/2026";
        QTest::newRow("no birth date") << "NUTRITIONNEL"
                                       << ""
                                       << "  /  /    "
                                       << "20/12/2026"
                                       << "NUTRITIONNEL — examen du 20/12/2026";
        QTest::newRow("dates only") << ""
                                    << ""
                                    << "12/03/1938"
                                    << "20/12/2026"
                                    << "né(e) le 12/03/1938 — examen du 20/12/2026";
        QTest::newRow("nothing typed") << ""
                                       << "  "
                                       << "  /  /    "
                                       << "  /  /    "
                                       << "";
    }
    void dossierFoot()
    {
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QString, birthDate);
        QFETCH(QString, examDate);
        QFETCH(QString, foot);
        QCOMPARE(PrintCommand::dossierFoot(surname, firstName, birthDate, examDate), foot);
    }

    void pdfFileName_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "NUTRITIONNEL"
                               << "Clinique"
                               << "20/12/2026"
                               << "NUTRITIONNEL-Clinique-20-12-2026.pdf";
        QTest::newRow("path characters") << "../ETC/PASSWD"
                                         << "Echelle"
                                         << "01.02.2026"
                                         << "ETC-PASSWD-Echelle-01-02-2026.pdf";
        QTest::newRow("accents and blanks") << "LE  BRETON D'ÉLÉ"
                                            << "Biologique"
                                            << "  /  /    "
                                            << "LE-BRETON-D-ELE-Biologique.pdf";
        QTest::newRow("ligatures, letters of other scripts")
            << "LŒUILLET Æsa Straße Łukasz Ωmega"
            << "Dossier"
            << "20/12/2026"
            << "LOEUILLET-AEsa-Strasse-Łukasz-Ωmega-Dossier-20-12-2026.pdf";
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "  /  /    "
                                       << "Fiche.pdf";
    }
    void pdfFileName()
    {
        QFETCH(QString, surname);
        QFETCH(QString, page);
        QFETCH(QString, date);
        QFETCH(QString, name);
        QCOMPARE(PrintCommand::pdfFileName(surname, page, date), name);
    }
};

int main(int argc, char* argv[])
{
    // No printer at all, whatever this machine has: its scheduler is out of reach.
    printtest::noScheduler();
    QApplication app(argc, argv);
    TestPrintCommand test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestPrintCommand.moc"
