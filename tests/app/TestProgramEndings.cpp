// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// What a folder holds, hidden entries included.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Waits for a line on the output of a process; the output read so far.
QByteArray waitForLine(QProcess& process, const QByteArray& line, int milliseconds)
{
    QByteArray output;
    QDeadlineTimer deadline(milliseconds);
    while (!output.contains(line) && !deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
    }
    return output;
}

} // namespace

// The help's temporary collection goes however the program ends: on SIGTERM, SIGHUP
// or SIGINT, by a clean quit; when its X server goes away (a logout), as the platform
// ends it.
class TestProgramEndings : public QObject {
    Q_OBJECT

private slots:
    void theHelpCollectionGoes_data()
    {
        QTest::addColumn<int>("signal"); // 0: the X server goes away
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("X server gone") << 0;
    }

    void theHelpCollectionGoes()
    {
        QFETCH(int, signal);
        QTemporaryDir temporary;
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        // A display of its own, on the first free number.
        QProcess xServer;
        if (signal == 0) {
            const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
            QVERIFY2(!xvfb.isEmpty(), "Xvfb is not installed");
            xServer.setStandardErrorFile(QProcess::nullDevice());
            xServer.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
            const QByteArray number = waitForLine(xServer, "\n", 20000).trimmed();
            QVERIFY2(!number.isEmpty(), "Xvfb gave no display");
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number));
        }

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(HELP_OPEN_PROGRAM), QStringList());
        QVERIFY2(waitForLine(program, "ready\n", 30000).contains("ready"), program.readAllStandardError());
        const QStringList open = entries(temporary.path());
        QCOMPARE(open.size(), 1);
        QVERIFY(QFile::exists(temporary.filePath(open.first() + QStringLiteral("/valdorane.qhc"))));

        if (signal != 0)
            ::kill(static_cast<pid_t>(program.processId()), signal);
        else
            xServer.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        if (signal != 0)
            QCOMPARE(program.exitCode(), 0); // the quit of "Oui"
        else
            QVERIFY(program.exitCode() != 0); // the platform's own end
        QCOMPARE(entries(temporary.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestProgramEndings)
#include "TestProgramEndings.moc"
