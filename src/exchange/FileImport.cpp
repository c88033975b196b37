// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/FileImport.h"

#include "assessment/InputFields.h"
#include "exchange/FhirJson.h"
#include "record/InputValue.h"
#include "record/RecordCodes.h"
#include "record/RecordDates.h"
#include "record/RecordError.h"
#include "record/UcumUnits.h"

#include <QDate>
#include <QJsonArray>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <tuple>

using valdorane::CivilDate;
using valdorane::Input;

namespace {

namespace Text {
const QString enteredInError = QStringLiteral("saisi par erreur");
const QString cancelled = QStringLiteral("annulé");
const QString notFinal = QStringLiteral("résultat non validé (%1)");
const QString undated = QStringLiteral("sans date");
const QString notNumber = QStringLiteral("sans valeur numérique");
const QString notUcum = QStringLiteral("unité hors UCUM");
const QString notConvertible = QStringLiteral("unité « %1 » non convertible en %2");
const QString outOfBounds = QStringLiteral("hors des limites du champ (%1 à %2 %3)");
const QString of = QStringLiteral(" du ");
const QString tooOld = QStringLiteral(" : plus de %1 jours avant l'examen");
const QString afterExam = QStringLiteral(" : postérieur à l'examen");
const QString weighing = QStringLiteral("Pesée");
const QString nothing =
    QStringLiteral("Le dossier ne contient ni pesée ni résultat biologique à reprendre pour cet examen.");
const QString takenHeading = QStringLiteral("Repris du dossier patient :");
const QString olderHeading = QStringLiteral("Laissés, trop anciens ou postérieurs à l'examen :");
const QString refusedHeading = QStringLiteral("Refusés :");
const QString more = QStringLiteral("… et %1 autres");
const QString unreadHeading = QStringLiteral("Non lus :");
const QString measuresSearch = QStringLiteral("Pesées et tailles");
const QString bloodSearch = QStringLiteral("Résultats biologiques");
const QString beyondPages =
    QStringLiteral("%1 : la recherche compte plus de %2 pages ; les suivantes n'ont pas été lues.");
const QString pageElsewhere = QStringLiteral("%1 : la suite de la recherche est donnée à une autre adresse (%2) que "
                                             "celle du serveur du dossier patient ; elle n'a pas été lue.");
} // namespace Text

constexpr std::array<Input, 2> measureInputs{Input::EDITPOIDS, Input::EDITTAILLE};
constexpr std::array<Input, 6> bloodInputs{Input::EDITALBUMINE,
                                           Input::EDITPREALBUMINE,
                                           Input::EDITREACTIVE,
                                           Input::EDITMUCOIDE,
                                           Input::EDITTRANSFERRINE,
                                           Input::EDITLYMPHOCYTES};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QDate qdate(const CivilDate& date)
{
    return {date.year, date.month, date.day};
}

QString codes(const auto& inputs)
{
    QStringList list;
    for (const Input input : inputs)
        list << FhirJson::token(QString::fromLatin1(valdorane::RecordCodes::loinc),
                                QString::fromLatin1(valdorane::RecordCodes::input(input).loinc));
    return list.join(u',');
}

QString search(const QString& patientReference, const QString& codeList, const QDate& since)
{
    return QStringLiteral("Observation?subject=") + FhirJson::encoded(patientReference) + QStringLiteral("&code=") +
           codeList + QStringLiteral("&date=ge") + since.toString(Qt::ISODate) +
           QStringLiteral("&_sort=-date&_count=200");
}

// One observation as read: its field, its day, its value in the field's unit, or why not.
struct Reading {
    Input input{};
    CivilDate day;
    QString when; // as the server dates it, to order the readings of one day
    QString source;
    std::string text; // as the field writes the value
    QString received; // "22 mg/dL", when it came in another unit
    QString refusal;  // why it is not taken; empty when it may be
};

std::optional<Input> inputOf(const QJsonObject& observation)
{
    for (const QJsonValue item :
         observation.value(QLatin1String("code")).toObject().value(QLatin1String("coding")).toArray()) {
        const QJsonObject coding = item.toObject();
        if (coding.value(QLatin1String("system")).toString() != QLatin1String(valdorane::RecordCodes::loinc))
            continue;
        const QString code = coding.value(QLatin1String("code")).toString();
        for (const std::span<const Input> inputs :
             {std::span<const Input>(measureInputs), std::span<const Input>(bloodInputs)})
            for (const Input input : inputs)
                if (code == QLatin1String(valdorane::RecordCodes::input(input).loinc))
                    return input;
    }
    return std::nullopt;
}

QString effectiveOf(const QJsonObject& o)
{
    if (const QJsonValue v = o.value(QLatin1String("effectiveDateTime")); v.isString())
        return v.toString();
    if (const QJsonValue v = o.value(QLatin1String("effectiveInstant")); v.isString())
        return v.toString();
    return o.value(QLatin1String("effectivePeriod")).toObject().value(QLatin1String("start")).toString();
}

QString number(double value, const valdorane::NumberFormat& format)
{
    QString text = QString::number(value, 'g', 10);
    return text.replace(u'.', QString::fromStdString(format.decimal));
}

Reading readingOf(const QJsonObject& o, Input input, const valdorane::NumberFormat& format)
{
    Reading r;
    r.input = input;
    r.source = FhirJson::referenceOf(o);
    r.when = effectiveOf(o);
    if (const auto day = valdorane::RecordDates::parseFhirDate(r.when); day && day->isValid())
        r.day = *day;
    const valdorane::InputField& field = valdorane::InputFields::of(input);
    const valdorane::InputCode& code = valdorane::RecordCodes::input(input);

    const QString status = o.value(QLatin1String("status")).toString();
    const QJsonObject quantity = o.value(QLatin1String("valueQuantity")).toObject();
    const QJsonValue value = quantity.value(QLatin1String("value"));
    QString unit = quantity.value(QLatin1String("code")).toString();
    const QString system = quantity.value(QLatin1String("system")).toString();
    if (system.isEmpty() && unit.isEmpty())
        unit = quantity.value(QLatin1String("unit")).toString();
    r.received = value.isDouble() ? number(value.toDouble(), format) + u' ' + unit.left(20) : QString();

    if (status == QLatin1String("entered-in-error"))
        r.refusal = Text::enteredInError;
    else if (status == QLatin1String("cancelled"))
        r.refusal = Text::cancelled;
    else if (status != QLatin1String("final") && status != QLatin1String("amended") &&
             status != QLatin1String("corrected"))
        r.refusal = Text::notFinal.arg(status.left(20));
    else if (!r.day.isValid())
        r.refusal = Text::undated;
    else if (!value.isDouble())
        r.refusal = Text::notNumber;
    else if (!system.isEmpty() && system != QLatin1String(valdorane::RecordCodes::ucum))
        r.refusal = Text::notUcum;
    if (!r.refusal.isEmpty())
        return r;
    const std::optional<double> converted =
        valdorane::UcumUnits::converted(value.toDouble(), unit.toStdString(), code.unit);
    if (!converted) {
        r.refusal = Text::notConvertible.arg(unit.left(20), utf8(field.unit));
        return r;
    }
    // As the field holds it: whole numbers for a whole field, its own steps otherwise.
    const double shown = field.kind == valdorane::InputKind::Integer ? std::round(*converted) : *converted;
    try {
        r.text = valdorane::InputValue::textOf(input, shown, format);
        valdorane::InputValue::of(input, r.text, format);
    } catch (const valdorane::RecordError&) {
        r.refusal =
            Text::outOfBounds.arg(QString::fromStdString(valdorane::InputValue::textOf(input, field.minValue, format)),
                                  QString::fromStdString(valdorane::InputValue::textOf(input, field.maxValue, format)),
                                  utf8(field.unit));
        r.text.clear();
        return r;
    }
    // Said as it came when the field shows it otherwise.
    if (unit == QLatin1String(code.unit) && std::fabs(shown - value.toDouble()) < 1e-9)
        r.received.clear();
    return r;
}

// "Albumine sérique 29 g/l (2,9 g/dL) du 30/12/2026"; label: the field's when empty.
QString line(const Reading& r, const QString& label = {})
{
    const valdorane::InputField& field = valdorane::InputFields::of(r.input);
    QString text = (label.isEmpty() ? utf8(field.label) : label) + u' ';
    text += r.text.empty() ? r.received : QString::fromStdString(r.text) + u' ' + utf8(field.unit);
    if (!r.text.empty() && !r.received.isEmpty())
        text += QStringLiteral(" (") + r.received + u')';
    if (r.day.isValid())
        text += Text::of + QString::fromStdString(r.day.text());
    return text;
}

bool later(const Reading& a, const Reading& b)
{
    return std::tie(a.day.year, a.day.month, a.day.day, a.when) > std::tie(b.day.year, b.day.month, b.day.day, b.when);
}

} // namespace

