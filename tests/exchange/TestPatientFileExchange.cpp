// SPDX-License-Identifier: GPL-3.0-or-later
#include "FhirServer.h"
#include "SampleConsultation.h"

#include "exchange/ConsultationSending.h"
#include "exchange/FhirClient.h"
#include "exchange/PatientFileExchange.h"
#include "exchange/PatientFileSettings.h"
#include "qtsupport/QtNumberFormat.h"
#include "record/RecordCodes.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using Delivery = PatientFileExchange::Delivery;
using Kind = FhirAnswer::Kind;

// QSignalSpy keeps each signal argument in a QVariant, and waitFor() reads it back with
// value<Outcome>(). That needs each of the three outcome types declared as a metatype here and
// registered at run time in initTestCase(). A new outcome type waited for in these tests needs
// both steps.
Q_DECLARE_METATYPE(PatientFileExchange::Searched)
Q_DECLARE_METATYPE(PatientFileExchange::Imported)
Q_DECLARE_METATYPE(PatientFileExchange::Delivered)

namespace {

// One identifier system shared by the patients created on the server, the exchange's settings, the
// search query and the prepared sending. They must agree: a patient filed under another system
// would not be found by its IPP.
const QString ippSystem = QStringLiteral("urn:oid:1.2.250.1.71.4.2.7");

// Builds the least a test patient needs: one identifier under ippSystem, one name with a single
// given-name string, and an ISO birth date. "Jeanne Marie" therefore goes in as one given name,
// not two. Nothing reaches the server until the result is passed to create().
QJsonObject
patient(const QString& ipp, const QString& family, const QString& given, const QString& birth, const QString& gender)
{
    return {{"resourceType", "Patient"},
            {"identifier", QJsonArray{QJsonObject{{"system", ippSystem}, {"value", ipp}}}},
            {"name", QJsonArray{QJsonObject{{"family", family}, {"given", QJsonArray{given}}}}},
            {"birthDate", birth},
            {"gender", gender}};
}

// Builds one measured value for the patient whose reference create() returned as subject. The unit
// string serves both as the displayed unit and as the UCUM code, so tests must write it in UCUM
// form, such as "[lb_av]" or "10*9/L". The date may be a day alone or a full time with its offset.
// The status is "final" unless a test wants a result that the import must leave out.
QJsonObject observation(const QString& subject,
                        const char* loinc,
                        double value,
                        const QString& unit,
                        const QString& date,
                        const QString& status = QStringLiteral("final"))
{
    return {{"resourceType", "Observation"},
            {"status", status},
            {"code", QJsonObject{{"coding", QJsonArray{QJsonObject{{"system", "http://loinc.org"}, {"code", loinc}}}}}},
            {"subject", QJsonObject{{"reference", subject}}},
            {"effectiveDateTime", date},
            {"valueQuantity",
             QJsonObject{{"value", value}, {"unit", unit}, {"system", "http://unitsofmeasure.org"}, {"code", unit}}}};
}

} // namespace

// The exchange with a real FHIR R4 server started on the loopback (Medplum's router,
// every resource validated against R4): the patient found, the file's weighings and
// results brought in, the consultation sent, and each way a sending can fail told for
// what it is — never sent when it is not, never written twice.
class TestPatientFileExchange : public QObject {
    Q_OBJECT

    FhirServer m_server;
    // The settings go in at construction, so a test that needs another address, time limit or
    // authority replaces the whole object through connectTo(). Pointers or spies taken on the
    // previous exchange do not survive that.
    std::unique_ptr<PatientFileExchange> m_exchange;

    // Gives settings that are known to be usable, or ends the run with the reason they were
    // refused. qFatal is used because QVERIFY returns without a value and so cannot stand in a
    // function that returns one.
    PatientFileSettings
    settings(const QString& base, const QString& timeout = QStringLiteral("10"), const QString& ca = {})
    {
        // from() takes the authority before the timeout, the reverse of this helper's own
        // parameters. Both are QStrings, so swapping them would still compile.
        PatientFileSettings s = PatientFileSettings::from(base, ippSystem, ca, timeout);
        if (!s.usable())
            qFatal("settings refused: %s", qPrintable(s.unusable));
        return s;
    }
    void connectTo(const PatientFileSettings& s) { m_exchange = std::make_unique<PatientFileExchange>(s); }

