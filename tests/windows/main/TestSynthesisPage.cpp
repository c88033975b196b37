// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxAnswerer.h"
#include "ProgramUnderTest.h"
#include "widgets/ChartView.h"
#include "widgets/FlatRadioButton.h"
#include "widgets/MaskDateEdit.h"
#include "widgets/SpinEdit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>

#include <memory>

namespace {

using Texts = QMap<QString, QString>;

// Ticks by letter, in tab order: S CheckSARCOPENIE, A CheckAPPORTS, B CheckABSORPTION,
// G CheckAGRESSION.
const QList<std::pair<QChar, QString>> tickNames{{u'S', QStringLiteral("CheckSARCOPENIE")},
                                                 {u'A', QStringLiteral("CheckAPPORTS")},
                                                 {u'B', QStringLiteral("CheckABSORPTION")},
                                                 {u'G', QStringLiteral("CheckAGRESSION")}};

// The age on `exam` of someone born on `birth`, counted as a person counts it.
int yearsBetween(const QDate& birth, const QDate& exam)
{
    const bool reached = std::pair(exam.month(), exam.day()) >= std::pair(birth.month(), birth.day());
    return exam.year() - birth.year() - (reached ? 0 : 1);
}

} // namespace

// The "Synthèse" command and its page on the real window: the tenth icon, the
// calculations it runs, what the page shows at the defaults and as the physician
// ticks, the age from the identity, what it keeps, and that every text fits.
class TestSynthesisPage : public QObject, ProgramUnderTest {
    Q_OBJECT

private:
    QWidget* synthesis() const { return child("Synthese"); }

    // Every text the synthesis page shows, by control.
    Texts pageTexts() const
    {
        Texts texts;
        for (QLabel* label : synthesis()->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                texts[label->objectName()] = label->text();
        for (QCheckBox* check : synthesis()->findChildren<QCheckBox*>())
            texts[check->objectName()] = check->text() + (check->isChecked() ? " [x]" : " [ ]");
        texts[QStringLiteral("COMBOPERIODE")] = child<QComboBox>("COMBOPERIODE")->currentText();
        return texts;
    }

    QString ticks() const
    {
        QString ticked;
        for (const auto& [letter, name] : tickNames)
            if (child<QCheckBox>(name)->isChecked())
                ticked += letter;
        return ticked;
    }

    // Clicks the boxes whose letters are given, as the physician does.
    void tick(const QString& letters)
    {
        for (const auto& [letter, name] : tickNames)
            if (letters.contains(letter))
                QTest::mouseClick(child(name), Qt::LeftButton, {}, QPoint(40, 9));
    }

    void checkTexts(const Texts& expected) const
    {
        const Texts shown = pageTexts();
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(it.key() + ": " + shown.value(it.key()), it.key() + ": " + it.value());
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        startProgram();
        reactivate();
    }

    void cleanup() { stopProgram(); }

    void commandBar_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("captionLabel");
        QTest::addColumn<QString>("caption");
        const char* const commands[][3] = {{"Image5", "Label53", "Nouveau"},
                                           {"Image3", "Label30", "Clinique"},
                                           {"Image4", "Label29", "Biologie"},
                                           {"Image20", "Label12", "Echelle"},
                                           {"Image21", "Label70", "Synthèse"},
                                           {"Image11", "Label27", "Imprimer"},
                                           {"Image2", "Label48", "Formules"},
                                           {"Image7", "Label25", "A propos"},
                                           {"Image9", "Label26", "Aide"},
                                           {"Image6", "Label63", "Quitter"}};
        int k = 0;
        for (const auto& [icon, label, caption] : commands)
            QTest::newRow(icon) << k++ << QString::fromLatin1(icon) << QString::fromLatin1(label)
                                << QString::fromUtf8(caption);
    }

    // Ten icons, 56 pixels apart, centred on the window as the nine were.
    void commandBar()
    {
        QFETCH(int, k);
        QFETCH(QString, icon);
        QFETCH(QString, captionLabel);
        QFETCH(QString, caption);
        QCOMPARE(child(icon)->geometry(), QRect(108 + 56 * k, 428, 48, 48));
        QCOMPARE(child(captionLabel)->geometry(), QRect(104 + 56 * k, 476, 56, 18));
        QCOMPARE(text(captionLabel), caption);
        QCOMPARE(child(icon)->cursor().shape(), Qt::PointingHandCursor);
    }

