// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxAnswerer.h"
#include "ProgramUnderTest.h"
#include "SampleConsultation.h"
#include "SheetTexts.h"

#include "widgets/FlatEdit.h"
#include "widgets/FlatRadioButton.h"
#include "widgets/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QTest>

#include <memory>

using printtest::compareTexts;
using printtest::SampleConsultation;
using printtest::sheetTexts;
using printtest::Texts;
using valdorane::ResultChart;

namespace {

// The texts of a window just started.
Texts startTexts()
{
    return {{"EditNOM", "NUTRITIONNEL"},
            {"EditPRENOM", "Jean"},
            {"EditNAISSANCE", "07/10/1941"},
            {"EditEXAMEN", QDate::currentDate().toString("dd/MM/yyyy")},
            {"COMBOSEX", "Masculin"},
            {"EDITTAILLE", "170"},
            {"EDITPOIDS", "53"},
            {"EDITPOIDS2", "68"},
            {"EDITTRICIPITAL", "12"},
            {"EDITBRACHIALE", "30"},
            {"EDITALBUMINE", "37"},
            {"EDITPREALBUMINE", "280"},
            {"EDITREACTIVE", "4"},
            {"EDITMUCOIDE", "850"},
            {"EDITTRANSFERRINE", "2,85"},
            {"EDITLYMPHOCYTES", "2400"}};
}

const QList<std::pair<QChar, QString>> tickNames{{u'S', QStringLiteral("CheckSARCOPENIE")},
                                                 {u'A', QStringLiteral("CheckAPPORTS")},
                                                 {u'B', QStringLiteral("CheckABSORPTION")},
                                                 {u'G', QStringLiteral("CheckAGRESSION")}};

// A consultation filled without any window: the texts, the answers clicked after
// those selected at start, the ticks by letter and the period.
SampleConsultation filled(const Texts& texts, const QList<int>& clicked, const QString& ticks, int period)
{
    SampleConsultation sample;
    sample.set(startTexts());
    // Only what the user changes is given for the patient.
    sample.consultation.origins = {};
    sample.consultation.answerOrigins = {};
    sample.set(texts);
    for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers())
        sample.consultation.answers[static_cast<std::size_t>(answer.button - 1)] = answer.selectedAtStart;
    for (const int button : clicked)
        sample.select(button);
    valdorane::Consultation& c = sample.consultation;
    c.muscle = ticks.contains(u'S');
    c.reducedIntake = ticks.contains(u'A');
    c.reducedAbsorption = ticks.contains(u'B');
    c.aggression = ticks.contains(u'G');
    c.period = static_cast<valdorane::LossPeriod>(period);
    return sample;
}

} // namespace

// The window writes one consultation as the user changes its controls, and every
// sheet is filled from it and its results: a consultation filled without any window
// gives the same sheets, and a consultation loaded into the window shows as if typed.
class TestConsultation : public QObject, ProgramUnderTest {
    Q_OBJECT

    // The texts, answers, ticks and period into the controls, as the user changes them.
    void enter(const Texts& texts, const QList<int>& clicked, const QString& ticks, int period)
    {
        for (auto i = texts.begin(); i != texts.end(); ++i) {
            if (i.key() == QLatin1String("COMBOSEX")) {
                auto* sex = child<QComboBox>(i.key());
                sex->setCurrentIndex(sex->findText(i.value()));
            } else {
                child<QLineEdit>(i.key())->setText(i.value());
            }
        }
        for (const int button : clicked)
            child<FlatRadioButton>(QStringLiteral("FlatRadioButton%1").arg(button))->click();
        showPage("Synthese");
        child<QComboBox>("COMBOPERIODE")->setCurrentIndex(period);
        for (const auto& [letter, name] : tickNames)
            child<QCheckBox>(name)->setChecked(ticks.contains(letter));
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void cleanup() { stopProgram(); }

    void sameSheetsAsTheWindow_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QList<int>>("clicked");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<int>("period");

        QTest::newRow("at start") << Texts{} << QList<int>{} << "" << 0;
        QTest::newRow("every control changed") << Texts{{"EditNOM", "O'HARA"},
                                                        {"EditPRENOM", "Zoé"},
                                                        {"EditNAISSANCE", "29/02/1948"},
                                                        {"EditEXAMEN", "01/03/2026"},
                                                        {"COMBOSEX", "Féminin"},
                                                        {"EDITTAILLE", "158"},
                                                        {"EDITPOIDS", "41"},
                                                        {"EDITPOIDS2", "52"},
                                                        {"EDITTRICIPITAL", "7"},
                                                        {"EDITBRACHIALE", "19"},
                                                        {"EDITALBUMINE", "28"},
                                                        {"EDITPREALBUMINE", "110"},
                                                        {"EDITREACTIVE", "60"},
                                                        {"EDITMUCOIDE", "1500"},
                                                        {"EDITTRANSFERRINE", "1,75"},
                                                        {"EDITLYMPHOCYTES", "900"}}
                                               << QList<int>{1, 4, 8, 11, 15, 18} << "SAG" << 2;
        // Texts the fields can come to hold: a blank date, a number past the bounds.
        QTest::newRow("no birth date, a height past its bound")
            << Texts{{"EditNAISSANCE", "  /  /    "}, {"EDITTAILLE", "300"}, {"EDITPOIDS", "250"}} << QList<int>{2}
            << "B" << 1;
    }
    void sameSheetsAsTheWindow()
    {
        QFETCH(Texts, texts);
        QFETCH(QList<int>, clicked);
        QFETCH(QString, ticks);
        QFETCH(int, period);

        startProgram();
        enter(texts, clicked, ticks, period);
        // Each page as its command opens it, the synthesis last: all three calculated.
        showPage("Clinique");
        showPage("Biologique");
        showPage("Echelle");
        showPage("Synthese");

        SampleConsultation sample = filled(texts, clicked, ticks, period);
        sample.consultation.identifier = m_window->consultation().identifier;
        QVERIFY(m_window->consultation() == sample.consultation);
        compareTexts(sheetTexts(m_window->sheetSource()), sheetTexts(sample.calculated()));
    }

