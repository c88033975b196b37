// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the print tests share: answering modal dialogs as they come, reading a
// PDF back with poppler's tools, and a CUPS scheduler of the tests' own.

#include "printing/ReportSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

#include <signal.h>
#include <unistd.h>

namespace printtest {

// The scheduler the print service and the CUPS tools talk to, whatever this machine
// has: the one at this socket, with no printer named by the environment.
inline void useScheduler(const QString& socket)
{
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

// No printer at all: the scheduler is out of reach.
inline void noScheduler()
{
    useScheduler(QStringLiteral("/nonexistent/valdorane-tests/cups.sock"));
}

// A label of a sheet that shows a value (identity, measurement, result): bold, flush
// right, with the placeholder every fill overwrites.
inline bool showsAValue(const SheetLabel& label)
{
    return label.bold && label.alignment == Qt::AlignRight && label.text == QStringLiteral("Nom");
}

// For as long as it lives, the process acts as a user without privileges, who
// cannot write where the folder's permissions forbid it (root could). Restored
// through the saved identity.
class AsUnprivilegedUser {
public:
    static constexpr uid_t nobody = 65534;
    AsUnprivilegedUser() : m_was(geteuid())
    {
        if (m_was == 0)
            m_changed = setresgid(nobody, nobody, 0) == 0 && setresuid(nobody, nobody, 0) == 0;
    }
    ~AsUnprivilegedUser()
    {
        // Back to root, or the rest of the tests would run as nobody.
        if (m_changed && (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0))
            qFatal("could not become root again");
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
    bool ok() const { return m_was != 0 || m_changed; }

private:
    uid_t m_was;
    bool m_changed = false;
};

// Answers the modal dialogs of one command, in order, one step per dialog.
class DialogScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    explicit DialogScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogScript::tick);
        m_timer.start(10);
    }

    QStringList seen;        // message box texts and file dialog names, in order
    QString defaultFileName; // what the save dialog offered first
    int unanswered() const { return int(m_steps.size()); }

    static Step press(const QString& buttonText)
    {
        return [buttonText](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY2(box, "expected a message box");
            for (QAbstractButton* button : box->buttons())
                if (button->text() == buttonText)
                    return button->click();
            QFAIL(qPrintable("no button " + buttonText));
        };
    }
    static Step escape()
    {
        return [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
    }
    static Step saveAs(const QString& path)
    {
        return [path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY2(dialog, "expected a file dialog");
            // As a user would: the folder, then the name typed over the offered one
            // (selectFile leaves a name field that has the focus alone).
            dialog->setDirectory(QFileInfo(path).absolutePath());
            if (auto* name = qobject_cast<QLineEdit*>(dialog->focusWidget()))
                name->setText(QFileInfo(path).fileName());
            else
                dialog->selectFile(QFileInfo(path).fileName());
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog checks the name first
        };
    }
    static Step cancel()
    {
        return [](QWidget* w) {
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
        };
    }

private:
    void tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == m_last || m_steps.isEmpty())
            return;
        m_last = w;
        if (auto* box = qobject_cast<QMessageBox*>(w))
            seen.append(box->text());
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            seen.append(dialog->objectName());
            defaultFileName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        }
        // Answered from a timer of its own, so that this one keeps watching while
        // the step runs (a step may open a nested dialog).
        QTimer::singleShot(0, this, [step = m_steps.takeFirst(), target = QPointer<QWidget>(w)] {
            if (target)
                step(target);
        });
    }

    QList<Step> m_steps;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// In reading order (a column's texts together) or as laid out, line by line (a table's
// row together).
enum class TextOrder { Reading, Layout };

// The text of a PDF with every run of white space made one blank; from page `first`
// to page `last` (0: all).
inline QString pdfText(const QString& path, TextOrder order = TextOrder::Reading, int first = 0, int last = 0)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (order == TextOrder::Layout)
        arguments << QStringLiteral("-layout");
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"))
        .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// "Pages" and "Page size" of pdfinfo, e.g. "1" and "595 x 842 pts (A4)".
inline QString pdfInfo(const QString& path, const QString& key)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

// A cupsd of the tests' own (configuration, spool, socket under one temporary
// folder, nothing on the network) with a raw default queue that keeps each job.
// Never touches the machine's scheduler or printers; stopped by its destructor.
// The scheduler can be paused, killed or told to refuse jobs, to see how a print
// fails.
class PrivateCups {
public:
    enum class Queue { Default, None };
    static inline const QString queueName = QStringLiteral("VALDORANE-TEST");

    explicit PrivateCups(const QString& folder) : m_folder(folder) {}
    ~PrivateCups() { stop(); }

    QString socket() const { return m_folder + QStringLiteral("/cups.sock"); }
    QString outFolder() const { return m_folder + QStringLiteral("/out"); }

    // Whether this machine can run a private scheduler at all; empty when it can.
    static QString cannotRunHere()
    {
        if (geteuid() != 0)
            return QStringLiteral("a private cupsd needs root to run its backend");
        if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")))
            return QStringLiteral("cupsd is not installed");
        return {};
    }