    // The command runs the three calculations, shows the page and focuses its first control.
    void defaults()
    {
        QSignalSpy biological(child<ChartView>("Chart2"), &ChartView::contentChanged);
        QSignalSpy screening(child<ChartView>("Chart3"), &ChartView::contentChanged);
        clickIcon("Image21");
        QCOMPARE(page(), QStringLiteral("Synthese"));
        QCOMPARE(child<QStackedWidget>("Notebook1")->currentIndex(), 3);
        QCOMPARE(focused(), QStringLiteral("COMBOPERIODE"));
        QCOMPARE(biological.count(), 1);
        QCOMPARE(screening.count(), 1);
        QCOMPARE(m_window->state().Albumine, 37);
        QCOMPARE(m_window->state().ScoreMNA, 11);

        // The example patient's values are shown, and judged only once the physician
        // gives them.
        checkTexts({
            {"LabelPERTEVALEUR", "22,06 %"},
            {"LabelPERTEETAT", "non saisi"},
            {"LabelIMCETAT", "non saisi"},
            {"LabelIMCSEVEREETAT", "non saisi"},
            {"LabelPERTESEVEREETAT", "non saisi"},
            {"LabelALBUMINEVALEUR", "37 g/l"},
            {"LabelALBUMINEETAT", "non saisi"},
            {"LabelDIAGNOSTIC", "Diagnostic non posé : saisir le poids actuel, la taille et le poids habituel"},
            {"LabelCIM10", ""},
            {"LabelMNA", "non saisi"},
            {"LabelCOHERENCEIMC", ""},
            {"LabelCOHERENCEPOIDS", ""},
            {"LabelVERDICTCLINIQUE", "Dénutrition légère"},
        });
        confirmShownValues();
        clickIcon("Image21");

        const int age = yearsBetween(QDate(1941, 10, 7), QDate::currentDate());
        checkTexts({
            {"LabelAGE", QStringLiteral("%1 ans").arg(age)},
            {"LabelREFERENTIEL", "HAS 2021 : 70 ans et plus"},
            {"COMBOPERIODE", "par rapport au poids habituel"},
            {"LabelPERTE", "Perte de poids par rapport au poids habituel"},
            {"LabelPERTEVALEUR", "22,06 %"},
            {"LabelPERTESEUIL", "≥ 10 %"},
            {"LabelPERTEETAT", "présent"},
            {"LabelIMC", "IMC"},
            {"LabelIMCVALEUR", "18,34 kg/m2"},
            {"LabelIMCSEUIL", "< 22 kg/m2"},
            {"LabelIMCETAT", "présent"},
            {"CheckSARCOPENIE", "Sarcopénie confirmée [ ]"},
            {"CheckAPPORTS", "Réduction de la prise alimentaire [ ]"},
            {"CheckABSORPTION", "Absorption réduite [ ]"},
            {"CheckAGRESSION", "Situation d'agression [ ]"},
            {"LabelMNAAPPORTS", ""},
            {"LabelMNAAGRESSION", ""},
            {"LabelIMCSEVERE", "IMC"},
            {"LabelIMCSEVEREVALEUR", "18,34 kg/m2"},
            {"LabelIMCSEVERESEUIL", "< 20 kg/m2"},
            // No diagnosis yet: the severity rows grade nothing.
            {"LabelIMCSEVEREETAT", "—"},
            {"LabelPERTESEVERESEUIL", "≥ 15 %"},
            {"LabelPERTESEVEREETAT", "—"},
            {"LabelALBUMINE", "Albumine"},
            {"LabelALBUMINEVALEUR", "37 g/l"},
            {"LabelALBUMINESEUIL", "< 30 g/l"},
            {"LabelALBUMINEETAT", "—"},
            {"LabelDIAGNOSTIC", "Critère phénotypique présent : rechercher un critère étiologique"},
            {"LabelCIM10", ""},
            {"LabelMNA", "11/14 : risque de dénutrition"},
            {"LabelCOHERENCEIMC", "Réponse MNA « de 21 à 22 kg/m2 » (IMC de 21 à moins de 23), IMC mesuré 18,34"},
            {"LabelCOHERENCEPOIDS", "Réponse MNA « de 1 à 3 kg », perte de poids mesurée 15 kg"},
            {"LabelVERDICTCLINIQUE", "Dénutrition légère"},
            {"LabelVERDICTBIOLOGIQUE", "Dénutrition modérée"},
            {"LabelVERDICTECHELLE", "Dénutrition possible"},
        });
        auto* period = child<QComboBox>("COMBOPERIODE");
        QCOMPARE(period->count(), 3);
        QCOMPARE(period->itemText(1), QStringLiteral("en 1 mois"));
        QCOMPARE(period->itemText(2), QStringLiteral("en 6 mois"));
        QStringList captions;
        for (const auto& [other, relation] :
             QAccessible::queryAccessibleInterface(period)->relations(QAccessible::Label))
            captions << other->text(QAccessible::Name);
        QCOMPARE(captions, QStringList{"Perte de poids survenue"});
        QCOMPARE(text("ButtonDOSSIER"), QStringLiteral("Dossier complet (PDF)…"));
        QVERIFY(!synthesis()->findChild<ChartView*>());
    }

