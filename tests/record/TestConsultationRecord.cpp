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

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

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

} // namespace

class TestConsultationRecord : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void otherDecimalSeparator();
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
    QCOMPARE(byCode.value("107107-5")["hasMember"].toArray().size(), 7);
}

QTEST_GUILESS_MAIN(TestConsultationRecord)
#include "TestConsultationRecord.moc"
