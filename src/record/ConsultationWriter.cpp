// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ConsultationWriter.h"

#include "assessment/InputFields.h"
#include "assessment/OutputFields.h"
#include "assessment/ScreeningScale.h"
#include "assessment/SynthesisTexts.h"
#include "record/InputValue.h"
#include "record/RecordCodes.h"
#include "record/RecordDates.h"
#include "record/RecordError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <map>

namespace valdorane {

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QString qs(const char* text)
{
    return QString::fromUtf8(text);
}

QJsonObject coding(const RecordCode& code)
{
    return {{"system", qs(code.system)}, {"code", qs(code.code)}, {"display", qs(code.display)}};
}

QJsonObject codeableConcept(const RecordCode& code)
{
    return {{"coding", QJsonArray{coding(code)}}};
}

QJsonObject category(const char* code)
{
    return {{"coding",
             QJsonArray{QJsonObject{{"system", "http://terminology.hl7.org/CodeSystem/observation-category"},
                                    {"code", qs(code)}}}}};
}

QJsonObject quantity(double value, const RecordCode& code)
{
    return {{"value", value}, {"unit", qs(code.unit)}, {"system", qs(RecordCodes::ucum)}, {"code", qs(code.unit)}};
}

// FHIR strings are never empty: an empty text is left out, and read back as empty.
void addShownText(QJsonObject& element, const std::string& text)
{
    if (text.empty())
        return;
    QJsonArray extensions = element.value("extension").toArray();
    extensions.append(QJsonObject{{"url", qs(RecordCodes::shownText)}, {"valueString", qs(text)}});
    element["extension"] = extensions;
}

void addDateParts(QJsonObject& element, const CivilDate& date)
{
    QJsonArray extensions = element.value("extension").toArray();
    extensions.append(QJsonObject{{"url", qs(RecordCodes::dateParts)}, {"valueString", RecordDates::text(date)}});
    element["extension"] = extensions;
}

QJsonObject reference(const QString& url)
{
    return {{"reference", url}};
}

class BundleWriter {
public:
    BundleWriter(const Consultation& consultation, const ConsultationResults& results, const NumberFormat& format)
        : m_consultation(consultation), m_results(results), m_format(format)
    {
    }

    QByteArray write()
    {
        if (!m_consultation.exam.isValid())
            throw RecordError("La date de l'examen « " + m_consultation.examText + " » n'est pas une date.");
        if (!m_consultation.holdsGivenValues())
            throw RecordError("aucune valeur n'a été saisie pour ce patient.");
        m_examDate = RecordDates::text(m_consultation.exam);
        m_patientUrl = newUrl();
        m_encounterUrl = newUrl();
        add(m_patientUrl, patient());
        add(m_encounterUrl, encounter());
        writeInputs();
        writeOutputs();
        writeScreening();
        writeSynthesis();
        for (const EarlierConsultation& earlier : m_consultation.earlier)
            add(newUrl(), earlierConsultation(earlier));

        QJsonObject tag{{"system", qs(RecordCodes::ours)},
                        {"code", qs(RecordCodes::recordTag)},
                        {"version", qs(RecordCodes::recordVersion)}};
        QJsonObject bundle{{"resourceType", "Bundle"},
                           {"meta", QJsonObject{{"tag", QJsonArray{tag}}}},
                           {"type", "collection"},
                           {"entry", m_entries}};
        return QJsonDocument(bundle).toJson(QJsonDocument::Indented);
    }

private:
    static QString newUrl() { return "urn:uuid:" + QUuid::createUuid().toString(QUuid::WithoutBraces); }

    void add(const QString& url, const QJsonObject& resource)
    {
        m_entries.append(QJsonObject{{"fullUrl", url}, {"resource", resource}});
    }

    QJsonObject patient() const
    {
        QJsonObject name;
        if (!m_consultation.surname.empty())
            name["family"] = qs(m_consultation.surname);
        if (!m_consultation.firstName.empty())
            name["given"] = QJsonArray{qs(m_consultation.firstName)};
        const std::string& sex = m_consultation.text(Input::COMBOSEX);
        QString gender;
        if (sex == InputFields::sexes[0])
            gender = "male";
        else if (sex == InputFields::sexes[1])
            gender = "female";
        else
            throw RecordError("Le sexe « " + sex + " » n'est pas un choix de la liste.");

        QJsonObject patient{{"resourceType", "Patient"}};
        if (m_consultation.isGiven(Input::COMBOSEX))
            patient["gender"] = gender;
        if (!name.isEmpty())
            patient["name"] = QJsonArray{name};
        if (const auto birth = m_consultation.birthDate())
            patient["birthDate"] = RecordDates::text(*birth);
        addShownText(patient, m_consultation.birthText);
        addDateParts(patient, m_consultation.birth);
        return patient;
    }

