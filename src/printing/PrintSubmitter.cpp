// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PrintSubmitter.h"

#include "printing/PrintServiceInterface.h"
#include "printing/PrintServiceModule.h"
#include "printing/SheetRenderer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// Beyond the submission's own bound, for what libcups cannot interrupt (a host
// name that takes long to resolve).
constexpr std::chrono::milliseconds grace(1500);
// How long the destructor lets a worker finish, so the connection is closed
// cleanly when it can be.
constexpr std::chrono::milliseconds farewell(1000);
} // namespace

// What the window thread and one worker share. The worker owns it with the
// submitter, so it outlives whichever of the two ends first.
struct PrintSubmitter::Run {
    enum class Order { Wait, Send, Drop };

    std::atomic_bool abandoned{false};
    std::mutex mutex;
    std::condition_variable changed; // an order given, or the worker done
    Order order = Order::Wait;
    // Given with the order to send; a null service is a library that could not be loaded.
    PrintServiceInterface* service = nullptr;
    PrintSettings settings;
    QByteArray document; // once made
    bool done = false;
    PrintSubmitter* receiver = nullptr; // null once nobody is listening
};

PrintSubmitter::PrintSubmitter(PrintServiceModule& module, QObject* parent) : QObject(parent), m_module(module)
{
    qRegisterMetaType<PrintOutcome>();
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &PrintSubmitter::abandon);
}

PrintSubmitter::~PrintSubmitter()
{
    if (!m_run)
        return;
    m_run->abandoned = true;
    std::unique_lock lock(m_run->mutex);
    m_run->receiver = nullptr;
    m_run->changed.notify_all();
    m_run->changed.wait_for(lock, farewell, [&] { return m_run->done; });
}

PrintSettings PrintSubmitter::standardSettings()
{
    return {SheetRenderer::jobTitle, std::chrono::seconds(10), {}};
}

bool PrintSubmitter::submit(const QByteArray& pdf, const PrintSettings& settings)
{
    if (!prepare([pdf] { return PrintDocument{pdf, {}}; }))
        return false;
    send(settings);
    return true;
}

bool PrintSubmitter::prepare(std::function<PrintDocument()> make)
{
    if (m_run)
        return false;
    auto run = std::make_shared<Run>();
    run->receiver = this;
    m_run = run;
    m_sent = false;
    // Once loaded by an earlier print, the library readies the worker while the user
    // reads the question; the first print does without, so that a print declined
    // never loads it.
    PrintServiceInterface* loaded = m_module.isLoaded() ? m_module.service() : nullptr;
    // Detached: at program exit a worker blocked in the print service must neither
    // hold the exit up nor be destroyed while it runs; it shares only `run`, and the
    // service's library is never unloaded.
    std::thread([run, make = std::move(make), loaded] {
        const PrintDocument document = make();
        if (loaded)
            loaded->readyThisThread();
        std::unique_lock lock(run->mutex);
        run->document = document.pdf;
        run->changed.wait(lock, [&] { return run->order != Run::Order::Wait || run->abandoned; });
        if (run->order == Run::Order::Send && !run->abandoned) {
            PrintServiceInterface* service = run->service;
            const PrintSettings settings = run->settings;
            lock.unlock();
            // An empty document with no reason is the service's to refuse, as any other.
            const bool notMade = document.pdf.isEmpty() && !document.whyNotMade.isEmpty();
            const PrintOutcome outcome = notMade    ? PrintOutcome::notMade(document.whyNotMade)
                                         : !service ? PrintOutcome::noPrintModule(PrintServiceModule::FileName)
                                                    : service->submit(document.pdf, settings, run->abandoned);
            lock.lock();
            // Under the lock, so that the receiver cannot be destroyed meanwhile; Qt drops
            // the call if it is destroyed before the call runs.
            if (run->receiver && !run->abandoned)
                QMetaObject::invokeMethod(
                    run->receiver,
                    [receiver = run->receiver, run, outcome, pdf = document.pdf] {
                        receiver->deliver(run, outcome, pdf);
                    },
                    Qt::QueuedConnection);
        }
        run->done = true;
        run->changed.notify_all();
    }).detach();
    return true;
}

void PrintSubmitter::send(const PrintSettings& settings)
{
    if (!m_run || m_sent)
        return;
    m_sent = true;
    PrintServiceInterface* service = m_module.service();
    {
        const std::lock_guard lock(m_run->mutex);
        m_run->service = service;
        m_run->settings = settings;
        m_run->order = Run::Order::Send;
        m_run->changed.notify_all();
    }
    m_deadline.start(settings.bound + grace);
}

void PrintSubmitter::drop()
{
    if (!m_run || m_sent)
        return;
    {
        const std::lock_guard lock(m_run->mutex);
        m_run->order = Run::Order::Drop;
        m_run->receiver = nullptr;
        m_run->changed.notify_all();
    }
    m_run.reset();
}

void PrintSubmitter::deliver(const std::shared_ptr<Run>& run, const PrintOutcome& outcome, const QByteArray& document)
{
    if (run != m_run)
        return;
    m_deadline.stop();
    m_run.reset();
    m_sent = false;
    emit finished(outcome, document);
}

void PrintSubmitter::abandon()
{
    if (!m_run)
        return;
    QByteArray document;
    {
        const std::lock_guard lock(m_run->mutex);
        m_run->abandoned = true;
        m_run->receiver = nullptr;
        m_run->changed.notify_all();
        document = m_run->document;
    }
    m_run.reset();
    m_sent = false;
    emit finished(PrintOutcome::noAnswer(), document);
}
