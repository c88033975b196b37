// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ConsultationReader.h"

#include "assessment/InputFields.h"
#include "assessment/ScreeningScale.h"
#include "record/InputValue.h"
#include "record/RecordCodes.h"
#include "record/RecordDates.h"
#include "record/RecordError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstring>
#include <map>
#include <utility>

namespace valdorane {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

[[noreturn]] void malformed(const QString& what)
{
    throw RecordError("Le fichier n'est pas une consultation complète : " + utf8(what) +
                      " manque ou n'a pas la forme attendue.");
}

QJsonObject objectAt(const QJsonValue& value, const QString& what)
{
    if (!value.isObject())
        malformed(what);
    return value.toObject();
}

QJsonArray arrayAt(const QJsonValue& value, const QString& what)
{
    if (!value.isArray())
        malformed(what);
    return value.toArray();
}

QString stringAt(const QJsonValue& value, const QString& what)
{
    if (!value.isString())
        malformed(what);
    return value.toString();
}

// A string that may be left out, read as empty then.
std::string optionalString(const QJsonObject& object, const char* key, const QString& what)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return {};
    return utf8(stringAt(value, what));
}

// The valueString of the one extension of this url; none when left out.
std::optional<QString> extension(const QJsonObject& element, const char* url, const QString& what)
{
    const QJsonValue list = element.value(QLatin1String("extension"));
    if (list.isUndefined())
        return std::nullopt;
    std::optional<QString> found;
    for (const auto& item : arrayAt(list, what)) {
        const QJsonObject extension = objectAt(item, what);
        if (stringAt(extension.value(QLatin1String("url")), what) != QLatin1String(url))
            continue;
        if (found)
            malformed(what);
        found = stringAt(extension.value(QLatin1String("valueString")), what);
    }
    return found;
}

std::string shownText(const QJsonObject& element, const QString& what)
{
    return utf8(extension(element, RecordCodes::shownText, what).value_or(QString()));
}

CivilDate dateParts(const QJsonObject& element, const QString& what)
{
    const auto text = extension(element, RecordCodes::dateParts, what);
    if (!text)
        malformed(what);
    const auto date = RecordDates::parse(*text);
    if (!date)
        malformed(what);
    return *date;
}

// The code of a CodeableConcept in a code system; empty when it has none there.
QString codeIn(const QJsonValue& codeable, const char* system, const QString& what)
{
    QString found;
    for (const auto& item : arrayAt(objectAt(codeable, what).value(QLatin1String("coding")), what)) {
        const QJsonObject coding = objectAt(item, what);
        if (coding.value(QLatin1String("system")).toString() == QLatin1String(system))
            found = stringAt(coding.value(QLatin1String("code")), what);
    }
    return found;
}

QString quoted(const char* text)
{
    return QStringLiteral("« ") + QString::fromUtf8(text) + QStringLiteral(" »");
}

class BundleReader {
public:
    BundleReader(const QJsonObject& bundle, const NumberFormat& format) : m_format(format) { index(bundle); }

    Consultation read()
    {
        Consultation c;
        readEncounter(c);
        readNotGiven();
        readPatient(c);
        readInputs(c);
        readAnswers(c);
        readSynthesis(c);
        for (const QJsonObject& earlier : m_earlier)
            c.earlier.push_back(readEarlier(earlier));
        return c;
    }

private:
    void index(const QJsonObject& bundle)
    {
        for (const auto& item : arrayAt(bundle.value(QLatin1String("entry")), QStringLiteral("« entry »"))) {
            const QJsonObject resource =
                objectAt(objectAt(item, QStringLiteral("« entry »")).value(QLatin1String("resource")),
                         QStringLiteral("« entry.resource »"));
            const QString type =
                stringAt(resource.value(QLatin1String("resourceType")), QStringLiteral("« resourceType »"));
            if (type == QLatin1String("Patient")) {
                once(m_patient, resource, QStringLiteral("le patient"));
            } else if (type == QLatin1String("Encounter")) {
                once(m_encounter, resource, QStringLiteral("la rencontre de l'examen"));
            } else if (type == QLatin1String("Observation")) {
                indexObservation(resource);
            }
            // The Condition and the indices are derived: reopening computes them again.
        }
    }

