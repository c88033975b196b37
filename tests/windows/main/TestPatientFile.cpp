// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxAnswerer.h"
#include "FhirServer.h"
#include "PrintTestSupport.h"
#include "ProgramUnderTest.h"

#include "assessment/SynthesisTexts.h"
#include "widgets/FooterNote.h"
#include "windows/main/PatientFileCommand.h"

#include <QCheckBox>
#include <QDate>
#include <QDirIterator>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using printtest::DialogScript;

namespace {

const QString ippSystem = QStringLiteral("urn:oid:1.2.250.1.71.4.2.7");

QString day(int daysBeforeToday)
{
    return QDate::currentDate().addDays(-daysBeforeToday).toString(Qt::ISODate);
}

QJsonObject observation(const QString& subject, const char* loinc, double value, const char* unit, int daysBefore)
{
    return {{"resourceType", "Observation"},
            {"status", "final"},
            {"code", QJsonObject{{"coding", QJsonArray{QJsonObject{{"system", "http://loinc.org"}, {"code", loinc}}}}}},
            {"subject", QJsonObject{{"reference", subject}}},
            {"effectiveDateTime", day(daysBefore)},
            {"valueQuantity",
             QJsonObject{{"value", value}, {"unit", unit}, {"system", "http://unitsofmeasure.org"}, {"code", unit}}}};
}

// Steps of a DialogScript for the exchange's own boxes.
DialogScript::Step chooseFirst(QStringList* rows)
{
    return [rows](QWidget* w) {
        QCOMPARE(w->objectName(), QStringLiteral("PatientChoiceDialog"));
        auto* list = w->findChild<QTreeWidget*>(QStringLiteral("PatientList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            rows->append(cells.join(u'|'));
        }
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
    };
}

DialogScript::Step giveToken(const QString& token, QStringList* seen)
{
    return [token, seen](QWidget* w) {
        QCOMPARE(w->objectName(), QStringLiteral("TokenDialog"));
        auto* field = w->findChild<QLineEdit*>(QStringLiteral("EditJETON"));
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        seen->append(w->findChild<QLabel*>()->text());
        QTest::keyClicks(field, token);
        QTest::keyClick(field, Qt::Key_Return);
    };
}

} // namespace

// The patient's file in the real window, against the real FHIR server on the loopback:
// off with its reason without a server; the patient found and chosen, what the file
// holds brought in and listed; the consultation sent, refused, told; the token asked
// in its box and kept nowhere; a busy pointer and a refused second exchange meanwhile;
// quitting asked about while a sending is on its way.
class TestPatientFile : public QObject, ProgramUnderTest {
    Q_OBJECT

    FhirServer m_server;
    QTemporaryDir m_config;

