// SPDX-License-Identifier: GPL-3.0-or-later
#include "cups/ConnectionWatch.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// The one thread that watches every connection: started with the first, it sleeps
// until the nearest deadline, and never longer than a look at the abandon flags.
// Never ended: a print may still be under way when the program ends.
class ConnectionWatcher {
public:
    static ConnectionWatcher& instance()
    {
        static auto* watcher = new ConnectionWatcher;
        return *watcher;
    }

    void add(ConnectionWatch& watch)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_watches.push_back(&watch);
        }
        m_changed.notify_one();
    }
    // Once it returns, the watch is never touched again.
    void remove(ConnectionWatch& watch)
    {
        const std::lock_guard lock(m_mutex);
        m_watches.remove(&watch);
    }

private:
    using Clock = ConnectionWatch::Clock;
    // How often the abandon flags are looked at: only while a print is under way.
    static constexpr std::chrono::milliseconds abandonLook{200};

    ConnectionWatcher()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = now + abandonLook;
            for (auto it = m_watches.begin(); it != m_watches.end();) {
                ConnectionWatch& watch = **it;
                if (watch.m_abandoned || now >= watch.m_deadline) {
                    watch.m_gaveUp = true;
                    ::shutdown(watch.m_socket, SHUT_RDWR);
                    it = m_watches.erase(it);
                } else {
                    next = std::min(next, watch.m_deadline);
                    ++it;
                }
            }
            if (m_watches.empty())
                m_changed.wait(lock);
            else
                m_changed.wait_until(lock, next);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed; // a watch added
    std::list<ConnectionWatch*> m_watches;
};

ConnectionWatch::ConnectionWatch(Clock::time_point deadline, const std::atomic_bool& abandoned)
    : m_deadline(deadline), m_abandoned(abandoned)
{
}

ConnectionWatch::~ConnectionWatch()
{
    if (m_watched)
        ConnectionWatcher::instance().remove(*this);
    if (m_socket >= 0)
        ::close(m_socket);
}

http_t* ConnectionWatch::connect()
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
    http_t* http = httpConnect2(
        cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, int(std::max<long long>(left, 1)), nullptr);
    if (!http)
        return nullptr;
    // Unwatched, a connection could wait for ever: none rather than that.
    m_socket = ::fcntl(httpGetFd(http), F_DUPFD_CLOEXEC, 0);
    if (m_socket < 0) {
        httpClose(http);
        return nullptr;
    }
    m_watched = true;
    ConnectionWatcher::instance().add(*this);
    return http;
}

bool ConnectionWatch::expired()
{
    if (m_abandoned || Clock::now() >= m_deadline)
        m_gaveUp = true;
    return m_gaveUp;
}
