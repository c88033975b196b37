// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintBench.h"

#include "PrintTestSupport.h"

#include "cups/ConnectionWatch.h"
#include "printing/PrintOutcome.h"
#include "printing/PrintSubmitter.h"
#include "windows/main/PrintCommand.h"
#include "windows/main/ProgramForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>

#include <sys/socket.h>

using printtest::PrivateCups;

namespace {

// How long the question is on screen before "Oui": a physician reads it and moves to
// the button, which takes at least this long. The program may use the time.
constexpr std::chrono::milliseconds readingTime(300);
// Far beyond any round that works; the print service's own bound is 10 s.
constexpr int roundBoundMs = 30000;

const char* noPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

} // namespace

PrintBench::PrintBench() : m_folder(QDir::tempPath() + QStringLiteral("/valdorane-print-bench-XXXXXX"))
{
    printtest::useScheduler(m_folder.filePath(QStringLiteral("cups.sock")));
}

PrintBench::~PrintBench()
{
    stop();
}

QString PrintBench::start(Tprogramform& window, const QByteArray& pdf)
{
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder for the scheduler");
    if (QString why = PrivateCups::cannotRunHere(); !why.isEmpty())
        return why;
    m_window = &window;
    m_submitter = window.printCommand().findChild<PrintSubmitter*>();
    if (!m_submitter)
        return QStringLiteral("the print command has no PrintSubmitter");
    m_pdf = pdf;
    m_title = PrintSubmitter::standardSettings().title.toUtf8();
    m_cups = std::make_unique<PrivateCups>(m_folder.path());
    // The queue keeps neither a document nor a job once it is done: a history growing
    // over the rounds would slow every answer about the printer.
    if (QString why = m_cups->start(PrivateCups::Queue::Default,
                                    {QStringLiteral("PreserveJobFiles No"), QStringLiteral("PreserveJobHistory No")});
        !why.isEmpty()) {
        m_cups.reset();
        return why;
    }
    return {};
}

void PrintBench::stop()
{
    m_cups.reset();
}

double PrintBench::fail(const QString& why)
{
    std::fprintf(stderr, "print bench: %s\n", qPrintable(why));
    m_failed = true;
    return -1;
}

double PrintBench::programRound()
{
    if (m_failed)
        return -1;
    QElapsedTimer sinceAnswer;
    double accepted = -1;
    std::optional<PrintOutcome> outcome;
    QEventLoop waiting;
    // Whatever the signal carries besides the outcome.
    const QMetaObject::Connection heard =
        QObject::connect(m_submitter, &PrintSubmitter::finished, m_submitter, [&](const PrintOutcome& heardOutcome) {
            accepted = double(sinceAnswer.nsecsElapsed()) / 1e6;
            outcome = heardOutcome;
            waiting.quit();
        });

    // The question answered as a user does; any later box (a failure's) turned down,
    // so that a round that fails ends.
    QTimer watcher;
    QPointer<QWidget> seen;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == seen)
            return;
        seen = modal;
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box && box->objectName() == QStringLiteral("ConfirmationBox") && !sinceAnswer.isValid()) {
            QTimer::singleShot(readingTime, box, [&sinceAnswer, &watcher, box] {
                for (QAbstractButton* button : box->buttons()) {
                    if (box->buttonRole(button) == QMessageBox::YesRole) {
                        // Seldom woken while the print is under way.
                        watcher.setInterval(100);
                        sinceAnswer.start();
                        button->click();
                        return;
                    }
                }
            });
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
    });
    watcher.start(5);

    m_window->Image11Click();
    if (!outcome && m_window->printCommand().isRunning()) {
        QTimer::singleShot(roundBoundMs, &waiting, &QEventLoop::quit);
        waiting.exec();
    }
    watcher.stop();
    QObject::disconnect(heard);
    // What the window does with the outcome, it has done: the command is free again.
    const QDeadlineTimer deadline(roundBoundMs);
    while (m_window->printCommand().isRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    if (!sinceAnswer.isValid())
        return fail(QStringLiteral("the print question was not asked"));
    if (!outcome)
        return fail(QStringLiteral("no outcome of the print within %1 s").arg(roundBoundMs / 1000));
    if (!outcome->printed())
        return fail(QStringLiteral("the sheet was not printed: %1").arg(outcome->message));
    return clearJob(outcome->jobId) ? accepted : -1;
}

double PrintBench::floorRound(Waits waits)
{
    if (m_failed)
        return -1;
    // The scheduler left idle as long as before the program's "Oui": one still busy
    // with the last round answers its first request faster than the one a user meets.
    QThread::msleep(readingTime.count());
    QElapsedTimer clock;
    clock.start();
    // A round that works never reaches the bound, nor is abandoned.
    static const std::atomic_bool never{false};
    std::optional<ConnectionWatch> watch;
    http_t* http = nullptr;
    if (waits == Waits::Bounded) {
        cupsSetPasswordCB2(noPassword, nullptr);
        watch.emplace(ConnectionWatch::Clock::now() + std::chrono::milliseconds(roundBoundMs), never);
        http = watch->connect();
    } else {
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, roundBoundMs, nullptr);
    }
    if (!http)
        return fail(QStringLiteral("the floor could not reach the scheduler"));
    cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (!dest) {
        httpClose(http);
        return fail(QStringLiteral("the floor found no default printer"));
    }
    cups_option_t* options = nullptr;
    int optionCount = 0;
    optionCount = cupsAddOption("copies", "1", optionCount, &options);
    optionCount = cupsAddOption("media", "iso_a4_210x297mm", optionCount, &options);
    optionCount = cupsAddOption("sides", "one-sided", optionCount, &options);
    optionCount = cupsAddOption("print-color-mode", "color", optionCount, &options);
    const int job = cupsCreateJob(http, dest->name, m_title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    cupsStartDocument(http, dest->name, job, m_title.constData(), CUPS_FORMAT_PDF, 1);
    cupsWriteRequestData(http, m_pdf.constData(), std::size_t(m_pdf.size()));
    const ipp_status_t status = cupsFinishDocument(http, dest->name);
    cupsFreeDests(1, dest);
    httpClose(http);
    watch.reset();
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;

    if (job <= 0 || status > IPP_STATUS_OK_CONFLICTING)
        return fail(
            QStringLiteral("the floor's job was not accepted: %1").arg(QString::fromUtf8(cupsLastErrorString())));
    return clearJob(job) ? elapsed : -1;
}

bool PrintBench::clearJob(int job)
{
    // Done once the scheduler has no job left to run: the backend has kept the data.
    const QDeadlineTimer deadline(roundBoundMs);
    for (;;) {
        cups_job_t* jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        if (active <= 0)
            break;
        if (deadline.hasExpired()) {
            fail(QStringLiteral("job %1 still not done after %2 s").arg(job).arg(roundBoundMs / 1000));
            return false;
        }
        QThread::msleep(2);
    }
    const QString kept = m_cups->outFolder() + QStringLiteral("/job-%1").arg(job);
    for (const char* suffix : {".data", ".title", ".options"})
        QFile::remove(kept + QLatin1String(suffix));
    return true;
}