    // Empty when running (with its default queue unless told otherwise, and the
    // cupsd.conf lines given); otherwise why it failed.
    QString start(Queue queue = Queue::Default, const QStringList& configuration = {})
    {
        QFile extra(m_folder + QStringLiteral("/extra.conf"));
        if (!extra.open(QIODevice::WriteOnly) || extra.write((configuration.join(u'\n') + u'\n').toUtf8()) < 0)
            return QStringLiteral("the scheduler's configuration could not be written");
        extra.close();
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(script(), {QStringLiteral("serve"), m_folder});
        if (!m_server.waitForStarted(10000))
            return QStringLiteral("cupsd did not start");
        m_pid = pid_t(m_server.processId());
        const QString command = queue == Queue::Default ? QStringLiteral("queue") : QStringLiteral("ready");
        QProcess setUp;
        setUp.setProcessChannelMode(QProcess::MergedChannels);
        setUp.start(script(), {command, m_folder});
        if (!setUp.waitForFinished(30000) || setUp.exitCode() != 0) {
            const QString why = QString::fromUtf8(setUp.readAll() + m_server.readAll());
            stop();
            return QStringLiteral("the private scheduler could not be set up: ") + why;
        }
        return {};
    }

    void stop()
    {
        if (m_server.state() != QProcess::NotRunning) {
            resume(); // a stopped process would hold its termination until continued
            m_server.terminate();
            if (!m_server.waitForFinished(10000)) {
                m_server.kill();
                m_server.waitForFinished(5000);
            }
        }
        m_pid = 0;
    }

    pid_t processId() const { return m_pid; }
    // The scheduler stops answering, its socket still accepting connections.
    void pause() { sendSignal(SIGSTOP); }
    void resume() { sendSignal(SIGCONT); }
    // Dies at once, without closing anything in order. Safe from any thread.
    void kill() { sendSignal(SIGKILL); }

    // cupsaccept / cupsreject on the default queue. True when the scheduler agreed.
    bool setAccepting(bool accepting)
    {
        QProcess command;
        command.start(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"),
                      {QStringLiteral("-h"), socket(), queueName});
        return command.waitForFinished(30000) && command.exitStatus() == QProcess::NormalExit &&
               command.exitCode() == 0;
    }

    // While held, each job waits in the queue's backend: the scheduler has it, still
    // printing, until released.
    bool holdPrinting(bool held) const
    {
        QFile hold(outFolder() + QStringLiteral("/hold"));
        return held ? hold.open(QIODevice::WriteOnly) : hold.remove();
    }

    // The jobs the queue has kept so far, oldest first.
    QStringList jobs() const
    {
        QStringList files;
        const auto entries =
            QDir(outFolder()).entryInfoList({QStringLiteral("job-*.data")}, QDir::Files, QDir::Time | QDir::Reversed);
        for (const QFileInfo& entry : entries)
            files.append(entry.absoluteFilePath());
        return files;
    }
    static QString titleOf(const QString& job) { return beside(job, QStringLiteral(".title")); }
    // The job's options as the backend got them, e.g. "copies=1 media=iso_a4_210x297mm".
    static QStringList optionsOf(const QString& job)
    {
        return beside(job, QStringLiteral(".options")).split(u' ', Qt::SkipEmptyParts);
    }

    // The IPP operations the scheduler has been asked for so far, oldest first,
    // e.g. "CUPS-Get-Default", "Create-Job". The scheduler logs a request only once
    // it has answered it, so a busy machine can read the log before the last line is
    // in. A request of our own goes first (a job list, which the program never asks
    // for): once it is logged, every request before it is too.
    QStringList operations() const
    {
        const qsizetype marks = logged().count(barrier);
        QProcess jobList;
        jobList.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket(), QStringLiteral("-o")});
        if (jobList.waitForFinished(10000) && jobList.exitStatus() == QProcess::NormalExit && jobList.exitCode() == 0) {
            const QDeadlineTimer deadline(10000);
            while (logged().count(barrier) == marks && !deadline.hasExpired())
                QThread::msleep(10);
        }
        QStringList found = logged();
        found.removeAll(barrier);
        return found;
    }

private:
    // Beside this header in the source tree.
    static QString script()
    {
        return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/cups/private-cups.sh");
    }
    static inline const QString barrier = QStringLiteral("Get-Jobs");

    // The operations of the log as it stands.
    QStringList logged() const
    {
        QFile log(m_folder + QStringLiteral("/log/access_log"));
        QStringList found;
        if (!log.open(QIODevice::ReadOnly))
            return found;
        static const QRegularExpression operation(QStringLiteral("\\] \"POST [^\"]*\" \\d+ \\d+ (\\S+) "));
        for (const QByteArray& line : log.readAll().split('\n'))
            if (const auto match = operation.match(QString::fromUtf8(line)); match.hasMatch())
                found.append(match.captured(1));
        return found;
    }
    static QString beside(const QString& job, const QString& suffix)
    {
        QFile file(QString(job).replace(QStringLiteral(".data"), suffix));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The script execs cupsd, so its process is the scheduler.
    void sendSignal(int number)
    {
        if (m_pid > 0)
            ::kill(m_pid, number);
    }

    QString m_folder;
    QProcess m_server;
    pid_t m_pid = 0; // the scheduler's, while it may run
};

} // namespace printtest
