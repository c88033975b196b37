// SPDX-License-Identifier: GPL-3.0-or-later
// The record read back gives the consultation that was written, whatever it holds;
// a file that is not such a record is refused whole, with its reason.
#include "OpenedConsultation.h"

#include "assessment/ConsultationResults.h"
#include "assessment/InputFields.h"
#include "assessment/ScreeningScale.h"
#include "record/ConsultationReader.h"
#include "record/ConsultationWriter.h"
#include "record/RecordError.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace valdorane;

Q_DECLARE_METATYPE(valdorane::Consultation)

namespace {

const NumberFormat french{",", "\u202f"};

Consultation startConsultation()
{
    Consultation c;
    c.surname = "NUTRITIONNEL";
    c.firstName = "Jean";
    c.birthText = "07/10/1941";
    c.birth = {1941, 10, 7};
    c.examText = "21/12/2026";
    c.exam = {2026, 12, 21};
    for (const InputField& field : InputFields::clinique())
        c.setText(field.input, field.kind == InputKind::Integer ? std::to_string(static_cast<int>(field.start)) : "");
    for (const InputField& field : InputFields::biologique())
        c.setText(field.input, std::to_string(static_cast<int>(field.start)));
    c.setText(Input::EDITTRANSFERRINE, "2,85");
    c.setText(Input::COMBOSEX, InputFields::sexes[0]);
    for (const ScreeningAnswer& answer : ScreeningScale::answers())
        c.answers.at(static_cast<std::size_t>(answer.button - 1)) = answer.selectedAtStart;
    // Every value given for the patient.
    for (std::size_t i = 0; i < inputCount; ++i)
        c.enter(static_cast<Input>(i));
    for (const ScreeningQuestion& question : ScreeningScale::questions())
        c.setOrigin(question.question, {Origin::Entered});
    return c;
}

void select(Consultation& c, int button)
{
    const Question question = ScreeningScale::answer(button).question;
    for (const ScreeningAnswer& answer : ScreeningScale::answers())
        if (answer.question == question)
            c.answers.at(static_cast<std::size_t>(answer.button - 1)) = answer.button == button;
}

QByteArray written(const Consultation& c, const NumberFormat& format = french)
{
    return ConsultationWriter::write(c, ConsultationResults{}, format);
}

QJsonObject bundleOf(const Consultation& c)
{
    return QJsonDocument::fromJson(written(c)).object();
}

QByteArray bytesOf(const QJsonObject& bundle)
{
    return QJsonDocument(bundle).toJson();
}

// The resource of the entry whose code (any system) is `code`, or of this type.
void editResource(QJsonObject& bundle, const QString& codeOrType, const std::function<void(QJsonObject&)>& edit)
{
    QJsonArray entries = bundle["entry"].toArray();
    for (int i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries[i].toObject();
        QJsonObject resource = entry["resource"].toObject();
        const QJsonArray codings = resource["code"].toObject()["coding"].toArray();
        const bool hit = resource["resourceType"].toString() == codeOrType ||
                         (!codings.isEmpty() && codings[0].toObject()["code"].toString() == codeOrType);
        if (!hit)
            continue;
        edit(resource);
        if (resource.isEmpty()) {
            entries.removeAt(i);
        } else {
            entry["resource"] = resource;
            entries[i] = entry;
        }
        bundle["entry"] = entries;
        return;
    }
    QFAIL(qPrintable("no entry " + codeOrType));
}

void setShownText(QJsonObject& element, const QString& text)
{
    QJsonArray extensions = element["extension"].toArray();
    QJsonObject first = extensions[0].toObject();
    first["valueString"] = text;
    extensions[0] = first;
    element["extension"] = extensions;
}

void setQuantity(QJsonObject& observation, double value)
{
    QJsonObject quantity = observation["valueQuantity"].toObject();
    quantity["value"] = value;
    observation["valueQuantity"] = quantity;
}

// The record without any extension of ours, anywhere, nor our tag: what another
// program that never heard of them writes.
QJsonValue withoutExtensions(const QJsonValue& value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const auto& item : value.toArray())
            array.append(withoutExtensions(item));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    object.remove("extension");
    object.remove("meta");
    for (auto i = object.begin(); i != object.end(); ++i)
        i.value() = withoutExtensions(i.value());
    return object;
}

