// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange with the patient's file against the real FHIR server of the tests
// (scripts/fhir-validator/server.js on the loopback), each against a floor making the
// same requests with QNetworkAccessManager alone and only parsing the answers:
// - find and take: the patient searched by IPP, then its weighings and its blood values
//   read, the values applied to a consultation;
// - send: the consultation made a transaction and sent, to the server's answer (the
//   floor's transaction made beforehand, out of its time);
// and, for the program's rounds, the longest the thread that runs the exchange (the
// window's, in the program) went without serving its event loop (counter block_ms),
// measured by a 1 ms timer on that thread. Not a test:
//   build/bench/exchange/valdorane_exchange_bench
#include "FhirServer.h"

#include "assessment/ConsultationResults.h"
#include "assessment/InputFields.h"
#include "assessment/ScreeningScale.h"
#include "exchange/ConsultationSending.h"
#include "exchange/FileImport.h"
#include "exchange/PatientFileExchange.h"
#include "exchange/PatientFileSettings.h"
#include "exchange/PatientSearch.h"
#include "record/RecordCodes.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString ippSystem = QStringLiteral("urn:oid:1.2.250.1.71.4.2.7");
const valdorane::NumberFormat format{",", " "};
FhirServer* server = nullptr;
QString patientReference;

QJsonObject observation(const char* loinc, double value, const char* unit, int daysBefore)
{
    return {{"resourceType", "Observation"},
            {"status", "final"},
            {"code", QJsonObject{{"coding", QJsonArray{QJsonObject{{"system", "http://loinc.org"}, {"code", loinc}}}}}},
            {"subject", QJsonObject{{"reference", patientReference}}},
            {"effectiveDateTime", QDate(2026, 12, 31).addDays(-daysBefore).toString(Qt::ISODate)},
            {"valueQuantity",
             QJsonObject{{"value", value}, {"unit", unit}, {"system", "http://unitsofmeasure.org"}, {"code", unit}}}};
}

// A patient with a weighing a week for six months and a blood panel every ten days.
void seed()
{
    patientReference =
        server->create({{"resourceType", "Patient"},
                        {"identifier", QJsonArray{QJsonObject{{"system", ippSystem}, {"value", "8001"}}}},
                        {"name", QJsonArray{QJsonObject{{"family", "BENCH"}, {"given", QJsonArray{"Anne"}}}}},
                        {"birthDate", "1937-03-02"},
                        {"gender", "female"}});
    for (int days = 0; days < 180; days += 7)
        server->create(observation("29463-7", 60 + days / 30.0, "kg", days));
    server->create(observation("8302-2", 1.60, "m", 30));
    for (int days = 0; days < 90; days += 10) {
        server->create(observation("1751-7", 3.1, "g/dL", days));
        server->create(observation("14338-8", 24, "mg/dL", days));
        server->create(observation("1988-5", 6, "mg/L", days));
        server->create(observation("26474-7", 1.6, "10*9/L", days));
    }
}

valdorane::Consultation consultation()
{
    valdorane::Consultation c;
    c.surname = "BENCH";
    c.firstName = "Anne";
    c.birth = {1937, 3, 2};
    c.birthText = "02/03/1937";
    c.exam = {2026, 12, 31};
    c.examText = "31/12/2026";
    c.ipp = "8001";
    for (const valdorane::InputField& field : valdorane::InputFields::clinique())
        c.setText(field.input, std::to_string(int(field.start)));
    for (const valdorane::InputField& field : valdorane::InputFields::biologique())
        c.setText(field.input, valdorane::InputFields::startText(field, format));
    c.setText(valdorane::Input::COMBOSEX, valdorane::InputFields::sexes[1]);
    c.enter(valdorane::Input::EDITPOIDS);
    c.enter(valdorane::Input::EDITPOIDS2);
    c.enter(valdorane::Input::EDITTAILLE);
    for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers())
        if (answer.selectedAtStart)
            c.enterAnswer(answer.button);
    return c;
}

// The longest gap between the turns of this thread's event loop while it lives.
class BlockProbe {
public:
    BlockProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.nsecsElapsed() / 1e6);
            m_clock.restart();
        });
        m_clock.start();
        m_timer.start();
    }
    double longestMs() const { return std::max(m_longest, m_clock.nsecsElapsed() / 1e6); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longest = 0;
};

// Runs the event loop until done() is called; milliseconds.
double timed(const std::function<void(std::function<void()>)>& work)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    work([&loop] { loop.quit(); });
    loop.exec();
    return clock.nsecsElapsed() / 1e6;
}

QJsonObject
getJson(QNetworkAccessManager& network, const QString& relative, const std::function<void(QJsonObject)>& then)
{
    QNetworkRequest request(QUrl(server->base() + u'/' + relative));
    request.setRawHeader("Accept", "application/fhir+json");
    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, then] {
        reply->deleteLater();
        then(QJsonDocument::fromJson(reply->readAll()).object());
    });
    return {};
}