QString FileImport::measuresQuery(const QString& patientReference, const CivilDate& exam)
{
    return search(patientReference, codes(measureInputs), qdate(exam).addDays(-weighingDays));
}

QString FileImport::bloodQuery(const QString& patientReference, const CivilDate& exam)
{
    return search(patientReference, codes(bloodInputs), qdate(exam).addYears(-1));
}

FileImport::Result FileImport::read(const QList<QJsonObject>& searchsets,
                                    const QString& patientReference,
                                    const CivilDate& exam,
                                    const valdorane::NumberFormat& format)
{
    std::vector<Reading> readings;
    QSet<QString> sources;
    for (const QJsonObject& bundle : searchsets)
        for (const QJsonObject& o : FhirJson::searchMatches(bundle, QStringLiteral("Observation"))) {
            const std::optional<Input> input = inputOf(o);
            // Another patient's, as a server's search never should give.
            if (!input || !FhirJson::refersTo(o.value(QLatin1String("subject")), patientReference))
                continue;
            Reading r = readingOf(o, *input, format);
            // The same observation found by both searches, or on two pages, counts once.
            if (!sources.contains(r.source)) {
                sources.insert(r.source);
                readings.push_back(std::move(r));
            }
        }
    std::stable_sort(readings.begin(), readings.end(), later);

    Result result;
    const auto daysBefore = [&](const Reading& r) { return CivilDate::daysBetween(r.day, exam).value_or(-1); };
    const auto origin = [](const Reading& r) {
        return valdorane::ValueOrigin{valdorane::Origin::FromFile, r.day, r.source.toStdString()};
    };
    const auto take = [&](const Reading& r) {
        result.values.push_back({r.input, r.text, origin(r)});
        result.taken << line(r);
    };
    for (const Reading& r : readings)
        if (!r.refusal.isEmpty())
            result.refused << line(r) + QStringLiteral(" : ") + r.refusal;

    // Blood values: the latest of the 30 days before the exam; else the latest before them, left.
    for (const Input input : bloodInputs) {
        const auto latest = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) {
            return r.input == input && r.refusal.isEmpty() && daysBefore(r) >= 0;
        });
        if (latest == readings.end())
            continue;
        if (daysBefore(*latest) <= bloodDays)
            take(*latest);
        else
            result.older << line(*latest) + Text::tooOld.arg(bloodDays);
    }

    // Weights: each day's latest, a weighing of the follow-up; the latest height of the six months.
    std::map<std::tuple<int, int, int>, const Reading*> heightOfDay;
    bool heightTaken = false;
    for (const Reading& r : readings) {
        if (r.input != Input::EDITTAILLE || !r.refusal.isEmpty() || daysBefore(r) < 0 || daysBefore(r) > weighingDays)
            continue;
        heightOfDay.emplace(std::tuple(r.day.year, r.day.month, r.day.day), &r);
        if (!heightTaken) {
            take(r);
            heightTaken = true;
        }
    }
    std::map<std::tuple<int, int, int>, const Reading*> weightOfDay;
    for (const Reading& r : readings)
        if (r.input == Input::EDITPOIDS && r.refusal.isEmpty() && daysBefore(r) >= 0 && daysBefore(r) <= weighingDays)
            weightOfDay.emplace(std::tuple(r.day.year, r.day.month, r.day.day), &r);
    for (const auto& [day, r] : weightOfDay) {
        valdorane::EarlierConsultation weighing;
        weighing.exam = r->day;
        weighing.examText = r->day.text();
        weighing.weightText = r->text;
        if (const auto height = heightOfDay.find(day); height != heightOfDay.end())
            weighing.heightText = height->second->text;
        result.weighings.push_back(weighing);
        result.taken << line(*r, Text::weighing);
    }
    for (const Reading& r : readings)
        if (r.refusal.isEmpty() && daysBefore(r) < 0)
            result.older << line(r) + Text::afterExam;
    return result;
}

