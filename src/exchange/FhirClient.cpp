// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/FhirClient.h"

#include "exchange/ExchangeTexts.h"
#include "exchange/OneShotUpload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// What one request has come to so far.
struct Progress {
    bool timedOut = false;
    bool sent = false;
    bool tooLarge = false;
};

void neverRedirected(QNetworkAccessManager& network)
{
    // A redirection would take the token elsewhere, or a transaction to another server.
    network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

} // namespace

FhirClient::FhirClient(const PatientFileSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_tls(QSslConfiguration::defaultConfiguration()),
      m_network(new QNetworkAccessManager(this))
{
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_tls.setProtocol(QSsl::TlsV1_2OrLater);
    if (!m_settings.caFile.isEmpty()) {
        QList<QSslCertificate> authorities = m_tls.caCertificates();
        authorities += QSslCertificate::fromPath(m_settings.caFile, QSsl::Pem);
        m_tls.setCaCertificates(authorities);
    }
    neverRedirected(*m_network);
}

FhirClient::~FhirClient()
{
    abortAll();
}

QNetworkRequest FhirClient::request(const QString& relative, const QByteArray& token) const
{
    QUrl url = m_settings.base;
    const qsizetype question = relative.indexOf(u'?');
    // A page of a search may be the base itself with a query.
    if (const QString path = relative.left(question); !path.isEmpty())
        url.setPath(url.path() + u'/' + path);
    if (question >= 0)
        url.setQuery(relative.mid(question + 1), QUrl::TolerantMode);
    QNetworkRequest r(url);
    r.setSslConfiguration(m_tls);
    r.setRawHeader("Accept", "application/fhir+json");
    if (!token.isEmpty())
        r.setRawHeader("Authorization", "Bearer " + token);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Nothing of a patient's is kept on disk, nor taken from a cache.
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return r;
}

void FhirClient::get(const QString& relative, Done done)
{
    start({"GET", relative, {}, std::move(done)});
}

std::optional<QString> FhirClient::underBase(const QString& link) const
{
    const QUrl url(link, QUrl::StrictMode);
    const QUrl& base = m_settings.base;
    const int defaultPort = base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    if (!url.isValid() || url.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0 ||
        url.host().compare(base.host(), Qt::CaseInsensitive) != 0 || url.port(defaultPort) != base.port(defaultPort) ||
        !url.userInfo().isEmpty() || url.hasFragment())
        return std::nullopt;
    const QString basePath = base.path(QUrl::FullyEncoded);
    const QString path = url.path(QUrl::FullyEncoded);
    if (path != basePath && !path.startsWith(basePath + u'/'))
        return std::nullopt;
    QString relative = path.mid(basePath.size() + 1);
    // No way out of the base through dot segments, written plainly or encoded.
    if (url.path(QUrl::FullyDecoded).split(u'/').contains(QStringLiteral("..")))
        return std::nullopt;
    if (url.hasQuery())
        relative += u'?' + url.query(QUrl::FullyEncoded);
    return relative;
}

void FhirClient::postTransaction(const QByteArray& bundle, Done done)
{
    start({"POST", QString(), bundle, std::move(done)});
}

void FhirClient::start(const Call& call)
{
    const QByteArray token = m_token;
    QNetworkRequest r = request(call.relative, token);
    if (call.relative.isEmpty())
        r.setUrl(m_settings.base);
    QNetworkAccessManager* network = m_network;
    QNetworkReply* reply = nullptr;
    const bool post = call.method == "POST";
    if (post) {
        // A manager of its own: a connection that nothing used before, so that no stale
        // kept-alive one is found closed under the request; and a body that cannot be
        // read a second time, so that the network layer never writes it twice.
        network = new QNetworkAccessManager(this);
        neverRedirected(*network);
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/fhir+json"));
        r.setHeader(QNetworkRequest::ContentLengthHeader, call.body.size());
        r.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        auto* body = new OneShotUpload(call.body, network);
        reply = network->post(r, body);
    } else {
        reply = network->get(r);
    }
    m_replies << reply;

    auto progress = std::make_shared<Progress>();
    connect(reply, &QNetworkReply::uploadProgress, reply, [progress](qint64 sent, qint64) {
        if (sent > 0)
            progress->sent = true;
    });
    connect(reply, &QNetworkReply::requestSent, reply, [progress] { progress->sent = true; });
    connect(reply, &QNetworkReply::downloadProgress, reply, [progress, reply](qint64 received, qint64) {
        if (received > FhirAnswer::maxBody && !progress->tooLarge) {
            progress->tooLarge = true;
            reply->abort();
        }
    });
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [progress, reply] {
        progress->timedOut = true;
        reply->abort();
    });
    deadline->start(m_settings.timeout);
    connect(reply, &QNetworkReply::finished, this, [this, reply, call, token, progress, network, post] {
        m_replies.removeOne(reply);
        reply->deleteLater();
        if (post)
            network->deleteLater();
        // An answer too large to read says nothing of what the server did.
        if (progress->tooLarge) {
            FhirAnswer a;
            a.kind = FhirAnswer::Kind::Lost;
            a.reason = QString::fromUtf8(ExchangeTexts::answerTooLarge);
            a.mayHaveArrived = true;
            return call.done(a);
        }
        finished(reply, call, token, progress->timedOut, progress->sent);
    });
}

void FhirClient::finished(QNetworkReply* reply, const Call& call, const QByteArray& token, bool timedOut, bool sent)
{
    const FhirAnswer answer = FhirAnswer::of(*reply, timedOut, sent);
    if (answer.kind != FhirAnswer::Kind::Unauthorized)
        return call.done(answer);
    // Refused for want of the right token: the request was not carried out.
    if (token != m_token)
        return start(call);
    m_waiting << call;
    if (m_waiting.size() == 1)
        emit tokenNeeded(!token.isEmpty());
}

void FhirClient::setToken(const QByteArray& token)
{
    m_token = token;
    const QList<Call> waiting = std::exchange(m_waiting, {});
    for (const Call& call : waiting)
        start(call);
}

void FhirClient::withholdToken()
{
    const QList<Call> waiting = std::exchange(m_waiting, {});
    FhirAnswer answer;
    answer.kind = FhirAnswer::Kind::Unauthorized;
    answer.status = 401;
    answer.reason = QString::fromUtf8(ExchangeTexts::noToken);
    for (const Call& call : waiting)
        call.done(answer);
}

void FhirClient::abortAll()
{
    m_waiting.clear();
    const QList<QNetworkReply*> replies = std::exchange(m_replies, {});
    for (QNetworkReply* reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}
