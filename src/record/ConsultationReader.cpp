// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ConsultationReader.h"

#include "assessment/InputFields.h"
#include "assessment/ScreeningScale.h"
#include "record/InputValue.h"
#include "record/JsonKeys.h"
#include "record/RecordCodes.h"
#include "record/RecordDates.h"
#include "record/RecordError.h"
#include "record/UcumUnits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace valdorane {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString quoted(const QString& text)
{
    return QStringLiteral("« ") + text + QStringLiteral(" »");
}

QString quoted(const char* text)
{
    return quoted(QString::fromUtf8(text));
}

[[noreturn]] void refuse(const QString& reason)
{
    throw RecordError(utf8(reason));
}

[[noreturn]] void malformed(const QString& what)
{
    refuse(QStringLiteral("Le fichier n'est pas une consultation complète : ") + what +
           QStringLiteral(" manque ou n'a pas la forme attendue."));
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

// A list that may be left out, read as empty then.
QJsonArray optionalArray(const QJsonObject& object, const char* key, const QString& what)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isUndefined() ? QJsonArray() : arrayAt(value, what);
}

QString bounded(const QString& text, qsizetype longest, const QString& what)
{
    if (text.size() > longest)
        refuse(QStringLiteral("Le fichier n'a pas été ouvert : ") + what + QStringLiteral(" dépasse ") +
               QString::number(longest) + QStringLiteral(" caractères, plus que son champ n'en tient."));
    return text;
}

// The valueString of the one extension of ours of this name; none when left out.
std::optional<QString> extension(const QJsonObject& element, const char* name, const QString& what)
{
    const QString url = QString::fromStdString(RecordCodes::extension(name));
    std::optional<QString> found;
    for (const auto& item : optionalArray(element, "extension", what)) {
        const QJsonObject extension = objectAt(item, what);
        if (stringAt(extension.value(QLatin1String("url")), what) != url)
            continue;
        if (found)
            malformed(what);
        found = stringAt(extension.value(QLatin1String("valueString")), what);
    }
    return found;
}

// The code of a CodeableConcept in a code system (ours: any of ours); empty when it has none there.
QString codeIn(const QJsonValue& codeable, const char* system, const QString& what)
{
    QString found;
    for (const auto& item : optionalArray(objectAt(codeable, what), "coding", what)) {
        const QJsonObject coding = objectAt(item, what);
        const QString codingSystem = coding.value(QLatin1String("system")).toString();
        const bool match = system ? codingSystem == QLatin1String(system) : RecordCodes::isOurs(utf8(codingSystem));
        if (!match)
            continue;
        const QString code = stringAt(coding.value(QLatin1String("code")), what);
        if (!found.isEmpty() && found != code)
            malformed(what);
        found = code;
    }
    return found;
}

QString keyOf(const char* system, const char* code)
{
    return QString::fromLatin1(system ? "loinc:" : "ours:") + QString::fromLatin1(code);
}

// Whether a shown date says the date, whichever order its field puts day and month in.
bool agrees(const CivilDate& shown, const CivilDate& date)
{
    return shown.year == date.year && ((shown.day == date.day && shown.month == date.month) ||
                                       (shown.day == date.month && shown.month == date.day));
}

// One resource of the bundle and the ways a reference may name it.
struct Resource {
    QJsonObject json;
    QString fullUrl;
    QString type;
    QString id;

    // "urn:uuid:…", "Patient/123", or an absolute URL that ends so.
    bool isNamedBy(const QJsonValue& reference) const
    {
        QString text = reference.toObject().value(QLatin1String("reference")).toString();
        if (text.isEmpty())
            return false;
        if (const qsizetype history = text.indexOf(QLatin1String("/_history/")); history >= 0)
            text.truncate(history);
        if (!fullUrl.isEmpty() && text == fullUrl)
            return true;
        if (id.isEmpty())
            return false;
        const QString local = type + u'/' + id;
        return text == local || text.endsWith(u'/' + local);
    }
};

