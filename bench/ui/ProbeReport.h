// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

// What a start-up probe tells the benchmark: one line on its standard output once
// its window has been painted. It then idles, so that its memory and its wake-ups
// can be read from /proc, until the benchmark closes the probe's standard input.
// Given --exit-on-paint it ends at once instead, so that an instruction count
// (valgrind --tool=callgrind) covers exactly start to first paint.
namespace probe {

// Called from the first paint event that counts; the report follows once that
// paint is over (queued behind it).
inline void reportPainted()
{
    QTimer::singleShot(0, [] {
        std::printf("painted\n");
        std::fflush(stdout);
        if (QCoreApplication::arguments().contains(QStringLiteral("--exit-on-paint")))
            std::_Exit(0);
    });
}

// The end of the probe's standard input ends it; nothing else wakes it meanwhile.
inline void endWithInput(QCoreApplication& application)
{
    if (QCoreApplication::arguments().contains(QStringLiteral("--exit-on-paint")))
        return;
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &application);
    QObject::connect(input, &QSocketNotifier::activated, &application, [input] {
        char byte = 0;
        if (read(STDIN_FILENO, &byte, 1) <= 0) {
            input->setEnabled(false);
            QCoreApplication::exit(0);
        }
    });
}

} // namespace probe