    void once(std::optional<QJsonObject>& slot, const QJsonObject& resource, const QString& what)
    {
        if (slot)
            throw RecordError("Le fichier contient " + utf8(what) + " en double.");
        slot = resource;
    }

    void indexObservation(const QJsonObject& o)
    {
        const QJsonValue code = o.value(QLatin1String("code"));
        const QString what = QStringLiteral("« Observation.code »");
        const QString ours = codeIn(code, RecordCodes::ours, what);
        if (ours == QLatin1String(RecordCodes::earlier.code)) {
            m_earlier.push_back(o);
            return;
        }
        const QString key = ours.isEmpty() ? QStringLiteral("loinc:") + codeIn(code, RecordCodes::loinc, what)
                                           : QStringLiteral("ours:") + ours;
        if (key.endsWith(u':'))
            return;
        if (m_observations.count(key) != 0)
            throw RecordError("Le fichier contient l'observation « " + utf8(key.section(u':', 1)) + " » en double.");
        m_observations.emplace(key, o);
    }

    static QString keyOf(const RecordCode& code)
    {
        return QString::fromLatin1(std::strcmp(code.system, RecordCodes::loinc) == 0 ? "loinc:" : "ours:") +
               QString::fromLatin1(code.code);
    }

    const QJsonObject& observation(const RecordCode& code, const QString& name)
    {
        const auto found = m_observations.find(keyOf(code));
        if (found == m_observations.end())
            malformed("l'observation " + name);
        return found->second;
    }

    void readPatient(Consultation& c)
    {
        if (!m_patient)
            malformed(QStringLiteral("le patient"));
        const QJsonObject& p = *m_patient;
        const QJsonValue names = p.value(QLatin1String("name"));
        if (!names.isUndefined()) {
            const QJsonArray list = arrayAt(names, QStringLiteral("« Patient.name »"));
            if (!list.isEmpty()) {
                const QJsonObject name = objectAt(list.first(), QStringLiteral("« Patient.name »"));
                c.surname = optionalString(name, "family", QStringLiteral("« Patient.name.family »"));
                const QJsonValue given = name.value(QLatin1String("given"));
                if (!given.isUndefined()) {
                    const QJsonArray first = arrayAt(given, QStringLiteral("« Patient.name.given »"));
                    if (!first.isEmpty())
                        c.firstName = utf8(stringAt(first.first(), QStringLiteral("« Patient.name.given »")));
                }
            }
        }
        const QJsonValue genderValue = p.value(QLatin1String("gender"));
        if (genderValue.isUndefined()) {
            c.setText(Input::COMBOSEX, shownNotGiven(Input::COMBOSEX, InputFields::sexes[0]));
        } else {
            const QString gender = stringAt(genderValue, QStringLiteral("« Patient.gender »"));
            if (gender == QLatin1String("male"))
                c.setText(Input::COMBOSEX, InputFields::sexes[0]);
            else if (gender == QLatin1String("female"))
                c.setText(Input::COMBOSEX, InputFields::sexes[1]);
            else
                throw RecordError("Le sexe « " + utf8(gender) + " » n'est pas un choix de la liste.");
            c.setOrigin(Input::COMBOSEX, {Origin::Opened});
        }
        if (!InputFields::isSex(c.text(Input::COMBOSEX)))
            throw RecordError("Le sexe « " + c.text(Input::COMBOSEX) + " » n'est pas un choix de la liste.");
        const QString what = QStringLiteral("la date de naissance");
        c.birthText = shownText(p, what);
        c.birth = dateParts(p, what);
        const QJsonValue birthDate = p.value(QLatin1String("birthDate"));
        if (c.birth.isValid() != !birthDate.isUndefined() ||
            (c.birth.isValid() && stringAt(birthDate, what) != RecordDates::text(c.birth)))
            malformed(what);
    }