// Each resource as a FHIR server gives it back: with its id and meta, under an absolute
// fullUrl, references made absolute too, in another order, in a bundle of `type`.
QJsonObject asServerGivesIt(const QJsonObject& bundle, const QString& type)
{
    const QString base = QStringLiteral("https://fhir.example.org/R4/");
    QHash<QString, QString> urls;
    QJsonArray entries = bundle["entry"].toArray();
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        const QString resourceType = entry["resource"].toObject()["resourceType"].toString();
        urls[entry["fullUrl"].toString()] = resourceType + "/" + QString::number(1000 + i);
    }
    QByteArray text = QJsonDocument(bundle).toJson();
    for (auto i = urls.begin(); i != urls.end(); ++i)
        text.replace("\"" + i.key().toUtf8() + "\"", "\"" + (base + i.value()).toUtf8() + "\"");
    QJsonObject copy = QJsonDocument::fromJson(text).object();
    QJsonArray given;
    const QJsonArray copied = copy["entry"].toArray();
    for (int i = copied.size() - 1; i >= 0; --i) {
        QJsonObject entry = copied[i].toObject();
        QJsonObject resource = entry["resource"].toObject();
        const QString url = entry["fullUrl"].toString();
        resource["id"] = url.section(u'/', -1);
        resource["meta"] = QJsonObject{{"versionId", "3"}, {"lastUpdated", "2027-01-04T10:00:00.000Z"}};
        entry["resource"] = resource;
        if (type == QLatin1String("searchset"))
            entry["search"] = QJsonObject{{"mode", "match"}};
        given.append(entry);
    }
    return {{"resourceType", "Bundle"}, {"id", "b1"}, {"type", type}, {"entry", given}};
}

} // namespace

class TestConsultationRecord : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void otherDecimalSeparator();
    void readByStandardFields_data();
    void readByStandardFields();
    void frozenRecordsOpen_data();
    void frozenRecordsOpen();
    void refusedFiles_data();
    void refusedFiles();
    void unrecordable_data();
    void unrecordable();
    void onlyWhatWasGiven();
    void codedAsTheStandardsSay();
};

void TestConsultationRecord::roundTrip_data()
{
    QTest::addColumn<Consultation>("consultation");
    QTest::newRow("as at start") << startConsultation();

    Consultation changed = startConsultation();
    changed.surname = "L'HÔPITAL-\"<b>DUPONT</b>\" 😀";
    changed.firstName = "  Marie\tÉlise  ";
    changed.setText(Input::COMBOSEX, InputFields::sexes[1]);
    changed.setText(Input::EDITTAILLE, "250");
    changed.setText(Input::EDITPOIDS, "5");
    changed.setText(Input::EDITTRANSFERRINE, "0,2");
    changed.setText(Input::EDITLYMPHOCYTES, "150000");
    select(changed, 1);
    select(changed, 5);
    select(changed, 11);
    select(changed, 18);
    changed.period = LossPeriod::SixMonths;
    changed.muscle = changed.reducedIntake = changed.reducedAbsorption = changed.aggression = true;
    QTest::newRow("every part changed") << changed;

    Consultation anonymous = startConsultation();
    anonymous.surname.clear();
    anonymous.firstName.clear();
    anonymous.birthText = "  /10/1941";
    anonymous.birth = {1941, 10, 0};
    QTest::newRow("no name, birth date incomplete") << anonymous;

    Consultation followed = startConsultation();
    followed.earlier.push_back({"12/06/2026", {2026, 6, 12}, "58", "170", "11", "Dénutrition modérée (HAS 2021)"});
    followed.earlier.push_back({"21/09/2026", {2026, 9, 21}, "55", "", "", ""});
    QTest::newRow("earlier consultations") << followed;

    // Shown, never recorded as the patient's: it opens showing the same, not given.
    Consultation partly = startConsultation();
    for (const Input input : {Input::EDITALBUMINE, Input::EDITTRANSFERRINE, Input::COMBOSEX})
        partly.setOrigin(input, {});
    partly.setText(Input::EDITALBUMINE, "12");
    partly.setText(Input::COMBOSEX, InputFields::sexes[1]);
    select(partly, 15);
    partly.setOrigin(Question::Neuro, {});
    partly.setOrigin(Question::Stress, {});
    QTest::newRow("some values not given") << partly;
}

void TestConsultationRecord::roundTrip()
{
    QFETCH(Consultation, consultation);
    const Consultation read = ConsultationReader::read(written(consultation), french);
    QVERIFY(read == recordtest::opened(consultation));
    QCOMPARE(read.surname, consultation.surname);
    QCOMPARE(read.earlier.size(), consultation.earlier.size());
}

// A record saved under point settings opens under French ones showing the same value.
void TestConsultationRecord::otherDecimalSeparator()
{
    Consultation c = startConsultation();
    c.setText(Input::EDITTRANSFERRINE, "3.07");
    const Consultation read = ConsultationReader::read(written(c, NumberFormat{".", ","}), french);
    QCOMPARE(read.text(Input::EDITTRANSFERRINE), std::string("3,07"));
}