class BundleReader {
public:
    BundleReader(const QJsonObject& bundle, const NumberFormat& format) : m_bundle(bundle), m_format(format)
    {
        index();
    }

    Consultation read()
    {
        Consultation c;
        readIdentifier(c);
        readEncounter(c);
        readNotGiven();
        readPatient(c);
        readInputs(c);
        readAnswers(c);
        readSynthesis(c);
        readEarlier(c);
        if (!c.holdsGivenValues())
            refuse(QStringLiteral("Le fichier ne contient aucune valeur de la consultation."));
        return c;
    }

private:
    void index()
    {
        const QString what = QStringLiteral("« entry »");
        for (const auto& item : optionalArray(m_bundle, "entry", what)) {
            const QJsonObject entry = objectAt(item, what);
            const QJsonValue resourceValue = entry.value(QLatin1String("resource"));
            // A transaction's deletion carries no resource.
            if (resourceValue.isUndefined())
                continue;
            Resource r;
            r.json = objectAt(resourceValue, QStringLiteral("« entry.resource »"));
            r.fullUrl = entry.value(QLatin1String("fullUrl")).toString();
            r.type = stringAt(r.json.value(QLatin1String("resourceType")), QStringLiteral("« resourceType »"));
            r.id = r.json.value(QLatin1String("id")).toString();
            if (r.type == QLatin1String("Patient"))
                once(m_patient, r, QStringLiteral("un second patient"));
            else if (r.type == QLatin1String("Encounter"))
                once(m_encounter, r, QStringLiteral("une seconde rencontre (Encounter)"));
            else if (r.type == QLatin1String("Observation"))
                m_observations.push_back(r);
            // The Condition and the indices are derived: reopening computes them again.
        }
        if (!m_patient)
            refuse(QStringLiteral("Le fichier est un Bundle FHIR qui ne contient pas de consultation : il n'y a pas de "
                                  "patient (Patient)."));
        if (!m_encounter)
            refuse(QStringLiteral("Le fichier est un Bundle FHIR qui ne contient pas de consultation : il n'y a pas "
                                  "d'examen (Encounter)."));
        for (const Resource& o : m_observations)
            indexObservation(o);
    }

    static void once(std::optional<Resource>& slot, const Resource& resource, const QString& what)
    {
        if (slot)
            refuse(QStringLiteral("Le fichier contient ") + what +
                   QStringLiteral(" : il tient plus d'une consultation."));
        slot = resource;
    }

    void indexObservation(const Resource& r)
    {
        const QJsonObject& o = r.json;
        const QString what = QStringLiteral("« Observation »");
        const QJsonValue subject = o.value(QLatin1String("subject"));
        if (!subject.isUndefined() && !m_patient->isNamedBy(subject))
            refuse(QStringLiteral("Le fichier contient une observation d'un autre patient."));
        // Another consultation's, as a server's search may gather them.
        const QJsonValue encounter = o.value(QLatin1String("encounter"));
        if (!encounter.isUndefined() && !m_encounter->isNamedBy(encounter))
            return;
        const QString status = stringAt(o.value(QLatin1String("status")), QStringLiteral("« Observation.status »"));
        // Only a result that stands: not one entered in error, cancelled or preliminary.
        if (status != QLatin1String("final") && status != QLatin1String("amended") &&
            status != QLatin1String("corrected"))
            return;
        const QJsonValue code = o.value(QLatin1String("code"));
        if (codeIn(code, nullptr, what) == QLatin1String(RecordCodes::earlier.code)) {
            m_earlier.push_back(o);
            return;
        }
        for (const auto& item : optionalArray(objectAt(code, what), "coding", what)) {
            const QJsonObject coding = objectAt(item, what);
            const std::string system = utf8(coding.value(QLatin1String("system")).toString());
            const QString codeText = coding.value(QLatin1String("code")).toString();
            QString key;
            if (system == RecordCodes::loinc)
                key = QStringLiteral("loinc:") + codeText;
            else if (RecordCodes::isOurs(system))
                key = QStringLiteral("ours:") + codeText;
            else
                continue;
            const auto [where, added] = m_observationsByKey.emplace(key, &r);
            if (!added && where->second != &r)
                refuse(QStringLiteral("Le fichier contient l'observation ") + quoted(codeText) +
                       QStringLiteral(" en double."));
        }
    }

