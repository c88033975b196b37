// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintServiceStandIns.h"
#include "PrintTestSupport.h"

#include "printing/PrintServiceModule.h"
#include "printing/PrintSubmitter.h"
#include "printing/ReportSheet.h"
#include "printing/SheetLayouts.h"
#include "printing/SheetPdf.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

using printtest::PrivateCups;
using Status = PrintOutcome::Status;
using Step = PrintSettings::Step;

// Where the build puts the print library.
#ifndef VALDORANE_CUPS_MODULE_DIR
#error "VALDORANE_CUPS_MODULE_DIR must name the folder of valdorane-cups.so"
#endif

namespace {

// The print library the program ships, loaded once for the whole test.
PrintServiceModule& builtModule()
{
    static PrintServiceModule module({QStringLiteral(VALDORANE_CUPS_MODULE_DIR)});
    return module;
}

enum class Fault {
    QueueRefuses,
    DocumentRefused,
    NoQueue,
    NoScheduler,
    KilledBefore,
    StoppedBefore,
    StoppedOnTheWay,
    StoppedWhileWriting,
    KilledOnTheWay,
    KilledAfterTheDocument,
};

// What the scheduler does with a job whose answer is held back.
enum class Meanwhile { Prints, StillPrints, Stopped, Cancelled };

// A clock of one thread that leaves out the time the thread was ready to run but
// waited for a processor: on a loaded machine the wall clock also counts other
// programs' turns, which tell nothing of whether the thread was held up by a print.
class OwnTurnsClock {
public:
    void start()
    {
        m_wall.start();
        m_waitedAtStart = waitedMs();
    }
    qint64 elapsed() const { return m_wall.elapsed() - (waitedMs() - m_waitedAtStart); }
    qint64 restart()
    {
        const qint64 time = elapsed();
        start();
        return time;
    }
    // Of the calling thread, from the scheduler's own accounts (nanoseconds).
    static qint64 waitedMs()
    {
        QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = stat.readAll().split(' ');
        return fields.size() >= 2 ? fields[1].toLongLong() / 1000000 : 0;
    }

private:
    QElapsedTimer m_wall;
    qint64 m_waitedAtStart = 0;
};

// As a child process, outside the test framework (which ignores SIGPIPE itself,
// and so would hide what a dying scheduler does to the program): prints on the
// scheduler of CUPS_SERVER, and
// - "exit": leaves the program at once, while the worker waits for an answer,
//   printing how long its main thread had waited for a processor (ms) as it leaves;
// - "kill PID": kills the scheduler while a large document is being written,
//   then prints the outcome's message; exits 0 once it has heard one.
constexpr char plainProcess[] = "--plain-process";

int printInAPlainProcess(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    PrintSubmitter submitter(builtModule());
    PrintSettings settings = PrintSubmitter::standardSettings();
    QByteArray document(qsizetype(64) * 1024, 'x');
    if (mode == "kill" && argc == 4) {
        const pid_t scheduler = pid_t(std::atoi(argv[3]));
        document = QByteArray(qsizetype(200) * 1024 * 1024, 'x');
        settings.onStep = [scheduler](Step step) {
            if (step == Step::JobCreated)
                std::thread([scheduler] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    ::kill(scheduler, SIGKILL);
                }).detach();
        };
        QObject::connect(&submitter, &PrintSubmitter::finished, &app, [](const PrintOutcome& outcome) {
            std::fputs(outcome.message.toUtf8().constData(), stdout);
            QCoreApplication::quit();
        });
    } else if (mode == "exit") {
        QTimer::singleShot(300, &app, &QCoreApplication::quit);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
            std::printf("%lld\n", static_cast<long long>(OwnTurnsClock::waitedMs()));
            std::fflush(stdout);
        });
    } else {
        return 2;
    }
    if (!submitter.submit(document, settings))
        return 2;
    return QCoreApplication::exec();
}

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// Printing through libcups on a scheduler of the test's own, from a worker thread:
// one job of A4 colour pages under the job title, or an outcome that says in
// French why there is none, always within the bound while this thread goes on.
class TestPrintSubmitter : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<PrivateCups> m_cups;
    std::vector<std::unique_ptr<ReportSheet>> m_sheets;

    QString startScheduler(PrivateCups::Queue queue = PrivateCups::Queue::Default,
                           const QStringList& configuration = {})
    {
        m_cups = std::make_unique<PrivateCups>(m_folder->path());
        return m_cups->start(queue, configuration);
    }

    QByteArray pdf(int sheets = 1) const
    {
        std::vector<const ReportSheet*> order;
        order.reserve(sheets);
        for (int i = 0; i < sheets; ++i)
            order.push_back(m_sheets[i].get());
        return SheetPdf::render(order);
    }

    // Submits, keeps this thread's event loop turning until the outcome, and tells
    // how long that took and the longest the loop was ever kept from a timer, both
    // on this thread's own turns.
    struct Heard {
        PrintOutcome outcome;
        qint64 afterMs = -1;
        qint64 longestGapMs = -1;
        int outcomes = 0;
    };
    static Heard print(const QByteArray& document, const PrintSettings& settings = PrintSubmitter::standardSettings())
    {
        PrintSubmitter submitter(builtModule());
        QSignalSpy spy(&submitter, &PrintSubmitter::finished);
        OwnTurnsClock clock;
        OwnTurnsClock sinceTick;
        qint64 longestGap = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        ticks.start(20);
        clock.start();
        sinceTick.start();
        Heard heard;
        if (!submitter.submit(document, settings) || !spy.wait(60000))
            return heard;
        heard.afterMs = clock.elapsed();
        heard.longestGapMs = std::max(longestGap, sinceTick.elapsed());
        heard.outcome = spy.first().first().value<PrintOutcome>();
        heard.outcomes = int(spy.size());
        return heard;
    }

