// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cups/cups.h>

#include <atomic>
#include <chrono>

// Bounds every wait on one libcups connection without slowing its calls: one thread,
// shared by every watch and sleeping meanwhile, shuts the connection's socket down
// once the deadline has passed or soon after the work is abandoned, which ends at once
// whatever read or write libcups is blocked in, the scheduler stopped or gone.
// (libcups's own timeout polls the socket before each of the many small reads of an
// answer, which costs a print half as much again.) The connection's calls and their
// outcome stay on the calling thread; only the socket is touched from the other.
class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionWatch(Clock::time_point deadline, const std::atomic_bool& abandoned);
    // Stops watching; the connection may be closed before or after.
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // To the server libcups itself would use, within the time left; watched from then
    // on. Null when it could not be reached. At most once per watch.
    http_t* connect();

    // The connection was shut down, or the caller stopped at a step of its own: an
    // answer missing since is not the service's doing.
    bool gaveUp() const { return m_gaveUp; }
    // True once the deadline has passed or the work is abandoned; then given up.
    bool expired();

private:
    friend class ConnectionWatcher;

    const Clock::time_point m_deadline;
    const std::atomic_bool& m_abandoned;
    std::atomic_bool m_gaveUp{false};
    // A socket of the watch's own onto the connection's, so that the number it shuts
    // down never names another file, whatever libcups closes meanwhile.
    int m_socket = -1;
    bool m_watched = false;
};