QString FileImport::unreadLine(Search search, int pages, const QString& elsewhere)
{
    const QString& name = search == Search::Measures ? Text::measuresSearch : Text::bloodSearch;
    if (elsewhere.isEmpty())
        return Text::beyondPages.arg(name).arg(pages);
    // The server's address alone: what follows it is the search again.
    const QUrl address(elsewhere);
    const QString shown =
        address.isValid() && !address.host().isEmpty()
            ? address.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                  .toDisplayString()
            : elsewhere.left(80);
    return Text::pageElsewhere.arg(name, shown);
}

void FileImport::apply(const Result& result, valdorane::Consultation& consultation)
{
    for (const Taken& t : result.values) {
        consultation.setText(t.input, t.text);
        consultation.setOrigin(t.input, t.origin);
    }
    if (!result.weighings.empty())
        consultation.addEarlier(result.weighings);
}

QString FileImport::summary(const Result& result)
{
    const auto block = [](const QString& heading, const QStringList& lines) {
        if (lines.isEmpty())
            return QString();
        constexpr qsizetype shown = 12;
        QString text = heading + u'\n';
        for (qsizetype i = 0; i < std::min(shown, lines.size()); ++i)
            text += QStringLiteral("  • ") + lines[i] + u'\n';
        if (lines.size() > shown)
            text += QStringLiteral("  • ") + Text::more.arg(lines.size() - shown) + u'\n';
        return text + u'\n';
    };
    QString text;
    if (result.taken.isEmpty())
        text = Text::nothing + QStringLiteral("\n\n");
    text += block(Text::takenHeading, result.taken);
    text += block(Text::olderHeading, result.older);
    text += block(Text::refusedHeading, result.refused);
    text += block(Text::unreadHeading, result.unread);
    return text.trimmed();
}
