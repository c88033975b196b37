// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxAnswerer.h"
#include "PrintTestSupport.h"
#include "ProgramUnderTest.h"

#include "assessment/ConsultationResults.h"
#include "qtsupport/QtNumberFormat.h"
#include "record/ConsultationWriter.h"
#include "widgets/MaskDateEdit.h"
#include "windows/main/ConsultationFileCommand.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using printtest::DialogScript;

namespace {

// The codes of the record's resources, each resource by the code of its first coding
// or, without one, its type.
QStringList recordCodes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList codes;
    for (const auto& entry : QJsonDocument::fromJson(file.readAll()).object()["entry"].toArray()) {
        const QJsonObject resource = entry.toObject()["resource"].toObject();
        const QJsonArray codings = resource["code"].toObject()["coding"].toArray();
        codes << (codings.isEmpty() ? resource["resourceType"].toString()
                                    : codings.first().toObject()["code"].toString());
    }
    return codes;
}

} // namespace

// One patient at a time on the real window: what was not given for the patient is
// shown but never judged or recorded, "Nouveau" starts the next patient's
// consultation, the follow-up stays with its patient, and work not saved is asked
// about before a command would lose it.
class TestConsultationLife : public QObject, ProgramUnderTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

    // A record the program wrote, of the example patient on `exam` at `weight`.
    QString writeRecord(const QString& name, const QString& exam, const QString& weight)
    {
        valdorane::Consultation c = m_window->consultation();
        const QStringList parts = exam.split(u'/');
        c.examText = exam.toStdString();
        c.exam = {parts[2].toInt(), parts[1].toInt(), parts[0].toInt()};
        c.setText(valdorane::Input::EDITPOIDS, weight.toStdString());
        c.ipp = "800123456";
        for (std::size_t i = 0; i < valdorane::inputCount; ++i)
            c.enter(static_cast<valdorane::Input>(i));
        const valdorane::NumberFormat format = QtNumberFormat::system();
        const QByteArray bytes =
            valdorane::ConsultationWriter::write(c, valdorane::ConsultationResults::of(c, format), format);
        QString path = m_folder->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The command that would lose the consultation, as the user gives it.
    void runCommand(const QString& which)
    {
        if (which == QLatin1String("Ctrl+O"))
            press(QKeySequence::Open);
        else if (which == QLatin1String("Nouveau"))
            clickIcon(QStringLiteral("Image5"));
        else if (which == QLatin1String("Quitter"))
            clickIcon(QStringLiteral("Image6"));
        else
            // Through the window, as the platform delivers a click.
            QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {}, QPoint(20, 500));
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        startProgram();
        reactivate();
    }
    void cleanup()
    {
        stopProgram();
        m_folder.reset();
    }

    // The diagnosis waits for the weight, the height and the loss; a moderate one
    // names the severity criterion it could not judge; the MNA says what is missing.
    void judgedOnlyOnceGiven()
    {
        showPage(QStringLiteral("Synthese"));
        QCOMPARE(text("LabelDIAGNOSTIC"),
                 QStringLiteral("Diagnostic non posé : saisir le poids actuel, la taille et le poids habituel"));
        QCOMPARE(text("LabelIMCETAT"), QStringLiteral("non saisi"));
        // Ticking a criterion, or typing the identity, gives no value.
        QTest::mouseClick(child(QStringLiteral("CheckAPPORTS")), Qt::LeftButton, {}, QPoint(40, 9));
        QTest::keyClicks(child(QStringLiteral("EditNOM")), QStringLiteral("x"));
        showPage(QStringLiteral("Synthese"));
        QCOMPARE(text("LabelCIM10"), QString());

        typeValue(QStringLiteral("EDITPOIDS"), QStringLiteral("62"));
        showPage(QStringLiteral("Synthese"));
        QCOMPARE(text("LabelDIAGNOSTIC"),
                 QStringLiteral("Diagnostic non posé : saisir la taille et le poids habituel"));
        typeValue(QStringLiteral("EDITTAILLE"), QStringLiteral("170"));
        typeValue(QStringLiteral("EDITPOIDS2"), QStringLiteral("68"));
        showPage(QStringLiteral("Synthese"));
        // 8,82 % lost, IMC 21,45: moderate, unless the albumin says severe.
        QCOMPARE(text("LabelIMCETAT"), QStringLiteral("présent"));
        QCOMPARE(text("LabelALBUMINEETAT"), QStringLiteral("non saisi"));
        QCOMPARE(text("LabelDIAGNOSTIC"), QStringLiteral("Dénutrition modérée (HAS 2021) — albumine non saisie"));
        QCOMPARE(text("LabelCIM10"), QStringLiteral("CIM-10 : E44.0 (sévérité à confirmer)"));
        QCOMPARE(text("LabelMNA"), QStringLiteral("non saisi"));

        typeValue(QStringLiteral("EDITALBUMINE"), QStringLiteral("28"));
        showPage(QStringLiteral("Echelle"));
        QTest::mouseClick(child(QStringLiteral("FlatRadioButton3")), Qt::LeftButton, {}, QPoint(6, 8));
        showPage(QStringLiteral("Synthese"));
        QCOMPARE(text("LabelALBUMINEETAT"), QStringLiteral("présent"));
        QCOMPARE(text("LabelDIAGNOSTIC"), QStringLiteral("Dénutrition sévère (HAS 2021)"));
        QCOMPARE(text("LabelCIM10"), QStringLiteral("CIM-10 : E43"));
        QCOMPARE(text("LabelMNA"), QStringLiteral("11/14 : 5 réponses non saisies"));
    }

    // Only what was given goes into the record: weight, height, usual weight and the
    // MNA, and what follows from them; no blood value, no index of one.
    void recordHoldsWhatWasGiven()
    {
        for (const auto& [field, value] : {std::pair("EDITPOIDS", "53"), {"EDITTAILLE", "170"}, {"EDITPOIDS2", "68"}})
            typeValue(QString::fromLatin1(field), QString::fromLatin1(value));
        showPage(QStringLiteral("Echelle"));
        for (const int button : {3, 6, 9, 13, 17, 19})
            QTest::mouseClick(child(QStringLiteral("FlatRadioButton%1").arg(button)), Qt::LeftButton, {}, QPoint(6, 8));
        const QString path = m_folder->filePath(QStringLiteral("poids.json"));
        DialogScript script({DialogScript::saveAs(path)});
        press(QKeySequence::Save);
        QTRY_COMPARE(script.unanswered(), 0);
        const QStringList codes = recordCodes(path);
        for (const char* given : {"29463-7", "8302-2", "39156-5", "107114-1"})
            QVERIFY2(codes.contains(QLatin1String(given)), given);
        for (const char* notGiven : {"1751-7", "14338-8", "1988-5", "3034-6", "26474-7", "nri", "pini", "nse"})
            QVERIFY2(!codes.contains(QLatin1String(notGiven)), notGiven);
        QCOMPARE(child<QLabel>(QStringLiteral("FooterNote"))->toolTip(),
                 QStringLiteral("Consultation enregistrée dans « poids.json »"));
        QVERIFY(child(QStringLiteral("FooterNote"))->isVisible());
        // Saved as it is: quitting asks only the plain question.
        QVERIFY(!m_window->consultation().needsSaving());
        // Checked by the validators with the others the window saved.
        if (const QString folder = qEnvironmentVariable("VALDORANE_SAVED_RECORDS"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            QFile::remove(folder + QStringLiteral("/only-weighed.json"));
            QVERIFY(QFile::copy(path, folder + QStringLiteral("/only-weighed.json")));
        }
    }

    // "Nouveau" after a record of last month: today's exam, nothing given, no tick,
    // no follow-up; the values stay on screen for the next patient to give.
    void nouveauAfterAnOpenedRecord()
    {
        const QString record = writeRecord(QStringLiteral("decembre.json"), QStringLiteral("04/12/2026"), "60");
        DialogScript script({DialogScript::saveAs(record)});
        press(QKeySequence::Open);
        QTRY_COMPARE(script.unanswered(), 0);
        reactivate();
        QCOMPARE(text("EditEXAMEN"), QStringLiteral("04/12/2026"));
        showPage(QStringLiteral("Synthese"));
        QCOMPARE(text("EditIPP"), QStringLiteral("800123456"));
        const std::string opened = m_window->consultation().identifier;
        // Opened as it was saved: nothing to lose. The next consultation is another,
        // of a patient not known yet.
        clickIcon(QStringLiteral("Image5"));
        QVERIFY(!m_window->consultation().identifier.empty() && m_window->consultation().identifier != opened);
        QCOMPARE(text("EditIPP"), QString());
        QCOMPARE(text("EditEXAMEN"), MaskDateEdit::dateText(QDate::currentDate()));
        QCOMPARE(text("EditNOM"), QString());
        QCOMPARE(text("EDITPOIDS"), QStringLiteral("60"));
        QVERIFY(!m_window->consultation().holdsGivenValues());
        QVERIFY(m_window->consultation().earlier.empty());
        child<MaskDateEdit>("EditNAISSANCE")->setText(QStringLiteral("07/10/1941"));
        showPage(QStringLiteral("Synthese"));
        QVERIFY(text("LabelDIAGNOSTIC").startsWith(QStringLiteral("Diagnostic non posé : saisir ")));
    }

    // Typing another patient's name over a consultation compared with earlier ones
    // drops them, and the page says so.
    void anotherIdentityDropsTheFollowUp()
    {
        confirmShownValues();
        const QString earlier = writeRecord(QStringLiteral("novembre.json"), QStringLiteral("11/11/2026"), "60");
        child<QLineEdit>("EditEXAMEN")->setText(QStringLiteral("21/12/2026"));
        showPage(QStringLiteral("Synthese"));
        DialogScript script({[earlier](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            dialog->setDirectory(QFileInfo(earlier).absolutePath());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(earlier).fileName());
            static_cast<QDialog*>(dialog)->accept();
        }});
        QTest::mouseClick(child<QPushButton>("ButtonSUIVI"), Qt::LeftButton);
        QTRY_COMPARE(script.unanswered(), 0);
        reactivate();
        QCOMPARE(text("LabelSUIVI"), QStringLiteral("11/11/2026 : 60 kg"));

        auto* name = child<QLineEdit>("EditNOM");
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, QStringLiteral("X"));
        QVERIFY(m_window->consultation().earlier.empty());
        QCOMPARE(text("LabelSUIVI"), QStringLiteral("Consultations antérieures retirées : autre patient"));
        QCOMPARE(text("LabelPERTEVALEUR"), QStringLiteral("22,06 %"));
    }

    void unsavedWorkIsAsked_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        for (const char* command : {"Ctrl+O", "Nouveau", "Quitter", "right click"})
            for (const char* answer : {"&Enregistrer…", "&Ne pas enregistrer", "&Annuler"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(command, QString(answer).remove(u'&'))))
                    << command << answer;
    }
    // With a value given and not saved, each command that would lose it asks first:
    // saved, the command goes on; let go, it goes on; "Annuler", nothing happens.
    void unsavedWorkIsAsked()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        typeValue(QStringLiteral("EDITPOIDS"), QStringLiteral("54"));
        const QString saved = m_folder->filePath(QStringLiteral("gardee.json"));

        QList<DialogScript::Step> steps{DialogScript::press(answer)};
        if (answer.startsWith(QLatin1String("&Enregistrer")))
            steps << DialogScript::saveAs(saved);
        const bool goesOn = !answer.startsWith(QLatin1String("&Annuler"));
        if (goesOn && command == QLatin1String("Ctrl+O"))
            steps << DialogScript::cancel();
        DialogScript script(steps);
        // Quitting ends the program's event loop: the command runs inside one, which
        // returns 0 when the program quits, 2 when it goes on.
        const bool quitting = command == QLatin1String("Quitter") || command == QLatin1String("right click");
        int ended = 2;
        if (quitting) {
            QTimer goesOn;
            goesOn.setSingleShot(true);
            connect(&goesOn, &QTimer::timeout, [] { QCoreApplication::exit(2); });
            QTimer::singleShot(0, this, [&] {
                runCommand(command);
                goesOn.start(200);
            });
            ended = QCoreApplication::exec();
        } else {
            runCommand(command);
        }
        QTRY_COMPARE(script.unanswered(), 0);
        QTest::qWait(20);

        QCOMPARE(script.seen.value(0), QStringLiteral("La consultation de NUTRITIONNEL Jean n'est pas enregistrée."));
        QCOMPARE(QFile::exists(saved), answer.startsWith(QLatin1String("&Enregistrer")));
        QCOMPARE(ended, quitting && goesOn ? 0 : 2);
        if (ended != 0)
            reactivate();
        if (command == QLatin1String("Nouveau"))
            QCOMPARE(text("EditNOM"), goesOn ? QString() : QStringLiteral("NUTRITIONNEL"));
        if (command == QLatin1String("Ctrl+O"))
            QCOMPARE(script.seen.size(), goesOn ? 2 + int(answer.startsWith(QLatin1String("&Enregistrer"))) : 1);
        if (!goesOn)
            QVERIFY(m_window->consultation().needsSaving());
    }

    // Nothing given, or nothing changed since the save: the plain questions, as ever.
    void plainQuestionsWithNothingToLose()
    {
        const auto asked = [this] {
            BoxAnswerer no(BoxAnswerer::click(QStringLiteral("&Non")));
            clickIcon(QStringLiteral("Image6"));
            reactivate();
            return no.seen.value(0).text;
        };
        QCOMPARE(asked(), Tprogramform::quitQuestion());
        typeValue(QStringLiteral("EDITPOIDS"), QStringLiteral("54"));
        const QString path = m_folder->filePath(QStringLiteral("sauvee.json"));
        DialogScript script({DialogScript::saveAs(path)});
        press(QKeySequence::Save);
        QTRY_COMPARE(script.unanswered(), 0);
        reactivate();
        QCOMPARE(asked(), Tprogramform::quitQuestion());
        // "Nouveau" then asks nothing either.
        clickIcon(QStringLiteral("Image5"));
        QCOMPARE(text("EditNOM"), QString());
    }

    void closingTheWindowAsksFirst_data()
    {
        QTest::addColumn<bool>("entryLeftOpen");
        QTest::newRow("the value applied") << false;
        QTest::newRow("its typed entry still open") << true;
    }
    // The desktop's close loses nothing without a question either, not even a value
    // still being typed: it is applied first, as by any command.
    void closingTheWindowAsksFirst()
    {
        QFETCH(bool, entryLeftOpen);
        if (entryLeftOpen)
            startTyping(QStringLiteral("EDITPOIDS"), QStringLiteral("54"));
        else
            typeValue(QStringLiteral("EDITPOIDS"), QStringLiteral("54"));
        {
            BoxAnswerer cancel(BoxAnswerer::click(QStringLiteral("&Annuler")));
            QVERIFY(!m_window->close());
            QCOMPARE(cancel.seen.size(), 1);
        }
        QVERIFY(m_window->isVisible());
        QCOMPARE(text(QStringLiteral("EDITPOIDS")), QStringLiteral("54"));
        BoxAnswerer discard(BoxAnswerer::click(QStringLiteral("&Ne pas enregistrer")));
        QVERIFY(m_window->close());
    }
};

QTEST_MAIN(TestConsultationLife)
#include "TestConsultationLife.moc"