    void readEncounter(Consultation& c)
    {
        const QString what = QStringLiteral("la date de l'examen");
        if (!m_encounter)
            malformed(what);
        c.examText = shownText(*m_encounter, what);
        c.exam = dateParts(*m_encounter, what);
        const QString start =
            stringAt(objectAt(m_encounter->value(QLatin1String("period")), what).value(QLatin1String("start")), what);
        if (!c.exam.isValid() || start != RecordDates::text(c.exam))
            malformed(what);
        m_examDate = start;
    }

    // The texts of the fields that were not given for the patient, by field name.
    void readNotGiven()
    {
        const QString what = QStringLiteral("une valeur non saisie");
        const QJsonValue list = m_encounter->value(QLatin1String("extension"));
        if (list.isUndefined())
            return;
        for (const auto& item : arrayAt(list, what)) {
            const QJsonObject extension = objectAt(item, what);
            if (stringAt(extension.value(QLatin1String("url")), what) != QLatin1String(RecordCodes::notGiven))
                continue;
            QString field;
            std::optional<QString> shown;
            for (const auto& part : arrayAt(extension.value(QLatin1String("extension")), what)) {
                const QJsonObject sub = objectAt(part, what);
                const QString url = stringAt(sub.value(QLatin1String("url")), what);
                if (url == QLatin1String("field"))
                    field = stringAt(sub.value(QLatin1String("valueCode")), what);
                else if (url == QLatin1String("shown"))
                    shown = stringAt(sub.value(QLatin1String("valueString")), what);
            }
            if (field.isEmpty() || !shown || m_notGiven.count(field) != 0)
                malformed(what);
            m_notGiven.emplace(field, utf8(*shown));
        }
    }

    // What a field not given for the patient showed; when the record does not say, the
    // value the field shows at start.
    std::string shownNotGiven(Input input, const std::string& atStart) const
    {
        const auto found = m_notGiven.find(QString::fromLatin1(objectName(input)));
        return found == m_notGiven.end() ? atStart : found->second;
    }

    bool has(const RecordCode& code) const { return m_observations.count(keyOf(code)) != 0; }

    // The coded value must be the text's: another program reads the one, we show the other.
    double checkedValue(Input input, const std::string& text, const QJsonObject& element, const QString& name)
    {
        const double value = InputValue::of(input, text, m_format);
        const QJsonValue coded =
            objectAt(element.value(QLatin1String("valueQuantity")), name).value(QLatin1String("value"));
        if (!coded.isDouble())
            malformed(name);
        if (coded.toDouble() != value)
            throw RecordError("La valeur codée de " + utf8(name) + " ne correspond pas à son texte « " + text + " ».");
        return value;
    }

    void readInputs(Consultation& c)
    {
        auto read = [&](const InputField& field) {
            const QString name = quoted(field.label);
            if (!has(RecordCodes::input(field.input))) {
                // Not given for the patient: shown as it was, and checked as a field shows it.
                const std::string text = shownNotGiven(field.input, InputFields::startText(field, m_format));
                InputValue::of(field.input, text, m_format);
                c.setText(field.input, text);
                return;
            }
            const QJsonObject& o = observation(RecordCodes::input(field.input), name);
            std::string text = shownText(o, name);
            // A text written under settings with the other decimal separator is shown
            // as this field writes the same value.
            if (field.kind == InputKind::Decimal) {
                const QJsonValue coded =
                    objectAt(o.value(QLatin1String("valueQuantity")), name).value(QLatin1String("value"));
                for (const char* separator : {".", ","}) {
                    const NumberFormat other{separator, ""};
                    if (coded.isDouble() && separator != m_format.decimal &&
                        text == InputValue::textOf(field.input, coded.toDouble(), other))
                        text = InputValue::textOf(field.input, coded.toDouble(), m_format);
                }
            }
            checkedValue(field.input, text, o, name);
            c.setText(field.input, text);
            c.setOrigin(field.input, {Origin::Opened});
        };
        for (const InputField& field : InputFields::clinique())
            read(field);
        for (const InputField& field : InputFields::biologique())
            read(field);
    }

