// SPDX-License-Identifier: GPL-3.0-or-later
#include "cups/CupsSubmission.h"

#include "cups/ConnectionWatch.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

using Clock = ConnectionWatch::Clock;
using Step = PrintSettings::Step;

// The last part of the bound is kept for asking after the job on a fresh
// connection, when the answer to its document did not come.
constexpr int reserveFraction = 4;
// How long a job given up is tried to be withdrawn, at most: best effort, also when
// the program is ending.
constexpr std::chrono::milliseconds withdrawal(800);

// Never a password prompt: libcups's own would wait on a terminal.
const char* noPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

struct CloseConnection {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;
struct FreeDestination {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct FreeMessage {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Message = std::unique_ptr<ipp_t, FreeMessage>;

// The connection broke, or could not be made again when libcups tried on its own.
bool connectionLost(http_t* http)
{
    const int error = httpError(http);
    return httpGetFd(http) < 0 || httpGetStatus(http) == HTTP_STATUS_ERROR || error == EPIPE || error == ECONNRESET ||
           error == ENOTCONN || error == ECONNREFUSED;
}

// The service's own words on why a request failed; none when its last status is a
// success, which a request broken off on the way leaves from the one before.
QString serviceReason()
{
    return cupsLastError() > IPP_STATUS_OK_CONFLICTING ? QString::fromUtf8(cupsLastErrorString()) : QString();
}

// Why a request not given up failed: the connection lost on the way, or the
// service's own reason.
PrintOutcome failed(http_t* http, const QString& destination)
{
    return connectionLost(http) ? PrintOutcome::connectionLost(destination)
                                : PrintOutcome::notPrinted(destination, serviceReason());
}

// What the server is called, as the user would give it.
QString serverName()
{
    const QString server = QString::fromUtf8(cupsServer());
    return server.startsWith(u'/') ? server : server + u':' + QString::number(ippPort());
}

// The server answered the lookup, but not in IPP: not a print service. A refusal
// to let us in is the print service's own answer.
bool answeredNotAsAPrintService(http_t* http)
{
    const http_status_t status = httpGetStatus(http);
    if (status == HTTP_STATUS_UNAUTHORIZED || status == HTTP_STATUS_FORBIDDEN || status == HTTP_STATUS_UPGRADE_REQUIRED)
        return false;
    const QByteArray type = QByteArray(httpGetField(http, HTTP_FIELD_CONTENT_TYPE)).trimmed().toLower();
    return !type.isEmpty() && !type.startsWith("application/ipp");
}

// The "Default" line of an lpoptions file: the destination it names, if any.
QString lpoptionsDefault(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QList<QByteArray> words = file.readLine().simplified().split(' ');
        if (words.size() >= 2 && words[0].toLower() == "default")
            return QString::fromUtf8(words[1].split('/').constFirst());
    }
    return {};
}

struct ChosenDefault {
    QString name;
    QString origin;
};

// The default the user chose, where libcups looks for it and in its order: the
// environment, then the user's and the system's lpoptions. None when the server's
// own default is the one.
std::optional<ChosenDefault> chosenDefault()
{
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const QString value = QString::fromLocal8Bit(qgetenv(variable));
        // libcups ignores PRINTER=lp, a name from the days of a single printer.
        if (!value.isEmpty() && !(value == QStringLiteral("lp") && std::strcmp(variable, "PRINTER") == 0))
            return ChosenDefault{value.split(u'/').constFirst(),
                                 QStringLiteral("la variable d'environnement %1").arg(QLatin1String(variable))};
    }
    if (const QString user = lpoptionsDefault(QDir::homePath() + QStringLiteral("/.cups/lpoptions")); !user.isEmpty())
        return ChosenDefault{user, QStringLiteral("le fichier ~/.cups/lpoptions")};
    const QString serverRoot = qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups"));
    if (const QString system = lpoptionsDefault(serverRoot + QStringLiteral("/lpoptions")); !system.isEmpty())
        return ChosenDefault{system, QStringLiteral("le fichier %1/lpoptions").arg(serverRoot)};
    return std::nullopt;
}

// Why the service gave no default destination, once it answered: no printer at all,
// the chosen one missing, no default among printers, or not a print service.
PrintOutcome noDestination(http_t* http)
{
    if (answeredNotAsAPrintService(http))
        return PrintOutcome::notAPrintService(serverName());
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        return PrintOutcome::notPrinted({}, serviceReason());
    if (const auto chosen = chosenDefault())
        return PrintOutcome::noSuchPrinter(chosen->name, chosen->origin);
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    cupsFreeDests(count, dests);
    return count > 0 ? PrintOutcome::noDefaultPrinter() : PrintOutcome::noPrinter();
}

// A printer the service reports stopped ("printer-state" 5): its state message, asked
// for on its own since a destination's lookup does not bring it.
QString stateMessage(http_t* http, const char* name)
{
    Message request(ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES));
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s", name);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(
        request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    const Message answer(cupsDoRequest(http, request.release(), "/"));
    const char* message =
        ippGetString(ippFindAttribute(answer.get(), "printer-state-message", IPP_TAG_TEXT), 0, nullptr);
    return QString::fromUtf8(message ? message : "");
}

bool stopped(const cups_dest_t& dest)
{
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    return state && std::atoi(state) == IPP_PSTATE_STOPPED;
}

// A job given up before its document went: withdrawn on a fresh connection, so that
// no empty job stays in the queue. Best effort: the service may not answer.
void withdraw(const char* name, int job, Clock::time_point deadline)
{
    static const std::atomic_bool never{false};
    ConnectionWatch watch(std::min(deadline, Clock::now() + withdrawal), never);
    if (const Connection connection{watch.connect()})
        cupsCancelJob2(connection.get(), name, job, 0);
}

