// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class PrintSubmitter;
class Tprogramform;

namespace printtest {
class PrivateCups;
}

// "Imprimer" answered "Oui" to the job accepted, against the same PDF sent with the
// same libcups calls as the print service makes: a round of each, in milliseconds,
// on a CUPS scheduler of the bench's own with a raw default queue.
class PrintBench {
public:
    // Before the application exists, so that the print system only ever sees the
    // scheduler started in this object's folder.
    PrintBench();
    ~PrintBench();
    PrintBench(const PrintBench&) = delete;
    PrintBench& operator=(const PrintBench&) = delete;

    // The scheduler started; window on its "Clinique" page; pdf: its sheet as the
    // floor sends it. Empty when ready, otherwise why this figure cannot be measured.
    QString start(Tprogramform& window, const QByteArray& pdf);
    // The scheduler stopped, while the application still runs.
    void stop();

    // The program's round: from the click on "Oui" to the outcome on the window
    // thread. The floor's: once the scheduler was left idle as long as the question is
    // read, the libcups calls alone, on the calling thread, their waits unbounded; or
    // bounded as the program bounds them (a watch on the connection), to show what the
    // bound itself costs. Either is -1 once a round has not printed (told on the
    // standard error), and every round after it too.
    double programRound();
    enum class Waits { Bounded, Unbounded };
    double floorRound(Waits waits = Waits::Unbounded);
    bool failed() const { return m_failed; }

private:
    // The queue emptied of the round's job, so that rounds do not pile up work for
    // the scheduler or files in its folder. False when the job does not end.
    bool clearJob(int job);
    double fail(const QString& why);

    QTemporaryDir m_folder;
    std::unique_ptr<printtest::PrivateCups> m_cups;
    Tprogramform* m_window = nullptr;
    PrintSubmitter* m_submitter = nullptr;
    QByteArray m_pdf;
    QByteArray m_title;
    bool m_failed = false;
};