    void configure(const QString& base)
    {
        qputenv("VALDORANE_FHIR_URL", base.toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_config.path().toLocal8Bit());
    }
    // The whole note: what shows of it may be cut short.
    QString note() const { return m_window->findChild<FooterNote*>()->toolTip(); }
    bool m_serverRuns = false;
    void clickButton(const char* name)
    {
        if (page() != QLatin1String("Synthese"))
            showPage(QStringLiteral("Synthese"));
        QTest::mouseClick(child<QPushButton>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    void typeIpp(const QString& ipp)
    {
        showPage(QStringLiteral("Synthese"));
        auto* field = child<QLineEdit>(QStringLiteral("EditIPP"));
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClicks(field, ipp);
    }
    // A patient with two weighings, a height and an albumin in the file.
    QString seedPatient()
    {
        QString p =
            m_server.create({{"resourceType", "Patient"},
                             {"identifier", QJsonArray{QJsonObject{{"system", ippSystem}, {"value", "7001"}}}},
                             {"name", QJsonArray{QJsonObject{{"family", "MARTIN"}, {"given", QJsonArray{"Louise"}}}}},
                             {"birthDate", "1936-05-17"},
                             {"gender", "female"}});
        m_server.create(observation(p, "29463-7", 61, "kg", 20));
        m_server.create(observation(p, "29463-7", 66, "kg", 90));
        m_server.create(observation(p, "8302-2", 158, "cm", 90));
        m_server.create(observation(p, "1751-7", 2.8, "g/dL", 3));
        return p;
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(QDir(m_config.path()).mkpath("valdorane"));
        QFile conf(m_config.filePath("valdorane/valdorane.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(("[dossier]\nipp-system=" + ippSystem + "\ntimeout=3\n").toUtf8());
        conf.close();
        qputenv("XDG_CONFIG_HOME", m_config.filePath("home").toLocal8Bit());
        const QString why = m_server.start();
        m_serverRuns = why.isEmpty();
        if (!m_serverRuns)
            qWarning("%s", qPrintable(why));
    }
    void cleanup() { stopProgram(); }

    void offWithoutServer()
    {
        qunsetenv("VALDORANE_FHIR_URL");
        qputenv("XDG_CONFIG_DIRS", m_config.filePath("none").toLocal8Bit());
        startProgram();
        showPage(QStringLiteral("Synthese"));
        for (const char* name : {"ButtonPATIENT", "ButtonENVOYER"}) {
            auto* button = child<QPushButton>(QString::fromLatin1(name));
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->toolTip(), QString::fromUtf8(valdorane::SynthesisTexts::noServer));
        }
        // The keys say why too, in a box.
        BoxAnswerer ok(BoxAnswerer::press(Qt::Key_Return));
        press(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
        QTRY_COMPARE(ok.seen.size(), 1);
        QCOMPARE(ok.seen[0].text, QString::fromUtf8(valdorane::SynthesisTexts::noServer));
    }

    // A record saved where the hospital's number system is configured names it.
    void savedWithTheHospitalsSystem()
    {
        qunsetenv("VALDORANE_FHIR_URL");
        qputenv("XDG_CONFIG_DIRS", m_config.path().toLocal8Bit());
        startProgram();
        typeValue(QStringLiteral("EDITPOIDS"), QStringLiteral("60"));
        typeIpp(QStringLiteral("7005"));
        const QString path = m_config.filePath("saved.json");
        DialogScript script({DialogScript::saveAs(path)});
        press(QKeySequence::Save);
        QTRY_COMPARE(script.unanswered(), 0);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QJsonArray entries = QJsonDocument::fromJson(saved.readAll())["entry"].toArray();
        QString system;
        for (const QJsonValue entry : entries)
            if (entry["resource"]["resourceType"] == QStringLiteral("Patient"))
                system = entry["resource"]["identifier"][0]["system"].toString();
        QCOMPARE(system, ippSystem);
    }

    void findAndTake()
    {
        if (!m_serverRuns)
            QSKIP("the FHIR server does not run");
        const QString reference = seedPatient();
        configure(m_server.base());
        startProgram();
        typeIpp(QStringLiteral("7001"));
        QStringList rows;
        DialogScript script({chooseFirst(&rows), DialogScript::press("OK")});
        press(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
        QTRY_COMPARE_WITH_TIMEOUT(script.unanswered(), 0, 10000);
        QCOMPARE(rows, QStringList{"MARTIN|Louise|17/05/1936|Féminin|7001"});
        QTRY_VERIFY(m_window->cursor().shape() != Qt::BusyCursor);
        QCOMPARE(script.seen.size(), 1);
        const QString summary = script.seen[0];
        QVERIFY2(summary.contains(QStringLiteral("Albumine sérique 28 g/l (2,8 g/dL) du ") +
                                  QDate::currentDate().addDays(-3).toString("dd/MM/yyyy")),
                 qPrintable(summary));
        reactivate();

        QCOMPARE(text("EditNOM"), "MARTIN");
        QCOMPARE(text("EditPRENOM"), "Louise");
        QCOMPARE(text("EditNAISSANCE"), "17/05/1936");
        QCOMPARE(text("EDITALBUMINE"), "28");
        QCOMPARE(text("EDITTAILLE"), "158");
        QCOMPARE(page(), "Synthese");
        const valdorane::Consultation& c = m_window->consultation();
        QCOMPARE(c.earlier.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(c.earlier[0].weightText), "66");
        QCOMPARE(QString::fromStdString(c.earlier[0].heightText), "158");
        QCOMPARE(QString::fromStdString(c.patientReference), reference);
        QCOMPARE(c.origin(valdorane::Input::EDITALBUMINE).kind, valdorane::Origin::FromFile);

        // Sent: the question names the patient and the server; the note says it went.
        DialogScript confirm({DialogScript::press("&Oui")});
        clickButton("ButtonENVOYER");
        QTRY_COMPARE(confirm.unanswered(), 0);
        QVERIFY2(confirm.seen[0].contains("MARTIN Louise") && confirm.seen[0].contains("127.0.0.1"),
                 qPrintable(confirm.seen[0]));
        QTRY_COMPARE_WITH_TIMEOUT(note(), QStringLiteral("Consultation envoyée au dossier patient"), 10000);
        const QJsonObject encounters = m_server.get("Encounter");
        QCOMPARE(encounters["total"].toInt(), 1);
        QCOMPARE(encounters["entry"][0]["resource"]["subject"]["reference"].toString(), reference);
        // The albumin of the file is referred to, not sent again.
        QCOMPARE(m_server.get("Observation?code=http://loinc.org|1751-7")["total"].toInt(), 1);
    }

    // While a search is on its way: the busy pointer over the window, the note, a
    // second exchange refused; none, once it is over.
    void oneAtATime()
    {
        if (!m_serverRuns)
            QSKIP("the FHIR server does not run");
        m_server.reset();
        configure(m_server.base());
        m_server.faults({QJsonObject{{"method", "GET"}, {"path", "^/fhir/R4/Patient"}, {"delay", 1500}}});
        startProgram();
        typeIpp(QStringLiteral("7002"));
        BoxAnswerer ok(BoxAnswerer::press(Qt::Key_Return));
        clickButton("ButtonPATIENT");
        QCOMPARE(m_window->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(note(), QStringLiteral("Recherche du patient dans le dossier…"));
        QVERIFY(m_window->patientFileCommand().isRunning());
        clickButton("ButtonENVOYER");
        QCOMPARE(note(), QStringLiteral("Un échange avec le dossier patient est déjà en cours."));
        QTRY_COMPARE_WITH_TIMEOUT(ok.seen.size(), 1, 10000);
        QCOMPARE(ok.seen[0].text,
                 QStringLiteral("Aucun patient du dossier ne répond à cette recherche (IPP « 7002 »)."));
        QVERIFY(m_window->cursor().shape() != Qt::BusyCursor);
        QCOMPARE(m_server.count("GET", "/Patient"), 1);
        QCOMPARE(m_server.count("POST"), 0);
    }

    // Quitting during a search: asked first, naming what is given up; the program then
    // goes while the server has yet to answer, and its late answer reaches nothing.
    void quitDuringASearch()
    {
        if (!m_serverRuns)
            QSKIP("the FHIR server does not run");
        m_server.reset();
        configure(m_server.base());
        m_server.faults({QJsonObject{{"method", "GET"}, {"path", "^/fhir/R4/Patient"}, {"delay", 1000}}});
        startProgram();
        typeIpp(QStringLiteral("7002"));
        clickButton("ButtonPATIENT");
        QVERIFY(m_window->patientFileCommand().isRunning());
        DialogScript script({DialogScript::press("&Oui")});
        m_window->PopupMenu1Popup();
        QCOMPARE(script.unanswered(), 0);
        QVERIFY2(script.seen[0].contains("Une recherche dans le dossier patient est en cours : elle sera abandonnée"),
                 qPrintable(script.seen[0]));
        stopProgram();
        QTest::qWait(1500);
        QCOMPARE(m_server.count("GET", "/Patient"), 1);
    }

    // A refusal told with the server's words; quitting during a sending asked about
    // first, naming what would be lost.
    void refusedAndQuit()
    {
        if (!m_serverRuns)
            QSKIP("the FHIR server does not run");
        m_server.reset();
        configure(m_server.base());
        startProgram();
        typeValue(QStringLiteral("EDITPOIDS"), QStringLiteral("60"));
        typeIpp(QStringLiteral("7003"));
        m_server.faults(
            {QJsonObject{{"method", "POST"}, {"path", "^/fhir/R4$"}, {"status", 500}, {"text", "panne du serveur"}}});
        {
            DialogScript script({DialogScript::press("&Oui"), DialogScript::press("OK")});
            clickButton("ButtonENVOYER");
            QTRY_COMPARE_WITH_TIMEOUT(script.unanswered(), 0, 10000);
            QVERIFY2(script.seen[0].contains("le patient d'IPP « 7003 » sera créé"), qPrintable(script.seen[0]));
            QCOMPARE(script.seen[1],
                     QStringLiteral("La consultation n'a pas été envoyée au dossier patient : le serveur l'a "
                                    "refusée :\npanne du serveur."));
            QVERIFY(note() != QStringLiteral("Consultation envoyée au dossier patient"));
            reactivate();
        }
        m_server.faults({QJsonObject{{"method", "POST"}, {"path", "^/fhir/R4$"}, {"delay", 1000}}});
        DialogScript script({DialogScript::press("&Oui"), DialogScript::press("&Annuler")});
        clickButton("ButtonENVOYER");
        QTRY_COMPARE(script.unanswered(), 1);
        QVERIFY(m_window->patientFileCommand().isRunning());
        m_window->PopupMenu1Popup();
        QTRY_COMPARE(script.unanswered(), 0);
        QVERIFY2(script.seen[1].startsWith("La consultation est en cours d'envoi au dossier patient : si vous quittez"),
                 qPrintable(script.seen[1]));
        reactivate();
        QTRY_COMPARE_WITH_TIMEOUT(note(), QStringLiteral("Consultation envoyée au dossier patient"), 10000);
    }

    // 401 with a Bearer challenge: the token box, once for the run; the token in no file.
    void token()
    {
        FhirServer guarded;
        if (const QString why = guarded.start({QStringLiteral("jeton-secret-42"), false}); !why.isEmpty())
            QSKIP(qPrintable(why));
        configure(guarded.base());
        startProgram();
        typeValue(QStringLiteral("EDITPOIDS"), QStringLiteral("60"));
        typeIpp(QStringLiteral("7004"));
        QStringList asked;
        DialogScript script({giveToken(QStringLiteral("jeton-secret-42"), &asked),
                             DialogScript::press("OK"),
                             DialogScript::press("&Oui")});
        clickButton("ButtonPATIENT");
        QTRY_COMPARE_WITH_TIMEOUT(script.unanswered(), 1, 10000);
        QVERIFY2(asked.value(0).contains("demande un jeton"), qPrintable(asked.value(0)));
        reactivate();
        // Asked once: the sending goes with the token given.
        clickButton("ButtonENVOYER");
        QTRY_COMPARE_WITH_TIMEOUT(note(), QStringLiteral("Consultation envoyée au dossier patient"), 10000);
        QCOMPARE(asked.size(), 1);
        for (const QString& shown : script.seen)
            QVERIFY(!shown.contains("jeton-secret-42"));
        QDirIterator files(m_config.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!file.readAll().contains("jeton-secret-42"));
        }
    }
};

QTEST_MAIN(TestPatientFile)
#include "TestPatientFile.moc"