// What another program writes, or a server gives back: the standard fields are read,
// each quantity brought to its field's unit, observations in error left out.
void TestConsultationRecord::readByStandardFields_data()
{
    using Texts = QMap<QString, QString>;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QStringList>("notGiven");

    const Consultation start = startConsultation();
    const QJsonObject good = bundleOf(start);
    const Texts same{{"EditNAISSANCE", "07/10/1941"},
                     {"EditEXAMEN", "21/12/2026"},
                     {"EDITPOIDS", "53"},
                     {"EDITALBUMINE", "37"},
                     {"EDITTRANSFERRINE", "2,85"},
                     {"COMBOSEX", "Masculin"}};
    const QJsonObject bare = withoutExtensions(good).toObject();
    QTest::newRow("no extension of ours") << bytesOf(bare) << same << QStringList{};
    QJsonObject noBirthParts = good;
    editResource(noBirthParts, "Patient", [](QJsonObject& o) { o.remove("extension"); });
    QTest::newRow("the patient's date extension gone") << bytesOf(noBirthParts) << same << QStringList{};
    for (const QString& type : {"collection", "searchset", "transaction", "document"})
        QTest::newRow(qPrintable("as a server gives it, " + type))
            << bytesOf(asServerGivesIt(good, type)) << same << QStringList{};

    auto edited = [&](const QString& code, const std::function<void(QJsonObject&)>& edit) {
        QJsonObject bundle = bare;
        editResource(bundle, code, edit);
        return bytesOf(bundle);
    };
    auto quantity = [](double value, const QString& unit) {
        return [value, unit](QJsonObject& o) {
            o["valueQuantity"] =
                QJsonObject{{"value", value}, {"unit", unit}, {"system", "http://unitsofmeasure.org"}, {"code", unit}};
        };
    };
    QTest::newRow("albumin in g/dL") << edited("1751-7", quantity(3.7, "g/dL")) << Texts{{"EDITALBUMINE", "37"}}
                                     << QStringList{};
    QJsonObject shownAndDecilitres = good;
    editResource(shownAndDecilitres, "1751-7", [](QJsonObject& o) {
        o["valueQuantity"] =
            QJsonObject{{"value", 3.7}, {"unit", "g/dL"}, {"system", "http://unitsofmeasure.org"}, {"code", "g/dL"}};
    });
    QTest::newRow("albumin in g/dL beside its shown text")
        << bytesOf(shownAndDecilitres) << Texts{{"EDITALBUMINE", "37"}} << QStringList{};
    QTest::newRow("albumin in mg/L") << edited("1751-7", quantity(37000, "mg/L")) << Texts{{"EDITALBUMINE", "37"}}
                                     << QStringList{};
    QTest::newRow("prealbumin in mg/dL") << edited("14338-8", quantity(28, "mg/dL"))
                                         << Texts{{"EDITPREALBUMINE", "280"}} << QStringList{};
    QTest::newRow("lymphocytes in 10*9/L")
        << edited("26474-7", quantity(2.4, "10*9/L")) << Texts{{"EDITLYMPHOCYTES", "2400"}} << QStringList{};
    QTest::newRow("weight in g") << edited("29463-7", quantity(53000, "g")) << Texts{{"EDITPOIDS", "53"}}
                                 << QStringList{};
    for (const char* status : {"entered-in-error", "preliminary", "cancelled"})
        QTest::newRow(qPrintable(QStringLiteral("weight %1").arg(status)))
            << edited("29463-7", [status](QJsonObject& o) { o["status"] = status; }) << Texts{}
            << QStringList{"EDITPOIDS"};
    QTest::newRow("weight amended") << edited("29463-7", [](QJsonObject& o) { o["status"] = "amended"; })
                                    << Texts{{"EDITPOIDS", "53"}} << QStringList{};
    QTest::newRow("birth date without its day") << edited("Patient", [](QJsonObject& o) { o["birthDate"] = "1941-10"; })
                                                << Texts{{"EditNAISSANCE", "  /10/1941"}} << QStringList{};
    QTest::newRow("birth date of a year alone") << edited("Patient", [](QJsonObject& o) { o["birthDate"] = "1941"; })
                                                << Texts{{"EditNAISSANCE", "  /  /1941"}} << QStringList{};
    QTest::newRow("exam as a start time")
        << edited("Encounter",
                  [](QJsonObject& o) {
                      o["period"] = QJsonObject{{"start", "2026-12-21T09:30:00+01:00"}};
                  })
        << Texts{{"EditEXAMEN", "21/12/2026"}} << QStringList{};
}