    void readAnswers(Consultation& c)
    {
        for (const ScreeningQuestion& question : ScreeningScale::questions()) {
            const QString name = quoted(question.heading);
            if (!has(RecordCodes::question(question.question))) {
                c.selectAnswer(notGivenAnswer(question.question, name));
                continue;
            }
            const QJsonObject& o = observation(RecordCodes::question(question.question), name);
            const QString code = codeIn(o.value(QLatin1String("valueCodeableConcept")), RecordCodes::ours, name);
            int button = 0;
            for (const ScreeningAnswer& answer : ScreeningScale::answers())
                if (answer.question == question.question &&
                    code == QString::fromStdString(RecordCodes::answerCode(answer.button)))
                    button = answer.button;
            if (button == 0)
                throw RecordError("La réponse à la question " + utf8(name) + " n'est pas une de ses réponses.");
            c.answers.at(static_cast<std::size_t>(button - 1)) = true;
            c.setOrigin(question.question, {Origin::Opened});
        }
    }

    // The answer a question not answered for the patient showed, or its answer at start.
    int notGivenAnswer(Question question, const QString& name) const
    {
        int shown = 0;
        for (const ScreeningAnswer& answer : ScreeningScale::answers()) {
            if (answer.question != question)
                continue;
            if (m_notGiven.count(QString::fromStdString(RecordCodes::answerCode(answer.button))) != 0) {
                if (shown != 0)
                    throw RecordError("La question " + utf8(name) + " a plus d'une réponse.");
                shown = answer.button;
            }
        }
        if (shown != 0)
            return shown;
        for (const ScreeningAnswer& answer : ScreeningScale::answers())
            if (answer.question == question && answer.selectedAtStart)
                return answer.button;
        return 0;
    }

    bool tick(const RecordCode& code)
    {
        const QString name = quoted(code.display);
        const QJsonValue value = observation(code, name).value(QLatin1String("valueBoolean"));
        if (!value.isBool())
            malformed(name);
        return value.toBool();
    }

    void readSynthesis(Consultation& c)
    {
        const QString name = quoted(RecordCodes::lossPeriod.display);
        const QString code =
            codeIn(observation(RecordCodes::lossPeriod, name).value(QLatin1String("valueCodeableConcept")),
                   RecordCodes::ours,
                   name);
        bool known = false;
        for (int period = 0; period < 3; ++period)
            if (code == QLatin1String(RecordCodes::periodCode(period))) {
                c.period = static_cast<LossPeriod>(period);
                known = true;
            }
        if (!known)
            malformed(name);
        c.muscle = tick(RecordCodes::muscle);
        c.reducedIntake = tick(RecordCodes::reducedIntake);
        c.reducedAbsorption = tick(RecordCodes::reducedAbsorption);
        c.aggression = tick(RecordCodes::aggression);
    }