    // Runs the event loop until the signal comes, then returns the first argument of its first
    // emission. The spy is created after the request was started, so this relies on the outcome
    // being emitted later from the event loop; one emitted inside the call that starts the request
    // would be missed. No outcome within the timeout, in milliseconds, aborts the whole run rather
    // than failing one test.
    template <typename Outcome, typename Signal> Outcome waitFor(Signal signal, int timeout = 20000)
    {
        QSignalSpy spy(m_exchange.get(), signal);
        if (!spy.wait(timeout))
            qFatal("no outcome");
        return spy.first().first().template value<Outcome>();
    }

    // Does both halves of a search: the consultation's identity is turned into a query, then the
    // query is sent and its outcome awaited. Where the identity gives no query, the run ends with
    // the reason. It overloads the test slot of the same name but is declared outside the slots,
    // so QtTest does not run it as a test.
    PatientFileExchange::Searched search(const valdorane::Consultation& c)
    {
        QString why;
        const std::optional<QString> query = PatientSearch::query(c, ippSystem, &why);
        if (!query)
            qFatal("no query: %s", qPrintable(why));
        m_exchange->search(*query);
        return waitFor<PatientFileExchange::Searched>(&PatientFileExchange::searched);
    }

    // A consultation of DUPONT Jeanne, IPP 5001, on 31/12/2026.
    static printtest::SampleConsultation sample()
    {
        // Each call gives a fresh consultation, so a test may change its own freely. The exam date
        // is the reference point for the periods the import tests count back from: 30 days before
        // it is 01/12/2026.
        printtest::SampleConsultation s;
        s.set({{"EditNOM", "DUPONT"},
               {"EditPRENOM", "Jeanne"},
               {"EditNAISSANCE", "12/04/1938"},
               {"EditEXAMEN", "31/12/2026"}});
        s.consultation.ipp = "5001";
        // The results must be calculated after the fields are set, since send() prepares the
        // sending from both the consultation and its results. A test that changes a field
        // afterwards has to call this again.
        s.calculated();
        return s;
    }
    // Prepares and sends in one go, then blocks until the final outcome, which may include the
    // check made after a lost answer. A test that has to act while the sending is under way, as
    // token() does, cannot use it.
    PatientFileExchange::Delivered send(const printtest::SampleConsultation& s, int timeout = 20000)
    {
        m_exchange->send(ConsultationSending::prepare(s.consultation, s.results, QtNumberFormat::system(), ippSystem));
        return waitFor<PatientFileExchange::Delivered>(&PatientFileExchange::sent, timeout);
    }
    // Asks the server itself how many Encounters carry this consultation's identifier, as a
    // "system|value" search, so that what the exchange reports can be compared with what was
    // really written. A missing "total" also reads as 0, so a count of 0 does not by itself prove
    // that the search was answered.
    int encountersOf(const valdorane::Consultation& c)
    {
        return m_server
            .get(QStringLiteral("Encounter?identifier=") +
                 QString::fromStdString(valdorane::RecordCodes::consultationSystem()) + u'|' +
                 QString::fromStdString(c.identifier))[QLatin1String("total")]
            .toInt();
    }

private slots:
    // Runs once, before the other tests. A QSKIP here skips every test of the class, so a machine
    // where the server cannot be started reports skipped tests, not failures.
    void initTestCase()
    {
        qRegisterMetaType<PatientFileExchange::Searched>();
        qRegisterMetaType<PatientFileExchange::Imported>();
        qRegisterMetaType<PatientFileExchange::Delivered>();
        if (const QString why = m_server.start(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    // QtTest calls this before each test and before each row of a data-driven one. The tests count
    // POSTs, patients and Encounters in absolute numbers, so they depend on the server being reset
    // each time. The new exchange also keeps one test's token and connections out of the next.
    void init()
    {
        m_server.reset();
        connectTo(settings(m_server.base()));
    }

    // The rows are read against the patients created in search(). 1001 and 1002 share a surname
    // that differs only in case, and "Jeanne" is the start of 1002's given name, so a search by
    // name finds both until the birth date 12/04/1938 leaves 1001 alone.
    void search_data()
    {
        QTest::addColumn<QString>("ipp");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QStringList>("found"); // the IPPs, in any order
        QTest::addColumn<bool>("tooMany");
        // The surname given matches no patient. Finding 1002 all the same shows that an IPP, when
        // present, decides the search alone.
        QTest::newRow("by IPP, the name ignored") << "1002"
                                                  << "AUTRE"
                                                  << ""
                                                  << "" << QStringList{"1002"} << false;
        QTest::newRow("by name and birth date") << ""
                                                << "Dupont"
                                                << "Jeanne"
                                                << "12/04/1938" << QStringList{"1001"} << false;
        // The birth date is what an empty date mask leaves: slashes and spaces. It has to count as
        // no date; taken as a criterion, it would stop the two patients from being found.
        QTest::newRow("by name: several") << ""
                                          << "DUPONT"
                                          << "Jeanne"
                                          << "  /  /    " << QStringList{"1001", "1002"} << false;
        QTest::newRow("none") << ""
                              << "INCONNU"
                              << ""
                              << "" << QStringList{} << false;
        QTest::newRow("unknown IPP") << "9999"
                                     << ""
                                     << ""
                                     << "" << QStringList{} << false;
        // The list of IPPs stays empty because search() returns before comparing it when too many
        // patients match.
        QTest::newRow("too many") << ""
                                  << "LEGRAND"
                                  << ""
                                  << "" << QStringList{} << true;
    }
    void search()
    {
        QFETCH(QString, ipp);
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        QFETCH(QString, birth);
        QFETCH(QStringList, found);
        QFETCH(bool, tooMany);
        m_server.create(patient("1001", "DUPONT", "Jeanne", "1938-04-12", "female"));
        m_server.create(patient("1002", "Dupont", "Jeanne Marie", "1941-02-01", "female"));
        m_server.create(patient("1003", "MARTIN", "Paul", "1950-06-30", "male"));
        // The bound is inclusive, so this creates maxMatches + 1 patients of the same name, one
        // more than a search may return. Their IPPs start at 2000, clear of the three patients
        // above.
        for (int i = 0; i <= PatientSearch::maxMatches; ++i)
            m_server.create(patient(QString::number(2000 + i), "LEGRAND", "Louis", "1940-01-01", "male"));

        printtest::SampleConsultation s;
        s.set({{"EditNOM", surname}, {"EditPRENOM", firstName}, {"EditNAISSANCE", birth}});
        s.consultation.ipp = ipp.toStdString();
        const PatientFileExchange::Searched outcome = search(s.consultation);
        // Checked first, because a failed search would also have no matches and the rows that
        // expect nobody would pass for the wrong reason.
        QVERIFY2(!outcome.failure.failed, qPrintable(outcome.failure.answer.reason));
        QCOMPARE(outcome.found.tooMany, tooMany);
        if (tooMany)
            return;
        QStringList ipps;
        for (const PatientMatch& m : outcome.found.matches)
            ipps << m.ipp;
        // Only the list found is sorted, so the expected lists in search_data() must be written in
        // ascending order.
        ipps.sort();
        QCOMPARE(ipps, found);
    }

    // "Choisir": the identity is the server's, opened, and the consultation tied to it.
    void choose()
    {
        const QString reference = m_server.create(patient("1002", "Dupont", "Jeanne Marie", "1941-02-01", "female"));
        printtest::SampleConsultation s;
        // What was typed differs from the server's patient on purpose: surname in lower case, no
        // first name, the other sex. Each field compared below can therefore only be right if
        // choose() replaced it.
        s.set({{"EditNOM", "dupont"}, {"EditPRENOM", ""}, {"COMBOSEX", "Masculin"}});
        s.consultation.ipp = "1002";
        const PatientFileExchange::Searched outcome = search(s.consultation);
        // Guards the call to first() below, which must not be made on an empty list.
        QCOMPARE(outcome.found.matches.size(), 1);
        PatientSearch::choose(s.consultation, outcome.found.matches.first());
        const valdorane::Consultation& c = s.consultation;
        QCOMPARE(QString::fromStdString(c.surname), "Dupont");
        QCOMPARE(QString::fromStdString(c.firstName), "Jeanne Marie");
        // The server's ISO date 1941-02-01 becomes the day/month/year text of the form.
        QCOMPARE(QString::fromStdString(c.birthText), "01/02/1941");
        QCOMPARE(QString::fromStdString(c.text(valdorane::Input::COMBOSEX)), "Féminin");
        // The value must also be marked as Opened, which sets it apart from one Entered by hand or
        // brought in FromFile.
        QCOMPARE(c.origin(valdorane::Input::COMBOSEX).kind, valdorane::Origin::Opened);
        QCOMPARE(QString::fromStdString(c.patientReference), reference);
    }

    // The file's weighings of six months and its latest results of 30 days, converted
    // to the fields' units; what is older, not final or outside bounds left and said.
    void import()
    {
        const QString p = m_server.create(patient("1001", "DUPONT", "Jeanne", "1938-04-12", "female"));
        const QString other = m_server.create(patient("1009", "AUTRE", "Anne", "1940-01-01", "female"));
        m_server.create(observation(p, "29463-7", 62, "kg", "2026-11-30T09:00:00+01:00"));
        // 140 pounds at 0.4536 kg make 63.5 kg, expected below as "64". The height measured on the
        // same day, 1.62 m, joins this weighing as "162".
        m_server.create(observation(p, "29463-7", 140, "[lb_av]", "2026-09-15"));
        // Too old for the six months before 31/12/2026. Unlike the other values left out, it is
        // not mentioned in the summary at all, as the last check of the test requires.
        m_server.create(observation(p, "29463-7", 70, "kg", "2026-03-01")); // beyond six months
        m_server.create(observation(p, "29463-7", 61, "kg", "2026-12-10", "entered-in-error"));
        m_server.create(observation(p, "8302-2", 1.62, "m", "2026-09-15"));
        m_server.create(observation(p, "1751-7", 2.9, "g/dL", "2026-12-30"));
        m_server.create(observation(p, "1751-7", 35, "g/L", "2026-12-20"));    // an earlier one of the 30 days
        // The most recent albumin, but outside the field's 1 to 200 g/l. The import must fall back
        // to the one of 30/12, 2.9 g/dL or 29 g/l, rather than leave the field without a value.
        m_server.create(observation(p, "1751-7", 500, "g/L", "2026-12-31"));   // outside the field's bounds
        m_server.create(observation(p, "14338-8", 22, "mg/dL", "2026-12-28")); // prealbumin
        m_server.create(observation(p, "1988-5", 12, "mg/L", "2026-10-01"));   // CRP, 91 days before
        m_server.create(observation(p, "2685-6", 900, "mg/L", "2026-12-29", "entered-in-error"));
        m_server.create(observation(p, "3034-6", 2.4, "g/L", "2026-12-29", "preliminary"));
        // 1.5 × 10⁹ per litre is 1500 per mm3, the field's unit. The percentage of 29/12 is more
        // recent but cannot be converted, so this older count must win.
        m_server.create(observation(p, "26474-7", 1.5, "10*9/L", "2026-12-27"));
        m_server.create(observation(p, "26474-7", 20, "%", "2026-12-29")); // no unit of the field
        // Final, recent and within bounds: only its subject keeps it out. The patient's own
        // transferrin is preliminary, so the field must stay untouched, and a search that forgot
        // the subject would show there.
        m_server.create(observation(other, "3034-6", 2.0, "g/L", "2026-12-29"));

        printtest::SampleConsultation s = sample();
        // import() only collects what the server holds and reports it; the consultation changes
        // when FileImport::apply() is called on the result. The exam date passed here is the one
        // the periods are counted back from.
        m_exchange->import(p, s.consultation.exam, QtNumberFormat::system());
        const auto outcome = waitFor<PatientFileExchange::Imported>(&PatientFileExchange::imported);
        QVERIFY2(!outcome.failure.failed, qPrintable(outcome.failure.answer.reason));
        FileImport::apply(outcome.result, s.consultation);
        const valdorane::Consultation& c = s.consultation;
        using valdorane::Input;
        const auto text = [&](Input input) { return QString::fromStdString(c.text(input)); };
        QCOMPARE(text(Input::EDITALBUMINE), "29");
        QCOMPARE(text(Input::EDITPREALBUMINE), "220");
        QCOMPARE(text(Input::EDITLYMPHOCYTES), "1500");
        // Measured on 15/09/2026, more than 30 days before the exam: the height follows the six
        // months of the weighings, not the 30 days of the blood results.
        QCOMPARE(text(Input::EDITTAILLE), "162");
        // A value brought in keeps its trace: where it came from, the date of the measure and the
        // Observation it was read from. The fields left out are checked by the same origin, which
        // must still be Entered.
        const valdorane::ValueOrigin& albumin = c.origin(Input::EDITALBUMINE);
        QCOMPARE(albumin.kind, valdorane::Origin::FromFile);
        QCOMPARE(albumin.measured, (valdorane::CivilDate{2026, 12, 30}));
        QVERIFY(QString::fromStdString(albumin.source).startsWith("Observation/"));
        // Neither the CRP of 91 days, nor what was not final, nor another patient's.
        for (const Input left : {Input::EDITREACTIVE, Input::EDITMUCOIDE, Input::EDITTRANSFERRINE})
            QCOMPARE(c.origin(left).kind, valdorane::Origin::Entered);
        // Of the four weighings of this patient, the one of March is too old and the one of 10/12
        // was entered in error. The two left are ordered from the oldest to the most recent.
        QCOMPARE(c.earlier.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(c.earlier[0].examText), "15/09/2026");
        QCOMPARE(QString::fromStdString(c.earlier[0].weightText), "64");
        QCOMPARE(QString::fromStdString(c.earlier[0].heightText), "162");
        QCOMPARE(QString::fromStdString(c.earlier[1].weightText), "62");

        // The summary names both what was taken and what was left, with the reason. A converted
        // value is followed by the server's own in brackets, as in 29 g/l (2,9 g/dL). A value
        // refused for its status, bounds or unit is shown in the unit the server gave.
        const QString summary = FileImport::summary(outcome.result);
        for (const char* line : {"Albumine sérique 29 g/l (2,9 g/dL) du 30/12/2026",
                                 "Pré albumine plasmatique 220 mg/l (22 mg/dL) du 28/12/2026",
                                 "Pesée 64 kg (140 [lb_av]) du 15/09/2026",
                                 "C réactive protéine 12 mg/l du 01/10/2026 : plus de 30 jours avant l'examen",
                                 "Orosomucoïde 900 mg/L du 29/12/2026 : saisi par erreur",
                                 "Transferrine plasmatique 2,4 g/L du 29/12/2026 : résultat non validé (preliminary)",
                                 "Albumine sérique 500 g/L du 31/12/2026 : hors des limites du champ (1 à 200 g/l)",
                                 "Lymphocytes sanguins 20 % du 29/12/2026 : unité « % » non convertible en /mm3"})
            QVERIFY2(summary.contains(QString::fromUtf8(line)), qPrintable(summary));
        QVERIFY2(!summary.contains("70 kg"), qPrintable(summary));
    }

    // A file longer than a page of the server's answer is read to its last page: the
    // oldest weighings, which decide the loss over six months, come last.
    void importReadsEveryPage()
    {
        const QString p = m_server.create(patient("1001", "DUPONT", "Jeanne", "1938-04-12", "female"));
        const QDate exam(2026, 12, 31);
        QJsonArray entries;
        // Wraps an observation as a transaction entry, so that the 240 are created by a single
        // request rather than one call each.
        const auto add = [&](const QJsonObject& o) {
            entries.append(
                QJsonObject{{"resource", o}, {"request", QJsonObject{{"method", "POST"}, {"url", "Observation"}}}});
        };
        // 90 days weighed morning and evening, 60 of them measured too: 240 observations.
        for (int day = 1; day <= 90; ++day) {
            const QString date = exam.addDays(-day).toString(Qt::ISODate);
            add(observation(p, "29463-7", 61, "kg", date + "T08:00:00+01:00"));
            // Integer division: days 1 to 9 before the exam weigh 60 kg and day 90 weighs 69 kg.
            // The morning weighing is always 61 kg, so the 69 expected for the oldest day can only
            // come from the evening one.
            const int kilos = 60 + day / 10; // 69 kg three months ago
            add(observation(p, "29463-7", kilos, "kg", date + "T18:00:00+01:00"));
            if (day <= 60)
                add(observation(p, "8302-2", 162, "cm", date));
        }
        const QJsonObject answer =
            m_server.post({{"resourceType", "Bundle"}, {"type", "transaction"}, {"entry", entries}});
        // Confirms that the whole set was stored, 180 weighings and 60 heights, before the import
        // is judged on it.
        QCOMPARE(answer["entry"].toArray().size(), 240);

        printtest::SampleConsultation s = sample();
        m_exchange->import(p, s.consultation.exam, QtNumberFormat::system());
        const auto outcome = waitFor<PatientFileExchange::Imported>(&PatientFileExchange::imported);
        QVERIFY2(!outcome.failure.failed, qPrintable(outcome.failure.answer.reason));
        // Nothing may be reported as unread: the search stays well under the limit of pages, so it
        // must be followed to its end.
        QVERIFY2(outcome.result.unread.isEmpty(), qPrintable(outcome.result.unread.join(u'\n')));
        FileImport::apply(outcome.result, s.consultation);
        const valdorane::Consultation& c = s.consultation;
        // 180 weighings give 90 entries, one for each day, the evening one being kept. The oldest
        // is 90 days before 31/12/2026, which is 02/10/2026; it would be missing if reading
        // stopped at the first page.
        QCOMPARE(c.earlier.size(), std::size_t(90));
        QCOMPARE(QString::fromStdString(c.earlier.front().examText), "02/10/2026");
        QCOMPARE(QString::fromStdString(c.earlier.front().weightText), "69");
        QStringList later;
        for (const QJsonValue r : m_server.requests())
            if (r["url"].toString().contains("_offset="))
                later << r["url"].toString();
        // Exactly one request carries an offset: the 240 measures need a second page and no third.
        // If the page size changes, the number of observations above has to be chosen again, or
        // the test no longer crosses a page.
        QCOMPARE(later.size(), 1);
    }

    // Pages left unread are said: the address of another server by its host alone,
    // nothing of the search it carries.
    void unreadPagesAreSaid()
    {
        // The result is made by hand, without the server, to reach the two reasons for stopping:
        // the limit of pages was met, with no address given, or the next page lies at another
        // address.
        FileImport::Result result;
        result.unread << FileImport::unreadLine(FileImport::Search::Measures, FileImport::maxPages)
                      << FileImport::unreadLine(FileImport::Search::Blood,
                                                1,
                                                "https://interne:8080/fhir/Observation?subject=Patient/12&_offset=200");
        const QString summary = FileImport::summary(result);
        QVERIFY2(summary.contains("Non lus :\n  • Pesées et tailles : la recherche compte plus de 25 pages ; les "
                                  "suivantes n'ont pas été lues.\n"),
                 qPrintable(summary));
        QVERIFY2(summary.contains("  • Résultats biologiques : la suite de la recherche est donnée à une autre adresse "
                                  "(https://interne:8080) que celle du serveur du dossier patient ; elle n'a pas été "
                                  "lue."),
                 qPrintable(summary));
        // The next page's address names the patient in its query, and the summary must not repeat
        // it.
        QVERIFY(!summary.contains("Patient/12"));
    }

    // A search's next page is asked only of the configured server, under its base.
    void nextPageOnlyUnderTheBase_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("relative"); // "-": not followed
        const QString page = QStringLiteral("?_count=200&_offset=200");
        QTest::newRow("under the base") << "https://fhir.example.org/fhir/R4/Observation" + page
                                        << "Observation" + page;
        // A server may page through its base address with a query alone. What remains after the
        // base is then only the query, with no resource name.
        QTest::newRow("the base itself") << "https://fhir.example.org/fhir/R4?_getpages=a1b2"
                                         << "?_getpages=a1b2";
        // Port 443 is the default of https and host names ignore case, so this is the same server
        // although the text differs.
        QTest::newRow("default port given") << "https://FHIR.example.org:443/fhir/R4/Observation"
                                            << "Observation";
        // The query must come back exactly as given: decoding %7C or %2F and encoding again could
        // change what the server is asked.
        QTest::newRow("encoding kept")
            << "https://fhir.example.org/fhir/R4/Observation?code=http%3A%2F%2Floinc.org%7C1751-7"
            << "Observation?code=http%3A%2F%2Floinc.org%7C1751-7";
        QTest::newRow("another host") << "https://fhir.example.net/fhir/R4/Observation"
                                      << "-";
        QTest::newRow("another port") << "https://fhir.example.org:8443/fhir/R4/Observation"
                                      << "-";
        QTest::newRow("plain http") << "http://fhir.example.org/fhir/R4/Observation"
                                    << "-";
        QTest::newRow("a login") << "https://moi@fhir.example.org/fhir/R4/Observation"
                                 << "-";
        // The address begins with the same characters as the base but leaves its path: "R4x" is
        // another folder. A plain comparison of prefixes would accept it, so the match has to end
        // at a slash, a query or the end of the path.
        QTest::newRow("beside the base") << "https://fhir.example.org/fhir/R4x/Observation"
                                         << "-";
        // The text starts under the base, but resolving ".." leads out of it. The next row does
        // the same with the dots percent-encoded.
        QTest::newRow("out by dots") << "https://fhir.example.org/fhir/R4/../admin/Observation"
                                     << "-";
        QTest::newRow("out by encoded dots") << "https://fhir.example.org/fhir/R4/%2e%2e/admin"
                                             << "-";
        QTest::newRow("relative") << "Observation?_offset=200"
                                  << "-";
        QTest::newRow("not an address") << "https://fhir.example.org:port/fhir/R4"
                                        << "-";
    }
    void nextPageOnlyUnderTheBase()
    {
        QFETCH(QString, link);
        QFETCH(QString, relative);
        const FhirClient client(settings(QStringLiteral("https://fhir.example.org/fhir/R4/")));
        const std::optional<QString> followed = client.underBase(link);
        // underBase() returns no value for a link that must not be followed. "-" stands for that
        // here, so that it cannot be mistaken for an empty relative address.
        QCOMPARE(followed.value_or(QStringLiteral("-")), relative);
    }

    // Sent as one transaction; sent again after a change, the server holds one
    // Encounter of the consultation and its latest observations only.
    void sendAndSendAgain()
    {
        printtest::SampleConsultation s = sample();
        PatientFileExchange::Delivered outcome = send(s);
        QCOMPARE(outcome.delivery, Delivery::Sent);
        QVERIFY(!outcome.afterCheck);
        // The server starts with no patient, so the first sending creates one and reports its
        // reference.
        QVERIFY(outcome.patientReference.startsWith("Patient/"));
        QCOMPARE(encountersOf(s.consultation), 1);

        s.set("EDITALBUMINE", "31");
        // The reference is carried over to the second sending, which must attach to the same
        // patient: the Patient total is still 1 below.
        s.consultation.patientReference = outcome.patientReference.toStdString();
        s.calculated();
        outcome = send(s);
        QCOMPARE(outcome.delivery, Delivery::Sent);
        QCOMPARE(encountersOf(s.consultation), 1);
        QCOMPARE(m_server.get("Patient")[QLatin1String("total")].toInt(), 1);
        const QJsonObject albumins = m_server.get("Observation?code=http://loinc.org|1751-7");
        // One albumin, and it is the new one: the second sending replaces the observations of the
        // first instead of adding to them.
        QCOMPARE(albumins[QLatin1String("total")].toInt(), 1);
        QCOMPARE(albumins["entry"][0]["resource"]["valueQuantity"]["value"].toDouble(), 31.0);
    }

    // What the server or the network answered, told for what it is; each time the
    // transaction was written once, and the server holds it only when told sent.
    void failures_data()
    {
        QTest::addColumn<QJsonArray>("faults");
        // The enums travel as int, which QtTest can store and print without further registration;
        // failures() compares them as int too.
        QTest::addColumn<int>("delivery");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("afterCheck");
        QTest::addColumn<QString>("reason");
        // Limits each fault to a POST on the base address itself, which is where the transaction
        // goes. The search made afterwards to check its arrival is another request and is answered
        // normally.
        const auto fault = [](QJsonObject f) {
            f["method"] = "POST";
            f["path"] = "^/fhir/R4$";
            return QJsonArray{f};
        };
        QTest::newRow("500") << fault({{"status", 500}, {"text", "base de données indisponible"}})
                             << int(Delivery::NotSent) << int(Kind::Refused) << false << "base de données indisponible";
        QTest::newRow("422") << fault({{"status", 422}, {"text", "Encounter.period : date invalide"}})
                             << int(Delivery::NotSent) << int(Kind::Refused) << false
                             << "Encounter.period : date invalide";
        QTest::newRow("403") << fault({{"status", 403}, {"text", "droits insuffisants"}}) << int(Delivery::NotSent)
                             << int(Kind::Forbidden) << false << "droits insuffisants";
        // The server does the work and then drops the connection. The answer's kind stays Lost,
        // but the check finds the Encounter, so the delivery is Sent. In the next row the
        // connection is dropped before the work, the check finds nothing, and the same kind of
        // answer ends as NotSent.
        QTest::newRow("answer lost after the work")
            << fault({{"close", "after"}}) << int(Delivery::Sent) << int(Kind::Lost) << true << "";
        QTest::newRow("closed before the work")
            << fault({{"close", "before"}}) << int(Delivery::NotSent) << int(Kind::Lost) << true << "";
    }
    void failures()
    {
        QFETCH(QJsonArray, faults);
        QFETCH(int, delivery);
        QFETCH(int, kind);
        QFETCH(bool, afterCheck);
        QFETCH(QString, reason);
        // The sending's connection comes after others were used and kept alive.
        printtest::SampleConsultation s = sample();
        search(s.consultation);
        // Set after the search, so that the connection is already open and in use when the fault
        // strikes the sending.
        m_server.faults(faults);
        const PatientFileExchange::Delivered outcome = send(s);
        QCOMPARE(int(outcome.delivery), delivery);
        QCOMPARE(int(outcome.answer.kind), kind);
        QCOMPARE(outcome.afterCheck, afterCheck);
        // An empty expected reason matches any text, so the two rows with a dropped connection do
        // not check the wording.
        QVERIFY2(outcome.answer.reason.contains(reason), qPrintable(outcome.answer.reason));
        // A dropped connection must not make the transaction go out a second time; the check that
        // follows is a search, not another POST.
        QCOMPARE(m_server.count("POST"), 1);
        QCOMPARE(encountersOf(s.consultation), delivery == int(Delivery::Sent) ? 1 : 0);
    }

    // A server that stalls past the bound: its arrival is asked, and stays unknown when
    // it is not there yet: it may still come, as it does here.
    void stalled()
    {
        // The limit is 1 second while the server holds the transaction for 2.5 seconds, so the
        // client gives up before the work is done.
        connectTo(settings(m_server.base(), QStringLiteral("1")));
        m_server.faults({QJsonObject{{"method", "POST"}, {"path", "^/fhir/R4$"}, {"delay", 2500}}});
        printtest::SampleConsultation s = sample();
        const PatientFileExchange::Delivered outcome = send(s);
        // The check finds no Encounter, yet the outcome is not NotSent as it is for a closed
        // connection: after a timeout the server may still be working on the request.
        QCOMPARE(outcome.delivery, Delivery::Unconfirmed);
        QCOMPARE(outcome.answer.kind, Kind::TimedOut);
        QVERIFY(outcome.afterCheck);
        // Asks the server repeatedly, for up to 10 seconds, until the delayed transaction has
        // arrived. This is what justifies leaving the outcome unconfirmed.
        QTRY_COMPARE_WITH_TIMEOUT(encountersOf(s.consultation), 1, 10000);
        QCOMPARE(m_server.count("POST"), 1);
    }

    void unreachable()
    {
        // Starting a server and killing it gives an address that was valid a moment ago and where
        // nothing listens any more. The shared server keeps running for the other tests.
        FhirServer stopped;
        if (const QString why = stopped.start(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString base = stopped.base();
        stopped.kill();
        connectTo(settings(base));
        const PatientFileExchange::Delivered outcome = send(sample());
        // No connection was made, so nothing can have been written and the answer is definite,
        // unlike after a timeout.
        QCOMPARE(outcome.delivery, Delivery::NotSent);
        QCOMPARE(outcome.answer.kind, Kind::Unreachable);
    }

    // 401 with its Bearer challenge: the token is asked, once; a wrong one is asked
    // again; the transaction is carried out once, with the right one.
    void token()
    {
        FhirServer guarded;
        if (const QString why = guarded.start({QStringLiteral("jeton-7781"), false}); !why.isEmpty())
            QSKIP(qPrintable(why));
        connectTo(settings(guarded.base()));
        QSignalSpy asked(&m_exchange->client(), &FhirClient::tokenNeeded);
        // Both spies are in place before the sending starts. The helper send() would wait for the
        // outcome, which cannot come until this test has answered the request for a token.
        QSignalSpy sent(m_exchange.get(), &PatientFileExchange::sent);
        const printtest::SampleConsultation s = sample();
        m_exchange->send(ConsultationSending::prepare(s.consultation, s.results, QtNumberFormat::system(), ippSystem));
        QVERIFY(asked.wait(10000));
        // The flag tells a first request for a token (false) from one made because the token given
        // was refused (true).
        QCOMPARE(asked.last().first().toBool(), false);
        // Giving a token is enough to resume: the pending transaction goes out again without
        // another call to send().
        m_exchange->client().setToken("faux");
        QVERIFY(asked.wait(10000));
        QCOMPARE(asked.last().first().toBool(), true);
        m_exchange->client().setToken("jeton-7781");
        QVERIFY(sent.wait(10000));
        QCOMPARE(sent.first().first().value<PatientFileExchange::Delivered>().delivery, Delivery::Sent);
        QCOMPARE(asked.size(), 2);
        const QJsonArray requests = guarded.requests();
        QStringList tokens;
        for (const QJsonValue r : requests)
            tokens << r[QLatin1String("token")].toString();
        // The whole exchange took three requests: one without a token, one with the wrong token
        // and one accepted. The right token is therefore not asked for or tried more than once.
        QCOMPARE(tokens, (QStringList{"missing", "wrong", "ok"}));
    }

    // Over https: a certificate of an authority the machine does not trust is refused
    // and nothing leaves; the hospital's authority, configured, is trusted.
    void certificates()
    {
        FhirServer secure;
        if (const QString why = secure.start({QString(), true}); !why.isEmpty())
            QSKIP(qPrintable(why));
        // No authority is configured here, so only those the machine trusts count, and the test
        // server's is not among them.
        connectTo(settings(secure.base()));
        PatientFileExchange::Delivered outcome = send(sample());
        QCOMPARE(outcome.delivery, Delivery::NotSent);
        QCOMPARE(outcome.answer.kind, Kind::CertificateRefused);
        // The refusal comes while the secure connection is being set up, before the consultation
        // is sent: the server has received no POST.
        QCOMPARE(secure.count("POST"), 0);

        // The timeout is the helper's default, written out only to reach the authority parameter.
        // A new exchange is built because the settings are fixed at construction.
        connectTo(settings(secure.base(), QStringLiteral("10"), secure.authority()));
        outcome = send(sample());
        QCOMPARE(outcome.delivery, Delivery::Sent);
    }
};

// Provides a main() with a QCoreApplication: the event loop that the network and the spies need,
// without a display. The .moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestPatientFileExchange)
#include "TestPatientFileExchange.moc"