void TestConsultationRecord::readByStandardFields()
{
    using Texts = QMap<QString, QString>;
    QFETCH(QByteArray, bytes);
    QFETCH(Texts, texts);
    QFETCH(QStringList, notGiven);
    Consultation read;
    try {
        read = ConsultationReader::read(bytes, french);
    } catch (const RecordError& error) {
        QFAIL(error.what());
    }
    for (auto i = texts.begin(); i != texts.end(); ++i) {
        QString shown;
        if (i.key() == QLatin1String("EditNAISSANCE"))
            shown = QString::fromStdString(read.birthText);
        else if (i.key() == QLatin1String("EditEXAMEN"))
            shown = QString::fromStdString(read.examText);
        for (std::size_t n = 0; n < inputCount; ++n)
            if (i.key() == QLatin1String(valdorane::objectName(static_cast<Input>(n))))
                shown = QString::fromStdString(read.inputs[n]);
        QCOMPARE(shown, i.value());
    }
    for (std::size_t n = 0; n < inputCount; ++n) {
        const Input input = static_cast<Input>(n);
        QCOMPARE(read.isGiven(input), !notGiven.contains(QLatin1String(valdorane::objectName(input))));
    }
    QCOMPARE(read.surname, std::string("NUTRITIONNEL"));
}

// A record of each format version ever saved opens as it was saved, and leads to the
// diagnosis it recorded: what the window saved on the day, kept as it was.
void TestConsultationRecord::frozenRecordsOpen_data()
{
    using Texts = QMap<QString, QString>;
    QTest::addColumn<QString>("file");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QStringList>("notGiven");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("ticks"); // muscle, intake, absorption, aggression
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QString>("ipp");
    QTest::addColumn<QString>("code");

    const Texts severe{{"EditNOM", "L'HÔPITAL <B>&AMP;</B>"},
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
                       {"EDITLYMPHOCYTES", "900"}};
    const Texts start{{"EditNOM", "NUTRITIONNEL"},
                      {"EditPRENOM", "Jean"},
                      {"EditNAISSANCE", "07/10/1941"},
                      {"EditEXAMEN", "04/01/2027"},
                      {"COMBOSEX", "Masculin"},
                      {"EDITTAILLE", "170"},
                      {"EDITPOIDS2", "68"},
                      {"EDITTRICIPITAL", "12"},
                      {"EDITBRACHIALE", "30"},
                      {"EDITALBUMINE", "37"},
                      {"EDITPREALBUMINE", "280"},
                      {"EDITREACTIVE", "4"},
                      {"EDITMUCOIDE", "850"},
                      {"EDITTRANSFERRINE", "2,85"},
                      {"EDITLYMPHOCYTES", "2400"}};
    auto with = [](Texts texts, const Texts& more) {
        for (auto i = more.begin(); i != more.end(); ++i)
            texts[i.key()] = i.value();
        return texts;
    };
    const QList<int> severeAnswers{1, 4, 8, 11, 15, 18};

    // Saved by the first version: every field recorded.
    QTest::newRow("1, severe") << "v1-severe.json" << severe << QStringList{} << severeAnswers << "xxxx" << 2 << 0 << ""
                               << "E43";
    QTest::newRow("1, moderate") << "v1-moderate.json" << with(start, {{"EDITPOIDS", "62"}}) << QStringList{}
                                 << QList<int>{3, 6, 9, 13, 17, 19} << ".x.." << 0 << 0 << ""
                                 << "E44.0";
    QTest::newRow("1, followed, no birth date")
        << "v1-followed.json" << with(start, {{"EDITPOIDS", "60"}, {"EditNAISSANCE", "  /  /    "}}) << QStringList{}
        << QList<int>{2, 6, 9, 13, 17, 19} << ".x.." << 0 << 1 << ""
        << "";
    // Saved by the second: only what was given, the patient's number, the identifier.
    QTest::newRow("2, severe") << "v2-severe.json" << severe << QStringList{} << severeAnswers << "xxxx" << 2 << 0
                               << "800123456"
                               << "E43";
    QTest::newRow("2, moderate, followed") << "v2-moderate-followed.json" << with(start, {{"EDITPOIDS", "60"}})
                                           << QStringList{} << QList<int>{2, 6, 9, 13, 17, 19} << ".x.." << 0 << 1 << ""
                                           << "E44.0";
    QTest::newRow("2, only weighed") << "v2-only-weighed.json" << with(start, {{"EDITPOIDS", "53"}})
                                     << QStringList{"COMBOSEX",
                                                    "EDITTRICIPITAL",
                                                    "EDITBRACHIALE",
                                                    "EDITALBUMINE",
                                                    "EDITPREALBUMINE",
                                                    "EDITREACTIVE",
                                                    "EDITMUCOIDE",
                                                    "EDITTRANSFERRINE",
                                                    "EDITLYMPHOCYTES"}
                                     << QList<int>{3, 6, 9, 13, 17, 19} << "...." << 0 << 0 << ""
                                     << "";
}