    EarlierConsultation readEarlier(const QJsonObject& o)
    {
        const QString what = QStringLiteral("une consultation antérieure");
        EarlierConsultation earlier;
        earlier.examText = shownText(o, what);
        earlier.exam = dateParts(o, what);
        if (!earlier.exam.isValid() ||
            stringAt(o.value(QLatin1String("effectiveDateTime")), what) != RecordDates::text(earlier.exam))
            malformed(what);
        const QJsonValue list = o.value(QLatin1String("component"));
        if (list.isUndefined())
            return earlier;
        for (const auto& item : arrayAt(list, what)) {
            const QJsonObject component = objectAt(item, what);
            const QJsonValue code = component.value(QLatin1String("code"));
            const QString loinc = codeIn(code, RecordCodes::loinc, what);
            auto measure = [&](Input input, std::string& text) {
                if (!text.empty())
                    malformed(what);
                text = shownText(component, what);
                checkedValue(input, text, component, what);
            };
            if (loinc == QLatin1String(RecordCodes::input(Input::EDITPOIDS).code)) {
                measure(Input::EDITPOIDS, earlier.weightText);
            } else if (loinc == QLatin1String(RecordCodes::input(Input::EDITTAILLE).code)) {
                measure(Input::EDITTAILLE, earlier.heightText);
            } else if (loinc == QLatin1String(RecordCodes::mnaTotal.code)) {
                const QJsonValue score = component.value(QLatin1String("valueInteger"));
                if (!score.isDouble() || !earlier.mnaScore.empty())
                    malformed(what);
                earlier.mnaScore = std::to_string(score.toInt(-1));
                InputValue::mnaScore(earlier.mnaScore);
                if (score.toDouble() != score.toInt(-1))
                    malformed(what);
            } else if (codeIn(code, RecordCodes::ours, what) == QLatin1String(RecordCodes::earlierDiagnosis.code)) {
                if (!earlier.diagnosis.empty())
                    malformed(what);
                earlier.diagnosis = utf8(stringAt(component.value(QLatin1String("valueString")), what));
            }
        }
        return earlier;
    }

    const NumberFormat& m_format;
    std::optional<QJsonObject> m_patient;
    std::optional<QJsonObject> m_encounter;
    std::map<QString, QJsonObject> m_observations;
    std::map<QString, std::string> m_notGiven;
    std::vector<QJsonObject> m_earlier;
    QString m_examDate;
};

QJsonObject bundleOf(const QByteArray& bytes)
{
    if (bytes.size() > ConsultationReader::maxSize)
        throw RecordError("Le fichier est trop grand pour une consultation (plus de 1 Mio).");
    if (bytes.trimmed().isEmpty())
        throw RecordError("Le fichier est vide.");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (error.offset >= bytes.trimmed().size())
            throw RecordError("Le fichier est tronqué : le document JSON s'arrête avant sa fin.");
        throw RecordError("Le fichier n'est pas un document JSON (erreur à l'octet " + std::to_string(error.offset) +
                          ").");
    }
    if (!document.isObject() || !document.object().value(QLatin1String("resourceType")).isString())
        throw RecordError("Le fichier n'est pas une ressource FHIR.");
    QJsonObject bundle = document.object();
    const QString type = bundle.value(QLatin1String("resourceType")).toString();
    if (type != QLatin1String("Bundle"))
        throw RecordError("Le fichier contient une ressource FHIR « " + utf8(type.left(40)) +
                          " », pas une consultation (Bundle) de VALDORANE.");
    const QJsonArray tags = bundle.value(QLatin1String("meta")).toObject().value(QLatin1String("tag")).toArray();
    for (const auto& item : tags) {
        const QJsonObject tag = item.toObject();
        if (tag.value(QLatin1String("system")).toString() != QLatin1String(RecordCodes::ours) ||
            tag.value(QLatin1String("code")).toString() != QLatin1String(RecordCodes::recordTag))
            continue;
        const QString version = tag.value(QLatin1String("version")).toString();
        if (version != QLatin1String(RecordCodes::recordVersion) &&
            version != QLatin1String(RecordCodes::firstRecordVersion))
            throw RecordError("Le fichier est écrit dans une version du format que ce programme ne connaît pas (« " +
                              utf8(version.left(20)) + " »).");
        return bundle;
    }
    throw RecordError("Le fichier est un Bundle FHIR d'un autre programme, pas une consultation de VALDORANE.");
}

} // namespace

Consultation ConsultationReader::read(const QByteArray& bytes, const NumberFormat& format)
{
    return BundleReader(bundleOf(bytes), format).read();
}

} // namespace valdorane
