// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace fhirtest {

// The real FHIR R4 server of the tests (Medplum's router over its in-memory
// repository, scripts/fhir-validator/server.js) on the loopback, for as long as this
// lives; it stops when its input closes. Its node and script come from the
// environment the tests set (VALDORANE_NODE, VALDORANE_FHIR_SERVER).
class FhirServerProcess {
public:
    explicit FhirServerProcess(const QStringList& arguments = {})
    {
        const QString node = qEnvironmentVariable("VALDORANE_NODE");
        const QString script = qEnvironmentVariable("VALDORANE_FHIR_SERVER");
        if (node.isEmpty() || script.isEmpty())
            return;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(node, QStringList{script} + arguments);
        QByteArray out;
        while (m_process.waitForReadyRead(30000)) {
            out += m_process.readAllStandardOutput();
            if (out.startsWith("listening ") && out.endsWith('\n')) {
                m_port = out.mid(10).trimmed().toInt();
                return;
            }
        }
    }
    ~FhirServerProcess()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    FhirServerProcess(const FhirServerProcess&) = delete;
    FhirServerProcess& operator=(const FhirServerProcess&) = delete;

    bool isRunning() const { return m_port > 0; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/fhir/R4").arg(m_port); }

    struct Answer {
        int status = 0;
        QJsonDocument body;
    };
    // One request, waited for; `path` after the base ("Patient?name=X"), or from the
    // root for the admin ("/$admin/reset").
    Answer request(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        QNetworkRequest request(QUrl(path.startsWith(u'/')
                                         ? QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)
                                         : base() + u'/' + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/fhir+json"));
        request.setRawHeader("Accept", "application/fhir+json");
        request.setTransferTimeout(30000);
        std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, method, body));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll())};
    }

private:
    QProcess m_process;
    QNetworkAccessManager m_network;
    int m_port = 0;
};

} // namespace fhirtest