void TestConsultationRecord::frozenRecordsOpen()
{
    using Texts = QMap<QString, QString>;
    QFETCH(QString, file);
    QFETCH(Texts, texts);
    QFETCH(QStringList, notGiven);
    QFETCH(QList<int>, answers);
    QFETCH(QString, ticks);
    QFETCH(int, period);
    QFETCH(int, earlier);
    QFETCH(QString, ipp);
    QFETCH(QString, code);

    QFile frozen(QFINDTESTDATA("frozen/" + file));
    QVERIFY(frozen.open(QIODevice::ReadOnly));
    const QByteArray bytes = frozen.readAll();
    Consultation read;
    try {
        read = ConsultationReader::read(bytes, french);
    } catch (const RecordError& error) {
        QFAIL(error.what());
    }
    QCOMPARE(QString::fromStdString(read.surname), texts["EditNOM"]);
    QCOMPARE(QString::fromStdString(read.firstName), texts["EditPRENOM"]);
    QCOMPARE(QString::fromStdString(read.birthText), texts["EditNAISSANCE"]);
    QCOMPARE(QString::fromStdString(read.examText), texts["EditEXAMEN"]);
    for (std::size_t n = 0; n < inputCount; ++n) {
        const Input input = static_cast<Input>(n);
        const QString name = QLatin1String(valdorane::objectName(input));
        QVERIFY2(texts.contains(name), qPrintable(name));
        QCOMPARE(QString::fromStdString(read.text(input)), texts[name]);
        QCOMPARE(read.isGiven(input), !notGiven.contains(name));
    }
    for (const ScreeningAnswer& answer : ScreeningScale::answers())
        QCOMPARE(read.isAnswerSelected(answer.button), answers.contains(answer.button));
    for (const ScreeningQuestion& question : ScreeningScale::questions())
        QVERIFY(read.isGiven(question.question));
    QCOMPARE(QString(read.muscle ? "x" : ".") + (read.reducedIntake ? "x" : ".") +
                 (read.reducedAbsorption ? "x" : ".") + (read.aggression ? "x" : "."),
             ticks);
    QCOMPARE(static_cast<int>(read.period), period);
    QCOMPARE(int(read.earlier.size()), earlier);
    QCOMPARE(QString::fromStdString(read.ipp), ipp);
    QVERIFY(!read.identifier.empty());

    // The diagnosis it recorded, and the code of its Condition, follow from it again.
    QString recorded;
    QString condition;
    for (const auto& entry : QJsonDocument::fromJson(bytes).object()["entry"].toArray()) {
        const QJsonObject resource = entry.toObject()["resource"].toObject();
        const QJsonArray codings = resource["code"].toObject()["coding"].toArray();
        const QString resourceCode = codings.isEmpty() ? QString() : codings.first().toObject()["code"].toString();
        if (resourceCode == QLatin1String("diagnosis"))
            recorded = resource["valueString"].toString();
        if (resource["resourceType"] == QLatin1String("Condition"))
            condition = resourceCode;
    }
    QCOMPARE(condition, code);
    const ConsultationResults results = ConsultationResults::of(read, french);
    QCOMPARE(QString::fromStdString(results.diagnosis.diagnosisLine), recorded);
    QCOMPARE(QString::fromStdString(results.diagnosis.icd10Line),
             code.isEmpty() ? QString() : QStringLiteral("CIM-10 : ") + code);
}

