// SPDX-License-Identifier: GPL-3.0-or-later
// The program's speed, memory and idle wake-ups against floors measured in the same
// run on the same machine, each given as a ratio:
// - start-up: process start to the first paint of the main window with its chart
//   filled, against Qt Widgets programs showing one frameless 769 x 566 window: bare,
//   with 60 labels and 20 fields (F2), and with 12 SVG pictures besides (F3, the
//   fair floor: what any Qt window with this much text and these pictures costs);
//   offscreen, and on X11 too when there is a display;
// - instructions from start to first paint (callgrind, where valgrind is installed),
//   the program against F3, offscreen: a figure the machine's load hardly moves;
// - private memory of the running program (Private_Dirty and Pss), against F3's;
// - idle wake-ups: voluntary context switches over a stretch of idle time after
//   start (the program on its "Clinique" page), against F3's;
// - one spin step to the repainted page, against a repaint of that page alone;
// - one sheet rendered to PDF, against the same texts and pictures put on an A4 page
//   by a plain PDF writer, as any Qt program would draw them;
// - "Imprimer" on the "Clinique" page, from the answer "Oui" to the job accepted, in
//   this process's window on a CUPS scheduler of the bench's own, against the same
//   PDF sent with the same libcups calls alone, their waits unbounded (where a
//   private cupsd can run: root); and those calls bounded as the program bounds
//   them against the same unbounded, which is what the bound itself costs.
// - the commands of the "Synthese" page with a file dialog, shown and cancelled in a
//   folder of 100 consultations, against a QFileDialog kept for the run; a tick with
//   100 earlier consultations compared, against the same tick with none.
// Each figure is the median of runs that alternate between the programs, so a
// drift of the machine's speed touches all alike.
//   valdorane_ui_bench [--rounds N] [--idle-rounds N] [--idle-seconds S] [--instruction-rounds N]
// (--rounds: the start-up's and the print's)
#include "CommandBench.h"
#include "PrintBench.h"

#include "app/Program.h"
#include "chart/ChartStyle.h"
#include "printing/ReportSheet.h"
#include "printing/SheetFill.h"
#include "printing/SheetPdf.h"
#include "printing/SheetRenderer.h"
#include "printing/SheetSource.h"
#include "widgets/SpinEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string firstLine(const char* path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// "Name:   1234 kB" lines of a /proc file, by name, in kilobytes (or plain counts).
std::map<std::string, long> procFields(const std::filesystem::path& path)
{
    std::map<std::string, long> fields;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream value(line.substr(colon + 1));
        long number = 0;
        if (value >> number)
            fields[line.substr(0, colon)] = number;
    }
    return fields;
}

struct Memory {
    double privateDirtyMiB = -1;
    double pssMiB = -1;
    double peakMiB = -1;
};

struct Switches {
    long mainThread = 0;
    long allThreads = 0;
};

// Beside this program; found through the kernel, as before the application object exists.
std::string probePath(const char* name)
{
    static const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return (here / name).string();
}