    const Resource* observation(const char* system, const char* code) const
    {
        const auto found = m_observationsByKey.find(keyOf(system, code));
        return found == m_observationsByKey.end() ? nullptr : found->second;
    }

    const Resource* observation(const RecordCode& code) const
    {
        return observation(code.isOurs() ? nullptr : code.system, code.code);
    }

    const Resource* observation(const InputCode& code) const
    {
        const Resource* found = code.loinc ? observation(RecordCodes::loinc, code.loinc) : nullptr;
        return found ? found : code.ours ? observation(nullptr, code.ours) : nullptr;
    }

    void readIdentifier(Consultation& c) const
    {
        const QString system = QString::fromStdString(RecordCodes::consultationSystem());
        auto identifierOf = [&](const QJsonValue& value) -> QString {
            const QJsonObject identifier = value.toObject();
            return identifier.value(QLatin1String("system")).toString() == system
                       ? identifier.value(QLatin1String("value")).toString()
                       : QString();
        };
        QString found;
        for (const auto& item :
             optionalArray(m_encounter->json, "identifier", QStringLiteral("« Encounter.identifier »")))
            if (const QString value = identifierOf(item); !value.isEmpty())
                found = value;
        if (found.isEmpty())
            found = identifierOf(m_bundle.value(QLatin1String("identifier")));
        // A record of the first version names none: the consultation gets its own.
        c.identifier = found.isEmpty() ? Consultation::newIdentifier() : utf8(bounded(found, 64, quoted("identifier")));
    }

    // A date read from its standard field, and from what our extensions say of it: the
    // parts its field held, its text as shown. They must agree.
    static std::pair<CivilDate, std::string>
    readDate(const std::optional<CivilDate>& standard, const QJsonObject& element, const QString& what)
    {
        const std::optional<QString> partsText = extension(element, RecordCodes::dateParts, what);
        std::optional<CivilDate> parts;
        if (partsText) {
            parts = RecordDates::parse(*partsText);
            if (!parts)
                malformed(what);
        }
        CivilDate date = standard.value_or(parts.value_or(CivilDate{}));
        if (standard && parts) {
            const CivilDate& s = *standard;
            const bool same = s.year == parts->year && (s.month == 0 || s.month == parts->month) &&
                              (s.day == 0 || s.day == parts->day);
            if (!same)
                refuse(QStringLiteral("Le fichier n'a pas été ouvert : ") + what +
                       QStringLiteral(" n'est pas la même dans ses deux formes."));
            date = *parts;
        }
        const std::optional<QString> shown = extension(element, RecordCodes::shownText, what);
        if (!shown)
            return {date, utf8(RecordDates::shownText(date))};
        const std::optional<CivilDate> read = RecordDates::parseShown(*shown);
        if (!read || !agrees(*read, date))
            refuse(QStringLiteral("Le fichier n'a pas été ouvert : ") + what + QStringLiteral(" affichée ") +
                   quoted(shown->left(40)) + QStringLiteral(" contredit la date codée."));
        return {date, utf8(*shown)};
    }

    void readEncounter(Consultation& c) const
    {
        const QString what = QStringLiteral("la date de l'examen");
        const QJsonObject& e = m_encounter->json;
        const QString start =
            stringAt(objectAt(e.value(QLatin1String("period")), what).value(QLatin1String("start")), what);
        const std::optional<CivilDate> exam = RecordDates::parseFhirDate(start);
        if (!exam || !exam->isValid())
            malformed(what);
        const auto [date, text] = readDate(exam, e, what);
        c.exam = date;
        c.examText = text;
    }