void program_find_and_take(benchmark::State& state)
{
    PatientFileExchange exchange(PatientFileSettings::from(server->base(), ippSystem, {}, QStringLiteral("30")));
    double longest = 0;
    for (auto _ : state) {
        valdorane::Consultation c = consultation();
        BlockProbe probe;
        const double ms = timed([&](const std::function<void()>& done) {
            QObject::connect(&exchange, &PatientFileExchange::searched, &exchange, [&](const auto& found) {
                QObject::disconnect(&exchange, &PatientFileExchange::searched, nullptr, nullptr);
                if (found.failure.failed || found.found.matches.isEmpty())
                    return state.SkipWithError("search failed"), done();
                PatientSearch::choose(c, found.found.matches.first());
                exchange.import(QString::fromStdString(c.patientReference), c.exam, format);
            });
            QObject::connect(&exchange, &PatientFileExchange::imported, &exchange, [&](const auto& imported) {
                QObject::disconnect(&exchange, &PatientFileExchange::imported, nullptr, nullptr);
                if (imported.failure.failed)
                    state.SkipWithError("import failed");
                FileImport::apply(imported.result, c);
                benchmark::DoNotOptimize(FileImport::summary(imported.result));
                done();
            });
            exchange.search(*PatientSearch::query(c, ippSystem, nullptr));
        });
        longest = std::max(longest, probe.longestMs());
        state.SetIterationTime(ms / 1000);
    }
    state.counters["block_ms"] = longest;
}

void floor_find_and_take(benchmark::State& state)
{
    QNetworkAccessManager network;
    const valdorane::Consultation c = consultation();
    for (auto _ : state) {
        const double ms = timed([&](const std::function<void()>& done) {
            getJson(network, *PatientSearch::query(c, ippSystem, nullptr), [&, done](const QJsonObject& found) {
                const QString reference = QStringLiteral("Patient/") + found["entry"][0]["resource"]["id"].toString();
                auto answers = std::make_shared<int>(0);
                for (const QString& query :
                     {FileImport::measuresQuery(reference, c.exam), FileImport::bloodQuery(reference, c.exam)})
                    getJson(network, query, [answers, done](const QJsonObject& bundle) {
                        benchmark::DoNotOptimize(bundle);
                        if (++*answers == 2)
                            done();
                    });
            });
        });
        state.SetIterationTime(ms / 1000);
    }
}

// Each round sends the consultation to a server emptied first, out of the round's time,
// so that every round of the program and of the floor meets the same server: a memory
// repository slows as it fills.
void program_send(benchmark::State& state)
{
    PatientFileExchange exchange(PatientFileSettings::from(server->base(), ippSystem, {}, QStringLiteral("30")));
    double longest = 0;
    const valdorane::Consultation c = consultation();
    for (auto _ : state) {
        server->reset();
        BlockProbe probe;
        const double ms = timed([&](const std::function<void()>& done) {
            QObject::connect(&exchange, &PatientFileExchange::sent, &exchange, [&](const auto& outcome) {
                QObject::disconnect(&exchange, &PatientFileExchange::sent, nullptr, nullptr);
                if (outcome.delivery != PatientFileExchange::Delivery::Sent)
                    state.SkipWithError("not sent");
                done();
            });
            exchange.send(
                ConsultationSending::prepare(c, valdorane::ConsultationResults::of(c, format), format, ippSystem));
        });
        longest = std::max(longest, probe.longestMs());
        state.SetIterationTime(ms / 1000);
    }
    state.counters["block_ms"] = longest;
}

void floor_send(benchmark::State& state)
{
    QNetworkAccessManager network;
    const valdorane::Consultation c = consultation();
    const QByteArray bundle =
        ConsultationSending::prepare(c, valdorane::ConsultationResults::of(c, format), format, ippSystem).bundle;
    for (auto _ : state) {
        server->reset();
        const double ms = timed([&](const std::function<void()>& done) {
            QNetworkRequest request{QUrl(server->base())};
            request.setRawHeader("Accept", "application/fhir+json");
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/fhir+json"));
            QNetworkReply* reply = network.post(request, bundle);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, &state, done] {
                reply->deleteLater();
                if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
                    state.SkipWithError("not sent");
                benchmark::DoNotOptimize(QJsonDocument::fromJson(reply->readAll()));
                done();
            });
        });
        state.SetIterationTime(ms / 1000);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    FhirServer fhir;
    if (const QString why = fhir.start(); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 77;
    }
    server = &fhir;
    seed();
    for (const auto& [name, function] : {std::pair{"find_and_take/program", &program_find_and_take},
                                         std::pair{"find_and_take/floor", &floor_find_and_take},
                                         std::pair{"send/program", &program_send},
                                         std::pair{"send/floor", &floor_send}})
        benchmark::RegisterBenchmark(name, function)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server = nullptr;
    return 0;
}