    // A consultation loaded shows in every control, the earlier ones kept; the
    // "Clinique" page is on screen and calculated, the others as at start until
    // opened; the sheets are those of the consultation.
    void loadConsultationShowsIt_data()
    {
        QTest::addColumn<bool>("beforeShowing");
        QTest::newRow("into the window on screen") << false;
        QTest::newRow("before its pages are built") << true;
    }
    void loadConsultationShowsIt()
    {
        QFETCH(bool, beforeShowing);
        const Texts texts{{"EditNOM", "MARTIN"},
                          {"EditNAISSANCE", "12/03/1941"},
                          {"EditEXAMEN", "02/11/2026"},
                          {"COMBOSEX", "Féminin"},
                          {"EDITPOIDS", "49"},
                          {"EDITALBUMINE", "29"},
                          {"EDITTRANSFERRINE", "3,1"}};
        SampleConsultation sample = filled(texts, {2, 5, 16}, "SA", 1);
        sample.consultation.earlier.push_back({"12/05/2026", {2026, 5, 12}, "53", "160", "11", ""});

        if (beforeShowing) {
            m_program = std::make_unique<Program>(*qApp, noHelp());
            m_window = &m_program->programform();
            m_window->loadConsultation(sample.consultation);
            QVERIFY(!m_window->controls().hiddenPagesBuilt());
            m_program->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_window));
            QTRY_VERIFY(m_window->controls().hiddenPagesBuilt());
        } else {
            startProgram();
            showPage("Biologique");
            m_window->loadConsultation(sample.consultation);
        }

        QCOMPARE(page(), QStringLiteral("Clinique"));
        QCOMPARE(focused(), QStringLiteral("Chart1"));
        QVERIFY(m_window->consultation() == sample.consultation);
        for (auto i = texts.begin(); i != texts.end(); ++i)
            QCOMPARE(i.key() == QLatin1String("COMBOSEX") ? child<QComboBox>(i.key())->currentText() : text(i.key()),
                     i.value());
        QVERIFY(child<FlatRadioButton>("FlatRadioButton16")->isChecked());
        QVERIFY(!child<FlatRadioButton>("FlatRadioButton17")->isChecked());

        sample.calculated();
        const valdorane::ConsultationResults& shown = m_window->results();
        QCOMPARE(shown.chart(ResultChart::Chart1), sample.results.chart(ResultChart::Chart1));
        QCOMPARE(text("EDITIMC"), sample.text(valdorane::Output::EDITIMC));
        // Not calculated until opened, as at start.
        QCOMPARE(text("EDITNRI"), QString());
        QVERIFY(shown.chart(ResultChart::Chart2).bars.empty());

        showPage("Synthese");
        QCOMPARE(child<QComboBox>("COMBOPERIODE")->currentIndex(), 1);
        QVERIFY(child<QCheckBox>("CheckSARCOPENIE")->isChecked());
        QVERIFY(child<QCheckBox>("CheckAPPORTS")->isChecked());
        QVERIFY(!child<QCheckBox>("CheckAGRESSION")->isChecked());
        compareTexts(sheetTexts(m_window->sheetSource()), sheetTexts(sample.calculated()));
    }

    // Albumin 33 and transferrin 1,9 cancel the NI of Rainey but for a rounding residue:
    // 0 in its field, on its bar and on the sheet, as typed by the physician.
    void roundingResidueShowsAsZero()
    {
        startProgram();
        typeValue("EDITALBUMINE", "33");
        typeValue("EDITTRANSFERRINE", "1,9");
        QCOMPARE(text("EDITRAINEY"), QStringLiteral("0"));
        QVERIFY(m_window->results().state.NIRainey != 0);
        const Texts sheets = sheetTexts(m_window->sheetSource());
        QCOMPARE(sheets["QuickReportImage1.QRLabel56"], QStringLiteral("0"));
        QVERIFY2(sheets["QuickReportImage1.chart"].endsWith(" | RAINEY 0"),
                 qPrintable(sheets["QuickReportImage1.chart"]));
    }
};

QTEST_MAIN(TestConsultation)
#include "TestConsultation.moc"
