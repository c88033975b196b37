// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// The real FHIR R4 server of the tests (scripts/fhir-validator/server.js: Medplum's
// router over its memory repository, every resource validated against R4), started on
// the loopback for one test program and ended with it; its admin calls, to seed
// resources, inject faults and read back what arrived. Over https, with a certificate
// of a throwaway authority made by openssl.
class FhirServer {
public:
    struct Options {
        QString token;      // a bearer token the server demands; none when empty
        bool https = false; // with a certificate that `authority()` signed for 127.0.0.1
    };

    // Empty when it runs, else why not (the test is then skipped).
    QString start() { return start(Options()); }
    QString start(const Options& options)
    {
        m_options = options;
        const QString script = QStringLiteral(VALDORANE_SOURCE_DIR "/scripts/fhir-validator/server.js");
        QStringList arguments{script, QStringLiteral("--port"), QStringLiteral("0")};
        if (!options.token.isEmpty())
            arguments << QStringLiteral("--token") << options.token;
        if (options.https) {
            if (QString why = makeCertificates(); !why.isEmpty())
                return why;
            arguments << QStringLiteral("--https") << QStringLiteral("--cert") << m_folder.filePath("server.pem")
                      << QStringLiteral("--key") << m_folder.filePath("server.key");
        }
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->setReadChannel(QProcess::StandardOutput);
        m_process->start(QStringLiteral("node"), arguments);
        if (!m_process->waitForStarted(10000))
            return QStringLiteral("node not found: run scripts/install-deps.sh");
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains('\n') && clock.elapsed() < 30000) {
            if (!m_process->waitForReadyRead(1000) && m_process->state() != QProcess::Running)
                break;
            out += m_process->readAllStandardOutput();
        }
        if (m_process->state() != QProcess::Running)
            return m_process->exitCode() == 77 ? QStringLiteral("FHIR server packages not installed: run "
                                                                "scripts/install-deps.sh")
                                               : QStringLiteral("server.js did not start: ") +
                                                     QString::fromLocal8Bit(m_process->readAllStandardError());
        if (!out.startsWith("listening "))
            return QStringLiteral("server.js did not say where it listens");
        m_port = out.mid(10).trimmed().toInt();
        return {};
    }

    // The server ended at once, as a crash would end it.
    void kill()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    ~FhirServer()
    {
        if (m_process) {
            m_process->closeWriteChannel();
            if (!m_process->waitForFinished(5000))
                kill();
        }
    }

    int port() const { return m_port; }
    QString base() const
    {
        return QStringLiteral("%1://127.0.0.1:%2/fhir/R4").arg(m_options.https ? "https" : "http").arg(m_port);
    }
    // The authority that signed the server's certificate (PEM).
    QString authority() const { return m_folder.filePath("authority.pem"); }

    void reset() { call("POST", "/$admin/reset"); }
    // Replaces the faults: [{"method","path","times","delay","status","text","close"}].
    void faults(const QJsonArray& list) { call("POST", "/$admin/faults", QJsonDocument(list).toJson()); }
    QJsonArray requests() { return QJsonDocument::fromJson(call("GET", "/$admin/requests")).array(); }
    // The requests of that method whose URL matches `path` (a substring).
    int count(const QString& method, const QString& path = {})
    {
        int n = 0;
        for (const QJsonValue r : requests())
            if (r[QLatin1String("method")].toString() == method && r[QLatin1String("url")].toString().contains(path))
                ++n;
        return n;
    }

    // A resource created on the server, as another program would; its reference "Type/id".
    QString create(const QJsonObject& resource)
    {
        const QByteArray answer = call("POST",
                                       "/fhir/R4/" + resource[QLatin1String("resourceType")].toString().toLatin1(),
                                       QJsonDocument(resource).toJson());
        const QJsonObject created = QJsonDocument::fromJson(answer).object();
        return created[QLatin1String("resourceType")].toString() + u'/' + created[QLatin1String("id")].toString();
    }
    // A bundle posted to the base (a transaction or a batch); the server's answer.
    QJsonObject post(const QJsonObject& bundle)
    {
        return QJsonDocument::fromJson(call("POST", "/fhir/R4", QJsonDocument(bundle).toJson())).object();
    }
    // A FHIR search's or read's answer, as JSON.
    QJsonObject get(const QString& relative)
    {
        return QJsonDocument::fromJson(call("GET", "/fhir/R4/" + relative.toUtf8())).object();
    }

private:
    QByteArray call(const QByteArray& method, const QByteArray& path, const QByteArray& body = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request(
            QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_options.https ? "https" : "http").arg(m_port) +
                 QString::fromUtf8(path)));
        request.setRawHeader("Accept", "application/fhir+json");
        request.setRawHeader("Content-Type", "application/fhir+json");
        if (!m_options.token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + m_options.token.toUtf8());
        if (m_options.https) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setCaCertificates(QSslCertificate::fromPath(authority()));
            request.setSslConfiguration(tls);
        }
        QNetworkReply* reply = network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        QByteArray answer = reply->readAll();
        delete reply;
        return answer;
    }

    QString makeCertificates()
    {
        const QString dir = m_folder.path();
        const auto run = [&](const QStringList& arguments) {
            QProcess openssl;
            openssl.setWorkingDirectory(dir);
            openssl.start(QStringLiteral("openssl"), arguments);
            return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
                   openssl.exitCode() == 0;
        };
        QFile extensions(m_folder.filePath("server.ext"));
        if (!extensions.open(QIODevice::WriteOnly) ||
            extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n") < 0)
            return QStringLiteral("cannot write the certificate's extensions");
        extensions.close();
        if (!run({"req",
                  "-x509",
                  "-newkey",
                  "rsa:2048",
                  "-nodes",
                  "-subj",
                  "/CN=Autorite de test",
                  "-days",
                  "2",
                  "-addext",
                  "basicConstraints=critical,CA:TRUE",
                  "-addext",
                  "keyUsage=critical,keyCertSign,cRLSign",
                  "-keyout",
                  "authority.key",
                  "-out",
                  "authority.pem"}) ||
            !run({"req",
                  "-newkey",
                  "rsa:2048",
                  "-nodes",
                  "-subj",
                  "/CN=127.0.0.1",
                  "-keyout",
                  "server.key",
                  "-out",
                  "server.csr"}) ||
            !run({"x509",
                  "-req",
                  "-in",
                  "server.csr",
                  "-CA",
                  "authority.pem",
                  "-CAkey",
                  "authority.key",
                  "-CAcreateserial",
                  "-days",
                  "2",
                  "-extfile",
                  "server.ext",
                  "-out",
                  "server.pem"}))
            return QStringLiteral("openssl could not make the test certificates");
        return {};
    }

    Options m_options;
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
