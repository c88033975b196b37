// The program's speed and memory against a floor measured in the same run on the
// same machine, each given as a ratio:
// - start-up: process start to the first paint of the main window with its chart
//   filled, against a bare Qt Widgets program showing one frameless 769 x 566 window;
// - one spin step to the repainted page, against a repaint of that page alone;
// - one sheet rendered to PDF, against an empty A4 page rendered to PDF;
// - peak memory of the running program, against the bare program's.
// Each figure is the median of runs that alternate between the two, so a drift of
// the machine's speed touches both alike.
#include "Program.h"
#include "ReportSheet.h"
#include "SheetFill.h"
#include "SheetPdf.h"
#include "SheetRenderer.h"
#include "SheetSource.h"
#include "SpinEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedWidget>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct ProbeRun {
    double paintedMs = -1;
    double peakKb = -1;
};

// Starts a probe beside this program and times it from just before its start to its
// "painted" line.
ProbeRun runProbe(const char* name)
{
    // Before the application object exists, so found through the kernel.
    static const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string path = (here / name).string();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};

    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    ProbeRun run;
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }
    FILE* output = fdopen(pipeEnds[0], "r");
    char line[128];
    while (std::fgets(line, sizeof line, output)) {
        long kilobytes = 0;
        if (std::strncmp(line, "painted", 7) == 0)
            run.paintedMs = clock.nsecsElapsed() / 1e6;
        else if (std::sscanf(line, "peak-kb %ld", &kilobytes) == 1)
            run.peakKb = double(kilobytes);
    }
    std::fclose(output);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

// Milliseconds of one call.
double timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

struct Pair {
    std::vector<double> measured;
    std::vector<double> floor;
};

// Alternates the two, after a few rounds not counted.
Pair alternate(int rounds, const std::function<double()>& measured, const std::function<double()>& floor)
{
    for (int i = 0; i < 3; ++i) {
        measured();
        floor();
    }
    Pair pair;
    for (int i = 0; i < rounds; ++i) {
        pair.measured.push_back(measured());
        pair.floor.push_back(floor());
    }
    return pair;
}

void report(const char* what, const char* unit, const Pair& pair, const char* target)
{
    const double m = median(pair.measured);
    const double f = median(pair.floor);
    std::printf(
        "%-34s %10.3f %-3s floor %10.3f %-3s ratio %6.2f   target: %s\n", what, m, unit, f, unit, m / f, target);
}

} // namespace

int main(int argc, char* argv[])
{
    // The probes first, before this process has windows of its own.
    Pair startup;
    Pair memory;
    {
        constexpr int rounds = 15;
        for (int i = 0; i < 2 + rounds; ++i) {
            const ProbeRun program = runProbe("valdorane_startup_probe");
            const ProbeRun bare = runProbe("bare_startup_probe");
            if (program.paintedMs < 0 || bare.paintedMs < 0) {
                std::fprintf(stderr, "a start-up probe did not report its first paint\n");
                return 1;
            }
            if (i < 2)
                continue;
            startup.measured.push_back(program.paintedMs);
            startup.floor.push_back(bare.paintedMs);
            memory.measured.push_back(program.peakKb / 1024);
            memory.floor.push_back(bare.peakKb / 1024);
        }
    }

    QApplication app(argc, argv);
    Program program(app);
    Tprogramform& window = program.programform();
    program.show();
    QElapsedTimer waiting;
    waiting.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waiting.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();

    auto* notebook = window.findChild<QStackedWidget*>(QStringLiteral("Notebook1"));
    auto stepping = [&](int page, const char* spinName) {
        notebook->setCurrentIndex(page);
        QWidget* shown = notebook->currentWidget();
        auto* spin = window.findChild<SpinEdit*>(QString::fromLatin1(spinName));
        bool up = true;
        // Up and down in turn, so the value stays inside its bounds and every step counts.
        return alternate(
            300,
            [&] {
                return timed([&] {
                    up ? spin->stepUp() : spin->stepDown();
                    up = !up;
                    shown->repaint();
                });
            },
            [&] {
                return timed([&] {
                    // Every control of the page, not only what a step leaves to redraw.
                    for (QWidget* control : shown->findChildren<QWidget*>())
                        control->update();
                    shown->repaint();
                });
            });
    };
    const Pair clinicalStep = stepping(0, "EDITPOIDS");
    const Pair biologicalStep = stepping(1, "EDITTRANSFERRINE");
    notebook->setCurrentIndex(0);

    ReportSheet* sheet = window.findChild<ReportSheet*>(QStringLiteral("QuickReportImage"));
    SheetFill::fillClinique(*sheet, window.sheetSource());
    sheet->setChart(window.sheetSource().chartContent(valdorane::ResultChart::Chart1),
                    window.sheetSource().chartBarWidthPercent(valdorane::ResultChart::Chart1));
    const Pair pdf = alternate(
        30,
        [&] { return timed([&] { SheetPdf::render(*sheet); }); },
        [&] {
            return timed([&] {
                // An empty A4 page made the same way, in memory.
                QByteArray empty;
                QBuffer buffer(&empty);
                buffer.open(QIODevice::WriteOnly);
                QPdfWriter writer(&buffer);
                writer.setResolution(1200);
                SheetRenderer::setUpPage(writer);
                QPainter painter(&writer);
            });
        });

    std::printf("VALDORANE 2.0 benchmark: %d cores, platform %s, medians\n",
                QThread::idealThreadCount(),
                qPrintable(QGuiApplication::platformName()));
    report("start-up to the filled window", "ms", startup, "ratio <= 1.5");
    report("step to repaint, Clinique", "ms", clinicalStep, "< 2 ms");
    report("step to repaint, Biologique", "ms", biologicalStep, "< 2 ms");
    report("Clinique sheet to PDF", "ms", pdf, "< 50 ms");
    report("peak memory", "MiB", memory, "ratio <= 1.5");
    return 0;
}
