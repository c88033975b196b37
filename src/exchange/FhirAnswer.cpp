// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/FhirAnswer.h"

#include "exchange/ExchangeTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

namespace {

namespace T = ExchangeTexts;

QString tr(const char* text)
{
    return QString::fromUtf8(text);
}

// A text from the server, shown as plain text in a box: bounded, one paragraph per issue.
QString bounded(const QString& text)
{
    constexpr qsizetype longest = 600;
    return text.size() > longest ? text.left(longest) + QStringLiteral("…") : text;
}

bool isBearerChallenge(const QNetworkReply& reply)
{
    const QByteArray challenge = reply.rawHeader("WWW-Authenticate").trimmed();
    return challenge.size() >= 6 && challenge.left(6).compare("Bearer", Qt::CaseInsensitive) == 0;
}

} // namespace

QString FhirAnswer::outcomeText(const QJsonObject& outcome)
{
    if (outcome.value(QLatin1String("resourceType")).toString() != QLatin1String("OperationOutcome"))
        return {};
    QStringList texts;
    for (const QJsonValue item : outcome.value(QLatin1String("issue")).toArray()) {
        const QJsonObject issue = item.toObject();
        QString text = issue.value(QLatin1String("details")).toObject().value(QLatin1String("text")).toString();
        if (text.isEmpty())
            text = issue.value(QLatin1String("diagnostics")).toString();
        if (!text.trimmed().isEmpty() && !texts.contains(text.trimmed()))
            texts << text.trimmed();
        if (texts.size() == 5)
            break;
    }
    return bounded(texts.join(u'\n'));
}

FhirAnswer FhirAnswer::of(QNetworkReply& reply, bool timedOut, bool sentSomething)
{
    FhirAnswer a;
    a.mayHaveArrived = sentSomething;
    a.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        a.kind = Kind::TimedOut;
        a.reason = tr(T::timedOut);
        return a;
    }

    const QNetworkReply::NetworkError error = reply.error();
    if (a.status == 0) {
        switch (error) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
            a.kind = Kind::Unreachable;
            a.mayHaveArrived = false;
            a.reason = tr(T::unreachable) + reply.errorString();
            return a;
        case QNetworkReply::SslHandshakeFailedError:
            a.kind = Kind::CertificateRefused;
            a.mayHaveArrived = false;
            a.reason = tr(T::certificateRefused) + reply.errorString();
            return a;
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ContentReSendError:
            // Closed by the other side before the answer; the network layer's own words
            // for a request it was kept from sending again say nothing to the user.
            a.kind = Kind::Lost;
            a.reason = tr(T::closed);
            return a;
        default:
            a.kind = Kind::Lost;
            a.reason = tr(T::lost) + reply.errorString();
            return a;
        }
    }

    // An answer came: its body, read as hostile.
    if (reply.bytesAvailable() > maxBody) {
        a.kind = Kind::Refused;
        a.reason = tr(T::answerTooLarge);
        return a;
    }
    const QByteArray body = reply.read(maxBody + 1);
    if (body.size() > maxBody) {
        a.kind = Kind::Refused;
        a.reason = tr(T::answerTooLarge);
        return a;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (document.isObject())
        a.resource = document.object();

    if (a.status >= 200 && a.status < 300) {
        if (!body.trimmed().isEmpty() && !document.isObject()) {
            a.kind = Kind::Refused;
            a.reason = tr(T::notFhir);
            return a;
        }
        a.kind = Kind::Done;
        return a;
    }
    const QString text = outcomeText(a.resource);
    if (a.status == 401 && isBearerChallenge(reply)) {
        a.kind = Kind::Unauthorized;
        a.reason = text;
        return a;
    }
    if (a.status == 403) {
        a.kind = Kind::Forbidden;
        a.reason = text;
        return a;
    }
    // A gateway that lost its way to the server, or waited for it in vain, cannot say
    // whether the server did what was asked.
    if (a.status == 502 || a.status == 504) {
        a.kind = Kind::Lost;
        a.reason = tr(T::gateway).arg(a.status);
        return a;
    }
    a.kind = Kind::Refused;
    // Redirections are not followed: the token goes to the configured server alone.
    if (a.status >= 300 && a.status < 400)
        a.reason = tr(T::redirected).arg(a.status);
    else
        a.reason = text.isEmpty() ? tr(T::refusedWithoutText).arg(a.status) : text;
    return a;
}
