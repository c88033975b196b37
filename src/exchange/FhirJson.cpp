// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/FhirJson.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

QString FhirJson::encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString FhirJson::token(const QString& system, const QString& value)
{
    // The bar between them stays a bar: it separates, it is not part of either.
    return encoded(system) + u'|' + encoded(value);
}

QList<QJsonObject> FhirJson::searchMatches(const QJsonObject& bundle, const QString& type)
{
    if (bundle.value(QLatin1String("resourceType")).toString() != QLatin1String("Bundle") ||
        bundle.value(QLatin1String("type")).toString() != QLatin1String("searchset"))
        throw std::runtime_error("la réponse du serveur n'est pas un résultat de recherche FHIR.");
    QList<QJsonObject> found;
    for (const QJsonValue item : bundle.value(QLatin1String("entry")).toArray()) {
        const QJsonObject entry = item.toObject();
        const QString mode = entry.value(QLatin1String("search")).toObject().value(QLatin1String("mode")).toString();
        if (!mode.isEmpty() && mode != QLatin1String("match"))
            continue;
        const QJsonObject resource = entry.value(QLatin1String("resource")).toObject();
        if (resource.value(QLatin1String("resourceType")).toString() == type && !referenceOf(resource).isEmpty())
            found << resource;
    }
    return found;
}

QString FhirJson::nextPage(const QJsonObject& bundle)
{
    for (const QJsonValue link : bundle.value(QLatin1String("link")).toArray())
        if (link.toObject().value(QLatin1String("relation")).toString() == QLatin1String("next"))
            return link.toObject().value(QLatin1String("url")).toString();
    return {};
}

QString FhirJson::referenceOf(const QJsonObject& resource)
{
    // FHIR's id: letters, digits, "-" and ".", 1 to 64 of them.
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9\\-.]{1,64}$"));
    const QString type = resource.value(QLatin1String("resourceType")).toString();
    const QString value = resource.value(QLatin1String("id")).toString();
    if (type.isEmpty() || !id.match(value).hasMatch())
        return {};
    return type + u'/' + value;
}

bool FhirJson::refersTo(const QJsonValue& reference, const QString& target)
{
    const QString text = reference.toObject().value(QLatin1String("reference")).toString();
    return text == target || text.endsWith(u'/' + target);
}