void TestConsultationRecord::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QJsonObject good = bundleOf(startConsultation());
    const QByteArray goodBytes = bytesOf(good);

    QTest::newRow("over 1 MiB") << goodBytes + QByteArray(ConsultationReader::maxSize, ' ') << "trop grand";
    QTest::newRow("empty") << QByteArray("  \n") << "vide";
    QTest::newRow("not JSON") << QByteArray("%PDF-1.7\n") << "n'est pas un document JSON";
    QTest::newRow("truncated") << goodBytes.left(goodBytes.size() / 2) << "tronqué";
    QTest::newRow("an array") << QByteArray("[1, 2]") << "n'est pas une ressource FHIR";
    QTest::newRow("bare Patient") << QByteArray(R"({"resourceType": "Patient", "gender": "male"})")
                                  << "ressource FHIR « Patient »";
    QTest::newRow("another program's bundle")
        << QByteArray(R"({"resourceType": "Bundle", "type": "collection", "entry": []})")
        << "ne contient pas de consultation";

    QJsonObject version = good;
    QJsonObject meta = version["meta"].toObject();
    QJsonArray tags = meta["tag"].toArray();
    QJsonObject tag = tags[0].toObject();
    tag["version"] = "7";
    tags[0] = tag;
    meta["tag"] = tags;
    version["meta"] = meta;
    QTest::newRow("unknown version") << bytesOf(version) << "version du format";

    auto edited = [&](const QString& code, const std::function<void(QJsonObject&)>& edit) {
        QJsonObject bundle = good;
        editResource(bundle, code, edit);
        return bytesOf(bundle);
    };
    QTest::newRow("height above its bound") << edited("8302-2", [](QJsonObject& o) {
        setShownText(o, "300");
        setQuantity(o, 300);
    }) << "« Taille » sort des limites du champ (30 à 250)";
    QTest::newRow("transferrin below its bound") << edited("3034-6", [](QJsonObject& o) {
        setShownText(o, "0,1");
        setQuantity(o, 0.1);
    }) << "sort des limites du champ (0,2 à 50)";
    QTest::newRow("text not as the field writes it")
        << edited("29463-7", [](QJsonObject& o) { setShownText(o, "0x35"); }) << "n'est pas écrite comme";
    QTest::newRow("text not a number") << edited("1751-7", [](QJsonObject& o) { setShownText(o, "beaucoup"); })
                                       << "n'est pas un nombre";
    QTest::newRow("coded value not the text's")
        << edited("29463-7", [](QJsonObject& o) { setQuantity(o, 80); }) << "ne correspond pas à son texte « 53 »";
    QTest::newRow("value of the wrong type") << edited("29463-7", [](QJsonObject& o) {
        o["valueQuantity"] = QJsonObject{{"value", "53"}};
    }) << "n'a pas la forme attendue";
    QTest::newRow("answer of another question") << edited("107108-3", [](QJsonObject& o) {
        o["valueCodeableConcept"] =
            QJsonObject{{"coding",
                         QJsonArray{QJsonObject{{"system", "https://valdorane.example.org/fhir/CodeSystem/valdorane"},
                                                {"code", "answer-7"}}}}};
    }) << "n'est pas une de ses réponses";
    QTest::newRow("unknown gender") << edited("Patient", [](QJsonObject& o) { o["gender"] = "intersex"; })
                                    << "Le sexe « intersex »";
    QTest::newRow("exam date no day") << edited("Encounter", [](QJsonObject& o) {
        QJsonArray extensions = o["extension"].toArray();
        QJsonObject parts = extensions[1].toObject();
        parts["valueString"] = "2026-02-30";
        extensions[1] = parts;
        o["extension"] = extensions;
    }) << "la date de l'examen";

    // Units, read rather than assumed.
    const QJsonObject bare = withoutExtensions(good).toObject();
    auto bareEdited = [&](const QString& code, const std::function<void(QJsonObject&)>& edit) {
        QJsonObject bundle = bare;
        editResource(bundle, code, edit);
        return bytesOf(bundle);
    };
    auto quantity = [](double value, const QString& unit, const QString& system = "http://unitsofmeasure.org") {
        return [=](QJsonObject& o) {
            o["valueQuantity"] = QJsonObject{{"value", value}, {"unit", unit}, {"system", system}, {"code", unit}};
        };
    };
    QTest::newRow("albumin 37 mg/L") << bareEdited("1751-7", quantity(37, "mg/L"))
                                     << "La valeur 0,037 g/l de « Albumine sérique » n'est pas un nombre entier";
    QTest::newRow("weight 53 lb") << bareEdited("29463-7", quantity(53, "[lb_av]"))
                                  << "de « Poids actuel » n'est pas un nombre entier";
    QTest::newRow("albumin in mmol/L")
        << bareEdited("1751-7", quantity(0.5, "mmol/L"))
        << "L'unité « mmol/L » de « Albumine sérique » n'est pas une unité de ce champ (g/l)";
    QTest::newRow("unit of another system")
        << bareEdited("1751-7", quantity(37, "g/L", "http://example.org/units")) << "n'est pas une unité UCUM";
    QTest::newRow("albumin beside a shown text its unit contradicts")
        << edited("1751-7", quantity(37, "mg/L")) << "de « Albumine sérique » n'est pas un nombre entier";

    // Hostile files.
    QByteArray named = goodBytes;
    named.replace("\"type\": \"collection\"", "\"type\": \"collection\", \"type\": \"transaction\"");
    QTest::newRow("a member named twice") << named << "nomme deux fois le membre « type »";
    QTest::newRow("shown birth date contradicting its coded date")
        << edited("Patient", [](QJsonObject& o) { setShownText(o, "08/10/1941"); }) << "contredit la date codée";
    QTest::newRow("surname of 500 000 characters") << edited("Patient", [](QJsonObject& o) {
        o["name"] = QJsonArray{QJsonObject{{"use", "official"}, {"family", QString(500000, u'A')}}};
    }) << "caractères, plus que son champ n'en tient";

    Consultation followed = startConsultation();
    followed.earlier.push_back({"12/06/2026", {2026, 6, 12}, "58", "170", "11", ""});
    const QJsonObject withEarlier = bundleOf(followed);
    QJsonObject examBefore = withoutExtensions(withEarlier).toObject();
    editResource(examBefore, "Encounter", [](QJsonObject& o) {
        o["period"] = QJsonObject{{"start", "2026-06-01"}, {"end", "2026-06-01"}};
    });
    QTest::newRow("earlier consultation after the exam") << bytesOf(examBefore) << "postérieure à l'examen";
    auto withCopies = [&](int copies, bool sameDate) {
        QJsonObject bundle = withEarlier;
        QJsonArray entries = bundle["entry"].toArray();
        QJsonObject earlier;
        for (const auto& entry : entries) {
            const QJsonArray codings = entry.toObject()["resource"].toObject()["code"].toObject()["coding"].toArray();
            if (!codings.isEmpty() && codings.first().toObject()["code"] == QLatin1String("earlier-consultation"))
                earlier = entry.toObject();
        }
        for (int i = 1; i <= copies; ++i) {
            QJsonObject copy = earlier;
            copy["fullUrl"] = QStringLiteral("urn:uuid:00000000-0000-4000-8000-%1").arg(i, 12, 10, QChar(u'0'));
            QJsonObject resource = withoutExtensions(copy["resource"]).toObject();
            if (!sameDate)
                resource["effectiveDateTime"] = QDate(2026, 6, 12).addDays(-i).toString(Qt::ISODate);
            copy["resource"] = resource;
            entries.append(copy);
        }
        bundle["entry"] = entries;
        return bytesOf(bundle);
    };
    QTest::newRow("earlier consultation listed twice") << withCopies(1, true) << "deux fois la consultation antérieure";
    QTest::newRow("more earlier consultations than one keeps")
        << withCopies(int(Consultation::maxEarlier), false) << "plus de 100 consultations antérieures";

    QJsonObject twice = good;
    QJsonArray entries = twice["entry"].toArray();
    entries.append(entries[0]);
    twice["entry"] = entries;
    QTest::newRow("two patients") << bytesOf(twice) << "second patient";
}

