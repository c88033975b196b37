// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

class QNetworkReply;

// What became of one request to the FHIR server, as the user is to be told it.
struct FhirAnswer {
    enum class Kind {
        Done,               // a 2xx, with its resource when it sent one
        Refused,            // the server answered no: reason holds its OperationOutcome's text
        Unauthorized,       // 401 with a Bearer challenge: a token is needed, or the one given is not valid
        Forbidden,          // 403: the token's rights do not reach this
        Unreachable,        // no connection: refused, no such host, no route
        CertificateRefused, // the server's certificate is not one this machine trusts for that name
        TimedOut,           // no whole answer within the bound
        Lost,               // the connection ended before the whole answer came
    };

    Kind kind = Kind::Lost;
    int status = 0; // the HTTP status, 0 when none came
    QJsonObject resource;
    // In French: the server's own words for a refusal, the network's for a failure.
    QString reason;
    // Something of the request may have reached the server: a failure then leaves
    // unknown whether it did what was asked.
    bool mayHaveArrived = false;

    bool done() const { return kind == Kind::Done; }

    // A finished reply classified. timedOut: the program gave up waiting; sentSomething:
    // some of the request was written to the connection. Bodies larger than maxBody are
    // refused unread.
    static FhirAnswer of(QNetworkReply& reply, bool timedOut, bool sentSomething);
    // The text of an OperationOutcome's issues, each "details.text" or else its
    // diagnostics, joined; empty when the body holds none.
    static QString outcomeText(const QJsonObject& outcome);

    static constexpr qint64 maxBody = qint64(16) * 1024 * 1024;
};
