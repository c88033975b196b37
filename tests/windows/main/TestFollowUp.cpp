// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "ProgramUnderTest.h"
#include "assessment/ConsultationResults.h"
#include "qtsupport/QtNumberFormat.h"
#include "record/ConsultationReader.h"
#include "record/ConsultationWriter.h"
#include "widgets/SpinEdit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using printtest::DialogScript;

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

    void measuredLossSelectsThePeriod_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("loss");
        QTest::addColumn<QString>("period");
        QTest::newRow("40 days back at 60 kg: 6 months") << "11/11/2026"
                                                         << "60"
                                                         << "11/11/2026 : 60 kg"
                                                         << "11,67 % en 40 jours"
                                                         << "en 6 mois";
        QTest::newRow("20 days back at 56 kg: 1 month") << "01/12/2026"
                                                        << "56"
                                                        << "01/12/2026 : 56 kg"
                                                        << "5,36 % en 20 jours"
                                                        << "en 1 mois";
    }
    // The earlier weight gives the loss over its interval, selects the period it meets,
    // and the physician may still choose another.
    void measuredLossSelectsThePeriod()
    {
        QFETCH(QString, exam);
        QFETCH(QString, weight);
        QFETCH(QString, list);
        QFETCH(QString, loss);
        QFETCH(QString, period);
        QStringList seen;
        compare({saveEarlier("earlier.json", exam, weight)}, &seen);
        QCOMPARE(seen, QStringList{"FollowUpOpenDialog"});
        QCOMPARE(text("LabelSUIVI"), list);
        QCOMPARE(child<QComboBox>("COMBOPERIODE")->currentText(), period);
        QCOMPARE(text("LabelPERTEVALEUR"), loss);
        QCOMPARE(text("LabelPERTEETAT"), QStringLiteral("présent"));
        QCOMPARE(m_window->consultation().earlier.size(), std::size_t(1));

        child<QComboBox>("COMBOPERIODE")->setCurrentIndex(0);
        QCOMPARE(text("LabelPERTEVALEUR"), QStringLiteral("22,06 %"));
        QCOMPARE(text("LabelSUIVI"), list);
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
                                        QStringLiteral("Perte de poids en 6 mois : 11,67 % en 40 jours"),
                                        QStringLiteral("11/11/2026"),
                                        QStringLiteral("21/12/2026"),
                                        QStringLiteral("20,76"),
                                        QStringLiteral("18,34"),
                                        QStringLiteral("Score MNA")})
            QVERIFY2(fifth.contains(expected), qPrintable(expected + " not in:\n" + fifth));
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
        const QString lossBefore = text("LabelPERTEVALEUR");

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
        QCOMPARE(text("LabelPERTEVALEUR"), lossBefore);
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
        QCOMPARE(text("LabelPERTEVALEUR"), QStringLiteral("14,52 % en 100 jours"));

        nextPatientDiscarding();
        QVERIFY(m_window->consultation().earlier.empty());
        QCOMPARE(text("LabelSUIVI"), QString());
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
        QCOMPARE(child<QComboBox>("COMBOPERIODE")->currentText(), QStringLiteral("en 6 mois"));
        QCOMPARE(text("LabelPERTEVALEUR"), QStringLiteral("11,67 % en 40 jours"));
    }
};

QTEST_MAIN(TestFollowUp)
#include "TestFollowUp.moc"