// A probe started beside this program: it reports its first paint, then idles
// until its standard input is closed.
class RunningProbe {
public:
    explicit RunningProbe(const char* name)
    {
        const std::string path = probePath(name);
        int output[2];
        int input[2];
        if (pipe(output) != 0)
            return;
        if (pipe(input) != 0) {
            close(output[0]);
            close(output[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        for (int end : {output[0], output[1], input[0], input[1]})
            posix_spawn_file_actions_addclose(&actions, end);
        char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};

        m_clock.start();
        const int spawned = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        close(input[0]);
        if (spawned != 0) {
            m_pid = 0;
            close(output[0]);
            close(input[1]);
            return;
        }
        m_output = fdopen(output[0], "r");
        m_input = input[1];
    }

    RunningProbe(const RunningProbe&) = delete;
    RunningProbe& operator=(const RunningProbe&) = delete;

    ~RunningProbe()
    {
        if (m_input >= 0)
            close(m_input);
        if (m_output)
            std::fclose(m_output);
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

    // Milliseconds from just before the start to the "painted" line; -1 if none came.
    double waitPainted()
    {
        char line[128];
        while (m_output && std::fgets(line, sizeof line, m_output))
            if (std::strncmp(line, "painted", 7) == 0)
                return m_clock.nsecsElapsed() / 1e6;
        return -1;
    }

    Memory memory() const
    {
        const auto rollup = procFields(proc() / "smaps_rollup");
        const auto status = procFields(proc() / "status");
        auto mib = [](const std::map<std::string, long>& fields, const char* name) {
            const auto found = fields.find(name);
            return found == fields.end() ? -1.0 : found->second / 1024.0;
        };
        return {mib(rollup, "Private_Dirty"), mib(rollup, "Pss"), mib(status, "VmHWM")};
    }

    // Voluntary context switches so far: each is a wait for something (a timer, an
    // event, a lock) that ended, so an idle process that nothing wakes adds none.
    Switches switches() const
    {
        Switches total;
        total.mainThread = procFields(proc() / "status")["voluntary_ctxt_switches"];
        for (const auto& task : std::filesystem::directory_iterator(proc() / "task"))
            total.allThreads += procFields(task.path() / "status")["voluntary_ctxt_switches"];
        return total;
    }

private:
    std::filesystem::path proc() const { return std::filesystem::path("/proc") / std::to_string(m_pid); }

    QElapsedTimer m_clock;
    pid_t m_pid = 0;
    FILE* m_output = nullptr;
    int m_input = -1;
};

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

// The probes, in the order each round starts them.
enum Subject { ProgramProbe, Bare, Text, Pictures, SubjectCount };
const char* const probeNames[SubjectCount] = {
    "valdorane_startup_probe", "bare_startup_probe", "text_floor_probe", "picture_floor_probe"};

struct Options {
    int rounds = 41;
    int idleRounds = 3;
    double idleSeconds = 10;
    int instructionRounds = 5;
};

Options parse(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--rounds")
            options.rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (name == "--idle-rounds")
            options.idleRounds = std::max(0, std::atoi(argv[i + 1]));
        else if (name == "--idle-seconds")
            options.idleSeconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (name == "--instruction-rounds")
            options.instructionRounds = std::max(0, std::atoi(argv[i + 1]));
    }
    return options;
}

struct StartupFigures {
    std::vector<double> paintedMs[SubjectCount];
    std::vector<double> privateDirty[SubjectCount];
    std::vector<double> pss[SubjectCount];
    std::vector<double> peak[SubjectCount];
};

bool measureStartup(const Options& options, StartupFigures& figures)
{
    for (int i = 0; i < 2 + options.rounds; ++i) {
        for (int subject = 0; subject < SubjectCount; ++subject) {
            RunningProbe probe(probeNames[subject]);
            const double painted = probe.waitPainted();
            if (painted < 0) {
                std::fprintf(stderr, "%s did not report its first paint\n", probeNames[subject]);
                return false;
            }
            // What it holds once started, not at the height of the first paint.
            pause(0.3);
            const Memory memory = probe.memory();
            if (i < 2)
                continue;
            figures.paintedMs[subject].push_back(painted);
            figures.privateDirty[subject].push_back(memory.privateDirtyMiB);
            figures.pss[subject].push_back(memory.pssMiB);
            figures.peak[subject].push_back(memory.peakMiB);
        }
    }
    return true;
}

// Millions of instructions from start to first paint of a probe under callgrind, its
// children (a D-Bus launcher, on some desktops) not counted; -1 when it cannot be run.
double instructionsToPaint(const char* name)
{
    const std::string probe = probePath(name);
    int errors[2];
    if (pipe(errors) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    posix_spawn_file_actions_addclose(&actions, errors[1]);
    const char* arguments[] = {"valgrind",
                               "--tool=callgrind",
                               "--child-silent-after-fork=yes",
                               "--callgrind-out-file=/dev/null",
                               probe.c_str(),
                               "--exit-on-paint",
                               nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "valgrind", &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    double collected = -1;
    if (FILE* log = fdopen(errors[0], "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, log)) {
            const char* found = std::strstr(line, "Collected : ");
            if (found)
                collected = std::atof(found + std::strlen("Collected : ")) / 1e6;
        }
        std::fclose(log);
    } else {
        close(errors[0]);
    }
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? collected : -1;
}

struct IdleFigures {
    std::vector<double> mainThread[SubjectCount];
    std::vector<double> allThreads[SubjectCount];
};

// The program and F3 idle side by side: what wakes them is their own doing.
bool measureIdle(const Options& options, IdleFigures& figures)
{
    for (int round = 0; round < options.idleRounds; ++round) {
        RunningProbe program(probeNames[ProgramProbe]);
        RunningProbe floor(probeNames[Pictures]);
        if (program.waitPainted() < 0 || floor.waitPainted() < 0) {
            std::fprintf(stderr, "an idle probe did not report its first paint\n");
            return false;
        }
        pause(1);
        const Switches programBefore = program.switches();
        const Switches floorBefore = floor.switches();
        pause(options.idleSeconds);
        const Switches programAfter = program.switches();
        const Switches floorAfter = floor.switches();
        figures.mainThread[ProgramProbe].push_back(programAfter.mainThread - programBefore.mainThread);
        figures.allThreads[ProgramProbe].push_back(programAfter.allThreads - programBefore.allThreads);
        figures.mainThread[Pictures].push_back(floorAfter.mainThread - floorBefore.mainThread);
        figures.allThreads[Pictures].push_back(floorAfter.allThreads - floorBefore.allThreads);
    }
    return true;
}

// Where the probes are started: offscreen always, and X11 when there is a display.
std::vector<std::string> platforms()
{
    std::vector<std::string> names{"offscreen"};
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        names.emplace_back("xcb");
    return names;
}

void reportStartup(const char* what, const char* unit, const std::vector<double> (&values)[SubjectCount], bool floors)
{
    const double program = median(values[ProgramProbe]);
    const double f3 = median(values[Pictures]);
    if (floors)
        std::printf("%-30s %9.2f %-3s  bare %8.2f  F2 %8.2f  F3 %8.2f   ×F3 %5.2f  ×bare %5.2f\n",
                    what,
                    program,
                    unit,
                    median(values[Bare]),
                    median(values[Text]),
                    f3,
                    program / f3,
                    program / median(values[Bare]));
    else
        std::printf("%-30s %9.2f %-3s  F3 %8.2f   ×F3 %5.2f\n", what, program, unit, f3, program / f3);
}

// The sheet's texts and pictures put on an A4 page in memory as any Qt program would:
// each text drawn in its box in its font, each picture from its SVG; no fitting, no
// chart.
QByteArray plainPdf(const ReportSheet& sheet)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    SheetRenderer::setUpPage(writer);
    QPainter painter(&writer);
    const double unitsPerMm = writer.resolution() / 25.4;
    auto onPage = [&](const QRectF& mm) { return QRectF(mm.topLeft() * unitsPerMm, mm.size() * unitsPerMm); };
    for (const SheetLabel& label : sheet.labels()) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(label.pointSize);
        font.setBold(label.bold);
        painter.setFont(font);
        painter.drawText(onPage(label.box), static_cast<int>(label.alignment), label.text);
    }
    for (const SheetPicture& picture : sheet.pictures()) {
        QSvgRenderer svg(picture.resource);
        svg.render(&painter, onPage(picture.box));
    }
    painter.end();
    return pdf;
}

} // namespace

int main(int argc, char* argv[])
{
    const Options options = parse(argc, argv);
    // A program just built has its pages still dirty in the page cache, and /proc
    // counts them as the probe's private memory until they are written out.
    sync();
    const std::string loadBefore = firstLine("/proc/loadavg");

    // The probes first, before this process has windows of its own, on each platform;
    // this process keeps its own.
    const char* ownPlatform = std::getenv("QT_QPA_PLATFORM");
    const std::string ownPlatformName = ownPlatform ? ownPlatform : "";
    std::vector<std::pair<std::string, StartupFigures>> startups;
    for (const std::string& platform : platforms()) {
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        startups.emplace_back(platform, StartupFigures{});
        if (!measureStartup(options, startups.back().second))
            return 1;
    }
    IdleFigures idle;
    if (!measureIdle(options, idle))
        return 1;
    // One alternating run, the program and F3 in turn, offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Pair instructions;
    for (int round = 0; round < options.instructionRounds; ++round) {
        const double program = instructionsToPaint(probeNames[ProgramProbe]);
        const double floor = instructionsToPaint(probeNames[Pictures]);
        if (program < 0 || floor < 0) {
            std::fprintf(stderr, "callgrind could not count the probes' instructions (is valgrind installed?)\n");
            instructions = {};
            break;
        }
        instructions.measured.push_back(program);
        instructions.floor.push_back(floor);
    }
    if (ownPlatform)
        setenv("QT_QPA_PLATFORM", ownPlatformName.c_str(), 1);
    else
        unsetenv("QT_QPA_PLATFORM");

    PrintBench print;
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
    sheet->setChart(window.results().chart(valdorane::ResultChart::Chart1),
                    ChartStyle::barWidthPercentOf(valdorane::ResultChart::Chart1));
    const Pair pdf = alternate(
        30, [&] { return timed([&] { SheetPdf::render(*sheet); }); }, [&] { return timed([&] { plainPdf(*sheet); }); });

    Pair printToJob;
    Pair printBound;
    const QString noPrint = print.start(window, SheetPdf::render(*sheet));
    if (noPrint.isEmpty()) {
        printToJob = alternate(
            options.rounds, [&] { return print.programRound(); }, [&] { return print.floorRound(); });
        printBound = alternate(
            options.rounds,
            [&] { return print.floorRound(PrintBench::Waits::Bounded); },
            [&] { return print.floorRound(); });
    }
    print.stop();

    CommandBench commands;
    QString noCommands = commands.start(window);
    std::vector<std::pair<CommandBench::Command, Pair>> dialogs;
    Pair tick;
    if (noCommands.isEmpty()) {
        using C = CommandBench::Command;
        for (C command : {C::Save, C::Open, C::Compare, C::Dossier})
            dialogs.emplace_back(command,
                                 alternate(
                                     options.rounds,
                                     [&] { return commands.commandRound(command); },
                                     [&] { return commands.keptDialogRound(); }));
        for (int i = 0; i < options.rounds; ++i)
            tick.floor.push_back(commands.tickRound());
        noCommands = commands.compareWithEarlier();
        for (int i = 0; i < options.rounds && noCommands.isEmpty(); ++i)
            tick.measured.push_back(commands.tickRound());
    }

    std::printf("VALDORANE 2.0 UI benchmark: %u cores, platform %s, medians of %d start-up runs\n",
                std::thread::hardware_concurrency(),
                qPrintable(QGuiApplication::platformName()),
                options.rounds);
    std::printf("load average before: %s\n", loadBefore.c_str());
    for (const auto& [platform, startup] : startups) {
        std::printf("start-up on %s\n", platform.c_str());
        reportStartup("  start to first paint", "ms", startup.paintedMs, true);
        reportStartup("  private dirty memory", "MiB", startup.privateDirty, true);
        reportStartup("  proportional memory (Pss)", "MiB", startup.pss, true);
        reportStartup("  peak resident memory", "MiB", startup.peak, true);
    }
    std::printf("targets: start-up ×F3 <= 0.95, private memory ×F3 <= 1.1, print answer to job ×floor <= 1.2\n");
    if (!instructions.measured.empty())
        report("instructions to first paint ×F3", "M", instructions, "<= 0.85");
    if (options.idleRounds > 0) {
        std::printf("idle wake-ups over %.0f s after start, medians of %d (voluntary context switches)\n",
                    options.idleSeconds,
                    options.idleRounds);
        std::printf("%-30s %9.0f      F3 %8.0f\n",
                    "  main thread",
                    median(idle.mainThread[ProgramProbe]),
                    median(idle.mainThread[Pictures]));
        std::printf("%-30s %9.0f      F3 %8.0f\n",
                    "  all threads",
                    median(idle.allThreads[ProgramProbe]),
                    median(idle.allThreads[Pictures]));
        std::printf("target: no timer wake-ups\n");
    }
    report("step to repaint, Clinique", "ms", clinicalStep, "< 2 ms");
    report("step to repaint, Biologique", "ms", biologicalStep, "< 2 ms");
    report("Clinique sheet to PDF", "ms", pdf, "< 50 ms");
    if (!noPrint.isEmpty())
        std::printf("print answer to job accepted: not measured (%s)\n", qPrintable(noPrint));
    else if (print.failed())
        std::printf("print answer to job accepted: not measured (a round did not print)\n");
    else {
        report("print answer to job ×floor", "ms", printToJob, "<= 1.2");
        report("  bounded floor ×unbounded", "ms", printBound, "(what the bound on the waits costs)");
    }
    for (const auto& [command, pair] : dialogs)
        report(CommandBench::name(command), "ms", pair, "dialog ×kept dialog, about 1 but for the command's work");
    if (!noCommands.isEmpty())
        std::printf("commands of the Synthese page: not all measured (%s)\n", qPrintable(noCommands));
    else
        report("tick, 100 earlier ×none", "ms", tick, "about 1");
    std::printf("load average after: %s\n", firstLine("/proc/loadavg").c_str());
    return 0;
}
