// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// What the exchange reads of the server's JSON and writes into its searches.
class FhirJson {
public:
    // A search parameter's value, percent-encoded.
    static QString encoded(const QString& text);
    // A token search value "system|value", each part percent-encoded.
    static QString token(const QString& system, const QString& value);

    // The resources of type `type` a searchset matched, each with an id. Throws
    // std::runtime_error, in French, when the bundle is no searchset.
    static QList<QJsonObject> searchMatches(const QJsonObject& bundle, const QString& type);
    // The address of a searchset's next page, as the server gives it; empty on its last.
    static QString nextPage(const QJsonObject& bundle);
    static bool hasNextPage(const QJsonObject& bundle) { return !nextPage(bundle).isEmpty(); }
    // "Patient/123"; empty when the resource has no valid id.
    static QString referenceOf(const QJsonObject& resource);
    // Whether a reference ("Patient/123", or an absolute address ending so) names `reference`.
    static bool refersTo(const QJsonValue& reference, const QString& target);
};