void TestConsultationRecord::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    try {
        ConsultationReader::read(bytes, french);
        QFAIL("read");
    } catch (const RecordError& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
}

void TestConsultationRecord::unrecordable_data()
{
    QTest::addColumn<Consultation>("consultation");
    QTest::addColumn<QString>("reason");
    Consultation emptied = startConsultation();
    emptied.setText(Input::EDITTAILLE, "");
    QTest::newRow("height emptied") << emptied << "« Taille » n'est pas un nombre";
    Consultation outside = startConsultation();
    outside.setText(Input::EDITTAILLE, "0");
    QTest::newRow("height below its bound, focus still in") << outside << "sort des limites";
    Consultation twoAnswers = startConsultation();
    twoAnswers.answers[0] = true;
    QTest::newRow("two answers to one question") << twoAnswers << "plus d'une réponse";
    Consultation nothing = startConsultation();
    nothing.origins = {};
    nothing.answerOrigins = {};
    QTest::newRow("nothing given for the patient") << nothing << "aucune valeur n'a été saisie";
}

void TestConsultationRecord::unrecordable()
{
    QFETCH(Consultation, consultation);
    QFETCH(QString, reason);
    try {
        written(consultation);
        QFAIL("written");
    } catch (const RecordError& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
}

// What was not given for the patient is no measurement of the patient: no
// observation of it, no index computed from it, no MNA total over answers not given.
void TestConsultationRecord::onlyWhatWasGiven()
{
    Consultation c = startConsultation();
    for (std::size_t i = 0; i < inputCount; ++i)
        c.setOrigin(static_cast<Input>(i), {});
    for (const Input input : {Input::EDITTAILLE, Input::EDITPOIDS, Input::EDITPOIDS2})
        c.enter(input);
    c.setOrigin(Question::Stress, {});
    const ConsultationResults results = ConsultationResults::of(c, french);
    const QJsonObject bundle = QJsonDocument::fromJson(ConsultationWriter::write(c, results, french)).object();
    QStringList codes;
    for (const auto& entry : bundle["entry"].toArray()) {
        const QJsonObject resource = entry.toObject()["resource"].toObject();
        const QJsonArray codings = resource["code"].toObject()["coding"].toArray();
        if (!codings.isEmpty())
            codes << codings.first().toObject()["code"].toString();
        if (resource["resourceType"] == QLatin1String("Patient"))
            QVERIFY(!resource.contains("gender"));
    }
    for (const char* absent : {"1751-7",
                               "14338-8",
                               "1988-5",
                               "3034-6",
                               "26474-7",
                               "nri",
                               "pini",
                               "107114-1",
                               "107111-7",
                               "total-muscle-mass",
                               "arm-muscle-circumference"})
        QVERIFY2(!codes.contains(QLatin1String(absent)), absent);
    for (const char* present : {"8302-2", "29463-7", "usual-weight", "39156-5", "weight-loss-percent", "107108-3"})
        QVERIFY2(codes.contains(QLatin1String(present)), present);
}

// The measures another program reads: LOINC codes and UCUM units, effective on the exam day.
void TestConsultationRecord::codedAsTheStandardsSay()
{
    const QJsonObject bundle = bundleOf(startConsultation());
    QCOMPARE(bundle["type"].toString(), QStringLiteral("collection"));
    QHash<QString, QJsonObject> byCode;
    for (const auto& entry : bundle["entry"].toArray()) {
        const QJsonObject resource = entry.toObject()["resource"].toObject();
        const QJsonArray codings = resource["code"].toObject()["coding"].toArray();
        const QJsonObject coding = codings.isEmpty() ? QJsonObject() : codings.first().toObject();
        if (coding["system"].toString() == QLatin1String("http://loinc.org"))
            byCode[coding["code"].toString()] = resource;
    }
    const QList<QPair<QString, QString>> measures{{"8302-2", "cm"},
                                                  {"29463-7", "kg"},
                                                  {"1751-7", "g/L"},
                                                  {"14338-8", "mg/L"},
                                                  {"1988-5", "mg/L"},
                                                  {"3034-6", "g/L"},
                                                  {"26474-7", "/mm3"}};
    for (const auto& [code, unit] : measures) {
        const QJsonObject quantity = byCode.value(code)["valueQuantity"].toObject();
        QCOMPARE(quantity["system"].toString(), QStringLiteral("http://unitsofmeasure.org"));
        QCOMPARE(quantity["code"].toString(), unit);
        QCOMPARE(byCode.value(code)["effectiveDateTime"].toString(), QStringLiteral("2026-12-21"));
    }
    QCOMPARE(byCode.value("3034-6")["valueQuantity"].toObject()["value"].toDouble(), 2.85);
    QCOMPARE(byCode.value("2685-6")["valueQuantity"].toObject()["code"].toString(), QStringLiteral("mg/L"));
    QCOMPARE(byCode.value("107107-5")["hasMember"].toArray().size(), 7);
    // An answer LOINC lists beside ours: "no psychological problems".
    const QJsonArray answer = byCode.value("107113-3")["valueCodeableConcept"].toObject()["coding"].toArray();
    QVERIFY(std::any_of(answer.begin(), answer.end(), [](const QJsonValue& coding) {
        return coding.toObject()["system"] == QLatin1String("http://loinc.org") &&
               coding.toObject()["code"] == QLatin1String("LA34832-8");
    }));

    // 3,96 + 2,47 - 6,43 leaves a residue of -1,1E-16: the record says 0, as the page.
    Consultation residue = startConsultation();
    residue.setText(Input::EDITALBUMINE, "33");
    residue.setText(Input::EDITTRANSFERRINE, "1,9");
    int residues = 0;
    const QJsonObject withResults =
        QJsonDocument::fromJson(ConsultationWriter::write(residue, ConsultationResults::of(residue, french), french))
            .object();
    for (const auto& entry : withResults["entry"].toArray()) {
        const QJsonObject resource = entry.toObject()["resource"].toObject();
        const QJsonArray codings = resource["code"].toObject()["coding"].toArray();
        if (!codings.isEmpty() && codings.first().toObject()["code"] == QLatin1String("ni-rainey")) {
            QCOMPARE(resource["valueQuantity"].toObject()["value"].toDouble(), 0.0);
            QVERIFY(!std::signbit(resource["valueQuantity"].toObject()["value"].toDouble()));
            ++residues;
        }
    }
    QCOMPARE(residues, 1);

    // A birth date without its day is a FHIR partial date.
    Consultation partial = startConsultation();
    partial.birthText = "  /10/1941";
    partial.birth = {1941, 10, 0};
    for (const auto& entry : bundleOf(partial)["entry"].toArray())
        if (entry.toObject()["resource"].toObject()["resourceType"] == QLatin1String("Patient"))
            QCOMPARE(entry.toObject()["resource"].toObject()["birthDate"].toString(), QStringLiteral("1941-10"));
}

QTEST_GUILESS_MAIN(TestConsultationRecord)
#include "TestConsultationRecord.moc"
