// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxAnswerer.h"
#include "FhirServer.h"
#include "OpenedConsultation.h"
#include "PrintTestSupport.h"
#include "ProgramUnderTest.h"
#include "SampleConsultation.h"
#include "SheetTexts.h"

#include "qtsupport/QtNumberFormat.h"
#include "record/ConsultationReader.h"
#include "record/ConsultationWriter.h"
#include "widgets/FlatRadioButton.h"
#include "windows/main/ConsultationFileCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>
#include <optional>

using printtest::DialogScript;
using printtest::Texts;

namespace {

// Every control a consultation shows, by name.
const QStringList fieldNames{"EditNOM",
                             "EditPRENOM",
                             "EditNAISSANCE",
                             "EditEXAMEN",
                             "EDITTAILLE",
                             "EDITPOIDS",
                             "EDITPOIDS2",
                             "EDITTRICIPITAL",
                             "EDITBRACHIALE",
                             "EDITALBUMINE",
                             "EDITPREALBUMINE",
                             "EDITREACTIVE",
                             "EDITMUCOIDE",
                             "EDITTRANSFERRINE",
                             "EDITLYMPHOCYTES"};
const QStringList resultNames{"EDITPERTEPOIDS",
                              "EDITPERTE",
                              "EDITIMC",
                              "EDITCIRCONFERENCE",
                              "EDITMUSCULAIRE",
                              "EDITNRI",
                              "EDITPINI",
                              "EDITELMORE",
                              "EDITJONG",
                              "EDITRAINEY"};
const QStringList tickNames{"CheckSARCOPENIE", "CheckAPPORTS", "CheckABSORPTION", "CheckAGRESSION"};

} // namespace

