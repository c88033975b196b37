// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/FhirAnswer.h"
#include "exchange/PatientFileSettings.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QSslConfiguration>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The program as a client of the hospital's FHIR server: JSON requests under the
// configured base, asynchronous on the thread that makes them, each bounded in time
// and classified into a FhirAnswer. Certificates are always verified, against the
// system's authorities and the hospital's own when configured; redirections are not
// followed. The access token is kept in memory only, for this run: when the server
// asks for one (401 with a Bearer challenge), tokenNeeded is emitted and the requests
// it refused wait for setToken() or withholdToken().
class FhirClient : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const FhirAnswer&)>;

    explicit FhirClient(const PatientFileSettings& settings, QObject* parent = nullptr);
    ~FhirClient() override;

    const PatientFileSettings& settings() const { return m_settings; }

    // GET base/relative ("Patient?identifier=…"); done runs once, on this object's thread.
    void get(const QString& relative, Done done);
    // A link the server gave (a search's next page), relative to the base ("" for the
    // base itself); none when it leads anywhere else, where neither the token nor the
    // request may go.
    std::optional<QString> underBase(const QString& link) const;
    // POST of a transaction Bundle to the base, on a connection used for nothing else
    // and never written twice: what the network layer would resend unasked (a
    // connection closed before its answer) ends as an answer lost instead, which the
    // caller can check.
    void postTransaction(const QByteArray& bundle, Done done);

    // The token for the requests waiting for one, and those to come in this run.
    void setToken(const QByteArray& token);
    // No token given: the requests waiting for one end unauthorized.
    void withholdToken();
    bool hasToken() const { return !m_token.isEmpty(); }
    // Every request under way given up; none of their done runs.
    void abortAll();
    bool busy() const { return !m_replies.isEmpty() || !m_waiting.isEmpty(); }

signals:
    // The server asks for a token; rejected when it refused the one it was given.
    void tokenNeeded(bool rejected);

private:
    struct Call {
        QByteArray method;
        QString relative;
        QByteArray body;
        Done done;
    };
    void start(const Call& call);
    void finished(QNetworkReply* reply, const Call& call, const QByteArray& token, bool timedOut, bool sent);
    QNetworkRequest request(const QString& relative, const QByteArray& token) const;

    PatientFileSettings m_settings;
    QSslConfiguration m_tls;
    QNetworkAccessManager* m_network;
    QByteArray m_token;
    QList<QNetworkReply*> m_replies;
    // Refused for want of a token, waiting for one.
    QList<Call> m_waiting;
};