    // The texts of the fields that were not given for the patient, by field name.
    void readNotGiven()
    {
        const QString what = QStringLiteral("une valeur non saisie");
        const QString url = QString::fromStdString(RecordCodes::extension(RecordCodes::notGiven));
        for (const auto& item : optionalArray(m_encounter->json, "extension", what)) {
            const QJsonObject extension = objectAt(item, what);
            if (stringAt(extension.value(QLatin1String("url")), what) != url)
                continue;
            QString field;
            std::optional<QString> shown;
            for (const auto& part : arrayAt(extension.value(QLatin1String("extension")), what)) {
                const QJsonObject sub = objectAt(part, what);
                const QString name = stringAt(sub.value(QLatin1String("url")), what);
                if (name == QLatin1String("field"))
                    field = stringAt(sub.value(QLatin1String("valueCode")), what);
                else if (name == QLatin1String("shown"))
                    shown = bounded(stringAt(sub.value(QLatin1String("valueString")), what), 64, what);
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

    void readPatient(Consultation& c) const
    {
        const QJsonObject& p = m_patient->json;
        // The official name first, then the usual one, then the first given.
        const QJsonArray names = optionalArray(p, "name", QStringLiteral("« Patient.name »"));
        QJsonObject name;
        for (const char* use : {"official", "usual", ""}) {
            for (const auto& item : names) {
                const QJsonObject candidate = objectAt(item, QStringLiteral("« Patient.name »"));
                if (name.isEmpty() && (*use == '\0' || candidate.value(QLatin1String("use")).toString() == use))
                    name = candidate;
            }
        }
        const QJsonValue family = name.value(QLatin1String("family"));
        if (!family.isUndefined())
            c.surname = utf8(bounded(stringAt(family, QStringLiteral("« Patient.name.family »")),
                                     ConsultationReader::maxNameLength,
                                     quoted("Nom")));
        QStringList given;
        for (const auto& item : optionalArray(name, "given", QStringLiteral("« Patient.name.given »")))
            given << stringAt(item, QStringLiteral("« Patient.name.given »"));
        c.firstName = utf8(bounded(given.join(u' '), ConsultationReader::maxNameLength, quoted("Prénom")));

        // The hospital's patient number: the identifier typed as one.
        for (const auto& item : optionalArray(p, "identifier", QStringLiteral("« Patient.identifier »"))) {
            const QJsonObject identifier = objectAt(item, QStringLiteral("« Patient.identifier »"));
            const QJsonValue type = identifier.value(QLatin1String("type"));
            if (!type.isUndefined() &&
                codeIn(type, RecordCodes::identifierType, QStringLiteral("« Patient.identifier.type »")) ==
                    QLatin1String("PI") &&
                c.ipp.empty())
                c.ipp = utf8(bounded(
                    stringAt(identifier.value(QLatin1String("value")), QStringLiteral("« Patient.identifier.value »")),
                    Consultation::maxIppLength,
                    quoted("N° patient (IPP)")));
        }

        const QJsonValue gender = p.value(QLatin1String("gender"));
        const QString genderText =
            gender.isUndefined() ? QString() : stringAt(gender, QStringLiteral("« Patient.gender »"));
        if (genderText == QLatin1String("male") || genderText == QLatin1String("female")) {
            c.setText(Input::COMBOSEX, InputFields::sexes[genderText == QLatin1String("male") ? 0 : 1]);
            c.setOrigin(Input::COMBOSEX, {Origin::Opened});
        } else if (genderText.isEmpty() || genderText == QLatin1String("other") ||
                   genderText == QLatin1String("unknown")) {
            // Neither of the list's: the sex is not given.
            c.setText(Input::COMBOSEX, shownNotGiven(Input::COMBOSEX, InputFields::sexes[0]));
        } else {
            refuse(QStringLiteral("Le sexe ") + quoted(genderText.left(40)) +
                   QStringLiteral(" n'est pas un choix de la liste."));
        }
        if (!InputFields::isSex(c.text(Input::COMBOSEX)))
            refuse(QStringLiteral("Le sexe ") + quoted(QString::fromStdString(c.text(Input::COMBOSEX)).left(40)) +
                   QStringLiteral(" n'est pas un choix de la liste."));

        const QString what = QStringLiteral("la date de naissance");
        const QJsonValue birthDate = p.value(QLatin1String("birthDate"));
        std::optional<CivilDate> standard;
        if (!birthDate.isUndefined()) {
            standard = RecordDates::parseFhirDate(stringAt(birthDate, what));
            if (!standard)
                malformed(what);
        }
        const auto [date, text] = readDate(standard, p, what);
        c.birth = date;
        c.birthText = text;
    }

    // The value of a quantity in the unit of an input's field.
    double
    valueOf(const InputCode& code, const InputField& field, const QJsonObject& element, const QString& name) const
    {
        const QJsonObject quantity = objectAt(element.value(QLatin1String("valueQuantity")), name);
        const QJsonValue value = quantity.value(QLatin1String("value"));
        if (!value.isDouble())
            malformed(name);
        const QString system = quantity.value(QLatin1String("system")).toString();
        QString unit = quantity.value(QLatin1String("code")).toString();
        // Without UCUM's system, only a unit text UCUM would read the same.
        if (system.isEmpty() && unit.isEmpty())
            unit = quantity.value(QLatin1String("unit")).toString();
        else if (!system.isEmpty() && system != QLatin1String(RecordCodes::ucum))
            refuse(QStringLiteral("L'unité de ") + name + QStringLiteral(" n'est pas une unité UCUM (") +
                   system.left(80) + QStringLiteral(")."));
        const std::optional<double> converted = UcumUnits::converted(value.toDouble(), utf8(unit), code.unit);
        if (!converted)
            refuse(QStringLiteral("L'unité ") + quoted(unit.left(40)) + QStringLiteral(" de ") + name +
                   QStringLiteral(" n'est pas une unité de ce champ (") + QString::fromUtf8(field.unit) +
                   QStringLiteral(")."));
        double result = *converted;
        if (field.kind == InputKind::Integer) {
            // A conversion may leave the last bit of a whole number astray.
            const double whole = std::round(result);
            if (std::fabs(result - whole) > 1e-9 * std::max(1.0, std::fabs(whole)))
                refuse(QStringLiteral("La valeur ") +
                       QString::number(result).replace(u'.', QString::fromStdString(m_format.decimal)) + u' ' +
                       QString::fromUtf8(field.unit) + QStringLiteral(" de ") + name +
                       QStringLiteral(" n'est pas un nombre entier, que le champ tient seul."));
            result = whole;
        }
        return result;
    }

    // The text of an input: as shown, when the record keeps it, which must say the
    // coded value; else the text the field writes for it.
    std::string textOf(const InputField& field, double value, const QJsonObject& element, const QString& name) const
    {
        std::optional<QString> shown = extension(element, RecordCodes::shownText, name);
        if (!shown)
            return InputValue::textOf(field.input, value, m_format);
        std::string text = utf8(bounded(*shown, 64, name));
        // A text written under settings with the other decimal separator is shown as
        // this field writes the same value.
        if (field.kind == InputKind::Decimal)
            for (const char* separator : {".", ","}) {
                const NumberFormat other{separator, ""};
                if (separator != m_format.decimal && text == InputValue::textOf(field.input, value, other))
                    text = InputValue::textOf(field.input, value, m_format);
            }
        const double shownValue = InputValue::of(field.input, text, m_format);
        if (std::fabs(shownValue - value) > 1e-9 * std::max(1.0, std::fabs(value)))
            refuse(QStringLiteral("La valeur codée de ") + name + QStringLiteral(" ne correspond pas à son texte ") +
                   quoted(QString::fromStdString(text)) + u'.');
        return text;
    }

    void readInputs(Consultation& c) const
    {
        auto read = [&](const InputField& field) {
            const QString name = quoted(field.label);
            const InputCode& code = RecordCodes::input(field.input);
            const Resource* found = observation(code);
            if (!found) {
                // Not given for the patient: shown as it was, and checked as a field shows it.
                const std::string text = shownNotGiven(field.input, InputFields::startText(field, m_format));
                InputValue::of(field.input, text, m_format);
                c.setText(field.input, text);
                return;
            }
            const QJsonObject& o = found->json;
            const double value = valueOf(code, field, o, name);
            const std::string text = textOf(field, value, o, name);
            // Within its field's bounds, and as the field writes it.
            InputValue::of(field.input, text, m_format);
            c.setText(field.input, text);

            // Measured another day than the exam's: the patient's file gave it.
            ValueOrigin origin{Origin::Opened};
            const QJsonValue effective = o.value(QLatin1String("effectiveDateTime"));
            const std::optional<CivilDate> measured =
                effective.isString() ? RecordDates::parseFhirDate(effective.toString()) : std::nullopt;
            const std::optional<QString> source = extension(o, RecordCodes::fileSource, name);
            if ((measured && measured->isValid() && !(*measured == c.exam)) || source) {
                origin.kind = Origin::FromFile;
                origin.measured = measured && measured->isValid() ? *measured : c.exam;
                origin.source =
                    source ? utf8(bounded(*source, 256, name))
                           : (found->id.isEmpty() ? std::string() : utf8(QStringLiteral("Observation/") + found->id));
            }
            c.setOrigin(field.input, origin);
        };
        for (const InputField& field : InputFields::clinique())
            read(field);
        for (const InputField& field : InputFields::biologique())
            read(field);
    }

    // The button of an answer coding of a question: ours "answer-N", or LOINC's.
    static int buttonOf(const QJsonObject& coding, Question question)
    {
        const std::string system = utf8(coding.value(QLatin1String("system")).toString());
        const QString code = coding.value(QLatin1String("code")).toString();
        for (const ScreeningAnswer& answer : ScreeningScale::answers()) {
            if (answer.question != question)
                continue;
            if (RecordCodes::isOurs(system) && code == QString::fromStdString(RecordCodes::answerCode(answer.button)))
                return answer.button;
            if (system == RecordCodes::loinc && RecordCodes::loincAnswer(answer.button) &&
                code == QLatin1String(RecordCodes::loincAnswer(answer.button)))
                return answer.button;
        }
        return 0;
    }

    void readAnswers(Consultation& c) const
    {
        for (const ScreeningQuestion& question : ScreeningScale::questions()) {
            const QString name = quoted(question.heading);
            const Resource* found = observation(RecordCodes::question(question.question));
            if (!found) {
                c.selectAnswer(notGivenAnswer(question.question, name));
                continue;
            }
            int button = 0;
            const QJsonObject answer = objectAt(found->json.value(QLatin1String("valueCodeableConcept")), name);
            for (const auto& item : optionalArray(answer, "coding", name)) {
                const int codedAs = buttonOf(objectAt(item, name), question.question);
                if (codedAs != 0 && button != 0 && codedAs != button)
                    refuse(QStringLiteral("La réponse à la question ") + name +
                           QStringLiteral(" est codée de deux façons."));
                if (codedAs != 0)
                    button = codedAs;
            }
            if (button == 0)
                refuse(QStringLiteral("La réponse à la question ") + name +
                       QStringLiteral(" n'est pas une de ses réponses."));
            c.selectAnswer(button);
            c.setOrigin(question.question, {Origin::Opened});
        }
    }

    // The answer a question not answered for the patient showed, or its answer at start.
    int notGivenAnswer(Question question, const QString& name) const
    {
        int shown = 0;
        for (const ScreeningAnswer& answer : ScreeningScale::answers()) {
            if (answer.question != question ||
                m_notGiven.count(QString::fromStdString(RecordCodes::answerCode(answer.button))) == 0)
                continue;
            if (shown != 0)
                refuse(QStringLiteral("La question ") + name + QStringLiteral(" a plus d'une réponse."));
            shown = answer.button;
        }
        if (shown != 0)
            return shown;
        for (const ScreeningAnswer& answer : ScreeningScale::answers())
            if (answer.question == question && answer.selectedAtStart)
                return answer.button;
        return 0;
    }

    bool tick(const RecordCode& code) const
    {
        const Resource* found = observation(code);
        if (!found)
            return false;
        const QJsonValue value = found->json.value(QLatin1String("valueBoolean"));
        if (!value.isBool())
            malformed(quoted(code.display));
        return value.toBool();
    }

    void readSynthesis(Consultation& c) const
    {
        if (const Resource* found = observation(RecordCodes::lossPeriod)) {
            const QString name = quoted(RecordCodes::lossPeriod.display);
            const QString code = codeIn(found->json.value(QLatin1String("valueCodeableConcept")), nullptr, name);
            bool known = false;
            for (const LossPeriod period : {LossPeriod::UsualWeight, LossPeriod::OneMonth, LossPeriod::SixMonths})
                if (code == QLatin1String(RecordCodes::periodCode(period))) {
                    c.period = period;
                    known = true;
                }
            if (!known)
                malformed(name);
        }
        c.muscle = tick(RecordCodes::muscle);
        c.reducedIntake = tick(RecordCodes::reducedIntake);
        c.reducedAbsorption = tick(RecordCodes::reducedAbsorption);
        c.aggression = tick(RecordCodes::aggression);
    }

    void readEarlier(Consultation& c) const
    {
        if (m_earlier.size() > Consultation::maxEarlier)
            refuse(QStringLiteral("Le fichier compte plus de ") + QString::number(Consultation::maxEarlier) +
                   QStringLiteral(" consultations antérieures, plus qu'une consultation n'en garde."));
        std::vector<EarlierConsultation> all;
        for (const QJsonObject& o : m_earlier) {
            EarlierConsultation earlier = readEarlier(o);
            if (CivilDate::daysBetween(earlier.exam, c.exam).value_or(-1) < 0)
                refuse(QStringLiteral("Le fichier compte une consultation antérieure du ") +
                       QString::fromStdString(earlier.exam.text()) +
                       QStringLiteral(", postérieure à l'examen qu'il enregistre."));
            if (std::find(all.begin(), all.end(), earlier) != all.end())
                refuse(QStringLiteral("Le fichier compte deux fois la consultation antérieure du ") +
                       QString::fromStdString(earlier.exam.text()) + u'.');
            all.push_back(std::move(earlier));
        }
        if (!all.empty())
            c.addEarlier(all);
    }

    EarlierConsultation readEarlier(const QJsonObject& o) const
    {
        const QString what = QStringLiteral("une consultation antérieure");
        const std::optional<CivilDate> effective =
            RecordDates::parseFhirDate(stringAt(o.value(QLatin1String("effectiveDateTime")), what));
        if (!effective || !effective->isValid())
            malformed(what);
        const auto [date, text] = readDate(effective, o, what);
        EarlierConsultation earlier{text, date, {}, {}, {}, {}};
        for (const auto& item : optionalArray(o, "component", what)) {
            const QJsonObject component = objectAt(item, what);
            const QJsonValue code = component.value(QLatin1String("code"));
            const QString loinc = codeIn(code, RecordCodes::loinc, what);
            auto measure = [&](Input input, std::string& target) {
                if (!target.empty())
                    malformed(what);
                const InputField& field = InputFields::of(input);
                const double value = valueOf(RecordCodes::input(input), field, component, what);
                target = textOf(field, value, component, what);
                InputValue::of(input, target, m_format);
            };
            if (loinc == QLatin1String(RecordCodes::input(Input::EDITPOIDS).loinc)) {
                measure(Input::EDITPOIDS, earlier.weightText);
            } else if (loinc == QLatin1String(RecordCodes::input(Input::EDITTAILLE).loinc)) {
                measure(Input::EDITTAILLE, earlier.heightText);
            } else if (loinc == QLatin1String(RecordCodes::mnaTotal.code)) {
                const QJsonValue score = component.value(QLatin1String("valueInteger"));
                if (!score.isDouble() || !earlier.mnaScore.empty() || score.toDouble() != score.toInt(-1))
                    malformed(what);
                earlier.mnaScore = std::to_string(score.toInt(-1));
                InputValue::mnaScore(earlier.mnaScore);
            } else if (codeIn(code, nullptr, what) == QLatin1String(RecordCodes::earlierDiagnosis.code)) {
                if (!earlier.diagnosis.empty())
                    malformed(what);
                earlier.diagnosis =
                    utf8(bounded(stringAt(component.value(QLatin1String("valueString")), what), 1000, what));
            }
        }
        if (earlier.weightText.empty())
            malformed(what);
        return earlier;
    }

    const QJsonObject& m_bundle;
    const NumberFormat& m_format;
    std::optional<Resource> m_patient;
    std::optional<Resource> m_encounter;
    std::vector<Resource> m_observations;
    std::map<QString, const Resource*> m_observationsByKey;
    std::vector<QJsonObject> m_earlier;
    std::map<QString, std::string> m_notGiven;
};

QJsonObject bundleOf(const QByteArray& bytes)
{
    if (bytes.size() > ConsultationReader::maxSize)
        refuse(QStringLiteral("Le fichier est trop grand pour une consultation (plus de 1 Mio)."));
    if (bytes.trimmed().isEmpty())
        refuse(QStringLiteral("Le fichier est vide."));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (error.offset >= bytes.trimmed().size())
            refuse(QStringLiteral("Le fichier est tronqué : le document JSON s'arrête avant sa fin."));
        refuse(QStringLiteral("Le fichier n'est pas un document JSON (erreur à l'octet ") +
               QString::number(error.offset) + QStringLiteral(")."));
    }
    if (const std::optional<QString> twice = JsonKeys::firstDuplicate(bytes))
        refuse(QStringLiteral("Le fichier nomme deux fois le membre ") + quoted(twice->left(40)) +
               QStringLiteral(" d'un même objet : il ne se lit pas d'une seule façon."));
    if (!document.isObject() || !document.object().value(QLatin1String("resourceType")).isString())
        refuse(QStringLiteral("Le fichier n'est pas une ressource FHIR."));
    QJsonObject bundle = document.object();
    const QString type = bundle.value(QLatin1String("resourceType")).toString();
    if (type != QLatin1String("Bundle"))
        refuse(QStringLiteral("Le fichier contient une ressource FHIR « ") + type.left(40) +
               QStringLiteral(" », pas une consultation (Bundle) de VALDORANE."));
    // Our tag, where the bundle still has it, says the version of its layout.
    for (const auto& item : bundle.value(QLatin1String("meta")).toObject().value(QLatin1String("tag")).toArray()) {
        const QJsonObject tag = item.toObject();
        if (!RecordCodes::isOurs(utf8(tag.value(QLatin1String("system")).toString())) ||
            tag.value(QLatin1String("code")).toString() != QLatin1String(RecordCodes::recordTag))
            continue;
        const QString version = tag.value(QLatin1String("version")).toString();
        if (version != QLatin1String(RecordCodes::recordVersion) &&
            version != QLatin1String(RecordCodes::firstRecordVersion))
            refuse(
                QStringLiteral("Le fichier est écrit dans une version du format que ce programme ne connaît pas (« ") +
                version.left(20) + QStringLiteral(" »)."));
    }
    return bundle;
}

} // namespace

Consultation ConsultationReader::read(const QByteArray& bytes, const NumberFormat& format)
{
    const QJsonObject bundle = bundleOf(bytes);
    return BundleReader(bundle, format).read();
}

} // namespace valdorane
