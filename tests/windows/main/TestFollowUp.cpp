// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "ProgramUnderTest.h"
#include "assessment/ConsultationResults.h"
#include "printing/SheetLayouts.h"
#include "qtsupport/QtNumberFormat.h"
#include "record/ConsultationReader.h"
#include "record/ConsultationWriter.h"
#include "widgets/SpinEdit.h"

#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using printtest::DialogScript;
using Texts = QMap<QString, QString>;

// "Comparer à une consultation antérieure…" on the real window: saved consultations
// of the same patient give the loss over the real interval, the period it meets and
// the dossier's fifth sheet; another patient's file, a later one or a bad file is
// refused and changes nothing; the follow-up is saved along with today's record.
class TestFollowUp : public QObject, ProgramUnderTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

    // Today's exam as the physician typed it: 53 kg on 21/12/2026.
    void typeToday()
    {
        child<QLineEdit>("EditEXAMEN")->setText("21/12/2026");
        QCOMPARE(child<SpinEdit>("EDITPOIDS")->text(), QStringLiteral("53"));
    }

    // A consultation saved by the program: the window's own, another day and weight.
    QString saveEarlier(const QString& name, const QString& exam, const QString& weight, const QString& surname = {})
    {
        valdorane::Consultation c = m_window->consultation();
        const QStringList parts = exam.split(u'/');
        c.examText = exam.toStdString();
        c.exam = {parts[2].toInt(), parts[1].toInt(), parts[0].toInt()};
        c.setText(valdorane::Input::EDITPOIDS, weight.toStdString());
        c.earlier.clear();
        if (!surname.isEmpty())
            c.surname = surname.toStdString();
        const valdorane::NumberFormat format = QtNumberFormat::system();
        return write(name,
                     valdorane::ConsultationWriter::write(c, valdorane::ConsultationResults::of(c, format), format));
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        QString path = m_folder->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The open dialog answered as a user would: the folder, then the names typed.
    static DialogScript::Step open(const QStringList& paths)
    {
        return [paths](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY2(dialog, "expected a file dialog");
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
            dialog->setDirectory(QFileInfo(paths.first()).absolutePath());
            QStringList names;
            for (const QString& path : paths)
                names << u'"' + QFileInfo(path).fileName() + u'"';
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(names.join(u' '));
            static_cast<QDialog*>(dialog)->accept();
        };
    }
    void compare(const QStringList& paths, QStringList* seen = nullptr)
    {
        DialogScript script({open(paths), DialogScript::press("OK")});
        QTest::mouseClick(child<QPushButton>("ButtonSUIVI"), Qt::LeftButton);
        if (seen)
            *seen = script.seen;
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        startProgram();
        confirmShownValues();
        typeToday();
        showPage(QStringLiteral("Synthese"));
    }
    void cleanup()
    {
        stopProgram();
        m_folder.reset();
    }

    void measuredLossesAreAlternatives_data()
    {
        QTest::addColumn<QStringList>("earlier"); // exam=weight
        QTest::addColumn<QString>("list");
        QTest::addColumn<Texts>("expected");
        const QString severe = QStringLiteral("Dénutrition sévère (HAS 2021)");
        // 22,06 % below the usual weight, ticked intake: severe, whatever 5,36 % in 32 days says.
        QTest::newRow("32 days back at 56 kg") << QStringList{"19/11/2026=56"} << "19/11/2026 : 56 kg"
                                               << Texts{{"LabelPERTEVALEUR", "22,06 %"},
                                                        {"LabelPERTEETAT", "présent"},
                                                        {"LabelPERTESIXMOIS", "Perte de poids en 6 mois"},
                                                        {"LabelPERTESIXMOISVALEUR", "5,36 % en 32 jours"},
                                                        {"LabelPERTESIXMOISSEUIL", "≥ 10 %"},
                                                        {"LabelPERTESIXMOISETAT", "absent"},
                                                        {"LabelPERTESEVERESIXMOISETAT", "absent"},
                                                        {"LabelDIAGNOSTIC", severe},
                                                        {"LabelCIM10", "CIM-10 : E43"}};
        // 7,02 % in 25 days is moderate; 15,87 % in 100 days is severe on its own.
        QTest::newRow("25 and 100 days back")
            << QStringList{"12/09/2026=63", "26/11/2026=57"} << "… ; 26/11/2026 : 57 kg"
            << Texts{{"LabelPERTEMOISVALEUR", "7,02 % en 25 jours"},
                     {"LabelPERTEMOISETAT", "présent"},
                     {"LabelPERTESEVEREMOISETAT", "absent"},
                     {"LabelPERTESIXMOISVALEUR", "15,87 % en 100 jours"},
                     {"LabelPERTESEVERESIXMOISSEUIL", "≥ 15 %"},
                     {"LabelPERTESEVERESIXMOISETAT", "présent"},
                     {"LabelDIAGNOSTIC", severe},
                     {"LabelCIM10", "CIM-10 : E43"}};
        // This morning's consultation is listed, never compared.
        QTest::newRow("the same day") << QStringList{"21/12/2026=56"} << "21/12/2026 : 56 kg (même jour, non comparée)"
                                      << Texts{{"LabelPERTEVALEUR", "22,06 %"},
                                               {"LabelPERTEMOISVALEUR", ""},
                                               {"LabelDIAGNOSTIC", severe}};
    }
    // Each measured loss is a criterion of its own beside the loss against the usual
    // weight, the most severe one met decides, and the period stays the physician's.
    void measuredLossesAreAlternatives()
    {
        QFETCH(QStringList, earlier);
        QFETCH(QString, list);
        QFETCH(Texts, expected);
        // 85 years, 150 cm, 53 kg: no body-mass-index criterion, the losses decide.
        typeValue("EDITTAILLE", "150");
        showPage(QStringLiteral("Synthese"));
        QStringList files;
        for (const QString& weighing : earlier)
            files << saveEarlier(weighing.section(u'=', 0, 0).remove(u'/') + ".json",
                                 weighing.section(u'=', 0, 0),
                                 weighing.section(u'=', 1));
        QTest::mouseClick(child("CheckAPPORTS"), Qt::LeftButton, {}, QPoint(40, 9));
        QStringList seen;
        compare(files, &seen);
        QCOMPARE(seen, QStringList{"FollowUpOpenDialog"});
        QCOMPARE(text("LabelSUIVI"), list);
        QCOMPARE(child<QComboBox>("COMBOPERIODE")->currentText(), QStringLiteral("par rapport au poids habituel"));
        for (auto i = expected.begin(); i != expected.end(); ++i)
            QCOMPARE(i.key() + ": " + text(i.key()), i.key() + ": " + i.value());

        // The synthesis sheet says the same, each loss a row of both blocks.
        const QString path = m_folder->filePath("dossier.pdf");
        DialogScript script({DialogScript::saveAs(path)});
        QTest::mouseClick(child<QPushButton>("ButtonDOSSIER"), Qt::LeftButton);
        const QString fourth = printtest::pdfText(path, printtest::TextOrder::Layout, 4, 4);
        for (auto i = expected.begin(); i != expected.end(); ++i)
            if (!i.value().isEmpty() && i.key() != QLatin1String("LabelSUIVI"))
                QVERIFY2(fourth.contains(i.value()), qPrintable(i.value() + " not in:\n" + fourth));
    }

    // The dossier gains the follow-up's sheet: the curve, the criterion as measured
    // and the table of both consultations.
    void dossierHasFivePages()
    {
        compare({saveEarlier("earlier.json", "11/11/2026", "60")});
        const QString path = m_folder->filePath("dossier.pdf");
        DialogScript script({DialogScript::saveAs(path)});
        QTest::mouseClick(child<QPushButton>("ButtonDOSSIER"), Qt::LeftButton);
        QCOMPARE(printtest::pdfInfo(path, "Pages"), QStringLiteral("5"));
        const QString fifth = printtest::pdfText(path, printtest::TextOrder::Reading, 5, 5);
        for (const QString& expected : {QStringLiteral("Suivi pondéral"),
                                        QStringLiteral("Perte de poids en 1 mois : aucune pesée de 1 à 31 jours avant "
                                                       "l'examen"),
                                        QStringLiteral("Perte de poids en 6 mois : 11,67 % en 40 jours, ≥ 10 %, "
                                                       "présent"),
                                        QStringLiteral("11/11/2026"),
                                        QStringLiteral("21/12/2026"),
                                        QStringLiteral("20,76"),
                                        QStringLiteral("18,34"),
                                        QStringLiteral("Score MNA")})
            QVERIFY2(fifth.contains(expected), qPrintable(expected + " not in:\n" + fifth));
    }

    // Twelve earlier consultations and today's: the table's twelve rows all written, the
    // latest first to last, today's in the last; the oldest, which has no room, left out.
    void followUpTableFillsEveryRow()
    {
        QStringList files;
        QStringList rows;
        for (int month = 0; month < 12; ++month) {
            const QDate exam = QDate(2025, 12, 21).addMonths(month);
            const QString weight = QString::number(66 - month);
            files << saveEarlier(QStringLiteral("earlier-%1.json").arg(month), exam.toString("dd/MM/yyyy"), weight);
            rows << exam.toString("dd/MM/yyyy") + u' ' + weight;
        }
        rows << QStringLiteral("21/12/2026 53");
        compare(files);
        const QString path = m_folder->filePath("dossier.pdf");
        DialogScript script({DialogScript::saveAs(path)});
        QTest::mouseClick(child<QPushButton>("ButtonDOSSIER"), Qt::LeftButton);
        QCOMPARE(printtest::pdfInfo(path, "Pages"), QStringLiteral("5"));

        const QString fifth = printtest::pdfText(path, printtest::TextOrder::Layout, 5, 5);
        QVERIFY2(!fifth.contains(rows.takeFirst()), qPrintable(fifth));
        QCOMPARE(rows.size(), SheetLayouts::followUpRows);
        qsizetype previous = -1;
        for (const QString& row : rows) {
            // Date, weight, body-mass index, MNA score and diagnosis on one line.
            const QRegularExpression line(QRegularExpression::escape(row) +
                                          QStringLiteral(" \\d+(,\\d+)? \\d+ \\p{Lu}"));
            const qsizetype at = fifth.indexOf(line);
            QVERIFY2(at > previous, qPrintable(row + " not in its place in:\n" + fifth));
            previous = at;
        }
    }

    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another patient")
            << "other"
            << "Cette consultation est celle d'un autre patient : MARTIN Jean, né(e) le 07/10/1941.";
        QTest::newRow("after today")
            << "later"
            << "Cette consultation, du 22/12/2026, est postérieure à l'examen du jour, du 21/12/2026.";
        QTest::newRow("not JSON") << "bad"
                                  << "";
    }
    // Refused with a box naming the file and why; with a good file beside it, neither is taken.
    void refusedFilesChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString good = saveEarlier("good.json", "01/12/2026", "56");
        QString refused;
        if (kind == "other")
            refused = saveEarlier("refused.json", "11/11/2026", "60", "MARTIN");
        else if (kind == "later")
            refused = saveEarlier("refused.json", "22/12/2026", "60");
        else
            refused = write("refused.json", "{ not json");
        const valdorane::Consultation before = m_window->consultation();
        const QString periodBefore = child<QComboBox>("COMBOPERIODE")->currentText();
        const QString lossBefore = text("LabelPERTESIXMOISVALEUR");

        QStringList seen;
        compare({good, refused}, &seen);
        QCOMPARE(seen.size(), 2);
        QVERIFY2(seen[1].startsWith(
                     "Le fichier « refused.json » n'est pas comparé à la consultation du jour, rien n'a changé :\n"),
                 qPrintable(seen[1]));
        if (!reason.isEmpty())
            QVERIFY2(seen[1].endsWith(reason), qPrintable(seen[1]));
        QVERIFY(m_window->consultation() == before);
        QCOMPARE(text("LabelSUIVI"), QString());
        QCOMPARE(child<QComboBox>("COMBOPERIODE")->currentText(), periodBefore);
        QCOMPARE(text("LabelPERTESIXMOISVALEUR"), lossBefore);
    }

    // Several files at once, oldest first; the key opens the same dialog; "Nouveau"
    // forgets them with the patient.
    void severalFilesByKeyForgottenByNouveau()
    {
        const QString september = saveEarlier("september.json", "12/09/2026", "62");
        const QString november = saveEarlier("november.json", "11/11/2026", "60");
        DialogScript script({open({november, september})});
        press(QKeySequence("Ctrl+Shift+O"));
        QTRY_COMPARE(script.unanswered(), 0);
        // The latest that fit on the page, the whole list in the tooltip.
        QCOMPARE(text("LabelSUIVI"), QStringLiteral("… ; 11/11/2026 : 60 kg"));
        QCOMPARE(child("LabelSUIVI")->toolTip(), QStringLiteral("12/09/2026 : 62 kg ; 11/11/2026 : 60 kg"));
        QCOMPARE(text("LabelPERTESIXMOISVALEUR"), QStringLiteral("14,52 % en 100 jours"));

        nextPatientDiscarding();
        QVERIFY(m_window->consultation().earlier.empty());
        QCOMPARE(text("LabelSUIVI"), QString());
    }

    void fullFollowUpFitted_data()
    {
        QTest::addColumn<QString>("latest"); // exam=weight, after 99 weekly weighings
        QTest::addColumn<QString>("shown");
        QTest::newRow("a week before") << "14/12/2026=55"
                                       << "… ; 14/12/2026 : 55 kg";
        // Wider than the room on its own: the latest is shown all the same.
        QTest::newRow("the same day") << "21/12/2026=56"
                                      << "… ; 21/12/2026 : 56 kg (même jour, non comparée)";
    }
    // As many earlier consultations as are kept: the latest that fit, the whole list in
    // the tooltip, the same through the ticks.
    void fullFollowUpFitted()
    {
        QFETCH(QString, latest);
        QFETCH(QString, shown);
        valdorane::Consultation c = m_window->consultation();
        QStringList whole;
        const QDate last = QDate::fromString(latest.section(u'=', 0, 0), "dd/MM/yyyy");
        for (int i = 99; i >= 0; --i) {
            const QDate exam = last.addDays(-7LL * i);
            const QString weight = i == 0 ? latest.section(u'=', 1) : QString::number(60 + i % 5);
            c.earlier.push_back({exam.toString("dd/MM/yyyy").toStdString(),
                                 {exam.year(), exam.month(), exam.day()},
                                 weight.toStdString(),
                                 "150",
                                 "",
                                 ""});
            whole << exam.toString("dd/MM/yyyy") + " : " + weight + " kg" +
                         (i == 0 && shown.endsWith(u')') ? " (même jour, non comparée)" : "");
        }
        c.followed = c.identity();
        m_window->loadConsultation(c);
        showPage(QStringLiteral("Synthese"));
        for (const char* tick : {"CheckAPPORTS", "CheckAPPORTS", "CheckAGRESSION"}) {
            QCOMPARE(text("LabelSUIVI"), shown);
            QCOMPARE(child("LabelSUIVI")->toolTip(), whole.join(" ; "));
            QTest::mouseClick(child(tick), Qt::LeftButton, {}, QPoint(40, 9));
        }
        QCOMPARE(text("LabelSUIVI"), shown);
    }

    // Today's record lists the earlier consultations: reopened, it shows the same follow-up.
    void savedAlongAndReopened()
    {
        compare({saveEarlier("earlier.json", "11/11/2026", "60")});
        const valdorane::NumberFormat format = QtNumberFormat::system();
        const QByteArray record =
            valdorane::ConsultationWriter::write(m_window->consultation(), m_window->results(), format);
        const valdorane::Consultation reopened = valdorane::ConsultationReader::read(record, format);
        QCOMPARE(reopened.earlier.size(), std::size_t(1));
        QCOMPARE(reopened.earlier[0].weightText, std::string("60"));

        nextPatientDiscarding();
        m_window->loadConsultation(reopened);
        showPage(QStringLiteral("Synthese"));
        QCOMPARE(text("LabelSUIVI"), QStringLiteral("11/11/2026 : 60 kg"));
        QCOMPARE(text("LabelPERTESIXMOISVALEUR"), QStringLiteral("11,67 % en 40 jours"));
    }
};

QTEST_MAIN(TestFollowUp)
#include "TestFollowUp.moc"