    QJsonObject encounter() const
    {
        QJsonObject encounter{
            {"resourceType", "Encounter"},
            {"status", "finished"},
            {"class",
             QJsonObject{{"system", "http://terminology.hl7.org/CodeSystem/v3-ActCode"},
                         {"code", "AMB"},
                         {"display", "ambulatory"}}},
            {"subject", reference(m_patientUrl)},
            {"period", QJsonObject{{"start", m_examDate}, {"end", m_examDate}}},
        };
        addShownText(encounter, m_consultation.examText);
        addDateParts(encounter, m_consultation.exam);
        addNotGiven(encounter);
        return encounter;
    }

    // What the fields showed that was not given for this patient: no measurement of
    // it, only what the window showed, so that it opens as it was.
    void addNotGiven(QJsonObject& encounter) const
    {
        QJsonArray extensions = encounter.value("extension").toArray();
        auto add = [&](const QString& field, const std::string& shown) {
            extensions.append(QJsonObject{{"url", qs(RecordCodes::notGiven)},
                                          {"extension",
                                           QJsonArray{QJsonObject{{"url", "field"}, {"valueCode", field}},
                                                      QJsonObject{{"url", "shown"}, {"valueString", qs(shown)}}}}});
        };
        for (std::size_t i = 0; i < inputCount; ++i) {
            const auto input = static_cast<Input>(i);
            if (!m_consultation.isGiven(input) && !m_consultation.text(input).empty())
                add(qs(objectName(input)), m_consultation.text(input));
        }
        for (const ScreeningQuestion& question : ScreeningScale::questions())
            if (const int button = m_consultation.selectedAnswer(question.question);
                button != 0 && !m_consultation.isGiven(question.question))
                add(qs(RecordCodes::answerCode(button)), ScreeningScale::answer(button).caption);
        if (!extensions.isEmpty())
            encounter["extension"] = extensions;
    }

    QJsonObject observation(const RecordCode& code, const char* categoryCode) const
    {
        return {{"resourceType", "Observation"},
                {"status", "final"},
                {"category", QJsonArray{category(categoryCode)}},
                {"code", codeableConcept(code)},
                {"subject", reference(m_patientUrl)},
                {"encounter", reference(m_encounterUrl)},
                {"effectiveDateTime", m_examDate}};
    }

    void writeInputs()
    {
        auto write = [&](const InputField& field, const char* categoryCode) {
            if (!m_consultation.isGiven(field.input))
                return;
            const std::string& text = m_consultation.text(field.input);
            const double value = InputValue::of(field.input, text, m_format);
            const RecordCode& code = RecordCodes::input(field.input);
            QJsonObject o = observation(code, categoryCode);
            o["valueQuantity"] = quantity(value, code);
            addShownText(o, text);
            const QString url = newUrl();
            m_inputUrls[field.input] = url;
            add(url, o);
        };
        for (const InputField& field : InputFields::clinique())
            write(field, "exam");
        for (const InputField& field : InputFields::biologique())
            write(field, "laboratory");
    }

    // The indices are derived: written for other programs, never read back, since
    // reopening computes them again from the inputs.
    // An index from a value not given for this patient is no index of this patient's.
    void writeOutputs()
    {
        for (const OutputField& field : OutputFields::all()) {
            const std::optional<double>& value = m_results.value(field.output);
            const auto sources = field.sources();
            if (!value || !std::all_of(sources.begin(), sources.end(), [&](Input input) {
                    return m_consultation.isGiven(input);
                }))
                continue;
            const RecordCode& code = RecordCodes::output(field.output);
            QJsonObject o = observation(code, field.output == Output::EDITIMC ? "vital-signs" : "exam");
            o["valueQuantity"] = quantity(*value, code);
            QJsonArray derived;
            for (const Input input : sources)
                if (const auto url = m_inputUrls.find(input); url != m_inputUrls.end())
                    derived.append(reference(url->second));
            if (!derived.isEmpty())
                o["derivedFrom"] = derived;
            addShownText(o, m_results.text(field.output, m_format));
            const Output output = field.output;
            const QString url = newUrl();
            m_outputUrls[output] = url;
            add(url, o);
        }
    }