// "Enregistrer la consultation…" and "Ouvrir une consultation…" in the real window:
// what is saved opens again with the same texts and results on every page and sheet;
// a file that is not a record is refused with its name and reason and changes
// nothing; the file is its owner's alone, and the file dialog leaves no trace.
class TestConsultationFile : public QObject, ProgramUnderTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

    // Where the validator test finds the records this program saved.
    static QString recordFolder() { return qEnvironmentVariable("VALDORANE_SAVED_RECORDS"); }

    // The values shown confirmed, then the texts, answers, ticks and period given.
    void enter(const Texts& texts, const QList<int>& clicked, const QStringList& ticks, int period)
    {
        confirmShownValues();
        for (auto i = texts.begin(); i != texts.end(); ++i) {
            if (i.key() == QLatin1String("COMBOSEX")) {
                auto* sex = child<QComboBox>(i.key());
                sex->setCurrentIndex(sex->findText(i.value()));
            } else if (i.key() == QLatin1String("EditIPP")) {
                showPage("Synthese");
                QTest::keyClicks(child<QLineEdit>(i.key()), i.value());
            } else {
                child<QLineEdit>(i.key())->setText(i.value());
            }
        }
        for (const int button : clicked)
            child<FlatRadioButton>(QStringLiteral("FlatRadioButton%1").arg(button))->click();
        showPage("Synthese");
        child<QComboBox>("COMBOPERIODE")->setCurrentIndex(period);
        for (const QString& tick : ticks)
            child<QCheckBox>(tick)->setChecked(true);
    }

    // What every page and sheet shows, each page opened as its command opens it.
    Texts everything()
    {
        Texts shown;
        for (const char* page : {"Clinique", "Biologique", "Echelle", "Synthese"})
            showPage(page);
        for (const QString& name : fieldNames + resultNames)
            shown[name] = text(name);
        shown["COMBOSEX"] = child<QComboBox>("COMBOSEX")->currentText();
        shown["COMBOPERIODE"] = child<QComboBox>("COMBOPERIODE")->currentText();
        for (int button = 1; button <= 19; ++button)
            shown[QStringLiteral("FlatRadioButton%1").arg(button)] =
                child<FlatRadioButton>(QStringLiteral("FlatRadioButton%1").arg(button))->isChecked() ? "x" : "";
        for (const QString& tick : tickNames)
            shown[tick] = child<QCheckBox>(tick)->isChecked() ? "x" : "";
        for (const char* label : {"LabelDIAGNOSTIC", "LabelAGE", "LabelREFERENTIEL"})
            shown[label] = text(label);
        const Texts sheets = printtest::sheetTexts(m_window->sheetSource());
        for (auto i = sheets.begin(); i != sheets.end(); ++i)
            shown["calculated." + i.key()] = i.value();
        return shown;
    }

    // What a saved record must say for a patient-record system to take it: the
    // consultation's identifier, the patient's number, the exam finished, the vital
    // signs as their profiles want them, the diagnosis coded with its severity and
    // its evidence.
    static void checkRecordSays(const QString& path, const valdorane::Consultation& saved, const QString& condition)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject bundle = QJsonDocument::fromJson(file.readAll()).object();
        const QString consultationSystem = "https://valdorane.example.org/fhir/NamingSystem/consultation";
        QCOMPARE(bundle["identifier"].toObject()["system"].toString(), consultationSystem);
        QCOMPARE(bundle["identifier"].toObject()["value"].toString(), QString::fromStdString(saved.identifier));
        QHash<QString, QJsonObject> byUrl;
        QHash<QString, QJsonObject> byCode;
        QList<QJsonObject> conditions;
        for (const auto& item : bundle["entry"].toArray()) {
            const QJsonObject entry = item.toObject();
            const QJsonObject resource = entry["resource"].toObject();
            byUrl[entry["fullUrl"].toString()] = resource;
            const QString type = resource["resourceType"].toString();
            const QJsonArray codings = resource["code"].toObject()["coding"].toArray();
            if (type == QLatin1String("Condition"))
                conditions << resource;
            else if (!codings.isEmpty())
                byCode[codings.first().toObject()["code"].toString()] = resource;
            else
                byCode[type] = resource;
        }
        const QJsonObject encounter = byCode.value("Encounter");
        QCOMPARE(encounter["status"].toString(), QStringLiteral("finished"));
        QCOMPARE(encounter["identifier"].toArray().first().toObject()["value"].toString(),
                 QString::fromStdString(saved.identifier));
        const QJsonObject patient = byCode.value("Patient");
        if (saved.ipp.empty()) {
            QVERIFY(!patient.contains("identifier"));
        } else {
            const QJsonObject identifier = patient["identifier"].toArray().first().toObject();
            QCOMPARE(identifier["value"].toString(), QString::fromStdString(saved.ipp));
            QCOMPARE(identifier["type"].toObject()["coding"].toArray().first().toObject()["code"].toString(),
                     QStringLiteral("PI"));
        }
        const QList<QPair<QString, QString>> vitalSigns{
            {"29463-7", "bodyweight"}, {"8302-2", "bodyheight"}, {"39156-5", "bmi"}};
        for (const auto& [code, profile] : vitalSigns) {
            const QJsonObject o = byCode.value(code);
            QCOMPARE(
                o["category"].toArray().first().toObject()["coding"].toArray().first().toObject()["code"].toString(),
                QStringLiteral("vital-signs"));
            QCOMPARE(o["meta"].toObject()["profile"].toArray().first().toString(),
                     "http://hl7.org/fhir/StructureDefinition/" + profile);
        }
        if (condition.isEmpty()) {
            QVERIFY(conditions.isEmpty());
            return;
        }
        QCOMPARE(conditions.size(), 1);
        const QJsonObject c = conditions.first();
        const QJsonObject icd10 = c["code"].toObject()["coding"].toArray().first().toObject();
        QCOMPARE(icd10["system"].toString(), QStringLiteral("http://hl7.org/fhir/sid/icd-10"));
        QCOMPARE(icd10["code"].toString(), condition);
        const QJsonObject severity = c["severity"].toObject()["coding"].toArray().first().toObject();
        QCOMPARE(severity["system"].toString(), QStringLiteral("http://snomed.info/sct"));
        QCOMPARE(severity["code"].toString(), QString(condition == QLatin1String("E43") ? "24484000" : "6736007"));
        QCOMPARE(c["subject"].toObject()["reference"].toString(), byUrl.key(patient));
        QCOMPARE(c["encounter"].toObject()["reference"].toString(), byUrl.key(encounter));
        // The evidence: a phenotypic and an etiologic criterion at least, as the
        // diagnosis needs, each pointing at what in the record holds its value.
        QStringList cited;
        for (const auto& e : c["evidence"].toArray()) {
            const QJsonObject item = e.toObject();
            cited
                << item["code"].toArray().first().toObject()["coding"].toArray().first().toObject()["code"].toString();
            for (const auto& detail : item["detail"].toArray())
                QVERIFY2(byUrl.contains(detail.toObject()["reference"].toString()), qPrintable(cited.last()));
        }
        QVERIFY2(!cited.filter(QRegularExpression("^phenotypic-")).isEmpty() &&
                     !cited.filter(QRegularExpression("^etiologic-")).isEmpty(),
                 qPrintable(cited.join(u',')));
    }

    // Through the button of the "Synthese" page.
    void save(const QString& path)
    {
        reactivate();
        showPage("Synthese");
        DialogScript script({DialogScript::saveAs(path)});
        QTest::mouseClick(child<QPushButton>("ButtonENREGISTRER"), Qt::LeftButton);
        QTRY_COMPARE(script.unanswered(), 0);
        QCOMPARE(script.seen, QStringList{"ConsultationSaveDialog"});
        reactivate();
    }
    // Through the button of the "Synthese" page; the box the opening may bring is
    // answered, and first, with work not saved, the question whether to save it
    // ("Ne pas enregistrer"). What came up is in m_seen.
    void open(const QString& path)
    {
        showPage("Synthese");
        QList<DialogScript::Step> steps{DialogScript::saveAs(path), DialogScript::press("OK")};
        if (m_window->consultation().needsSaving())
            steps.prepend(DialogScript::press("&Ne pas enregistrer"));
        DialogScript script(steps);
        QTest::mouseClick(child<QPushButton>("ButtonOUVRIR"), Qt::LeftButton);
        QTRY_VERIFY(script.unanswered() <= 1);
        QTest::qWait(50);
        reactivate();
        m_seen = script.seen;
    }
    QStringList m_seen;

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        startProgram();
    }
    void cleanup()
    {
        stopProgram();
        m_folder.reset();
    }

    void roundTrip_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QList<int>>("clicked");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QString>("condition"); // its ICD-10 code; empty for none

        QTest::newRow("at-start") << Texts{} << QList<int>{} << QStringList{} << 0 << false << "";
        QTest::newRow("severe") << Texts{{"EditNOM", "L'HÔPITAL <b>&amp;</b>"},
                                         {"EditPRENOM", "Zoé"},
                                         {"EditNAISSANCE", "29/02/1948"},
                                         {"EditEXAMEN", "01/03/2026"},
                                         {"COMBOSEX", "Féminin"},
                                         {"EDITTAILLE", "158"},
                                         {"EDITPOIDS", "41"},
                                         {"EDITPOIDS2", "52"},
                                         {"EDITTRICIPITAL", "7"},
                                         {"EDITBRACHIALE", "19"},
                                         {"EDITALBUMINE", "28"},
                                         {"EDITPREALBUMINE", "110"},
                                         {"EDITREACTIVE", "60"},
                                         {"EDITMUCOIDE", "1500"},
                                         {"EDITTRANSFERRINE", "1,75"},
                                         {"EDITLYMPHOCYTES", "900"},
                                         {"EditIPP", "800123456"}}
                                << QList<int>{1, 4, 8, 11, 15, 18} << tickNames << 2 << false << "E43";
        // A loss of 11,8 % of the usual weight, IMC 20,76, albumin 37: moderate.
        QTest::newRow("moderate-followed")
            << Texts{{"EDITPOIDS", "60"}} << QList<int>{2} << QStringList{"CheckAPPORTS"} << 0 << true << "E44.0";
        // No loss, IMC 23,53: no undernutrition, whatever the MNA says.
        QTest::newRow("no-undernutrition")
            << Texts{{"EDITPOIDS", "68"}} << QList<int>{} << QStringList{"CheckAPPORTS"} << 0 << false << "";
    }
    // Saved, changed, opened: the same texts and results everywhere, on the
    // "Clinique" page; the file is 0600 and named as proposed.
    void roundTrip()
    {
        QFETCH(Texts, texts);
        QFETCH(QList<int>, clicked);
        QFETCH(QStringList, ticks);
        QFETCH(int, period);
        QFETCH(bool, followed);
        QFETCH(QString, condition);

        enter(texts, clicked, ticks, period);
        if (followed) {
            valdorane::Consultation withEarlier = m_window->consultation();
            withEarlier.earlier.push_back({"12/06/2026", {2026, 6, 12}, "62", "170", "11", "Dénutrition modérée"});
            m_window->loadConsultation(withEarlier);
        }
        const valdorane::Consultation saved = m_window->consultation();
        const Texts before = everything();

        const QString path = m_folder->filePath(QTest::currentDataTag() + QStringLiteral(".json"));
        DialogScript script({DialogScript::saveAs(path)});
        press(QKeySequence::Save);
        QTRY_COMPARE(script.unanswered(), 0);
        reactivate();
        const QString proposed =
            ConsultationFileCommand::fileName(saved).replace(QStringLiteral(".json"), QString()) + ".json";
        QCOMPARE(script.defaultFileName, proposed);
        checkRecordSays(path, saved, condition);
        if (QTest::currentDataTag() == QLatin1String("no-undernutrition"))
            QCOMPARE(text("LabelDIAGNOSTIC"), QStringLiteral("Pas de critère phénotypique de dénutrition"));
        struct stat status {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        if (!recordFolder().isEmpty()) {
            QDir().mkpath(recordFolder());
            QFile::remove(recordFolder() + u'/' + QFileInfo(path).fileName());
            QVERIFY(QFile::copy(path, recordFolder() + u'/' + QFileInfo(path).fileName()));
        }

        child<QLineEdit>("EditNOM")->setText("AUTRE");
        child<QLineEdit>("EDITPOIDS")->setText("99");
        child<FlatRadioButton>("FlatRadioButton10")->click();
        child<QCheckBox>("CheckAGRESSION")->setChecked(!child<QCheckBox>("CheckAGRESSION")->isChecked());

        open(path);
        // The changes made since the save are asked about first.
        QCOMPARE(m_seen.size(), 2);
        QVERIFY2(m_seen[0].startsWith("La consultation de AUTRE ") && m_seen[0].endsWith(" n'est pas enregistrée."),
                 qPrintable(m_seen[0]));
        QCOMPARE(m_seen[1], QStringLiteral("ConsultationOpenDialog"));
        QCOMPARE(page(), QStringLiteral("Clinique"));
        QVERIFY(m_window->consultation() == recordtest::opened(saved));
        printtest::compareTexts(everything(), before);
    }

    // Posted to a real FHIR server as a transaction, its resources read back as the
    // server gives them (ids, meta, absolute references, its own order) and gathered
    // as a collection and as a searchset: each opens with the same values, diagnosis
    // and code on every page and sheet.
    void backFromAServer()
    {
        FhirServer server;
        if (const QString why = server.start(); !why.isEmpty())
            QFAIL(qPrintable(why));
        enter({{"EDITPOIDS", "60"}, {"EditIPP", "800123456"}}, {2}, {"CheckAPPORTS"}, 0);
        const Texts before = everything();
        QCOMPARE(before["LabelDIAGNOSTIC"], QStringLiteral("Dénutrition modérée (HAS 2021)"));
        const QString path = m_folder->filePath("envoi.json");
        save(path);

        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QJsonObject transaction = QJsonDocument::fromJson(saved.readAll()).object();
        transaction["type"] = "transaction";
        QJsonArray entries;
        for (const auto& item : transaction["entry"].toArray()) {
            QJsonObject entry = item.toObject();
            entry["request"] =
                QJsonObject{{"method", "POST"}, {"url", entry["resource"].toObject()["resourceType"].toString()}};
            entries.append(entry);
        }
        transaction["entry"] = entries;
        const QJsonObject posted = server.post(transaction);
        QVERIFY2(posted["type"] == QLatin1String("transaction-response"), QJsonDocument(posted).toJson().constData());
        QString patientId;
        for (const auto& item : posted["entry"].toArray()) {
            const QString location = item.toObject()["response"].toObject()["location"].toString();
            if (location.startsWith("Patient/"))
                patientId = location.section(u'/', 1, 1);
        }
        QVERIFY(!patientId.isEmpty());

        // Type by type, as the server finds them: gathered as a collection, and as one
        // searchset, each entry with its search mode.
        QJsonArray collected;
        QJsonArray found;
        for (const QString& search : {"Patient?_id=" + patientId,
                                      "Encounter?patient=" + patientId,
                                      "Observation?patient=" + patientId + "&_count=500",
                                      "Condition?patient=" + patientId}) {
            const QJsonObject answer = server.get(search);
            QCOMPARE(answer["type"].toString(), QStringLiteral("searchset"));
            for (const auto& item : answer["entry"].toArray()) {
                QJsonObject entry = item.toObject();
                QVERIFY(entry["fullUrl"].toString().startsWith(server.base()));
                found.append(entry);
                entry.remove("search");
                collected.append(entry);
            }
        }
        const QJsonObject collection{{"resourceType", "Bundle"}, {"type", "collection"}, {"entry", collected}};
        const QJsonObject searchset{
            {"resourceType", "Bundle"}, {"type", "searchset"}, {"total", found.size()}, {"entry", found}};

        for (const auto& [name, bundle] :
             {std::pair{QStringLiteral("collection"), collection}, {QStringLiteral("searchset"), searchset}}) {
            const QString back = m_folder->filePath(name + ".json");
            QFile file(back);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(bundle).toJson());
            file.close();
            nextPatientDiscarding();
            open(back);
            QVERIFY2(m_seen.size() == 1, qPrintable(m_seen.join(u'\n')));
            printtest::compareTexts(everything(), before);
            QCOMPARE(text("LabelCIM10"), QStringLiteral("CIM-10 : E44.0"));
            QCOMPARE(QString::fromStdString(m_window->consultation().ipp), QStringLiteral("800123456"));
        }
    }

    void proposedName_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("name");
        QTest::newRow("as at start") << "NUTRITIONNEL"
                                     << "Jean"
                                     << "NUTRITIONNEL-Jean-2026-03-01.json";
        QTest::newRow("separators folded") << "O'HARA / DIT"
                                           << "Zoé-Marie .."
                                           << "O-HARA-DIT-Zoe-Marie-2026-03-01.json";
        QTest::newRow("accents dropped") << "DUPONT"
                                         << "Hélène"
                                         << "DUPONT-Helene-2026-03-01.json";
        QTest::newRow("no name") << ""
                                 << ""
                                 << "2026-03-01.json";
    }
    void proposedName()
    {
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QString, name);
        valdorane::Consultation c;
        c.surname = surname.toStdString();
        c.firstName = firstName.toStdString();
        c.exam = {2026, 3, 1};
        QCOMPARE(ConsultationFileCommand::fileName(c), name);
    }

    // Each refused with the file's name and its reason, nothing on screen changed.
    void badFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // The record of a consultation whose current weight is 60 kg.
        printtest::SampleConsultation sample;
        const valdorane::NumberFormat format = QtNumberFormat::system();
        const QByteArray good =
            valdorane::ConsultationWriter::write(sample.consultation, sample.calculated().results, format);

        QTest::newRow("not JSON") << QByteArray("Nom;Prénom\nDUPONT;Jean\n") << "n'est pas un document JSON";
        QTest::newRow("truncated") << good.left(good.size() / 3) << "tronqué";
        QTest::newRow("bare Patient") << QByteArray(R"({"resourceType": "Patient"})") << "« Patient »";
        QTest::newRow("another program's bundle")
            << QByteArray(R"({"resourceType": "Bundle", "type": "document", "entry": []})")
            << "ne contient pas de consultation";
        QByteArray version = good;
        version.replace("\"version\": \"2\"", "\"version\": \"7\"");
        QTest::newRow("unknown version") << version << "version du format";
        QByteArray outside = good;
        outside.replace("\"valueString\": \"60\"", "\"valueString\": \"4\"");
        QTest::newRow("value outside its bounds") << outside << "« Poids actuel » sort des limites du champ (5 à 250)";
        QTest::newRow("over 1 MiB") << good + QByteArray(qsizetype(1024) * 1024, '\n') << "trop grand";
    }
    void badFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = m_folder->filePath("refusé.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        child<QLineEdit>("EDITPOIDS")->setText("60");
        showPage("Synthese");
        const valdorane::Consultation before = m_window->consultation();
        const Texts shown = printtest::sheetTexts(m_window->sheetSource());

        open(path);
        const QStringList seen = m_seen;
        QCOMPARE(seen.size(), 3);
        QVERIFY2(seen[2].contains("« " + path + " »") && seen[2].contains(reason), qPrintable(seen[2]));
        QVERIFY(m_window->consultation() == before);
        QCOMPARE(page(), QStringLiteral("Synthese"));
        printtest::compareTexts(printtest::sheetTexts(m_window->sheetSource()), shown);
    }

    // What is read of a chosen file, for opening it or comparing with it: never more
    // than the reader takes, and a file that cannot be read told with the system's reason.
    void recordBytesBoundedOrRefused()
    {
        const QString large = m_folder->filePath("grand.json");
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(valdorane::ConsultationReader::maxSize + 4096, ' '));
        file.close();
        const std::optional<QByteArray> read = ConsultationFileCommand::recordBytes(large);
        QVERIFY(read);
        QCOMPARE(read->size(), valdorane::ConsultationReader::maxSize + 1);

        // Missing, a file that opens but fails to read (even for root), and what is no
        // file: a FIFO no one writes into (a blocking read would freeze the window), a
        // device, a folder.
        const QString fifo = m_folder->filePath("tube.json");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString& path : {m_folder->filePath("absent.json"),
                                    QStringLiteral("/proc/self/mem"),
                                    fifo,
                                    QStringLiteral("/dev/zero"),
                                    m_folder->path()}) {
            QString why;
            QVERIFY2(!ConsultationFileCommand::recordBytes(path, &why), qPrintable(path));
            QVERIFY2(!why.isEmpty(), qPrintable(path));
        }
    }

    // A consultation with nothing given for the patient is refused with its reason:
    // no dialog, no file.
    void nothingGivenIsNotSaved()
    {
        DialogScript script({DialogScript::press("OK")});
        press(QKeySequence::Save);
        QTRY_COMPARE(script.unanswered(), 0);
        QCOMPARE(
            script.seen,
            QStringList{"La consultation n'a pas été enregistrée : aucune valeur n'a été saisie pour ce patient."});
        QVERIFY(QDir(m_folder->path()).isEmpty());
    }

    // A name the file dialog would read as a list of names is refused in the dialog,
    // which stays open: nothing is saved, here or elsewhere.
    void nameWithQuoteRefused()
    {
        typeValue("EDITPOIDS", "54");
        const QDir before = QDir::current();
        const QStringList filesBefore = before.entryList(QDir::Files);
        DialogScript script({DialogScript::saveAs(m_folder->filePath(R"(DUPONT "Jean".json)")),
                             DialogScript::press("OK"),
                             DialogScript::cancel()});
        press(QKeySequence::Save);
        QTRY_COMPARE(script.unanswered(), 0);
        reactivate();
        QCOMPARE(script.seen.size(), 3);
        QVERIFY2(script.seen[1].startsWith(R"(Le nom « DUPONT "Jean".json » contient un guillemet)"),
                 qPrintable(script.seen[1]));
        QCOMPARE(script.seen[2], QStringLiteral("ConsultationSaveDialog"));
        QVERIFY(QDir(m_folder->path()).isEmpty());
        QCOMPARE(before.entryList(QDir::Files), filesBefore);
        QVERIFY(m_window->consultation().needsSaving());
    }

    // A value the field could not keep is told, and no dialog comes up.
    void unrecordableIsTold()
    {
        // Deleting the 1 of 120 while the field has the focus: bounds not applied yet.
        child<QLineEdit>("EDITTAILLE")->setText("20");
        DialogScript script({DialogScript::press("OK")});
        press(QKeySequence::Save);
        QTRY_COMPARE(script.unanswered(), 0);
        QCOMPARE(script.seen.size(), 1);
        QVERIFY2(script.seen[0].startsWith("La consultation n'a pas été enregistrée : La valeur « 20 » de « Taille »"),
                 qPrintable(script.seen[0]));
        QVERIFY(QDir(m_folder->path()).isEmpty());
    }

    // What a file dialog shows as it comes up, whoever answers it next.
    static QStringList shownBy(QWidget* w)
    {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog)
            return {"not a file dialog"};
        const auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // The files it would answer with; a folder would only be opened.
        QStringList files = dialog->selectedFiles();
        files.removeIf([](const QString& path) { return QFileInfo(path).isDir(); });
        return {"title: " + dialog->windowTitle(),
                "name: " + (name ? name->text() : "none"),
                "folder: " + dialog->directory().absolutePath(),
                "filters: " + dialog->nameFilters().join(u'|'),
                "focus: " + (dialog->focusWidget() ? dialog->focusWidget()->objectName() : "none"),
                "selected: " + files.join(u'|')};
    }
    // The step that notes what the dialog shows, then types a name and cancels.
    static DialogScript::Step noteThenTypeAndCancel(QStringList& shown, const QString& typed)
    {
        return [&shown, typed](QWidget* w) {
            shown = shownBy(w);
            QTest::keyClicks(w->findChild<QLineEdit*>("fileNameEdit"), typed);
            DialogScript::cancel()(w);
        };
    }

    // Each dialog comes back as a new one comes: the name proposed for this
    // consultation, the folder last chosen, its filter, nothing of what was typed or
    // selected last time.
    void dialogsComeBackAsNew()
    {
        typeValue("EDITPOIDS", "54");
        showPage("Synthese");
        const QString home = QDir::home().absolutePath();
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        QStringList shown;
        const auto saveShown = [&](const QString& proposed, const QString& folder) {
            return QStringList{"title: Enregistrer la consultation",
                               "name: " + proposed,
                               "folder: " + folder,
                               "filters: Consultations FHIR (*.json)",
                               "focus: fileNameEdit",
                               "selected: " + folder + u'/' + proposed};
        };
        {
            DialogScript script({noteThenTypeAndCancel(shown, "autre nom")});
            QTest::mouseClick(child<QPushButton>("ButtonENREGISTRER"), Qt::LeftButton);
            QTRY_COMPARE(script.unanswered(), 0);
            QCOMPARE(shown, saveShown("NUTRITIONNEL-Jean-" + today + ".json", home));
        }
        // Another patient's name now.
        auto* surname = child<QLineEdit>("EditNOM");
        surname->setFocus(Qt::MouseFocusReason);
        surname->selectAll();
        QTest::keyClicks(surname, "DURAND");
        const QString saved = m_folder->filePath("dossiers/DURAND.json");
        QVERIFY(QDir().mkpath(QFileInfo(saved).absolutePath()));
        {
            DialogScript script({[&](QWidget* w) {
                shown = shownBy(w);
                DialogScript::saveAs(saved)(w);
            }});
            QTest::mouseClick(child<QPushButton>("ButtonENREGISTRER"), Qt::LeftButton);
            QTRY_COMPARE(script.unanswered(), 0);
            QCOMPARE(shown, saveShown("DURAND-Jean-" + today + ".json", home));
            QVERIFY(QFileInfo::exists(saved));
        }

        // The open dialog, in the folder of the record just saved; the name typed and
        // the file selected the last time are gone.
        const QString folder = QFileInfo(saved).absolutePath();
        const QStringList openShown{"title: Ouvrir une consultation",
                                    "name: ",
                                    "folder: " + folder,
                                    "filters: Consultations FHIR (*.json)",
                                    "focus: fileNameEdit",
                                    "selected: "};
        for (int i = 0; i < 2; ++i) {
            DialogScript script({noteThenTypeAndCancel(shown, "DURAND.json")});
            QTest::mouseClick(child<QPushButton>("ButtonOUVRIR"), Qt::LeftButton);
            QTRY_COMPARE(script.unanswered(), 0);
            QCOMPARE(shown, openShown);
            reactivate();
        }
    }

    // Qt's file dialog would record the folders it visited: the user's settings
    // stay untouched.
    void noTraceOfTheFolders()
    {
        const QString settings = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/QtProject.conf");
        QVERIFY(!qEnvironmentVariable("XDG_CONFIG_HOME").isEmpty());
        QFile::remove(settings);
        const QString path = m_folder->filePath("dossier-patient/trace.json");
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        typeValue("EDITPOIDS", "54");
        save(path);
        DialogScript script({DialogScript::saveAs(path)});
        press(QKeySequence::Open);
        QTRY_COMPARE(script.unanswered(), 0);
        QCOMPARE(script.seen, QStringList{"ConsultationOpenDialog"});
        QVERIFY(!QFile::exists(settings));
    }
};

QTEST_MAIN(TestConsultationFile)
#include "TestConsultationFile.moc"
