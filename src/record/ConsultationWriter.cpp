// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/ConsultationWriter.h"

#include "assessment/InputFields.h"
#include "assessment/OutputFields.h"
#include "assessment/ScreeningScale.h"
#include "assessment/SynthesisTexts.h"
#include "assessment/TextRules.h"
#include "record/ConsultationReader.h"
#include "record/InputValue.h"
#include "record/RecordDates.h"
#include "record/RecordError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <map>
#include <vector>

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

QString systemOf(const RecordCode& code)
{
    return code.isOurs() ? qs(RecordCodes::ours()) : qs(code.system);
}

QJsonObject coding(const RecordCode& code)
{
    return {{"system", systemOf(code)}, {"code", qs(code.code)}, {"display", qs(code.display)}};
}

QJsonObject codeableConcept(const RecordCode& code)
{
    return {{"coding", QJsonArray{coding(code)}}};
}

QJsonObject codeableConcept(const InputCode& code)
{
    QJsonArray codings;
    if (code.loinc)
        codings.append(
            QJsonObject{{"system", RecordCodes::loinc}, {"code", code.loinc}, {"display", qs(code.display)}});
    if (code.ours)
        codings.append(
            QJsonObject{{"system", qs(RecordCodes::ours())}, {"code", code.ours}, {"display", qs(code.display)}});
    return {{"coding", codings}};
}

QJsonObject category(const char* code)
{
    return {{"coding", QJsonArray{QJsonObject{{"system", RecordCodes::observationCategory}, {"code", qs(code)}}}}};
}

QJsonObject quantity(double value, const char* unit)
{
    return {{"value", value}, {"unit", qs(unit)}, {"system", RecordCodes::ucum}, {"code", qs(unit)}};
}

QJsonObject reference(const QString& url)
{
    return {{"reference", url}};
}

void addExtension(QJsonObject& element, const char* name, const QJsonObject& value)
{
    QJsonArray extensions = element.value("extension").toArray();
    QJsonObject extension{{"url", qs(RecordCodes::extension(name))}};
    for (auto i = value.begin(); i != value.end(); ++i)
        extension[i.key()] = i.value();
    extensions.append(extension);
    element["extension"] = extensions;
}

// FHIR strings are never empty: an empty text is left out, and read back as empty.
void addShownText(QJsonObject& element, const std::string& text)
{
    if (!text.empty())
        addExtension(element, RecordCodes::shownText, {{"valueString", qs(text)}});
}

void addDateParts(QJsonObject& element, const CivilDate& date)
{
    addExtension(element, RecordCodes::dateParts, {{"valueString", RecordDates::text(date)}});
}

