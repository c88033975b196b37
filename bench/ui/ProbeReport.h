#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

// What a start-up probe tells the benchmark on its standard output: one line once
// its window has been painted, then its peak resident memory a moment later, then
// it ends. The benchmark times the first line from the moment it started the probe.
namespace probe {

inline long peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Called from the first paint event that counts; the report follows once that
// paint is over (queued behind it).
inline void reportPainted()
{
    QTimer::singleShot(0, [] {
        std::printf("painted\n");
        std::fflush(stdout);
        // The program keeps running; its memory a moment later is what it needs.
        QTimer::singleShot(300, [] {
            std::printf("peak-kb %ld\n", peakResidentKilobytes());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
}

} // namespace probe