    void writeScreening()
    {
        QJsonArray members;
        bool allAnswered = true;
        for (const ScreeningQuestion& question : ScreeningScale::questions()) {
            const ScreeningAnswer* chosen = nullptr;
            for (const ScreeningAnswer& answer : ScreeningScale::answers())
                if (answer.question == question.question && m_consultation.isAnswerSelected(answer.button)) {
                    if (chosen != nullptr)
                        throw RecordError(std::string("La question « ") + question.heading +
                                          " » a plus d'une réponse.");
                    chosen = &answer;
                }
            if (chosen == nullptr)
                throw RecordError(std::string("La question « ") + question.heading + " » n'a pas de réponse.");
            if (!m_consultation.isGiven(question.question)) {
                allAnswered = false;
                continue;
            }
            QJsonObject answerCoding{
                {"system", qs(RecordCodes::ours)},
                {"code", qs(RecordCodes::answerCode(chosen->button))},
                {"display", qs(chosen->caption)},
                {"extension",
                 QJsonArray{QJsonObject{{"url", qs(RecordCodes::ordinalValue)}, {"valueDecimal", chosen->points}}}}};
            QJsonObject o = observation(RecordCodes::question(question.question), "survey");
            o["valueCodeableConcept"] =
                QJsonObject{{"coding", QJsonArray{answerCoding}}, {"text", qs(chosen->caption)}};
            const QString url = newUrl();
            members.append(reference(url));
            add(url, o);
        }
        // A total over answers not all given is no score of this patient's.
        if (allAnswered) {
            QJsonObject total = observation(RecordCodes::mnaTotal, "survey");
            total["valueInteger"] = m_results.state.ScoreMNA;
            const QString totalUrl = newUrl();
            members.append(reference(totalUrl));
            add(totalUrl, total);
        }
        if (members.isEmpty())
            return;

        QJsonObject panel = observation(RecordCodes::mnaPanel, "survey");
        panel["hasMember"] = members;
        add(newUrl(), panel);
    }

    QString tick(const RecordCode& code, bool ticked)
    {
        QJsonObject o = observation(code, "exam");
        o["valueBoolean"] = ticked;
        QString url = newUrl();
        add(url, o);
        return url;
    }

    void writeSynthesis()
    {
        const auto period = static_cast<int>(m_consultation.period);
        QJsonObject periodCoding{{"system", qs(RecordCodes::ours)},
                                 {"code", qs(RecordCodes::periodCode(period))},
                                 {"display", qs(SynthesisTexts::periods.at(static_cast<std::size_t>(period)))}};
        QJsonObject periodObservation = observation(RecordCodes::lossPeriod, "exam");
        periodObservation["valueCodeableConcept"] =
            QJsonObject{{"coding", QJsonArray{periodCoding}}, {"text", periodCoding["display"]}};
        add(newUrl(), periodObservation);

        const QString muscle = tick(RecordCodes::muscle, m_consultation.muscle);
        const QString intake = tick(RecordCodes::reducedIntake, m_consultation.reducedIntake);
        const QString absorption = tick(RecordCodes::reducedAbsorption, m_consultation.reducedAbsorption);
        const QString aggression = tick(RecordCodes::aggression, m_consultation.aggression);

        const DiagnosisResult& d = m_results.diagnosis;
        if (d.diagnosisLine.empty())
            return;
        QJsonObject line = observation(RecordCodes::diagnosis, "exam");
        line["valueString"] = qs(d.diagnosisLine);
        add(newUrl(), line);

        if (d.outcome != DiagnosisOutcome::Moderate && d.outcome != DiagnosisOutcome::Severe)
            return;
        const bool severe = d.outcome == DiagnosisOutcome::Severe;
        QJsonArray evidence;
        auto cite = [&](const char* code, const CriterionResult& criterion, const QString& detail) {
            if (!criterion.met || !criterion.judged())
                return;
            std::string text = criterion.label;
            if (!criterion.value.empty())
                text += " " + criterion.value;
            if (!criterion.threshold.empty())
                text += " (" + criterion.threshold + ")";
            QJsonObject item{
                {"code",
                 QJsonArray{QJsonObject{
                     {"coding", QJsonArray{QJsonObject{{"system", qs(RecordCodes::ours)}, {"code", qs(code)}}}},
                     {"text", qs(text + " — " + criterion.source)}}}}};
            if (!detail.isEmpty())
                item["detail"] = QJsonArray{reference(detail)};
            evidence.append(item);
        };
        auto outputUrl = [&](Output output) {
            const auto found = m_outputUrls.find(output);
            return found == m_outputUrls.end() ? QString() : found->second;
        };
        cite("phenotypic-weight-loss", d.weightLoss, outputUrl(Output::EDITPERTE));
        cite("phenotypic-bmi", d.bodyMassIndex, outputUrl(Output::EDITIMC));
        cite("phenotypic-muscle", d.muscle, muscle);
        cite("etiologic-reduced-intake", d.reducedIntake, intake);
        cite("etiologic-reduced-absorption", d.reducedAbsorption, absorption);
        cite("etiologic-aggression", d.aggression, aggression);
        cite("severity-bmi", d.severeBodyMassIndex, outputUrl(Output::EDITIMC));
        cite("severity-weight-loss", d.severeWeightLoss, outputUrl(Output::EDITPERTE));
        const auto albumin = m_inputUrls.find(Input::EDITALBUMINE);
        cite("severity-albumin", d.severeAlbumin, albumin == m_inputUrls.end() ? QString() : albumin->second);

        // ICD-10 as the French coding guide applies it to the HAS criteria.
        const QJsonObject icd{
            {"system", qs(RecordCodes::icd10)},
            {"code", severe ? "E43" : "E44.0"},
            {"display",
             severe ? "Unspecified severe protein-energy malnutrition" : "Moderate protein-energy malnutrition"}};
        const QJsonObject severity{{"system", qs(RecordCodes::snomed)},
                                   {"code", severe ? "24484000" : "6736007"},
                                   {"display", severe ? "Severe" : "Moderate"}};
        QJsonObject condition{
            {"resourceType", "Condition"},
            {"clinicalStatus",
             QJsonObject{{"coding",
                          QJsonArray{QJsonObject{{"system", "http://terminology.hl7.org/CodeSystem/condition-clinical"},
                                                 {"code", "active"}}}}}},
            {"verificationStatus",
             QJsonObject{
                 {"coding",
                  QJsonArray{QJsonObject{{"system", "http://terminology.hl7.org/CodeSystem/condition-ver-status"},
                                         {"code", "confirmed"}}}}}},
            {"category",
             QJsonArray{QJsonObject{
                 {"coding",
                  QJsonArray{QJsonObject{{"system", "http://terminology.hl7.org/CodeSystem/condition-category"},
                                         {"code", "encounter-diagnosis"}}}}}}},
            {"severity", QJsonObject{{"coding", QJsonArray{severity}}}},
            {"code", QJsonObject{{"coding", QJsonArray{icd}}, {"text", qs(d.diagnosisLine)}}},
            {"subject", reference(m_patientUrl)},
            {"encounter", reference(m_encounterUrl)},
            {"recordedDate", m_examDate},
        };
        if (!evidence.isEmpty())
            condition["evidence"] = evidence;
        add(newUrl(), condition);
    }

