// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP (the session ends) and SIGINT end the program as "Oui" to the
// quit question does, through the event loop, so that the windows, and the help's
// temporary folder with them, go as they should. The handler only writes a byte
// to a socket pair, which the loop reads. One at a time; while it lives.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    static void handle(int signal);
    void quit();

    QSocketNotifier* m_notifier = nullptr;
};
