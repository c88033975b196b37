// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PatientFileSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Where the server is: https, or plain http to this machine only; the hospital's
// number system required; the machine's configuration read from the system's folders
// and never the user's, the environment's address first.
class TestPatientFileSettings : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("ippSystem");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("refusal"); // part of the reason; empty when usable
        const QString ipp = QStringLiteral("urn:oid:1.2.250.1.71.4.2.7");
        QTest::newRow("https") << "https://dpi.example.org/fhir/R4/" << ipp << ""
                               << "";
        QTest::newRow("http to the loopback") << "http://127.0.0.1:8080/fhir" << ipp << ""
                                              << "";
        QTest::newRow("http to localhost") << "http://localhost/fhir" << ipp << "5"
                                           << "";
        QTest::newRow("http to ::1") << "http://[::1]:9/fhir" << ipp << ""
                                     << "";
        QTest::newRow("http elsewhere") << "http://dpi.example.org/fhir" << ipp << ""
                                        << "n'est pas en https";
        QTest::newRow("http to a look-alike") << "http://127.0.0.1.example.org/fhir" << ipp << ""
                                              << "n'est pas en https";
        QTest::newRow("another scheme") << "ftp://dpi.example.org/fhir" << ipp << ""
                                        << "pas une adresse https";
        QTest::newRow("credentials") << "https://user:secret@dpi.example.org/fhir" << ipp << ""
                                     << "contient un identifiant";
        QTest::newRow("a query") << "https://dpi.example.org/fhir?x=1" << ipp << ""
                                 << "contient une requête";
        QTest::newRow("none") << "" << ipp << ""
                              << "Aucun serveur";
        QTest::newRow("no number system") << "https://dpi.example.org/fhir"
                                          << ""
                                          << ""
                                          << "ipp-system";
        QTest::newRow("timeout not a number") << "https://dpi.example.org/fhir" << ipp << "vite"
                                              << "délai";
    }
    void rules()
    {
        QFETCH(QString, url);
        QFETCH(QString, ippSystem);
        QFETCH(QString, timeout);
        QFETCH(QString, refusal);
        const PatientFileSettings s = PatientFileSettings::from(url, ippSystem, {}, timeout);
        if (refusal.isEmpty()) {
            QVERIFY2(s.usable(), qPrintable(s.unusable));
            QVERIFY(!s.base.path().endsWith(u'/'));
        } else {
            QVERIFY2(s.unusable.contains(refusal), qPrintable(s.unusable));
        }
        // A password in the address is never repeated.
        QVERIFY(!s.unusable.contains("secret"));
    }

    void machineConfiguration()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath("second/valdorane"));
        QFile file(folder.filePath("second/valdorane/valdorane.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "[dossier]\nurl=https://dpi.example.org/fhir/R4\nipp-system=urn:oid:1.2.250.1.71.4.2.7\ntimeout=12\n");
        file.close();
        // Any folder of XDG_CONFIG_DIRS; the user's own configuration is never read.
        const QByteArray home = folder.filePath("home").toLocal8Bit();
        qputenv("XDG_CONFIG_HOME", home);
        qputenv("XDG_CONFIG_DIRS", (folder.filePath("first") + u':' + folder.filePath("second")).toLocal8Bit());
        qunsetenv(PatientFileSettings::urlVariable);
        PatientFileSettings s = PatientFileSettings::load();
        QVERIFY2(s.usable(), qPrintable(s.unusable));
        QCOMPARE(s.base.toString(), "https://dpi.example.org/fhir/R4");
        QCOMPARE(s.timeout, std::chrono::milliseconds(12000));

        qputenv(PatientFileSettings::urlVariable, "http://127.0.0.1:4000/fhir");
        s = PatientFileSettings::load();
        QCOMPARE(s.base.toString(), "http://127.0.0.1:4000/fhir");
        QCOMPARE(s.ippSystem, "urn:oid:1.2.250.1.71.4.2.7");
        QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(home)));
    }
};

QTEST_GUILESS_MAIN(TestPatientFileSettings)
#include "TestPatientFileSettings.moc"
