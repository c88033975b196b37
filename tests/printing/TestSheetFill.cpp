// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"
#include "SampleConsultation.h"

#include "assessment/ScreeningScale.h"
#include "printing/ReportSheet.h"
#include "printing/SheetFill.h"
#include "printing/SheetLayouts.h"
#include "printing/SheetSource.h"

#include <QDate>
#include <QTest>

#include <memory>
#include <stdexcept>

using printtest::SampleConsultation;

namespace {

using Captions = QList<QPair<QString, QString>>; // label, expected caption

} // namespace

Q_DECLARE_METATYPE(Captions)

class TestSheetFill : public QObject {
    Q_OBJECT

    static void compareCaptions(const ReportSheet& sheet, const Captions& expected)
    {
        for (const auto& [label, caption] : expected) {
            QVERIFY2(sheet.label(label), qPrintable(label));
            QCOMPARE(sheet.caption(label), caption);
        }
    }

private slots:
    void initTestCase() { QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(",")); }

    // Table A: every label from its control, in French settings, after a clinical run.
    void clinique_data()
    {
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<Captions>("expected");

        QTest::newRow("170 cm, Masculin") << "170"
                                          << "Masculin"
                                          << "03/05/1931"
                                          << Captions{{"QRLabel2", "DUPONT"},
                                                      {"QRLabel3", "Jeanne"},
                                                      {"QRLabel4", "03/05/1931"},
                                                      {"QRLabel5", "20/12/2026"},
                                                      {"QRLabel37", "Masculin"},
                                                      {"QRLabel47", "170"},
                                                      {"QRLabel34", "60"},
                                                      {"QRLabel42", "65"},
                                                      {"QRLabel43", "62,8575"},
                                                      {"QRLabel1", "10"},
                                                      {"QRLabel6", "25"},
                                                      {"QRLabel10", "5"},
                                                      {"QRLabel12", "7,69230769230769"},
                                                      {"QRLabel18", "20,7612456747405"},
                                                      {"QRLabel51", "21,86"}};
        QTest::newRow("171 cm, Féminin, no birth date") << "171"
                                                        << "Féminin"
                                                        << "  /  /    "
                                                        << Captions{{"QRLabel4", "  /  /    "},
                                                                    {"QRLabel37", "Féminin"},
                                                                    {"QRLabel47", "171"},
                                                                    {"QRLabel43", "63,599175"}};
    }
    void clinique()
    {
        QFETCH(QString, height);
        QFETCH(QString, sex);
        QFETCH(QString, birthDate);
        QFETCH(Captions, expected);

        SampleConsultation sample;
        sample.set("EDITTAILLE", height);
        sample.set("COMBOSEX", sex);
        sample.set("EditNAISSANCE", birthDate);

        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createClinique());
        SheetFill::fillClinique(*sheet, sample.calculated());
        compareCaptions(*sheet, expected);
        QCOMPARE(sheet->caption("QRLabel56"), sample.text(valdorane::Output::EDITMUSCULAIRE));
        // Fixed texts stay as they are.
        QCOMPARE(sheet->caption("QRLabel45"), QStringLiteral("Taille"));
        QCOMPARE(sheet->caption("QRLabel46"), QStringLiteral("cm"));
    }

    // Table B: the result fields as the biological run wrote them.
    void biologique()
    {
        SampleConsultation sample;
        sample.set("COMBOSEX", "Féminin");
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createBiologique());
        SheetFill::fillBiologique(*sheet, sample.calculated());

        compareCaptions(*sheet,
                        {{"QRLabel2", "DUPONT"},
                         {"QRLabel37", "Féminin"},
                         {"QRLabel47", "35"},
                         {"QRLabel34", "250"},
                         {"QRLabel42", "5"},
                         {"QRLabel43", "800"},
                         {"QRLabel1", "2,5"},
                         {"QRLabel6", "1500"}});
        using valdorane::Output;
        const QList<QPair<QString, Output>> results{{"QRLabel10", Output::EDITNRI},
                                                    {"QRLabel12", Output::EDITPINI},
                                                    {"QRLabel18", Output::EDITELMORE},
                                                    {"QRLabel51", Output::EDITJONG},
                                                    {"QRLabel56", Output::EDITRAINEY}};
        for (const auto& [label, field] : results) {
            QVERIFY2(!sample.text(field).isEmpty(), valdorane::objectName(field));
            QCOMPARE(sheet->caption(label), sample.text(field));
        }
    }

    // Table C: the selected answer's caption and its fixed points, and the total.
    void echelle_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<Captions>("expected");

        QTest::newRow("answers at start") << QList<int>{}
                                          << Captions{{"QRLabel1", "pas d' anorexie"},
                                                      {"QRLabel46", "2"},
                                                      {"QRLabel7", "de 1 à 3 kg"},
                                                      {"QRLabel39", "2"},
                                                      {"QRLabel38", "autonome à l' intérieur"},
                                                      {"QRLabel41", "1"},
                                                      {"QRLabel22", "de 21 à 22 kg/m2"},
                                                      {"QRLabel49", "2"},
                                                      {"QRLabel9", "aucun"},
                                                      {"QRLabel30", "2"},
                                                      {"QRLabel52", "non"},
                                                      {"QRLabel50", "2"},
                                                      {"QRLabel29", "11"}};
        QTest::newRow("other answers") << QList<int>{1, 5, 10, 14, 16, 18}
                                       << Captions{{"QRLabel1", "anorexie sévère"},
                                                   {"QRLabel46", "0"},
                                                   {"QRLabel7", "ne sait pas "},
                                                   {"QRLabel39", "1"},
                                                   {"QRLabel38", "sort du domicile"},
                                                   {"QRLabel41", "2"},
                                                   {"QRLabel22", "supérieur à 22 kg/m2"},
                                                   {"QRLabel49", "3"},
                                                   {"QRLabel9", "démence ou dépression modérées"},
                                                   {"QRLabel30", "1"},
                                                   {"QRLabel52", "oui"},
                                                   {"QRLabel50", "0"},
                                                   {"QRLabel29", "7"}};
    }
    void echelle()
    {
        QFETCH(QList<int>, selected);
        QFETCH(Captions, expected);

        SampleConsultation sample;
        for (int button : selected)
            sample.select(button);
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createEchelle());
        SheetFill::fillEchelle(*sheet, sample.calculated());

        compareCaptions(*sheet, expected);
        compareCaptions(*sheet, {{"QRLabel2", "DUPONT"}, {"QRLabel5", "20/12/2026"}});
        QVERIFY(!sheet->label("QRLabel37")); // no sex on this sheet
    }

    // The synthesis from the diagnosis: the age and the recommendation, each criterion
    // with its value (a tick's being whether it is ticked), threshold and state, the
    // hints, the diagnosis, the consistency notes and the charts' verdicts.
    void synthese_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("ticks"); // S muscle, A intake, B absorption, G aggression
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<Captions>("expected");

        const QString seek = "Critère phénotypique présent : rechercher un critère étiologique";
        const QString poidsNote = "Réponse MNA « de 1 à 3 kg », perte de poids mesurée 5 kg";
        QTest::newRow("95, defaults")
            << QDate(1931, 5, 3) << 0 << "" << QList<int>{}
            << Captions{{"QRLabel2", "DUPONT"},
                        {"QRLabel3", "Jeanne"},
                        {"QRLabel4", "03/05/1931"},
                        {"QRLabel5", "20/12/2026"},
                        {"QRLabelAGE", "95 ans"},
                        {"QRLabelREFERENTIEL", "HAS 2021 : 70 ans et plus"},
                        {"QRLabelPERTE", "Perte de poids par rapport au poids habituel"},
                        {"QRLabelPERTEVALEUR", "7,69 %"},
                        {"QRLabelPERTESEUIL", "≥ 10 %"},
                        {"QRLabelPERTEETAT", "absent"},
                        {"QRLabelIMC", "IMC"},
                        {"QRLabelIMCVALEUR", "20,76 kg/m2"},
                        {"QRLabelIMCSEUIL", "< 22 kg/m2"},
                        {"QRLabelIMCETAT", "présent"},
                        {"QRLabelSARCOPENIE", "Sarcopénie confirmée"},
                        {"QRLabelSARCOPENIEVALEUR", "non coché"},
                        {"QRLabelSARCOPENIEETAT", "absent"},
                        {"QRLabelAPPORTS", "Réduction de la prise alimentaire"},
                        {"QRLabelAPPORTSVALEUR", "non coché"},
                        {"QRLabelAPPORTSETAT", "absent"},
                        {"QRLabelMNAAPPORTS", ""},
                        {"QRLabelABSORPTION", "Absorption réduite"},
                        {"QRLabelAGRESSION", "Situation d'agression"},
                        {"QRLabelMNAAGRESSION", ""},
                        {"QRLabelIMCSEVERE", "IMC"},
                        {"QRLabelIMCSEVERESEUIL", "< 20 kg/m2"},
                        // Nothing to grade without a diagnosis.
                        {"QRLabelIMCSEVEREETAT", "—"},
                        {"QRLabelPERTESEVERE", "Perte de poids par rapport au poids habituel"},
                        {"QRLabelPERTESEVERESEUIL", "≥ 15 %"},
                        {"QRLabelALBUMINE", "Albumine"},
                        {"QRLabelALBUMINEVALEUR", "35 g/l"},
                        {"QRLabelALBUMINESEUIL", "< 30 g/l"},
                        {"QRLabelALBUMINEETAT", "—"},
                        {"QRLabelDIAGNOSTIC", seek},
                        {"QRLabelCOHERENCEIMC",
                         "Réponse MNA « de 21 à 22 kg/m2 » (IMC de 21 à moins de 23), IMC mesuré 20,76"},
                        {"QRLabelCOHERENCEPOIDS", poidsNote},
                        {"QRLabelVERDICTECHELLE", "Dénutrition possible"}};
        QTest::newRow("95, intake ticked, in 1 month")
            << QDate(1931, 5, 3) << 1 << "A" << QList<int>{2, 6, 12}
            << Captions{{"QRLabelPERTE", "Perte de poids en 1 mois (poids habituel)"},
                        {"QRLabelPERTESEUIL", "≥ 5 %"},
                        {"QRLabelPERTEETAT", "présent"},
                        {"QRLabelPERTESEVERESEUIL", "≥ 10 %"},
                        {"QRLabelPERTESEVEREETAT", "absent"},
                        {"QRLabelAPPORTSVALEUR", "coché"},
                        {"QRLabelAPPORTSETAT", "présent"},
                        {"QRLabelMNAAPPORTS", "MNA : anorexie modérée"},
                        {"QRLabelABSORPTIONVALEUR", "non coché"},
                        {"QRLabelDIAGNOSTIC", "Dénutrition modérée (HAS 2021)"},
                        {"QRLabelCOHERENCEIMC", ""},
                        {"QRLabelCOHERENCEPOIDS", poidsNote}};
        QTest::newRow("56, aggression ticked, in 6 months")
            << QDate(1970, 1, 1) << 2 << "G" << QList<int>{18}
            << Captions{{"QRLabelAGE", "56 ans"},
                        {"QRLabelREFERENTIEL", "HAS 2019 : adulte de moins de 70 ans"},
                        {"QRLabelPERTE", "Perte de poids en 6 mois (poids habituel)"},
                        {"QRLabelIMCSEUIL", "< 18,5 kg/m2"},
                        {"QRLabelIMCETAT", "absent"},
                        {"QRLabelSARCOPENIE", "Réduction quantifiée de la masse ou de la fonction musculaire"},
                        {"QRLabelAGRESSIONVALEUR", "coché"},
                        {"QRLabelAGRESSIONETAT", "présent"},
                        {"QRLabelMNAAGRESSION", "MNA : maladie aiguë"},
                        {"QRLabelIMCSEVERESEUIL", "≤ 17 kg/m2"},
                        {"QRLabelALBUMINESEUIL", "≤ 30 g/l"},
                        {"QRLabelDIAGNOSTIC", "Pas de critère phénotypique de dénutrition"}};
        QTest::newRow("16, every tick: no diagnosis")
            << QDate(2010, 1, 1) << 0 << "SABG" << QList<int>{}
            << Captions{{"QRLabelAGE", "16 ans"},
                        {"QRLabelREFERENTIEL", "non applicable avant 18 ans"},
                        {"QRLabelIMCVALEUR", "20,76 kg/m2"},
                        {"QRLabelIMCSEUIL", ""},
                        {"QRLabelIMCETAT", ""},
                        {"QRLabelSARCOPENIEVALEUR", "coché"},
                        {"QRLabelSARCOPENIEETAT", ""},
                        {"QRLabelAPPORTSVALEUR", "coché"},
                        {"QRLabelAPPORTSETAT", ""},
                        {"QRLabelALBUMINESEUIL", ""},
                        {"QRLabelDIAGNOSTIC", "Critères de l'adulte non applicables avant 18 ans"}};
        QTest::newRow("birth date not typed")
            << QDate() << 0 << "" << QList<int>{}
            << Captions{{"QRLabelAGE", "âge non renseigné"},
                        {"QRLabelREFERENTIEL", "HAS 2019 ou 2021 selon l'âge"},
                        {"QRLabelIMCSEUIL", ""},
                        {"QRLabelIMCETAT", ""},
                        {"QRLabelDIAGNOSTIC", "Diagnostic non posé : renseigner une date de naissance valide"}};
    }
    void synthese()
    {
        QFETCH(QDate, birth);
        QFETCH(int, period);
        QFETCH(QString, ticks);
        QFETCH(QList<int>, selected);
        QFETCH(Captions, expected);

        SampleConsultation sample;
        sample.set("EditNAISSANCE", birth.isValid() ? birth.toString("dd/MM/yyyy") : "  /  /    ");
        sample.consultation.period = static_cast<valdorane::LossPeriod>(period);
        sample.consultation.muscle = ticks.contains(u'S');
        sample.consultation.reducedIntake = ticks.contains(u'A');
        sample.consultation.reducedAbsorption = ticks.contains(u'B');
        sample.consultation.aggression = ticks.contains(u'G');
        for (int button : selected)
            sample.select(button);
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createSynthese());
        SheetFill::fillSynthese(*sheet, sample.calculated());

        compareCaptions(*sheet, expected);
        // The verdicts are the charts' titles, whatever they say.
        using valdorane::ResultChart;
        const Captions verdicts{
            {"QRLabelVERDICTCLINIQUE", QString::fromStdString(sample.results.chart(ResultChart::Chart1).verdict)},
            {"QRLabelVERDICTBIOLOGIQUE", QString::fromStdString(sample.results.chart(ResultChart::Chart2).verdict)},
            {"QRLabelVERDICTECHELLE", QString::fromStdString(sample.results.chart(ResultChart::Chart3).verdict)}};
        for (const auto& [label, verdict] : verdicts)
            QVERIFY2(!verdict.isEmpty(), qPrintable(label));
        compareCaptions(*sheet, verdicts);
        // No value box keeps its placeholder; the captions stay.
        const std::unique_ptr<ReportSheet> fresh(SheetLayouts::createSynthese());
        int values = 0;
        for (const SheetLabel& label : fresh->labels()) {
            if (printtest::showsAValue(label)) {
                ++values;
                QVERIFY2(sheet->caption(label.name) != label.text, qPrintable(label.name));
            }
        }
        QCOMPARE(values, 10);
        QCOMPARE(sheet->caption("QRLabelAGETITRE"), QStringLiteral("Âge"));
    }

    // The synthesis written onto another sheet is a fault of the program.
    void syntheseOnAnotherSheetIsAFault()
    {
        SampleConsultation sample;
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createClinique());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, SheetFill::fillSynthese(*sheet, sample.calculated()));
    }

    // A label the sheet does not have is a fault, never a silent placeholder.
    void unknownLabelIsAFault()
    {
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createClinique());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, sheet->setCaption("QRLabel999", "x"));
        QVERIFY(!sheet->label("QRLabel999"));
    }

    // A label that no selected answer writes keeps its placeholder.
    void unselectedQuestionKeepsItsPlaceholder()
    {
        SampleConsultation sample;
        sample.consultation.answers[17 - 1] = false;
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createEchelle());
        SheetFill::fillEchelle(*sheet, sample.calculated());
        QCOMPARE(sheet->caption("QRLabel9"), QStringLiteral("problèmes"));
        QCOMPARE(sheet->caption("QRLabel30"), QStringLiteral("0"));
        QCOMPARE(sheet->caption("QRLabel52"), QStringLiteral("non"));
    }
};

QTEST_MAIN(TestSheetFill)
#include "TestSheetFill.moc"