// The document went but its answer did not come: the job's state, asked on a fresh
// connection, tells what became of it. A job that never got its document is
// withdrawn, and then it is truly not printed.
PrintOutcome askAfter(const QString& destination, const char* name, int job, ConnectionWatch& watch)
{
    PrintOutcome unknown = PrintOutcome::unconfirmedOn(destination, job);
    const Connection connection{watch.connect()};
    if (!connection)
        return unknown;
    Message request(ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES));
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "number-of-documents"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    const Message answer(cupsDoRequest(connection.get(), request.release(), "/"));
    ipp_attribute_t* state = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM);
    if (watch.gaveUp() || cupsLastError() > IPP_STATUS_OK_CONFLICTING || !state)
        return unknown;
    switch (ippGetInteger(state, 0)) {
    case IPP_JSTATE_COMPLETED:
        return PrintOutcome::lateOn(destination, job, PrintOutcome::JobState::Completed);
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return PrintOutcome::notPrinted(destination, {});
    case IPP_JSTATE_PROCESSING:
        return PrintOutcome::lateOn(destination, job, PrintOutcome::JobState::Processing);
    default:
        break;
    }
    if (ippGetInteger(ippFindAttribute(answer.get(), "number-of-documents", IPP_TAG_INTEGER), 0) > 0)
        return PrintOutcome::lateOn(destination, job, PrintOutcome::JobState::Waiting);
    if (cupsCancelJob2(connection.get(), name, job, 0) <= IPP_STATUS_OK_CONFLICTING && !watch.gaveUp())
        return PrintOutcome::notPrinted(destination, {});
    return unknown;
}

} // namespace

void CupsSubmission::readyThisThread()
{
    cupsSetPasswordCB2(noPassword, nullptr);
    (void)cupsServer();
    (void)ippPort();
    (void)cupsEncryption();
    (void)cupsUser();
}

PrintOutcome
CupsSubmission::submit(const QByteArray& pdf, const PrintSettings& settings, const std::atomic_bool& abandoned)
{
    // An empty document is a sheet that could not be made: nothing to print.
    if (pdf.isEmpty())
        return PrintOutcome::notPrinted({}, {});
    readyThisThread();
    const Clock::time_point end = Clock::now() + settings.bound;
    ConnectionWatch watch(end - settings.bound / reserveFraction, abandoned);
    // False once the submission is to stop there.
    auto reached = [&](Step step) {
        if (settings.onStep)
            settings.onStep(step);
        return !watch.expired();
    };
    // Declared after the watch, so that it is closed first.
    const Connection connection{watch.connect()};
    http_t* http = connection.get();
    if (!http)
        return PrintOutcome::noAnswer();
    if (!reached(Step::Connected))
        return PrintOutcome::noAnswer();

    // The one lookup: the user's default (LPDEST, PRINTER, lpoptions) or else the server's.
    const std::unique_ptr<cups_dest_t, FreeDestination> dest(cupsGetNamedDest(http, nullptr, nullptr));
    if (!dest) {
        // A lookup that failed on the way is also reported as "not found": the
        // connection tells them apart.
        if (watch.gaveUp() || connectionLost(http))
            return PrintOutcome::noAnswer();
        return noDestination(http);
    }
    const char* name = dest->name;
    const QString destination = QString::fromUtf8(name);
    if (!reached(Step::DestinationFound))
        return PrintOutcome::noAnswer(destination);

    cups_option_t* options = nullptr;
    int optionCount = 0;
    optionCount = cupsAddOption("copies", "1", optionCount, &options);
    optionCount = cupsAddOption("media", "iso_a4_210x297mm", optionCount, &options);
    optionCount = cupsAddOption("sides", "one-sided", optionCount, &options);
    // Asked for, so that no queue falls back to grey for want of a colour declaration.
    optionCount = cupsAddOption("print-color-mode", "color", optionCount, &options);
    const QByteArray title = settings.title.toUtf8();
    const int job = cupsCreateJob(http, name, title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);

    if (job <= 0)
        return watch.gaveUp() ? PrintOutcome::noAnswer(destination) : failed(http, destination);

    // A wait given up leaves the last status as it was: only our own record tells.
    bool handedOver = false;
    bool sent = false;
    if (reached(Step::JobCreated) &&
        cupsStartDocument(http, name, job, title.constData(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(http, pdf.constData(), std::size_t(pdf.size())) == HTTP_STATUS_CONTINUE) {
        handedOver = true;
        // A lost answer leaves the last status as it was, a success: the connection tells.
        sent = reached(Step::DocumentSent) && cupsFinishDocument(http, name) <= IPP_STATUS_OK_CONFLICTING &&
               !watch.gaveUp() && !connectionLost(http);
    }
    if (sent) {
        // Accepted; on a stopped printer it waits, which the user is to know.
        if (stopped(*dest))
            return PrintOutcome::stoppedOn(destination, job, stateMessage(http, name));
        return PrintOutcome::printedOn(destination, job);
    }
    // Once the document went, the service may have it although its answer never
    // came: what became of it is asked, unless the program no longer listens.
    const bool answerLost = watch.gaveUp() || connectionLost(http);
    if (handedOver && answerLost) {
        if (abandoned)
            return PrintOutcome::noAnswer(destination);
        ConnectionWatch after(end, abandoned);
        return askAfter(destination, name, job, after);
    }
    if (watch.gaveUp()) {
        withdraw(name, job, end);
        return PrintOutcome::noAnswer(destination);
    }
    PrintOutcome outcome = failed(http, destination);
    // A job left without its document is of no use: withdrawn, on a fresh connection
    // when this one is lost.
    if (connectionLost(http))
        withdraw(name, job, end);
    else
        cupsCancelJob2(http, name, job, 0);
    return outcome;
}