    QJsonObject earlierConsultation(const EarlierConsultation& earlier) const
    {
        if (!earlier.exam.isValid())
            throw RecordError("La date « " + earlier.examText + " » d'une consultation antérieure n'est pas une date.");
        QJsonObject o{{"resourceType", "Observation"},
                      {"status", "final"},
                      {"code", codeableConcept(RecordCodes::earlier)},
                      {"subject", reference(m_patientUrl)},
                      {"effectiveDateTime", RecordDates::text(earlier.exam)}};
        addShownText(o, earlier.examText);
        addDateParts(o, earlier.exam);
        QJsonArray components;
        auto measure = [&](Input input, const std::string& text) {
            if (text.empty())
                return;
            const RecordCode& code = RecordCodes::input(input);
            QJsonObject component{{"code", codeableConcept(code)},
                                  {"valueQuantity", quantity(InputValue::of(input, text, m_format), code)}};
            addShownText(component, text);
            components.append(component);
        };
        measure(Input::EDITPOIDS, earlier.weightText);
        measure(Input::EDITTAILLE, earlier.heightText);
        if (!earlier.mnaScore.empty()) {
            QJsonObject component{{"code", codeableConcept(RecordCodes::mnaTotal)},
                                  {"valueInteger", InputValue::mnaScore(earlier.mnaScore)}};
            components.append(component);
        }
        if (!earlier.diagnosis.empty())
            components.append(QJsonObject{{"code", codeableConcept(RecordCodes::earlierDiagnosis)},
                                          {"valueString", qs(earlier.diagnosis)}});
        if (!components.isEmpty())
            o["component"] = components;
        return o;
    }

    const Consultation& m_consultation;
    const ConsultationResults& m_results;
    const NumberFormat& m_format;
    QString m_examDate;
    QString m_patientUrl;
    QString m_encounterUrl;
    QJsonArray m_entries;
    std::map<Input, QString> m_inputUrls;
    std::map<Output, QString> m_outputUrls;
};

} // namespace

QByteArray ConsultationWriter::write(const Consultation& consultation,
                                     const ConsultationResults& results,
                                     const NumberFormat& format)
{
    return BundleWriter(consultation, results, format).write();
}

} // namespace valdorane