QString newUrl()
{
    return "urn:uuid:" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// One resource of the consultation, and what names it on a server.
struct Entry {
    QString fullUrl;
    QJsonObject resource;
    QString identifierValue; // "uuid/code": the resource among the consultation's
};

class BundleWriter {
public:
    BundleWriter(const Consultation& consultation,
                 const ConsultationResults& results,
                 const NumberFormat& format,
                 const RecordSettings& settings,
                 bool forServer)
        : m_consultation(consultation), m_results(results), m_format(format), m_settings(settings),
          m_forServer(forServer)
    {
        if (m_consultation.identifier.empty())
            throw RecordError("la consultation n'a pas d'identifiant.");
        if (!m_consultation.exam.isValid())
            throw RecordError("La date de l'examen « " + m_consultation.examText + " » n'est pas une date.");
        if (!m_consultation.holdsGivenValues())
            throw RecordError("aucune valeur n'a été saisie pour ce patient.");
        m_examDate = RecordDates::text(m_consultation.exam);
        m_patientUrl =
            m_forServer && !m_consultation.patientReference.empty() ? qs(m_consultation.patientReference) : newUrl();
        m_encounterUrl = newUrl();
        if (!m_forServer || m_consultation.patientReference.empty())
            m_entries.push_back({m_patientUrl, patient(), {}});
        m_entries.push_back({m_encounterUrl, encounter(), {}});
        writeInputs();
        writeOutputs();
        writeScreening();
        writeSynthesis();
        // The follow-up's summaries stay with the record: on a server the earlier
        // consultations are their own.
        if (!m_forServer)
            for (const EarlierConsultation& earlier : m_consultation.earlier)
                add(RecordCodes::earlier.code + std::string("/") + earlier.exam.text(), earlierConsultation(earlier));
    }

    QByteArray collection() const
    {
        QJsonArray entries;
        for (const Entry& entry : m_entries)
            entries.append(QJsonObject{{"fullUrl", entry.fullUrl}, {"resource", entry.resource}});
        QJsonObject bundle = bundleHead();
        bundle["type"] = "collection";
        bundle["entry"] = entries;
        return QJsonDocument(bundle).toJson(QJsonDocument::Indented);
    }

    QByteArray transaction(const QByteArray& dossierPdf)
    {
        if (m_consultation.patientReference.empty() && m_consultation.ipp.empty())
            throw RecordError(
                "la consultation n'est liée à aucun patient du dossier et n'a pas de numéro de patient (IPP).");
        if (!dossierPdf.isEmpty())
            add("dossier", document(dossierPdf));
        QJsonArray entries;
        for (const Entry& entry : m_entries) {
            const QString type = entry.resource.value("resourceType").toString();
            QJsonObject request;
            if (type == QLatin1String("Patient")) {
                request = {{"method", "POST"},
                           {"url", "Patient"},
                           {"ifNoneExist", "identifier=" + token(qs(m_settings.ippSystem), qs(m_consultation.ipp))}};
            } else if (type == QLatin1String("Encounter")) {
                request = {{"method", "PUT"},
                           {"url",
                            "Encounter?identifier=" +
                                token(qs(RecordCodes::consultationSystem()), qs(m_consultation.identifier))}};
            } else {
                request = {{"method", "PUT"}, {"url", type + "?identifier=" + resourceToken(entry.identifierValue)}};
            }
            entries.append(QJsonObject{{"fullUrl", entry.fullUrl}, {"resource", entry.resource}, {"request", request}});
        }
        // What an earlier sending of this consultation holds and this one no longer has.
        for (const auto& [type, value] : everyResource())
            if (std::none_of(m_entries.begin(), m_entries.end(), [&value = value](const Entry& e) {
                    return e.identifierValue == value;
                }))
                entries.append(QJsonObject{
                    {"request",
                     QJsonObject{{"method", "DELETE"}, {"url", type + "?identifier=" + resourceToken(value)}}}});
        QJsonObject bundle = bundleHead();
        bundle["type"] = "transaction";
        bundle["entry"] = entries;
        return QJsonDocument(bundle).toJson(QJsonDocument::Compact);
    }

private:
    QJsonObject bundleHead() const
    {
        const QJsonObject tag{{"system", qs(RecordCodes::ours())},
                              {"code", RecordCodes::recordTag},
                              {"version", RecordCodes::recordVersion}};
        return {
            {"resourceType", "Bundle"},
            {"meta", QJsonObject{{"tag", QJsonArray{tag}}}},
            {"identifier",
             QJsonObject{{"system", qs(RecordCodes::consultationSystem())}, {"value", qs(m_consultation.identifier)}}}};
    }

    static QString token(const QString& system, const QString& value)
    {
        return QString::fromLatin1(QUrl::toPercentEncoding(system) + '|' + QUrl::toPercentEncoding(value));
    }

    QString resourceToken(const QString& value) const { return token(qs(RecordCodes::resourceSystem()), value); }

    // Every resource a consultation may have, by type and identifier value.
    std::vector<std::pair<QString, QString>> everyResource() const
    {
        std::vector<std::pair<QString, QString>> all;
        const auto observation = [&](const char* code) { all.emplace_back("Observation", valueOf(code)); };
        for (std::size_t i = 0; i < inputCount; ++i)
            if (static_cast<Input>(i) != Input::COMBOSEX)
                observation(keyOf(RecordCodes::input(static_cast<Input>(i))));
        for (const OutputField& field : OutputFields::all())
            observation(RecordCodes::output(field.output).code);
        for (const ScreeningQuestion& question : ScreeningScale::questions())
            observation(RecordCodes::question(question.question).code);
        for (const RecordCode* code : {&RecordCodes::mnaTotal,
                                       &RecordCodes::mnaPanel,
                                       &RecordCodes::lossPeriod,
                                       &RecordCodes::muscle,
                                       &RecordCodes::reducedIntake,
                                       &RecordCodes::reducedAbsorption,
                                       &RecordCodes::aggression,
                                       &RecordCodes::diagnosis})
            observation(code->code);
        for (const LossPeriod alternative : {LossPeriod::UsualWeight, LossPeriod::OneMonth, LossPeriod::SixMonths})
            observation(RecordCodes::loss(alternative).code);
        all.emplace_back("Condition", valueOf("undernutrition"));
        all.emplace_back("DocumentReference", valueOf("dossier"));
        return all;
    }

    static const char* keyOf(const InputCode& code) { return code.loinc ? code.loinc : code.ours; }

    QString valueOf(const std::string& code) const { return qs(m_consultation.identifier + "/" + code); }

    QString add(const std::string& code, QJsonObject resource)
    {
        const QString value = valueOf(code);
        resource["identifier"] =
            QJsonArray{QJsonObject{{"system", qs(RecordCodes::resourceSystem())}, {"value", value}}};
        QString url = newUrl();
        m_entries.push_back({url, std::move(resource), value});
        return url;
    }

    QJsonObject patient() const
    {
        QJsonObject name{{"use", "official"}};
        if (!m_consultation.surname.empty())
            name["family"] = qs(m_consultation.surname);
        if (!m_consultation.firstName.empty())
            name["given"] = QJsonArray{qs(m_consultation.firstName)};
        QJsonObject patient{{"resourceType", "Patient"}};
        if (!m_consultation.ipp.empty()) {
            const QJsonObject type{{"coding",
                                    QJsonArray{QJsonObject{{"system", RecordCodes::identifierType},
                                                           {"code", "PI"},
                                                           {"display", "Patient internal identifier"}}}}};
            patient["identifier"] = QJsonArray{QJsonObject{{"use", "usual"},
                                                           {"type", type},
                                                           {"system", qs(m_settings.ippSystem)},
                                                           {"value", qs(m_consultation.ipp)}}};
        }
        if (name.size() > 1)
            patient["name"] = QJsonArray{name};
        const std::string& sex = m_consultation.text(Input::COMBOSEX);
        if (!InputFields::isSex(sex))
            throw RecordError("Le sexe « " + sex + " » n'est pas un choix de la liste.");
        if (m_consultation.isGiven(Input::COMBOSEX))
            patient["gender"] = sex == InputFields::sexes[0] ? "male" : "female";
        if (const std::optional<QString> birth = RecordDates::fhirDate(m_consultation.birth))
            patient["birthDate"] = *birth;
        addShownText(patient, m_consultation.birthText);
        addDateParts(patient, m_consultation.birth);
        return patient;
    }

    QJsonObject encounter() const
    {
        QJsonObject encounter{
            {"resourceType", "Encounter"},
            {"identifier",
             QJsonArray{QJsonObject{{"system", qs(RecordCodes::consultationSystem())},
                                    {"value", qs(m_consultation.identifier)}}}},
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
        auto add = [&](const QString& field, const std::string& shown) {
            addExtension(encounter,
                         RecordCodes::notGiven,
                         {{"extension",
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
    }

    QJsonObject observation(const QJsonObject& code, const char* categoryCode, const char* profile = nullptr) const
    {
        QJsonObject o{{"resourceType", "Observation"},
                      {"status", "final"},
                      {"category", QJsonArray{category(categoryCode)}},
                      {"code", code},
                      {"subject", reference(m_patientUrl)},
                      {"encounter", reference(m_encounterUrl)},
                      {"effectiveDateTime", m_examDate}};
        if (profile)
            o["meta"] = QJsonObject{{"profile", QJsonArray{profile}}};
        return o;
    }

    // Where an input's value is found: the observation written here, or the patient's
    // file's own on a server.
    QString inputReference(Input input) const
    {
        const auto found = m_inputUrls.find(input);
        return found == m_inputUrls.end() ? QString() : found->second;
    }

    void writeInputs()
    {
        auto write = [&](const InputField& field) {
            if (!m_consultation.isGiven(field.input))
                return;
            const ValueOrigin& origin = m_consultation.origin(field.input);
            const InputCode& code = RecordCodes::input(field.input);
            // A value taken from the patient's file is there already: referred to, not sent again.
            if (m_forServer && origin.kind == Origin::FromFile && !origin.source.empty()) {
                m_inputUrls[field.input] = qs(origin.source);
                return;
            }
            const std::string& text = m_consultation.text(field.input);
            const double value = InputValue::of(field.input, text, m_format);
            QJsonObject o = observation(codeableConcept(code), code.category, code.profile);
            // Measured on its own day, when the patient's file gave it.
            if (origin.kind == Origin::FromFile && origin.measured.isValid()) {
                o["effectiveDateTime"] = RecordDates::text(origin.measured);
                if (!origin.source.empty())
                    addExtension(o, RecordCodes::fileSource, {{"valueString", qs(origin.source)}});
            }
            o["valueQuantity"] = quantity(value, code.unit);
            addShownText(o, text);
            m_inputUrls[field.input] = add(keyOf(code), o);
        };
        for (const InputField& field : InputFields::clinique())
            write(field);
        for (const InputField& field : InputFields::biologique())
            write(field);
    }

    // The indices are derived: written for other programs, never read back, since
    // reopening computes them again from the inputs. An index from a value not given
    // for this patient is no index of this patient's.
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
            const bool bodyMassIndex = field.output == Output::EDITIMC;
            QJsonObject o = observation(codeableConcept(code),
                                        bodyMassIndex ? "vital-signs" : "exam",
                                        bodyMassIndex ? "http://hl7.org/fhir/StructureDefinition/bmi" : nullptr);
            // The value the page shows and the text says: a rounding residue is 0.
            o["valueQuantity"] = quantity(TextRules::shownResult(*value), code.unit);
            // The BMI profile takes derivedFrom only to resources validators can check
            // against the vital-signs profile without resolving them: it goes without.
            QJsonArray derived;
            for (const Input input : sources)
                if (const QString url = inputReference(input); !url.isEmpty() && !bodyMassIndex)
                    derived.append(reference(url));
            if (!derived.isEmpty())
                o["derivedFrom"] = derived;
            addShownText(o, m_results.text(field.output, m_format));
            m_outputUrls[field.output] = add(code.code, o);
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
            QJsonArray codings{QJsonObject{
                {"system", qs(RecordCodes::ours())},
                {"code", qs(RecordCodes::answerCode(chosen->button))},
                {"display", qs(chosen->caption)},
                {"extension",
                 QJsonArray{QJsonObject{{"url", RecordCodes::ordinalValue}, {"valueDecimal", chosen->points}}}}}};
            if (const char* answer = RecordCodes::loincAnswer(chosen->button))
                codings.append(QJsonObject{{"system", RecordCodes::loinc}, {"code", answer}});
            const RecordCode& item = RecordCodes::question(question.question);
            QJsonObject o = observation(codeableConcept(item), "survey");
            o["valueCodeableConcept"] = QJsonObject{{"coding", codings}, {"text", qs(chosen->caption)}};
            members.append(reference(add(item.code, o)));
        }
        // A total over answers not all given is no score of this patient's.
        if (allAnswered) {
            QJsonObject total = observation(codeableConcept(RecordCodes::mnaTotal), "survey");
            total["valueInteger"] = m_results.state.ScoreMNA;
            members.append(reference(add(RecordCodes::mnaTotal.code, total)));
        }
        if (members.isEmpty())
            return;
        QJsonObject panel = observation(codeableConcept(RecordCodes::mnaPanel), "survey");
        panel["hasMember"] = members;
        add(RecordCodes::mnaPanel.code, panel);
    }

    QString tick(const RecordCode& code, bool ticked)
    {
        QJsonObject o = observation(codeableConcept(code), "exam");
        o["valueBoolean"] = ticked;
        return add(code.code, o);
    }

    QJsonObject periodConcept(LossPeriod period) const
    {
        const QJsonObject periodCoding{{"system", qs(RecordCodes::ours())},
                                       {"code", RecordCodes::periodCode(period)},
                                       {"display", qs(SynthesisTexts::periods.at(static_cast<std::size_t>(period)))}};
        return {{"coding", QJsonArray{periodCoding}}, {"text", periodCoding["display"]}};
    }

    // A weight loss as judged: its value, the period it came over (for the loss against
    // the usual weight, as the physician says), and the two weights and days it compares.
    QString loss(LossPeriod alternative, const CriterionResult& criterion, const std::optional<MeasuredLoss>& measured)
    {
        if (!criterion.present() || !criterion.given)
            return {};
        const RecordCode& code = RecordCodes::loss(alternative);
        QJsonObject o = observation(codeableConcept(code), "exam");
        const bool usual = alternative == LossPeriod::UsualWeight;
        const double percent = usual ? m_results.state.PourcentagePerte : measured->percent;
        o["valueQuantity"] = quantity(percent, "%");
        QJsonArray components{
            QJsonObject{{"code", codeableConcept(RecordCodes::lossPeriod)},
                        {"valueCodeableConcept", periodConcept(usual ? m_consultation.period : alternative)}}};
        const auto weight = [](const RecordCode& what, double kilograms) {
            return QJsonObject{{"code", codeableConcept(what)}, {"valueQuantity", quantity(kilograms, "kg")}};
        };
        const InputCode& bodyWeight = RecordCodes::input(Input::EDITPOIDS);
        if (usual) {
            components.append(weight(RecordCodes::usualWeight, m_results.state.PoidsHabituel));
            components.append(QJsonObject{{"code", codeableConcept(bodyWeight)},
                                          {"valueQuantity", quantity(m_results.state.PoidsActuel, "kg")}});
        } else {
            components.append(weight(RecordCodes::comparedWeight, measured->earlierWeight));
            components.append(QJsonObject{{"code", codeableConcept(RecordCodes::comparedDate)},
                                          {"valueDateTime", RecordDates::text(measured->earlierExam)}});
            components.append(QJsonObject{{"code", codeableConcept(bodyWeight)},
                                          {"valueQuantity", quantity(measured->weight, "kg")}});
            components.append(QJsonObject{{"code", codeableConcept(RecordCodes::lossInterval)},
                                          {"valueQuantity", quantity(measured->days, "d")}});
        }
        o["component"] = components;
        QJsonArray derived;
        for (const Input input : {Input::EDITPOIDS, Input::EDITPOIDS2})
            if (const QString url = inputReference(input); !url.isEmpty() && (usual || input == Input::EDITPOIDS))
                derived.append(reference(url));
        if (!derived.isEmpty())
            o["derivedFrom"] = derived;
        // What the page and the sheet say of it.
        o["note"] = QJsonArray{QJsonObject{{"text", qs(criterion.label + " " + criterion.value)}}};
        return add(code.code, o);
    }

    void writeSynthesis()
    {
        QJsonObject period = observation(codeableConcept(RecordCodes::lossPeriod), "exam");
        period["valueCodeableConcept"] = periodConcept(m_consultation.period);
        add(RecordCodes::lossPeriod.code, period);

        const QString muscle = tick(RecordCodes::muscle, m_consultation.muscle);
        const QString intake = tick(RecordCodes::reducedIntake, m_consultation.reducedIntake);
        const QString absorption = tick(RecordCodes::reducedAbsorption, m_consultation.reducedAbsorption);
        const QString aggression = tick(RecordCodes::aggression, m_consultation.aggression);

        const DiagnosisResult& d = m_results.diagnosis;
        const std::array<QString, 3> losses{loss(LossPeriod::UsualWeight, d.weightLoss, std::nullopt),
                                            loss(LossPeriod::OneMonth, d.monthLoss, d.monthMeasured),
                                            loss(LossPeriod::SixMonths, d.sixMonthsLoss, d.sixMonthsMeasured)};
        if (d.diagnosisLine.empty())
            return;
        QJsonObject line = observation(codeableConcept(RecordCodes::diagnosis), "exam");
        line["valueString"] = qs(d.diagnosisLine);
        add(RecordCodes::diagnosis.code, line);

        if (d.outcome != DiagnosisOutcome::Moderate && d.outcome != DiagnosisOutcome::Severe)
            return;
        QJsonArray evidence;
        // Each criterion met, in the words the page gives it and pointing at what holds its value.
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
                     {"coding", QJsonArray{QJsonObject{{"system", qs(RecordCodes::ours())}, {"code", qs(code)}}}},
                     {"text", qs(text + " — " + criterion.source)}}}}};
            if (!detail.isEmpty())
                item["detail"] = QJsonArray{reference(detail)};
            evidence.append(item);
        };
        auto outputUrl = [&](Output output) {
            const auto found = m_outputUrls.find(output);
            return found == m_outputUrls.end() ? QString() : found->second;
        };
        cite("phenotypic-weight-loss", d.weightLoss, losses[0]);
        cite("phenotypic-weight-loss-one-month", d.monthLoss, losses[1]);
        cite("phenotypic-weight-loss-six-months", d.sixMonthsLoss, losses[2]);
        cite("phenotypic-bmi", d.bodyMassIndex, outputUrl(Output::EDITIMC));
        cite("phenotypic-muscle", d.muscle, muscle);
        cite("etiologic-reduced-intake", d.reducedIntake, intake);
        cite("etiologic-reduced-absorption", d.reducedAbsorption, absorption);
        cite("etiologic-aggression", d.aggression, aggression);
        cite("severity-bmi", d.severeBodyMassIndex, outputUrl(Output::EDITIMC));
        cite("severity-weight-loss", d.severeWeightLoss, losses[0]);
        cite("severity-weight-loss-one-month", d.severeMonthLoss, losses[1]);
        cite("severity-weight-loss-six-months", d.severeSixMonthsLoss, losses[2]);
        cite("severity-albumin", d.severeAlbumin, inputReference(Input::EDITALBUMINE));

        const RecordCodes::Grade& grade =
            d.outcome == DiagnosisOutcome::Severe ? RecordCodes::severe() : RecordCodes::moderate();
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
            {"severity", QJsonObject{{"coding", QJsonArray{coding(grade.severity)}}}},
            {"code", QJsonObject{{"coding", QJsonArray{coding(grade.icd10)}}, {"text", qs(d.diagnosisLine)}}},
            {"subject", reference(m_patientUrl)},
            {"encounter", reference(m_encounterUrl)},
            {"recordedDate", m_examDate},
        };
        if (!evidence.isEmpty())
            condition["evidence"] = evidence;
        add("undernutrition", condition);
    }

    QJsonObject earlierConsultation(const EarlierConsultation& earlier) const
    {
        if (!earlier.exam.isValid())
            throw RecordError("La date « " + earlier.examText + " » d'une consultation antérieure n'est pas une date.");
        QJsonObject o{{"resourceType", "Observation"},
                      {"status", "final"},
                      {"category", QJsonArray{category("exam")}},
                      {"code", codeableConcept(RecordCodes::earlier)},
                      {"subject", reference(m_patientUrl)},
                      {"effectiveDateTime", RecordDates::text(earlier.exam)}};
        addShownText(o, earlier.examText);
        addDateParts(o, earlier.exam);
        QJsonArray components;
        auto measure = [&](Input input, const std::string& text) {
            if (text.empty())
                return;
            const InputCode& code = RecordCodes::input(input);
            QJsonObject component{{"code", codeableConcept(code)},
                                  {"valueQuantity", quantity(InputValue::of(input, text, m_format), code.unit)}};
            addShownText(component, text);
            components.append(component);
        };
        measure(Input::EDITPOIDS, earlier.weightText);
        measure(Input::EDITTAILLE, earlier.heightText);
        if (!earlier.mnaScore.empty())
            components.append(QJsonObject{{"code", codeableConcept(RecordCodes::mnaTotal)},
                                          {"valueInteger", InputValue::mnaScore(earlier.mnaScore)}});
        if (!earlier.diagnosis.empty())
            components.append(QJsonObject{{"code", codeableConcept(RecordCodes::earlierDiagnosis)},
                                          {"valueString", qs(earlier.diagnosis)}});
        if (!components.isEmpty())
            o["component"] = components;
        return o;
    }

    QJsonObject document(const QByteArray& pdf) const
    {
        return {{"resourceType", "DocumentReference"},
                {"status", "current"},
                {"type", QJsonObject{{"text", "Dossier nutritionnel"}}},
                {"subject", reference(m_patientUrl)},
                {"context", QJsonObject{{"encounter", QJsonArray{reference(m_encounterUrl)}}}},
                {"content",
                 QJsonArray{QJsonObject{{"attachment",
                                         QJsonObject{{"contentType", "application/pdf"},
                                                     {"data", QString::fromLatin1(pdf.toBase64())},
                                                     {"title", "Dossier nutritionnel.pdf"}}}}}}};
    }

    const Consultation& m_consultation;
    const ConsultationResults& m_results;
    const NumberFormat& m_format;
    const RecordSettings& m_settings;
    bool m_forServer;
    QString m_examDate;
    QString m_patientUrl;
    QString m_encounterUrl;
    std::vector<Entry> m_entries;
    std::map<Input, QString> m_inputUrls;
    std::map<Output, QString> m_outputUrls;
};

} // namespace

QByteArray ConsultationWriter::write(const Consultation& consultation,
                                     const ConsultationResults& results,
                                     const NumberFormat& format,
                                     const RecordSettings& settings)
{
    QByteArray record = BundleWriter(consultation, results, format, settings, false).collection();
    // Nothing is saved that could not be opened again.
    if (record.size() > ConsultationReader::maxSize)
        throw RecordError("elle serait trop grande pour être rouverte (plus de 1 Mio).");
    try {
        ConsultationReader::read(record, format);
    } catch (const RecordError& error) {
        throw RecordError(std::string("elle ne pourrait pas être rouverte : ") + error.what());
    }
    return record;
}

QByteArray ConsultationWriter::transaction(const Consultation& consultation,
                                           const ConsultationResults& results,
                                           const NumberFormat& format,
                                           const RecordSettings& settings,
                                           const QByteArray& dossierPdf)
{
    return BundleWriter(consultation, results, format, settings, true).transaction(dossierPdf);
}

} // namespace valdorane