    void ticksAndPeriod_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<Texts>("expected");
        const QString severe = QStringLiteral("Dénutrition sévère (HAS 2021)");
        const QString moderate = QStringLiteral("Dénutrition modérée (HAS 2021)");
        const QString seek = QStringLiteral("Critère phénotypique présent : rechercher un critère étiologique");
        QTest::newRow("53 kg, intake") << 53 << 0 << "A"
                                       << Texts{{"LabelDIAGNOSTIC", severe}, {"LabelCIM10", "CIM-10 : E43"}};
        QTest::newRow("53 kg, absorption") << 53 << 0 << "B" << Texts{{"LabelDIAGNOSTIC", severe}};
        QTest::newRow("53 kg, aggression") << 53 << 0 << "G" << Texts{{"LabelDIAGNOSTIC", severe}};
        QTest::newRow("53 kg, in 1 month, intake")
            << 53 << 1 << "A"
            << Texts{{"LabelPERTE", "Perte de poids en 1 mois (poids habituel)"},
                     {"LabelPERTESEUIL", "≥ 5 %"},
                     {"LabelPERTESEVERE", "Perte de poids en 1 mois (poids habituel)"},
                     {"LabelPERTESEVERESEUIL", "≥ 10 %"},
                     {"LabelPERTESEVEREETAT", "présent"},
                     {"LabelDIAGNOSTIC", severe}};
        QTest::newRow("62 kg, no tick") << 62 << 0 << ""
                                        << Texts{{"LabelPERTEVALEUR", "8,82 %"},
                                                 {"LabelPERTEETAT", "absent"},
                                                 {"LabelIMCVALEUR", "21,45 kg/m2"},
                                                 {"LabelIMCETAT", "présent"},
                                                 {"LabelIMCSEVEREETAT", "—"},
                                                 {"LabelPERTESEVEREETAT", "—"},
                                                 {"LabelDIAGNOSTIC", seek}};
        QTest::newRow("62 kg, intake, graded") << 62 << 0 << "A"
                                               << Texts{{"LabelIMCSEVEREETAT", "absent"},
                                                        {"LabelPERTESEVEREETAT", "absent"},
                                                        {"LabelALBUMINEETAT", "absent"}};
        QTest::newRow("80 kg, a gain") << 80 << 0 << "SA"
                                       << Texts{{"LabelPERTEVALEUR", "prise de poids 17,65 %"},
                                                {"LabelPERTEETAT", "absent"},
                                                {"LabelPERTESEVEREVALEUR", "prise de poids 17,65 %"},
                                                {"LabelPERTESEVEREETAT", "absent"}};
        QTest::newRow("62 kg, intake") << 62 << 0 << "A"
                                       << Texts{{"LabelDIAGNOSTIC", moderate}, {"LabelCIM10", "CIM-10 : E44.0"}};
        QTest::newRow("62 kg, in 1 month, aggression") << 62 << 1 << "G"
                                                       << Texts{{"LabelPERTESEUIL", "≥ 5 %"},
                                                                {"LabelPERTEETAT", "présent"},
                                                                {"LabelPERTESEVERESEUIL", "≥ 10 %"},
                                                                {"LabelPERTESEVEREETAT", "absent"},
                                                                {"LabelDIAGNOSTIC", moderate}};
        QTest::newRow("62 kg, in 6 months") << 62 << 2 << ""
                                            << Texts{{"LabelPERTE", "Perte de poids en 6 mois (poids habituel)"},
                                                     {"LabelPERTESEUIL", "≥ 10 %"},
                                                     {"LabelPERTEETAT", "absent"},
                                                     {"LabelPERTESEVERESEUIL", "≥ 15 %"},
                                                     {"LabelDIAGNOSTIC", seek}};
        QTest::newRow("70 kg, no tick") << 70 << 0 << ""
                                        << Texts{{"LabelIMCETAT", "absent"},
                                                 {"LabelDIAGNOSTIC", "Pas de critère phénotypique de dénutrition"}};
        QTest::newRow("70 kg, etiologic only")
            << 70 << 0 << "AG" << Texts{{"LabelDIAGNOSTIC", "Pas de critère phénotypique de dénutrition"}};
        QTest::newRow("70 kg, muscle and aggression")
            << 70 << 0 << "SG" << Texts{{"CheckSARCOPENIE", "Sarcopénie confirmée [x]"}, {"LabelDIAGNOSTIC", moderate}};
    }

    // Each tick and each period shows at once, without running the command again.
    void ticksAndPeriod()
    {
        QFETCH(int, weight);
        QFETCH(int, period);
        QFETCH(QString, ticked);
        QFETCH(Texts, expected);
        confirmShownValues();
        typeValue("EDITPOIDS", QString::number(weight));
        clickIcon("Image21");
        QSignalSpy charts(child<ChartView>("Chart1"), &ChartView::contentChanged);
        child<QComboBox>("COMBOPERIODE")->setCurrentIndex(period);
        tick(ticked);
        QCOMPARE(ticks(), ticked);
        checkTexts(expected);
        QVERIFY(charts.isEmpty());
    }

    void ageAndReferential_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<Texts>("expected");
        const QDate today = QDate::currentDate();
        auto date = [](const QDate& d) { return MaskDateEdit::dateText(d); };
        const QString unknown = QStringLiteral("HAS 2019 ou 2021 selon l'âge");
        const QString askBirth = QStringLiteral("Diagnostic non posé : renseigner une date de naissance valide");
        const QString anyMuscle = QStringLiteral("Réduction de la masse ou de la fonction musculaire [ ]");
        const QString adult = QStringLiteral("HAS 2019 : adulte de moins de 70 ans");
        const QString longMuscle = QStringLiteral("Réduction quantifiée de la masse ou de la fonction musculaire [ ]");
        QTest::newRow("70 today") << date(today.addYears(-70))
                                  << Texts{{"LabelAGE", "70 ans"},
                                           {"LabelREFERENTIEL", "HAS 2021 : 70 ans et plus"},
                                           {"CheckSARCOPENIE", "Sarcopénie confirmée [ ]"},
                                           {"LabelIMCSEUIL", "< 22 kg/m2"}};
        QTest::newRow("70 tomorrow") << date(today.addYears(-70).addDays(1))
                                     << Texts{{"LabelAGE", "69 ans"},
                                              {"LabelREFERENTIEL", adult},
                                              {"CheckSARCOPENIE", longMuscle},
                                              {"LabelIMCSEUIL", "< 18,5 kg/m2"},
                                              {"LabelIMCETAT", "présent"},
                                              {"LabelIMCSEVERESEUIL", "≤ 17 kg/m2"},
                                              {"LabelIMCSEVEREETAT", "—"},
                                              {"LabelALBUMINESEUIL", "≤ 30 g/l"},
                                              {"LabelDIAGNOSTIC",
                                               QStringLiteral("Critère phénotypique présent : "
                                                              "rechercher un critère étiologique")}};
        QTest::newRow("18 today") << date(today.addYears(-18))
                                  << Texts{{"LabelAGE", "18 ans"}, {"LabelREFERENTIEL", adult}};
        QTest::newRow("18 tomorrow") << date(today.addYears(-18).addDays(1))
                                     << Texts{{"LabelAGE", "17 ans"},
                                              {"LabelREFERENTIEL", "non applicable avant 18 ans"},
                                              {"LabelIMCVALEUR", "18,34 kg/m2"},
                                              {"LabelIMCSEUIL", ""},
                                              {"LabelIMCETAT", ""},
                                              {"LabelDIAGNOSTIC", "Critères de l'adulte non applicables avant 18 ans"}};
        QTest::newRow("one year old") << date(today.addYears(-1)) << Texts{{"LabelAGE", "1 an"}};
        // No age, no thresholds: the birth date is asked for.
        QTest::newRow("empty") << QString()
                               << Texts{{"LabelAGE", "âge non renseigné"},
                                        {"LabelREFERENTIEL", unknown},
                                        {"CheckSARCOPENIE", anyMuscle},
                                        {"LabelIMCSEUIL", ""},
                                        {"LabelIMCETAT", ""},
                                        {"LabelDIAGNOSTIC", askBirth}};
        QTest::newRow("year incomplete") << QStringLiteral("07/10/19  ")
                                         << Texts{{"LabelAGE", "date de naissance incomplète"},
                                                  {"LabelDIAGNOSTIC", askBirth}};
        QTest::newRow("no such day") << QStringLiteral("31/02/1950")
                                     << Texts{{"LabelAGE", "date de naissance impossible : 31/02/1950"},
                                              {"LabelDIAGNOSTIC", askBirth}};
        QTest::newRow("zeros") << QStringLiteral("00/00/0000")
                               << Texts{{"LabelAGE", "date de naissance impossible : 00/00/0000"},
                                        {"LabelDIAGNOSTIC", askBirth}};
        QTest::newRow("after the exam") << date(today.addDays(1))
                                        << Texts{{"LabelAGE", "date de naissance postérieure à l'examen"},
                                                 {"LabelREFERENTIEL", unknown},
                                                 {"CheckSARCOPENIE", anyMuscle},
                                                 {"LabelDIAGNOSTIC", askBirth}};
        QTest::newRow("over 120") << date(today.addYears(-121))
                                  << Texts{{"LabelAGE", "âge supérieur à 120 ans"}, {"LabelDIAGNOSTIC", askBirth}};
        QTest::newRow("day and month of one digit")
            << QStringLiteral(" 7/ 1/1941")
            << Texts{{"LabelAGE", QStringLiteral("%1 ans").arg(yearsBetween(QDate(1941, 1, 7), today))}};
    }

    // The birth date typed while the page is on screen changes the age at once.
    void ageAndReferential()
    {
        QFETCH(QString, birth);
        QFETCH(Texts, expected);
        confirmShownValues();
        clickIcon("Image21");
        child<MaskDateEdit>("EditNAISSANCE")->setText(birth);
        checkTexts(expected);
    }

    // The exam date typed while the page is on screen changes the age too.
    void examDateChangesTheAge_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<Texts>("expected");
        QTest::newRow("the day before 70")
            << QStringLiteral("06/10/2011")
            << Texts{{"LabelAGE", "69 ans"}, {"LabelREFERENTIEL", "HAS 2019 : adulte de moins de 70 ans"}};
        QTest::newRow("70") << QStringLiteral("07/10/2011")
                            << Texts{{"LabelAGE", "70 ans"}, {"LabelREFERENTIEL", "HAS 2021 : 70 ans et plus"}};
        QTest::newRow("not typed") << QString()
                                   << Texts{{"LabelAGE", "date d'examen non renseignée"},
                                            {"LabelDIAGNOSTIC",
                                             "Diagnostic non posé : renseigner une date d'examen valide"}};
    }
    void examDateChangesTheAge()
    {
        QFETCH(QString, exam);
        QFETCH(Texts, expected);
        clickIcon("Image21");
        child<MaskDateEdit>("EditEXAMEN")->setText(exam);
        checkTexts(expected);
    }

    // Ticks and period stay as the physician left them through the other pages;
    // "Nouveau" starts a new patient without the last one's judgement, wherever it is
    // clicked.
    void keepsTicksAndPeriodUntilNouveau_data()
    {
        QTest::addColumn<QString>("nouveauFrom");
        QTest::newRow("another page") << "Image3";
        QTest::newRow("the synthesis") << "Image21";
    }
    void keepsTicksAndPeriodUntilNouveau()
    {
        QFETCH(QString, nouveauFrom);
        confirmShownValues();
        clickIcon("Image21");
        child<QComboBox>("COMBOPERIODE")->setCurrentIndex(2);
        tick("SABG");
        const Texts before = pageTexts();
        QCOMPARE(before.value("LabelDIAGNOSTIC"), QStringLiteral("Dénutrition sévère (HAS 2021)"));
        clickIcon("Image3");
        clickIcon("Image20");
        clickIcon("Image21");
        QCOMPARE(pageTexts(), before);

        clickIcon(nouveauFrom);
        {
            BoxAnswerer notSaved(BoxAnswerer::click("&Ne pas enregistrer"));
            clickIcon("Image5");
            QCOMPARE(notSaved.seen.size(), 1);
        }
        reactivate();
        QCOMPARE(focused(), QStringLiteral("EditNOM"));
        child<MaskDateEdit>("EditNAISSANCE")->setText(QStringLiteral("07/10/1941"));
        clickIcon("Image21");
        QCOMPARE(ticks(), QString());
        QCOMPARE(child<QComboBox>("COMBOPERIODE")->currentIndex(), 0);
        // The measurements stay on screen, the new patient's to give.
        QCOMPARE(text("LabelDIAGNOSTIC"),
                 QStringLiteral("Diagnostic non posé : saisir le poids actuel, la taille et le poids habituel"));
        QCOMPARE(text("LabelIMCVALEUR"), QStringLiteral("18,34 kg/m2"));
    }

    // A muscle tick means the criterion shown when it was given; a new birth or exam
    // date that changes the age band takes it back, and the page says so, until the
    // physician ticks again. Within a band, or through a date being retyped, it stays.
    void muscleTickFollowsTheAgeBand_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QStringList>("dates"); // birth dates typed in turn, or exam=date
        QTest::addColumn<bool>("unticked");
        QTest::addColumn<QString>("caption");
        const QDate today = QDate::currentDate();
        auto date = [](const QDate& d) { return MaskDateEdit::dateText(d); };
        const QString seventy = date(today.addYears(-70));
        const QString sixtyNine = date(today.addYears(-70).addDays(1));
        const QString sarcopenia = QStringLiteral("Sarcopénie confirmée");
        const QString reduction = QStringLiteral("Réduction quantifiée de la masse ou de la fonction musculaire");
        QTest::newRow("70 to 69") << seventy << QStringList{sixtyNine} << true << reduction;
        QTest::newRow("69 to 70") << sixtyNine << QStringList{seventy} << true << sarcopenia;
        QTest::newRow("exam date, 85 to 69") << "07/10/1941" << QStringList{"exam=06/10/2011"} << true << reduction;
        QTest::newRow("85 to 75") << "07/10/1941" << QStringList{date(today.addYears(-75))} << false << sarcopenia;
        QTest::newRow("retyped") << "07/10/1941" << QStringList{"", "07/10/19  ", "07/10/1942"} << false << sarcopenia;
        QTest::newRow("40 to 17") << date(today.addYears(-40)) << QStringList{date(today.addYears(-17))} << false
                                  << reduction;
    }
    void muscleTickFollowsTheAgeBand()
    {
        QFETCH(QString, birth);
        QFETCH(QStringList, dates);
        QFETCH(bool, unticked);
        confirmShownValues();
        QFETCH(QString, caption);
        child<MaskDateEdit>("EditNAISSANCE")->setText(birth);
        child<SpinEdit>("EDITPOIDS")->setText(QStringLiteral("68")); // no loss: the muscle alone is phenotypic
        child<SpinEdit>("EDITTAILLE")->setText(QStringLiteral("160"));
        clickIcon("Image21");
        tick("SA");
        QVERIFY(text("LabelDIAGNOSTIC").startsWith(QStringLiteral("Dénutrition modérée")));
        for (const QString& typed : dates) {
            if (typed.startsWith(u"exam="))
                child<MaskDateEdit>("EditEXAMEN")->setText(typed.mid(5));
            else
                child<MaskDateEdit>("EditNAISSANCE")->setText(typed);
        }
        QCOMPARE(ticks(), unticked ? QStringLiteral("A") : QStringLiteral("SA"));
        QCOMPARE(child<QCheckBox>("CheckSARCOPENIE")->text(), caption);
        QCOMPARE(text("LabelSARCOPENIEDECOCHEE"),
                 unticked ? QStringLiteral("Critère musculaire décoché : l'âge a changé de tranche") : QString());
        // The diagnosis is the one of the ticks shown.
        if (unticked)
            QCOMPARE(text("LabelDIAGNOSTIC"), QStringLiteral("Pas de critère phénotypique de dénutrition"));
        tick("S");
        QCOMPARE(text("LabelSARCOPENIEDECOCHEE"), QString());
    }

    void failingCalculation_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<qsizetype>>("chartChanges"); // Chart1, Chart2, Chart3
        QTest::newRow("height") << "EDITTAILLE"
                                << "'' n'est pas une valeur entière correcte." << QList<qsizetype>{0, 0, 0};
        QTest::newRow("albumin") << "EDITALBUMINE"
                                 << "'' n'est pas une valeur entière correcte." << QList<qsizetype>{1, 0, 0};
        QTest::newRow("transferrin") << "EDITTRANSFERRINE"
                                     << "'' n'est pas une valeur en virgule flottante correcte."
                                     << QList<qsizetype>{1, 0, 0};
    }

    // One error box; the calculations after the failing one do not run, the page
    // keeps what it showed and the focus stays where it was.
    void failingCalculation()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        QFETCH(QList<qsizetype>, chartChanges);
        clickIcon("Image21");
        tick("A");
        const Texts before = pageTexts();
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        child<SpinEdit>(field)->setText(QString()); // its own page's calculation reports it once
        QCOMPARE(answerer.seen.size(), 1);
        answerer.seen.clear();
        reactivate();
        child("EditNOM")->setFocus(Qt::TabFocusReason);

        QSignalSpy clinical(child<ChartView>("Chart1"), &ChartView::contentChanged);
        QSignalSpy biological(child<ChartView>("Chart2"), &ChartView::contentChanged);
        QSignalSpy screening(child<ChartView>("Chart3"), &ChartView::contentChanged);
        clickIcon("Image21");
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, message);
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        QCOMPARE((QList<qsizetype>{clinical.count(), biological.count(), screening.count()}), chartChanges);
        QCOMPARE(page(), QStringLiteral("Synthese"));
        QCOMPARE(pageTexts(), before);
        reactivate();
        QCOMPARE(focused(), QStringLiteral("EditNOM"));
    }

    // From the first control, Tab walks the page's controls; Space ticks.
    void focusAndKeys()
    {
        confirmShownValues();
        clickIcon("Image21");
        QStringList order{focused()};
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << focused();
        }
        QCOMPARE(order,
                 QStringList({"COMBOPERIODE",
                              "CheckSARCOPENIE",
                              "CheckAPPORTS",
                              "CheckABSORPTION",
                              "CheckAGRESSION",
                              "ButtonENREGISTRER",
                              "ButtonOUVRIR",
                              "ButtonDOSSIER"}));
        child("CheckAPPORTS")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(child("CheckAPPORTS"), Qt::Key_Space);
        QCOMPARE(ticks(), QStringLiteral("A"));
        QCOMPARE(text("LabelDIAGNOSTIC"), QStringLiteral("Dénutrition sévère (HAS 2021)"));
        QTest::keyClick(child("COMBOPERIODE"), Qt::Key_Down);
        QCOMPARE(child<QComboBox>("COMBOPERIODE")->currentIndex(), 1);
        QCOMPARE(text("LabelPERTE"), QStringLiteral("Perte de poids en 1 mois (poids habituel)"));
    }

    void rightClickAsksToQuit_data()
    {
        QTest::addColumn<QString>("target");
        for (const char* target : {"Synthese", "LabelDIAGNOSTIC", "COMBOPERIODE", "CheckAPPORTS", "ButtonDOSSIER"})
            QTest::newRow(target) << QString::fromLatin1(target);
    }

    void rightClickAsksToQuit()
    {
        QFETCH(QString, target);
        clickIcon("Image21");
        BoxAnswerer answerer(BoxAnswerer::click(QStringLiteral("&Non")));
        QWidget* widget = child(target);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), widget->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(widget, &event);
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Confirmation"));
        QVERIFY(ticks().isEmpty());
    }

    void nothingCut_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QStringList>("setting"); // spin field=text, or an answer to click
        QTest::addColumn<int>("period");
        const QString adult = MaskDateEdit::dateText(QDate::currentDate().addYears(-50));
        QTest::newRow("defaults") << QStringLiteral("07/10/1941") << QStringList() << 0;
        QTest::newRow("under 70") << adult << QStringList() << 0;
        QTest::newRow("age unknown") << QString() << QStringList() << 0;
        QTest::newRow("child") << MaskDateEdit::dateText(QDate::currentDate().addYears(-10)) << QStringList() << 0;
        QTest::newRow("largest index, hints") << adult
                                              << QStringList{"EDITTAILLE=30",
                                                             "EDITPOIDS=250",
                                                             "EDITPOIDS2=5",
                                                             "FlatRadioButton2",
                                                             "FlatRadioButton4",
                                                             "FlatRadioButton18"}
                                              << 1;
        QTest::newRow("largest loss") << QStringLiteral("07/10/1941")
                                      << QStringList{"EDITPOIDS=5",
                                                     "EDITPOIDS2=250",
                                                     "EDITALBUMINE=200",
                                                     "FlatRadioButton1",
                                                     "FlatRadioButton7",
                                                     "FlatRadioButton14"}
                                      << 2;
        // Weighings within a month and within six months: every loss row of both blocks,
        // a gain among them, the page closed up to hold them.
        QTest::newRow("follow-up, largest gain")
            << adult << QStringList{"EDITPOIDS=250", "EDITPOIDS2=5", "earlier=5", "earlier=6", "FlatRadioButton2"} << 1;
        QTest::newRow("follow-up, largest loss")
            << QStringLiteral("07/10/1941") << QStringList{"EDITPOIDS=5", "earlier=250", "earlier=240"} << 2;
    }

    // Every text of the page within its box, every control on the page, none over another.
    void nothingCut()
    {
        QFETCH(QString, birth);
        QFETCH(QStringList, setting);
        QFETCH(int, period);
        child<MaskDateEdit>("EditNAISSANCE")->setText(birth);
        // Earlier weighings, 20 days back then 100: within a month, within six months.
        QList<int> earlierDays{20, 100};
        for (const QString& step : setting) {
            if (step.startsWith(QLatin1String("earlier="))) {
                valdorane::Consultation c = m_window->consultation();
                const QDate when = QDate::currentDate().addDays(-earlierDays.takeFirst());
                const std::string weight = step.section(u'=', 1).toStdString();
                c.addEarlier({{when.toString("dd/MM/yyyy").toStdString(),
                               {when.year(), when.month(), when.day()},
                               weight,
                               "170",
                               "11",
                               ""}});
                m_window->loadConsultation(c);
            } else if (step.contains(u'=')) {
                child<SpinEdit>(step.section(u'=', 0, 0))->setText(step.section(u'=', 1));
            } else {
                child<FlatRadioButton>(step)->click();
            }
        }
        clickIcon("Image21");
        child<QComboBox>("COMBOPERIODE")->setCurrentIndex(period);
        tick("SABG");

        const QRect pageRect = synthesis()->rect();
        QList<QWidget*> controls;
        for (QWidget* control : synthesis()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A row the result has no criterion for is hidden.
            if (!control->isVisibleTo(synthesis()))
                continue;
            controls << control;
            QVERIFY2(pageRect.contains(control->geometry()), qPrintable(control->objectName()));
            const QString shown = control->property("text").toString();
            int needed = control->fontMetrics().horizontalAdvance(shown);
            if (qobject_cast<QCheckBox*>(control) || qobject_cast<QComboBox*>(control))
                needed = control->sizeHint().width();
            // A button's caption with its margins and frame; not the style's minimum width.
            if (qobject_cast<QPushButton*>(control))
                needed += 2 * (control->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                               control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
            QVERIFY2(needed <= control->width(),
                     qPrintable(QStringLiteral("%1 \"%2\": %3 > %4")
                                    .arg(control->objectName(), shown)
                                    .arg(needed)
                                    .arg(control->width())));
            QVERIFY2(control->fontMetrics().height() <= control->height(), qPrintable(shown));
        }
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                         qPrintable(controls[i]->property("text").toString() + " / " +
                                    controls[j]->property("text").toString()));
    }
};

QTEST_MAIN(TestSynthesisPage)
#include "TestSynthesisPage.moc"