private slots:
    void initTestCase()
    {
        if (const QString why = PrivateCups::cannotRunHere(); !why.isEmpty())
            QSKIP(qPrintable("no private CUPS scheduler: " + why));
        m_sheets.emplace_back(SheetLayouts::createClinique());
        m_sheets.emplace_back(SheetLayouts::createBiologique());
        m_sheets.emplace_back(SheetLayouts::createEchelle());
        m_sheets[0]->setCaption("QRLabel2", "NUTRITIONNEL");
    }
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/valdorane-cups-XXXXXX");
        // libcups reads it afresh on each worker thread.
        qputenv("CUPS_SERVER", QFile::encodeName(m_folder->filePath("cups.sock")));
    }
    void cleanup()
    {
        m_cups.reset();
        m_folder.reset();
    }

    void printsOneJob_data()
    {
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("one sheet") << 1 << QStringList{"Evaluer le statut nutritionnel", "NUTRITIONNEL", "Taille"};
        QTest::newRow("three sheets") << 3
                                      << QStringList{
                                             "NUTRITIONNEL", "Indice PINI de CARPENTIER", "Nombre total de points"};
    }
    void printsOneJob()
    {
        QFETCH(int, sheets);
        QFETCH(QStringList, texts);
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));

        const QByteArray document = pdf(sheets);
        const Heard heard = print(document);
        QCOMPARE(heard.outcomes, 1);
        QVERIFY2(heard.outcome.printed(), qPrintable(heard.outcome.message));
        QCOMPARE(heard.outcome.status, Status::Printed);
        QVERIFY(heard.outcome.message.isEmpty());
        QCOMPARE(heard.outcome.destination, PrivateCups::queueName);
        QVERIFY(heard.outcome.jobId > 0);

        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), 1, 30000);
        const QString job = m_cups->jobs().constFirst();
        QVERIFY(job.endsWith(QString("job-%1.data").arg(heard.outcome.jobId)));
        QFile kept(job);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), document); // a raw queue: the document as it was sent
        QCOMPARE(PrivateCups::titleOf(job), QStringLiteral(" Aperçu avant impression"));
        QCOMPARE(printtest::pdfInfo(job, "Pages"), QString::number(sheets));
        QVERIFY(printtest::pdfInfo(job, "Page size").contains("(A4)"));
        const QString text = printtest::pdfText(job);
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + " not in: " + text));
        const QStringList options = PrivateCups::optionsOf(job);
        for (const char* option : {"copies=1", "media=iso_a4_210x297mm", "sides=one-sided", "print-color-mode=color"})
            QVERIFY2(options.contains(option), qPrintable(options.join(' ')));
        // One lookup of the default printer, one job, one document.
        const QStringList operations = m_cups->operations();
        QCOMPARE(operations.count("CUPS-Get-Default"), 1);
        QCOMPARE(operations.count("Create-Job"), 1);
        QCOMPARE(operations.count("Send-Document"), 1);
    }

    // What the raw queue got prints in colour: a strip of the sheet rendered from
    // the job itself is green, not grey.
    void printsInColour()
    {
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        QVERIFY(print(pdf()).outcome.printed());
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), 1, 30000);
        const int dpi = 100;
        const QString png = m_folder->filePath("job");
        printtest::run("pdftoppm",
                       {"-png", "-r", QString::number(dpi), "-singlefile", m_cups->jobs().constFirst(), png});
        const QImage page(png + ".png");
        QVERIFY(!page.isNull());
        const qreal margin = 10;
        QCOMPARE(page.pixelColor(qRound((7 + margin) * dpi / 25.4), qRound((20 + margin) * dpi / 25.4)),
                 QColor(98, 196, 0));
    }

    // A sheet that could not be made is not sent: no job, and the outcome says so.
    void emptyDocumentIsNotSent()
    {
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        const Heard heard = print({});
        QCOMPARE(heard.outcome.status, Status::NotPrinted);
        QCOMPARE(heard.outcome.message, QStringLiteral("La fiche n'a pas été imprimée."));
        QVERIFY(!m_cups->operations().contains("Create-Job"));
    }

    // Without a print library that loads, nothing reaches the scheduler and the
    // outcome says why, later, as any other; once the library is there, the next
    // print loads it.
    void aModuleThatCannotBeLoadedIsTold_data()
    {
        QTest::addColumn<QString>("inPlace"); // what the folder holds under the library's name
        QTest::newRow("no library") << QString();
        QTest::newRow("not a library") << QStringLiteral("junk");
        QTest::newRow("another library of the program") << QStringLiteral(VALDORANE_HELP_MODULE);
    }
    void aModuleThatCannotBeLoadedIsTold()
    {
        QFETCH(QString, inPlace);
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        QTemporaryDir folder;
        const QString library = folder.filePath(PrintServiceModule::FileName);
        if (inPlace == "junk") {
            QFile junk(library);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("pas une bibliothèque");
        } else if (!inPlace.isEmpty()) {
            QVERIFY(QFile::copy(inPlace, library));
        }
        const QStringList operations = m_cups->operations();
        PrintServiceModule module({folder.path()});
        PrintSubmitter submitter(module);
        QSignalSpy spy(&submitter, &PrintSubmitter::finished);
        QVERIFY(submitter.submit(pdf()));
        QVERIFY(submitter.isBusy());
        QCOMPARE(spy.size(), 0);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.size(), 1);
        const PrintOutcome outcome = spy.first().first().value<PrintOutcome>();
        QCOMPARE(outcome.status, Status::NotPrinted);
        QCOMPARE(outcome.message,
                 "La fiche n'a pas été imprimée : le module d'impression «\u00a0valdorane-cups.so\u00a0» est "
                 "introuvable ou illisible.");
        QVERIFY(!module.isLoaded());
        // The other library's code never ran: what it links was never mapped.
        QVERIFY(!mapped("libQt6Help"));
        QVERIFY(!submitter.isBusy());
        QCOMPARE(m_cups->operations(), operations);

        QFile::remove(library);
        QVERIFY(QFile::copy(QStringLiteral(VALDORANE_CUPS_MODULE_DIR "/") + PrintServiceModule::FileName, library));
        QVERIFY(submitter.submit(pdf()));
        QVERIFY(spy.wait(30000));
        QVERIFY2(spy.last().first().value<PrintOutcome>().printed(),
                 qPrintable(spy.last().first().value<PrintOutcome>().message));
        QVERIFY(module.isLoaded());
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), 1, 30000);
    }

    // The document is made on the worker while the user is still asked; nothing
    // reaches the scheduler before send(), a dropped one never does, and the outcome
    // brings the document along so that it can still be saved.
    void preparedThenSentOrDropped()
    {
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        const QStringList before = m_cups->operations();
        const QByteArray document = pdf();
        PrintSubmitter submitter(builtModule());
        QSignalSpy spy(&submitter, &PrintSubmitter::finished);
        std::atomic_bool made{false};
        std::atomic<std::thread::id> maker;
        auto make = [&] {
            maker = std::this_thread::get_id();
            made = true;
            return PrintDocument{document, {}};
        };

        QVERIFY(submitter.prepare(make));
        QTRY_VERIFY(made.load());
        QVERIFY(maker.load() != std::this_thread::get_id());
        QVERIFY(!submitter.isBusy());
        QVERIFY(!submitter.prepare(make));
        submitter.drop();
        QTest::qWait(300);
        QCOMPARE(spy.size(), 0);
        QCOMPARE(m_cups->operations(), before);

        made = false;
        QVERIFY(submitter.prepare(make));
        QTRY_VERIFY(made.load());
        submitter.send();
        QVERIFY(submitter.isBusy());
        QVERIFY(spy.wait(30000));
        const PrintOutcome outcome = spy.first().first().value<PrintOutcome>();
        QVERIFY2(outcome.printed(), qPrintable(outcome.message));
        QCOMPARE(spy.first().at(1).toByteArray(), document);
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), 1, 30000);

        // The library loaded, the worker is readied ahead: still nothing reaches the
        // scheduler before send().
        QVERIFY(builtModule().isLoaded());
        const QStringList printed = m_cups->operations();
        made = false;
        QVERIFY(submitter.prepare(make));
        QTRY_VERIFY(made.load());
        QTest::qWait(300);
        submitter.drop();
        QCOMPARE(m_cups->operations(), printed);
    }

    // A sheet the worker could not make is told with its reason, and nothing is sent,
    // whether or not the print library loads.
    void aSheetNotMadeIsNotSent_data()
    {
        QTest::addColumn<bool>("libraryLoads");
        QTest::newRow("library loaded") << true;
        QTest::newRow("no library") << false;
    }
    void aSheetNotMadeIsNotSent()
    {
        QFETCH(bool, libraryLoads);
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        const QStringList before = m_cups->operations();
        QTemporaryDir empty;
        PrintServiceModule nowhere({empty.path()});
        PrintSubmitter submitter(libraryLoads ? builtModule() : nowhere);
        QSignalSpy spy(&submitter, &PrintSubmitter::finished);
        const QString why = QStringLiteral("La fiche n'a pas pu être mise en page");
        QVERIFY(submitter.prepare([why] { return PrintDocument{{}, why}; }));
        submitter.send();
        QVERIFY(spy.wait(5000));
        const PrintOutcome outcome = spy.first().first().value<PrintOutcome>();
        QCOMPARE(outcome.status, Status::NotMade);
        QCOMPARE(outcome.message, why);
        QVERIFY(spy.first().at(1).toByteArray().isEmpty());
        QCOMPARE(m_cups->operations(), before);
    }

    // A second document while one is under way is refused, not queued.
    void oneAtATime()
    {
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        PrintSubmitter submitter(builtModule());
        QSignalSpy spy(&submitter, &PrintSubmitter::finished);
        QVERIFY(submitter.submit(pdf()));
        QVERIFY(submitter.isBusy());
        QVERIFY(!submitter.submit(pdf()));
        QVERIFY(spy.wait(30000));
        QVERIFY(!submitter.isBusy());
        QTest::qWait(500);
        QCOMPARE(spy.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), 1, 30000);
        // Free again for the next print.
        QVERIFY(submitter.submit(pdf()));
        QVERIFY(spy.wait(30000));
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), 2, 30000);
    }

    void failureIsToldInTime_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("message");
        const QString refused = "La fiche n'a pas été imprimée sur l'imprimante « VALDORANE-TEST ».\n"
                                "Raison donnée par le service d'impression : ";
        const QString noAnswer = "Le service d'impression ne répond pas : la fiche n'a pas été imprimée.";
        // Never the status of the request before, which succeeded.
        const QString connectionLost = "La fiche n'a pas été imprimée sur l'imprimante « VALDORANE-TEST ».\n"
                                       "La connexion avec le service d'impression a été perdue.";
        QTest::newRow("queue refuses jobs") << Fault::QueueRefuses << Status::NotPrinted << refused;
        QTest::newRow("document refused") << Fault::DocumentRefused << Status::NotPrinted << refused;
        QTest::newRow("no printer installed")
            << Fault::NoQueue << Status::NoPrinter
            << "Aucune imprimante n'est installée : la fiche ne peut pas être imprimée.";
        QTest::newRow("no scheduler") << Fault::NoScheduler << Status::NoAnswer << noAnswer;
        QTest::newRow("scheduler killed before") << Fault::KilledBefore << Status::NoAnswer << noAnswer;
        QTest::newRow("scheduler stopped before") << Fault::StoppedBefore << Status::NoAnswer << noAnswer;
        // The document went into the scheduler's socket: it may yet print it.
        QTest::newRow("scheduler stopped on the way")
            << Fault::StoppedOnTheWay << Status::Unconfirmed
            << "La fiche a été remise à l'imprimante « VALDORANE-TEST », mais le service d'impression ne répond plus.\n"
               "Impression non confirmée : vérifiez l'imprimante.";
        // A document larger than the socket holds: it never went.
        QTest::newRow("scheduler stopped while writing") << Fault::StoppedWhileWriting << Status::NoAnswer << noAnswer;
        QTest::newRow("scheduler killed on the way") << Fault::KilledOnTheWay << Status::NotPrinted << connectionLost;
        // The document went into the socket of a scheduler that then died, unanswered.
        QTest::newRow("scheduler killed after the document")
            << Fault::KilledAfterTheDocument << Status::Unconfirmed
            << "La fiche a été remise à l'imprimante « VALDORANE-TEST », mais le service d'impression ne répond plus.\n"
               "Impression non confirmée : vérifiez l'imprimante.";
    }
    void failureIsToldInTime()
    {
        QFETCH(Fault, fault);
        QFETCH(Status, status);
        QFETCH(QString, message);
        if (fault != Fault::NoScheduler) {
            const auto queue = fault == Fault::NoQueue ? PrivateCups::Queue::None : PrivateCups::Queue::Default;
            // Requests larger than a sheet's document are refused.
            const QStringList configuration =
                fault == Fault::DocumentRefused ? QStringList{"LimitRequestBody 10000"} : QStringList{};
            if (const QString why = startScheduler(queue, configuration); !why.isEmpty())
                QFAIL(qPrintable(why));
        }
        if (fault == Fault::QueueRefuses)
            QVERIFY(m_cups->setAccepting(false));
        if (fault == Fault::KilledBefore) {
            m_cups->kill();
            QTest::qWait(200);
        }
        if (fault == Fault::StoppedBefore)
            m_cups->pause();
        PrintSettings settings = PrintSubmitter::standardSettings();
        // Any bound will do to show it is kept; the window's own ten seconds are
        // tried through "Imprimer".
        settings.bound = std::chrono::seconds(3);
        PrivateCups* cups = m_cups.get();
        // Once the job exists, from the worker thread, before its document goes (or
        // once it went).
        settings.onStep = [fault, cups](Step step) {
            if (fault == Fault::KilledAfterTheDocument && step == Step::DocumentSent) {
                cups->kill();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            if (step != Step::JobCreated)
                return;
            if (fault == Fault::StoppedOnTheWay || fault == Fault::StoppedWhileWriting ||
                fault == Fault::KilledAfterTheDocument)
                cups->pause();
            if (fault == Fault::KilledOnTheWay) {
                cups->kill();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        };

        const QByteArray document =
            fault == Fault::StoppedWhileWriting ? QByteArray(qsizetype(32) * 1024 * 1024, 'x') : pdf();
        const Heard heard = print(document, settings);
        QCOMPARE(heard.outcomes, 1);
        QCOMPARE(heard.outcome.status, status);
        QVERIFY2(heard.outcome.message.startsWith(message), qPrintable(heard.outcome.message));
        // The service's own reason follows, and never a success.
        if (message.endsWith(" : ")) {
            QVERIFY2(heard.outcome.message.size() > message.size() + 2, qPrintable(heard.outcome.message));
            QVERIFY2(!heard.outcome.message.contains("successful"), qPrintable(heard.outcome.message));
        } else {
            QCOMPARE(heard.outcome.message, message);
        }
        // Within the bound and a moment, and the window's thread never held up for
        // anything like the bound meanwhile, both counted on that thread's own turns.
        QVERIFY2(heard.afterMs <= settings.bound.count() + 4000, qPrintable(QString::number(heard.afterMs)));
        QVERIFY2(heard.longestGapMs < 2000, qPrintable(QString::number(heard.longestGapMs)));
        if (m_cups && status != Status::Unconfirmed) {
            m_cups->resume();
            QTest::qWait(300);
            QVERIFY(m_cups->jobs().isEmpty());
        }
        // A job made but refused its document is withdrawn. (One given up before its
        // document went is too, on a fresh connection: a scheduler stopped outright
        // never reads it, one that stalls a single request does, as asked after below.)
        if (fault == Fault::DocumentRefused)
            QTRY_VERIFY(m_cups->operations().contains("Cancel-Job"));
    }

    // A stopped printer takes the job, which waits in its queue: said so, with the
    // printer's own reason, and printed once the printer is started again.
    void stoppedPrinterIsTold()
    {
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        QCOMPARE(
            printtest::run("cupsdisable", {"-h", m_cups->socket(), "-r", "En maintenance", PrivateCups::queueName}),
            QString());
        const Heard heard = print(pdf());
        QCOMPARE(heard.outcome.status, Status::Stopped);
        QVERIFY(heard.outcome.handedOver());
        QVERIFY(heard.outcome.jobId > 0);
        QCOMPARE(heard.outcome.message,
                 "L'imprimante « VALDORANE-TEST » est arrêtée.\n"
                 "Raison donnée par le service d'impression : En maintenance.\n"
                 "La fiche attend dans sa file d'impression : elle sera imprimée quand l'imprimante sera remise en "
                 "marche.");
        QTest::qWait(300);
        QVERIFY(m_cups->jobs().isEmpty());
        printtest::run("cupsenable", {"-h", m_cups->socket(), PrivateCups::queueName});
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), 1, 30000);
    }

    // The document went, and its answer does not come: the job is asked after on a
    // fresh connection, within the bound, and told as it stands. The scheduler that
    // has the document printed it, is printing it, keeps it for a stopped printer, or
    // saw it cancelled meanwhile; one that never got it is left no empty job.
    void anUnansweredDocumentIsAskedAfter_data()
    {
        QTest::addColumn<printtest::HoldingProxy::Hold>("hold");
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("jobs");
        using Hold = printtest::HoldingProxy::Hold;
        const QString late = "Le service d'impression a tardé à répondre.\n";
        const QString notPrinted = "La fiche n'a pas été imprimée sur l'imprimante « VALDORANE-TEST ».";
        QTest::newRow("answer held") << Hold::AnswerToDocument << Meanwhile::Prints << Status::Late
                                     << late + "La fiche a bien été imprimée sur l'imprimante « VALDORANE-TEST »." << 1;
        QTest::newRow("answer held, still printing")
            << Hold::AnswerToDocument << Meanwhile::StillPrints << Status::Late
            << late + "La fiche est en cours d'impression sur l'imprimante « VALDORANE-TEST »." << 1;
        QTest::newRow("answer held, printer stopped")
            << Hold::AnswerToDocument << Meanwhile::Stopped << Status::Late
            << late + "La fiche est en attente d'impression sur l'imprimante « VALDORANE-TEST »." << 1;
        QTest::newRow("answer held, job cancelled")
            << Hold::AnswerToDocument << Meanwhile::Cancelled << Status::NotPrinted << notPrinted << 0;
        QTest::newRow("document held") << Hold::Document << Meanwhile::Prints << Status::NotPrinted << notPrinted << 0;
    }
    void anUnansweredDocumentIsAskedAfter()
    {
        QFETCH(printtest::HoldingProxy::Hold, hold);
        QFETCH(Meanwhile, meanwhile);
        QFETCH(Status, status);
        QFETCH(QString, message);
        QFETCH(int, jobs);
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        printtest::HoldingProxy proxy(m_folder->filePath("proxy.sock"), m_cups->socket(), hold);
        QVERIFY(proxy.listening());
        qputenv("CUPS_SERVER", QFile::encodeName(proxy.socket()));
        const QString socket = m_cups->socket();
        if (meanwhile == Meanwhile::StillPrints || meanwhile == Meanwhile::Cancelled)
            QVERIFY(m_cups->holdPrinting(true));
        if (meanwhile == Meanwhile::Stopped)
            QCOMPARE(printtest::run("cupsdisable", {"-h", socket, PrivateCups::queueName}), QString());
        // Once the scheduler has the document, before the job is asked after; the
        // scheduler's first job.
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, [&] {
            if (proxy.held() == 1 && cancel.isActive()) {
                cancel.stop();
                QCOMPARE(printtest::run("cancel", {"-h", socket, PrivateCups::queueName + "-1"}), QString());
            }
        });
        if (meanwhile == Meanwhile::Cancelled)
            cancel.start(50);
        PrintSettings settings = PrintSubmitter::standardSettings();
        settings.bound = std::chrono::seconds(4);
        const Heard heard = print(pdf(), settings);
        QCOMPARE(heard.outcome.message, message);
        QCOMPARE(heard.outcome.status, status);
        QCOMPARE(proxy.held(), 1);
        QVERIFY2(heard.afterMs <= settings.bound.count() + 4000, qPrintable(QString::number(heard.afterMs)));
        m_cups->holdPrinting(false);
        if (meanwhile == Meanwhile::Stopped)
            printtest::run("cupsenable", {"-h", socket, PrivateCups::queueName});
        QTRY_COMPARE_WITH_TIMEOUT(m_cups->jobs().size(), jobs, 30000);
        // Nothing left waiting in the queue, and the job asked after.
        QTRY_COMPARE(printtest::run("lpstat", {"-h", socket, "-o"}), QString());
        const QStringList operations = m_cups->operations();
        QVERIFY2(operations.contains("Get-Job-Attributes"), qPrintable(operations.join(' ')));
        QCOMPARE(operations.contains("Cancel-Job"), jobs == 0);
    }

    // No default destination: what is wrong is named, and "no printer" is kept for a
    // service that has none.
    void aMissingDestinationIsNamed_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("message");
        const QString noSuch = "L'imprimante « NOSUCH » n'existe pas : la fiche n'a pas été imprimée.\n"
                               "Elle est choisie comme imprimante par défaut par ";
        QTest::newRow("PRINTER names none")
            << "PRINTER" << Status::NotPrinted << noSuch + "la variable d'environnement PRINTER.";
        QTest::newRow("lpoptions names none")
            << "lpoptions" << Status::NotPrinted << noSuch + "le fichier ~/.cups/lpoptions.";
        QTest::newRow("default deleted") << "default deleted" << Status::NotPrinted
                                         << "Aucune imprimante n'est choisie par défaut : la fiche n'a pas été "
                                            "imprimée.";
        QTest::newRow("no printer at all") << "no queue" << Status::NoPrinter
                                           << "Aucune imprimante n'est installée : la fiche ne peut pas être imprimée.";
        QTest::newRow("not a print service")
            << "plain HTTP" << Status::NotPrinted
            << "Le serveur « 127.0.0.1:%1 » n'est pas un service d'impression : la fiche n'a pas été imprimée.";
    }
    void aMissingDestinationIsNamed()
    {
        QFETCH(QString, setUp);
        QFETCH(Status, status);
        QFETCH(QString, message);
        printtest::PlainHttpServer web;
        const QByteArray home = qgetenv("HOME");
        const auto restore = qScopeGuard([&] {
            qunsetenv("PRINTER");
            qputenv("HOME", home);
        });
        if (setUp == "plain HTTP") {
            QVERIFY(web.listening());
            qputenv("CUPS_SERVER", web.address().toUtf8());
            message = message.arg(web.address().section(u':', 1));
        } else {
            const auto queue = setUp == "no queue" ? PrivateCups::Queue::None : PrivateCups::Queue::Default;
            if (const QString why = startScheduler(queue); !why.isEmpty())
                QFAIL(qPrintable(why));
        }
        if (setUp == "PRINTER")
            qputenv("PRINTER", "NOSUCH");
        if (setUp == "lpoptions") {
            QVERIFY(QDir(m_folder->path()).mkpath("home/.cups"));
            QFile options(m_folder->filePath("home/.cups/lpoptions"));
            QVERIFY(options.open(QIODevice::WriteOnly));
            options.write("Default NOSUCH\n");
            options.close();
            qputenv("HOME", QFile::encodeName(m_folder->filePath("home")));
        }
        if (setUp == "default deleted") {
            const QString socket = m_cups->socket();
            QCOMPARE(
                printtest::run("lpadmin", {"-h", socket, "-p", "AUTRE", "-E", "-v", "keep:" + m_cups->outFolder()}),
                QString());
            QCOMPARE(printtest::run("lpadmin", {"-h", socket, "-x", PrivateCups::queueName}), QString());
        }
        const Heard heard = print(pdf());
        QCOMPARE(heard.outcome.status, status);
        QCOMPARE(heard.outcome.message, message);
        if (m_cups)
            QVERIFY(!m_cups->operations().contains("Create-Job"));
    }

    // A worker that libcups cannot interrupt is left behind at the bound and a
    // moment: the outcome comes once, when the worker is abandoned.
    void aWorkerStuckIsAbandoned()
    {
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        PrintSettings settings = PrintSubmitter::standardSettings();
        settings.bound = std::chrono::seconds(1);
        settings.onStep = [](Step step) {
            if (step == Step::Connected)
                std::this_thread::sleep_for(std::chrono::seconds(4));
        };
        PrintSubmitter submitter(builtModule());
        QSignalSpy spy(&submitter, &PrintSubmitter::finished);
        OwnTurnsClock clock;
        clock.start();
        QVERIFY(submitter.submit(pdf(), settings));
        QVERIFY(spy.wait(10000));
        // Before the worker could have answered itself.
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(spy.first().first().value<PrintOutcome>().status, Status::NoAnswer);
        QVERIFY(!submitter.isBusy());
        // The worker ends later and is never heard from; nothing is printed.
        QTest::qWait(4000);
        QCOMPARE(spy.size(), 1);
        QVERIFY(m_cups->jobs().isEmpty());
    }

    // The scheduler dies while the document is being written: the outcome says so,
    // and the program lives on.
    void killedWhileWriting()
    {
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {plainProcess, "kill", QString::number(m_cups->processId())});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // What happened, not the last status the scheduler gave (that the job was made).
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
                 QStringLiteral("La fiche n'a pas été imprimée sur l'imprimante « VALDORANE-TEST ».\n"
                                "La connexion avec le service d'impression a été perdue."));
    }

    // The program ends while a worker waits on a stopped scheduler: it ends at
    // once, without a crash.
    void exitWhileAWorkerWaits()
    {
        if (const QString why = startScheduler(); !why.isEmpty())
            QFAIL(qPrintable(why));
        m_cups->pause();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {plainProcess, "exit"});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Well before the worker's own bound would have let it go, the child's turns
        // lost to other programs left out.
        bool read = false;
        const qint64 waited = child.readAllStandardOutput().trimmed().toLongLong(&read);
        QVERIFY(read);
        QVERIFY2(clock.elapsed() - waited < 9000,
                 qPrintable(QStringLiteral("%1 ms, %2 of them waiting").arg(clock.elapsed()).arg(waited)));
    }
};

int main(int argc, char* argv[])
{
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    if (argc >= 3 && std::strcmp(argv[1], plainProcess) == 0)
        return printInAPlainProcess(argc, argv);
    QGuiApplication app(argc, argv);
    TestPrintSubmitter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestPrintSubmitter.moc"
