// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleConsultation.h"

#include "PrintTestSupport.h"
#include "assessment/ScreeningScale.h"
#include "printing/LabelText.h"
#include "printing/ReportSheet.h"
#include "printing/SheetFill.h"
#include "printing/SheetLayouts.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

std::unique_ptr<ReportSheet> create(const QString& name)
{
    if (name == "QuickReportImage")
        return std::unique_ptr<ReportSheet>(SheetLayouts::createClinique());
    if (name == "QuickReportImage1")
        return std::unique_ptr<ReportSheet>(SheetLayouts::createBiologique());
    if (name == "QuickReportImage3")
        return std::unique_ptr<ReportSheet>(SheetLayouts::createSynthese());
    if (name == "QuickReportImage5")
        return std::unique_ptr<ReportSheet>(SheetLayouts::createSyntheseSuivi());
    return std::unique_ptr<ReportSheet>(SheetLayouts::createEchelle());
}

const QStringList sheetNames{
    "QuickReportImage", "QuickReportImage1", "QuickReportImage2", "QuickReportImage3", "QuickReportImage5"};

// Where each sheet's value column starts: a gap after its widest row caption.
const QMap<QString, qreal> valueColumn{{"QuickReportImage", 105.4},
                                       {"QuickReportImage1", 94.1},
                                       {"QuickReportImage2", 74.1},
                                       {"QuickReportImage3", 75.0},
                                       {"QuickReportImage5", 75.0}};

using printtest::showsAValue;

} // namespace

class TestSheetLayouts : public QObject {
    Q_OBJECT

private slots:
    void labels_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");

        const int left = Qt::AlignLeft, right = Qt::AlignRight, centre = Qt::AlignHCenter;
        for (const QString& sheet : sheetNames) {
            const QByteArray s = sheet.toLatin1();
            const qreal column = valueColumn.value(sheet);
            QTest::newRow(s + " strip") << sheet << "QRLabel20" << QRectF(0.3, 0, 13.2, 40.5) << false << left << "";
            QTest::newRow(s + " long strip")
                << sheet << "QRLabel24" << QRectF(0.3, 42.3, 13.2, 235.2) << false << left << "";
            QTest::newRow(s + " surname caption")
                << sheet << "QRLabel14" << QRectF(36.0, 35.7, std::min(53.2, column - 36.0), 5.0) << false << left
                << "Nom";
            QTest::newRow(s + " surname")
                << sheet << "QRLabel2" << QRectF(column, 35.7, 167.5 - column, 5.3) << true << right << "Nom";
            QTest::newRow(s + " exam date caption")
                << sheet << "QRLabel17" << QRectF(36.0, 54.8, std::min(53.2, column - 36.0), 5.0) << false << left
                << "Date de l' examen";
            QTest::newRow(s + " footer 2")
                << sheet << "QRLabel13" << QRectF(14.8, 269.9, 173.8, 5.0) << false << centre << "VALDORANE 2.0 — 2026";
        }
        QTest::newRow("Clinique title") << "QuickReportImage"
                                        << "QRLabel26" << QRectF(14.8, 20.9, 173.8, 7.4) << false << centre
                                        << "Evaluer le statut nutritionnel";
        QTest::newRow("Clinique sex") << "QuickReportImage"
                                      << "QRLabel37" << QRectF(105.4, 61.1, 62.1, 5.3) << true << right << "Nom";
        QTest::newRow("Clinique skinfold") << "QuickReportImage"
                                           << "QRLabel1" << QRectF(105.4, 175.4, 51.5, 5.3) << true << right << "Nom";
        QTest::newRow("Clinique skinfold unit")
            << "QuickReportImage"
            << "QRLabel41" << QRectF(158.8, 175.4, 8.7, 5.3) << true << right << "mm";
        QTest::newRow("Clinique heading")
            << "QuickReportImage"
            << "QRLabel27" << QRectF(36.0, 190.2, 68.0, 5.3) << true << left << "Indices nutritionnels cliniques";
        QTest::newRow("Clinique QUETELET unit")
            << "QuickReportImage"
            << "QRLabel31" << QRectF(154.5, 209.3, 13.0, 5.3) << true << right << "kg/m2";
        QTest::newRow("Clinique muscle mass")
            << "QuickReportImage"
            << "QRLabel56" << QRectF(105.4, 222.0, 53.6, 5.3) << true << right << "Nom";
        QTest::newRow("Biologique prealbumin")
            << "QuickReportImage1"
            << "QRLabel19" << QRectF(36.0, 156.4, 54.8, 5.3) << false << left << "Pré albumine plasmatique";
        QTest::newRow("Biologique orosomucoid unit")
            << "QuickReportImage1"
            << "QRLabel40" << QRectF(158.8, 169.1, 8.7, 5.3) << true << right << "mg/l";
        QTest::newRow("Biologique transferrin unit")
            << "QuickReportImage1"
            << "QRLabel41" << QRectF(158.8, 175.4, 8.7, 5.3) << true << right << "g/l";
        QTest::newRow("Biologique PINI caption")
            << "QuickReportImage1"
            << "QRLabel23" << QRectF(36.0, 202.9, 55.3, 5.0) << false << left << "Indice PINI de CARPENTIER ";
        QTest::newRow("Biologique RAINEY") << "QuickReportImage1"
                                           << "QRLabel56" << QRectF(94.1, 222.0, 73.4, 5.3) << true << right << "Nom";
        QTest::newRow("Echelle title") << "QuickReportImage2"
                                       << "QRLabel26" << QRectF(14.8, 20.9, 173.8, 7.4) << false << centre
                                       << "Echelle Mini Nutritional Assessment";
        QTest::newRow("Echelle first heading") << "QuickReportImage2"
                                               << "QRLabel8" << QRectF(36.0, 141.6, 87.0, 5.3) << true << left
                                               << "Perte d' appétit dans les  3 derniers mois";
        QTest::newRow("Echelle first answer")
            << "QuickReportImage2"
            << "QRLabel1" << QRectF(42.3, 147.9, 63.8, 5.3) << false << left << "anorexie";
        QTest::newRow("Echelle neuro answer, widened")
            << "QuickReportImage2"
            << "QRLabel9" << QRectF(42.3, 198.7, 63.8, 5.3) << false << left << "problèmes";
        QTest::newRow("Echelle stress points") << "QuickReportImage2"
                                               << "QRLabel50" << QRectF(160.9, 211.4, 6.6, 5.3) << true << right << "0";
        QTest::newRow("Echelle total") << "QuickReportImage2"
                                       << "QRLabel29" << QRectF(160.9, 219.9, 6.6, 5.3) << true << right << "0";
        QTest::newRow("Echelle legend") << "QuickReportImage2"
                                        << "QRLabel18" << QRectF(36.0, 238.9, 65.9, 5.0) << false << left
                                        << "Score total inférieur à 12 points ";
        QTest::newRow("Echelle verdict") << "QuickReportImage2"
                                         << "QRLabel25" << QRectF(120.7, 238.9, 46.8, 5.3) << true << right
                                         << "Dénutrition possible";

        // The synthesis: its title, the criteria table (label, value, threshold, state;
        // two lines for the labels that may need them; the MNA hint a line lower), the
        // conclusion and the recommendations above the footer.
        const QString synthese = QStringLiteral("QuickReportImage3");
        const QList<std::tuple<const char*, const char*, QRectF, bool, int, const char*>> synthesis{
            {"title", "QRLabel26", {14.8, 20.9, 173.8, 7.4}, false, centre, "Synthèse : diagnostic de la dénutrition"},
            {"age caption", "QRLabelAGETITRE", {36.0, 61.1, 39.0, 5.0}, false, left, "Âge"},
            {"referential caption", "QRLabelREFERENTIELTITRE", {36.0, 67.5, 39.0, 5.0}, false, left, "Référentiel"},
            {"phenotypic heading",
             "QRLabelPHENOTYPIQUES",
             {36.0, 77.0, 61.8, 5.3},
             true,
             left,
             "Critères phénotypiques"},
            {"value heading", "QRLabelPHENOTYPIQUESVALEUR", {97.9, 77.0, 24.3, 5.3}, true, right, "Valeur"},
            {"threshold heading", "QRLabelPHENOTYPIQUESSEUIL", {124.2, 77.0, 24.6, 5.3}, true, left, "Seuil"},
            {"loss, two lines", "QRLabelPERTE", {36.0, 83.4, 56.9, 10.6}, false, left, ""},
            {"loss value, two lines", "QRLabelPERTEVALEUR", {93.4, 83.4, 28.8, 10.6}, true, right, ""},
            {"loss threshold", "QRLabelPERTESEUIL", {124.2, 83.4, 24.6, 5.0}, false, left, ""},
            {"loss state", "QRLabelPERTEETAT", {148.8, 83.4, 18.7, 5.3}, true, right, ""},
            {"index", "QRLabelIMC", {36.0, 94.5, 61.8, 5.0}, false, left, ""},
            {"muscle, two lines", "QRLabelSARCOPENIE", {36.0, 100.8, 64.5, 10.6}, false, left, ""},
            {"muscle tick", "QRLabelSARCOPENIEVALEUR", {101.0, 100.8, 21.2, 5.3}, true, right, ""},
            {"etiologic heading", "QRLabelETIOLOGIQUES", {36.0, 115.1, 61.8, 5.3}, true, left, "Critères étiologiques"},
            {"intake", "QRLabelAPPORTS", {36.0, 121.5, 64.5, 5.0}, false, left, ""},
            {"intake hint", "QRLabelMNAAPPORTS", {42.3, 127.8, 55.5, 5.0}, false, left, ""},
            {"absorption state", "QRLabelABSORPTIONETAT", {148.8, 134.2, 18.7, 5.3}, true, right, ""},
            {"aggression hint", "QRLabelMNAAGRESSION", {42.3, 146.8, 55.5, 5.0}, false, left, ""},
            {"severity heading", "QRLabelSEVERITE", {36.0, 156.4, 61.8, 5.3}, true, left, "Critères de sévérité"},
            {"severe loss, two lines", "QRLabelPERTESEVERE", {36.0, 169.1, 56.9, 10.6}, false, left, ""},
            {"albumin threshold", "QRLabelALBUMINESEUIL", {124.2, 180.2, 24.6, 5.0}, false, left, ""},
            {"diagnosis heading", "QRLabelDIAGNOSTICTITRE", {36.0, 189.8, 61.8, 5.3}, true, left, "Diagnostic"},
            {"diagnosis", "QRLabelDIAGNOSTIC", {36.0, 195.4, 131.5, 5.3}, true, left, ""},
            {"code", "QRLabelCIM10", {36.0, 201.0, 131.5, 5.0}, true, left, ""},
            {"index consistency, two lines", "QRLabelCOHERENCEIMC", {36.0, 206.6, 131.5, 10.6}, false, left, ""},
            {"loss consistency", "QRLabelCOHERENCEPOIDS", {36.0, 217.8, 131.5, 5.0}, false, left, ""},
            {"verdicts heading", "QRLabelVERDICTS", {36.0, 224.0, 61.8, 5.3}, true, left, "Verdicts des pages"},
            {"verdict caption", "QRLabelVERDICTECHELLETITRE", {36.0, 240.8, 39.0, 5.0}, false, left, "Echelle (MNA)"},
            {"screening caption", "QRLabelMNATITRE", {36.0, 246.4, 39.0, 5.0}, false, left, "Score MNA"},
            {"HAS 2019",
             "QRLabelHAS2019",
             {14.8, 253.1, 173.8, 5.0},
             false,
             centre,
             "HAS 2019 : Diagnostic de la dénutrition de l'enfant et de l'adulte, novembre 2019"},
            {"HAS 2021",
             "QRLabelHAS2021",
             {14.8, 258.7, 173.8, 5.0},
             false,
             centre,
             "HAS 2021 : Diagnostic de la dénutrition chez la personne de 70 ans et plus, novembre 2021"},
        };
        for (const auto& [row, label, box, bold, alignment, caption] : synthesis)
            QTest::addRow("Synthese %s", row)
                << synthese << label << box << bold << alignment << QString::fromUtf8(caption);

        // With earlier consultations: the measured losses' rows, a short label beside a
        // value with its interval, the page closed up and the diagnosis without heading.
        const QString followedUp = QStringLiteral("QuickReportImage5");
        const QList<std::tuple<const char*, const char*, QRectF, bool, int, const char*>> followUp{
            {"loss, two lines", "QRLabelPERTE", {36.0, 82.8, 56.9, 10.0}, false, left, ""},
            {"month loss", "QRLabelPERTEMOIS", {36.0, 93.3, 46.8, 5.0}, false, left, ""},
            {"month loss value", "QRLabelPERTEMOISVALEUR", {83.3, 93.3, 46.7, 5.3}, true, right, ""},
            {"month loss threshold", "QRLabelPERTEMOISSEUIL", {131.0, 93.3, 17.8, 5.0}, false, left, ""},
            {"six months state", "QRLabelPERTESIXMOISETAT", {148.8, 98.9, 18.7, 5.3}, true, right, ""},
            {"severe six months threshold",
             "QRLabelPERTESEVERESIXMOISSEUIL",
             {131.0, 183.2, 17.8, 5.0},
             false,
             left,
             ""},
            {"albumin", "QRLabelALBUMINE", {36.0, 188.8, 61.8, 5.0}, false, left, ""},
            {"diagnosis", "QRLabelDIAGNOSTIC", {36.0, 195.4, 131.5, 5.3}, true, left, ""},
            {"screening caption", "QRLabelMNATITRE", {36.0, 245.9, 39.0, 5.0}, false, left, "Score MNA"},
        };
        for (const auto& [row, label, box, bold, alignment, caption] : followUp)
            QTest::addRow("Synthese followed up, %s", row)
                << followedUp << label << box << bold << alignment << QString::fromUtf8(caption);
    }
    void labels()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, label);
        QFETCH(QRectF, box);
        QFETCH(bool, bold);
        QFETCH(int, alignment);
        QFETCH(QString, text);

        const auto s = create(sheet);
        QCOMPARE(s->objectName(), sheet);
        const SheetLabel* found = s->label(label);
        QVERIFY(found);
        QCOMPARE(found->box, box);
        QCOMPARE(found->bold, bold);
        QCOMPARE(int(found->alignment), alignment);
        QCOMPARE(found->text, text);
        QCOMPARE(found->pointSize, label == "QRLabel26" ? 18.0 : 12.0);
    }

    void skeleton_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QRectF>("chart");
        QTest::addColumn<QSizeF>("logical");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("bullets");
        QTest::newRow("Clinique") << "QuickReportImage" << QRectF(36.5, 67.7, 131.0, 80.7) << QSizeF(495, 305) << 49
                                  << 0;
        QTest::newRow("Biologique") << "QuickReportImage1" << QRectF(36.5, 67.7, 131.0, 80.7) << QSizeF(495, 305) << 44
                                    << 0;
        QTest::newRow("Echelle") << "QuickReportImage2" << QRectF(36.5, 61.4, 131.0, 72.0) << QSizeF(495, 272) << 39
                                 << 6;
        QTest::newRow("Synthese, no chart") << "QuickReportImage3" << QRectF() << QSizeF() << 74 << 0;
    }
    void skeleton()
    {
        QFETCH(QString, sheet);
        QFETCH(QRectF, chart);
        QFETCH(QSizeF, logical);
        QFETCH(int, labels);
        QFETCH(int, bullets);

        const auto s = create(sheet);
        QCOMPARE(s->chartArea().name, chart.isEmpty() ? QString() : QStringLiteral("QRChart1"));
        QCOMPARE(s->chartArea().box, chart);
        QCOMPARE(s->chartArea().logicalSize, logical);
        QCOMPARE(int(s->labels().size()), labels);

        QSet<QString> names;
        for (const SheetLabel& label : s->labels()) {
            QVERIFY2(!names.contains(label.name), qPrintable(label.name));
            names.insert(label.name);
            QVERIFY(QRectF(0, 0, 190.0, 286.3).contains(label.box));
            // Below the footer only the long strip goes on.
            if (label.name != "QRLabel24")
                QVERIFY2(label.box.bottom() <= 274.9 + 1e-9, qPrintable(label.name));
        }
        QCOMPARE(s->label("QRLabel24")->box.bottom(), 277.5);
        QCOMPARE(s->label("QRLabel20")->fill, QColor(98, 196, 0));
        QCOMPARE(s->label("QRLabel24")->fill, QColor(0, 100, 0));

        int bulletCount = 0;
        for (const SheetPicture& picture : s->pictures()) {
            if (picture.resource == SheetLayouts::bulletPicture) {
                ++bulletCount;
                QCOMPARE(picture.box.size(), QSizeF(3.7, 3.7));
            }
        }
        QCOMPARE(bulletCount, bullets);
        QCOMPARE(s->pictures().front().name, QStringLiteral("QRImage2"));
        QCOMPARE(s->pictures().front().box, QRectF(40.2, 4.2, 123.0, 15.9));
        QVERIFY(QFile::exists(SheetLayouts::bannerPicture));
        QVERIFY(QFile::exists(SheetLayouts::bulletPicture));
    }

    // The value boxes, a table per sheet: each keeps its right edge, before its unit,
    // and starts at its sheet's value column.
    void valueBoxes_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRectF>("box");
        struct Row {
            const char* label;
            qreal top;
            qreal right;
        };
        auto table = [](const QString& sheet, const char* title, qreal left, std::initializer_list<Row> rows) {
            for (const Row& row : rows)
                QTest::addRow("%s %s", title, row.label)
                    << sheet << row.label << QRectF(left, row.top, row.right - left, 5.3);
        };
        const std::initializer_list<Row> identity{
            {"QRLabel2", 35.7, 167.5}, {"QRLabel3", 42.1, 167.5}, {"QRLabel4", 48.4, 167.5}, {"QRLabel5", 54.8, 167.5}};
        const Row sex{"QRLabel37", 61.1, 167.5};
        table("QuickReportImage", "Clinique", 105.4, identity);
        table("QuickReportImage",
              "Clinique",
              105.4,
              {sex,
               {"QRLabel47", 150.0, 159.0},
               {"QRLabel34", 156.4, 159.0},
               {"QRLabel42", 162.7, 159.0},
               {"QRLabel43", 169.1, 159.0},
               {"QRLabel1", 175.4, 156.9},
               {"QRLabel6", 181.8, 159.0},
               {"QRLabel10", 196.6, 159.0},
               {"QRLabel12", 202.9, 159.0},
               {"QRLabel18", 209.3, 152.6},
               {"QRLabel51", 215.6, 159.0},
               {"QRLabel56", 222.0, 159.0}});
        table("QuickReportImage1", "Biologique", 94.1, identity);
        table("QuickReportImage1",
              "Biologique",
              94.1,
              {sex,
               {"QRLabel47", 150.0, 159.0},
               {"QRLabel34", 156.4, 156.9},
               {"QRLabel42", 162.7, 156.9},
               {"QRLabel43", 169.1, 156.9},
               {"QRLabel1", 175.4, 156.9},
               {"QRLabel6", 181.8, 152.7},
               {"QRLabel10", 196.6, 167.5},
               {"QRLabel12", 202.9, 167.5},
               {"QRLabel18", 209.3, 167.5},
               {"QRLabel51", 215.6, 167.5},
               {"QRLabel56", 222.0, 167.5}});
        table("QuickReportImage2", "Echelle", 74.1, identity);
        // "Clinique (IMC seul)", the synthesis's widest caption, sets its column.
        table("QuickReportImage3", "Synthese", 75.0, identity);
        table("QuickReportImage3",
              "Synthese",
              75.0,
              {{"QRLabelAGE", 61.1, 167.5},
               {"QRLabelREFERENTIEL", 67.5, 167.5},
               {"QRLabelVERDICTCLINIQUE", 229.6, 167.5},
               {"QRLabelVERDICTBIOLOGIQUE", 235.2, 167.5},
               {"QRLabelVERDICTECHELLE", 240.8, 167.5},
               {"QRLabelMNA", 246.4, 167.5}});
    }
    void valueBoxes()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, label);
        QFETCH(QRectF, box);
        const auto s = create(sheet);
        const SheetLabel* found = s->label(label);
        QVERIFY(found);
        QVERIFY(showsAValue(*found));
        QCOMPARE(found->box, box);
        QCOMPARE(found->pointSize, 12.0);
    }

    // The rule behind the table: the value column starts 3 mm after the end of the
    // widest row caption (to the tenth of a millimetre above), every value box starts
    // there, and no caption box reaches into it.
    void valueColumnFollowsTheWidestCaption_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("widest");
        QTest::addColumn<int>("valueBoxes");
        QTest::newRow("Clinique") << "QuickReportImage"
                                  << "QRLabel32" << 16;
        QTest::newRow("Biologique") << "QuickReportImage1"
                                    << "QRLabel23" << 16;
        QTest::newRow("Echelle") << "QuickReportImage2"
                                 << "QRLabel16" << 4;
        QTest::newRow("Synthese") << "QuickReportImage3"
                                  << "QRLabelVERDICTCLINIQUETITRE" << 10;
    }
    void valueColumnFollowsTheWidestCaption()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, widest);
        QFETCH(int, valueBoxes);
        const auto s = create(sheet);
        auto inkEnd = [](const SheetLabel& label) {
            return label.box.left() +
                   LabelText::inkWidthMillimetres(label.text, LabelText::font(label.pointSize, label.bold));
        };
        const qreal column = valueColumn.value(sheet);
        const qreal end = inkEnd(*s->label(widest));
        QVERIFY2(column - end >= 3.0 && column - end < 3.1, qPrintable(QString::number(column - end)));

        int values = 0;
        for (const SheetLabel& label : s->labels()) {
            if (!showsAValue(label))
                continue;
            ++values;
            QCOMPARE(label.box.left(), column);
            // Its row's caption, left of it, ends before the column, and its ink a gap before.
            for (const SheetLabel& caption : s->labels())
                if (caption.box.top() == label.box.top() && caption.box.left() == 36.0) {
                    QVERIFY2(caption.box.right() <= column + 1e-9, qPrintable(caption.name));
                    QVERIFY2(inkEnd(caption) <= end + 1e-9, qPrintable(caption.name));
                }
        }
        QCOMPARE(values, valueBoxes);
    }

    // The longest results print whole at full size in every value box: 15 significant
    // digits, with a sign, in scientific notation.
    void longestResultsFitAtFullSize_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("15 digits") << "22,0588235294118";
        QTest::newRow("negative") << "-9834,37270810961";
        QTest::newRow("scientific") << "1,23456789012345E-5";
        QTest::newRow("negative scientific") << "-1,23456789012345E-5";
    }
    void longestResultsFitAtFullSize()
    {
        QFETCH(QString, value);
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(1200 / 0.0254));
        device.setDotsPerMeterY(qRound(1200 / 0.0254));
        for (const QString& name : sheetNames) {
            const auto sheet = create(name);
            for (const SheetLabel& label : sheet->labels()) {
                if (!showsAValue(label))
                    continue;
                const LabelText::Layout layout = LabelText::fit(
                    value, LabelText::font(label.pointSize, true), label.box.size() * 1200 / 25.4, &device);
                QVERIFY2(!layout.shrunk && !layout.elided, qPrintable(name + " " + label.name));
            }
        }
    }

    // No two boxes of a sheet overlap: a box's white fill never covers another's text.
    void boxesDoNotOverlap_data()
    {
        QTest::addColumn<QString>("sheet");
        for (const QString& sheet : sheetNames)
            QTest::newRow(sheet.toLatin1()) << sheet;
    }
    void boxesDoNotOverlap()
    {
        QFETCH(QString, sheet);
        const auto s = create(sheet);
        const auto& labels = s->labels();
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const QRectF common = labels[i].box.intersected(labels[j].box);
                QVERIFY2(common.width() < 1e-9 || common.height() < 1e-9,
                         qPrintable(labels[i].name + " and " + labels[j].name));
            }
    }

    // Every fixed text prints whole at its own size, every screening answer prints
    // whole (the longest one, 65 mm at 12 pt, a little smaller).
    void fixedTextsFitTheirBoxes_data()
    {
        QTest::addColumn<int>("dotsPerInch");
        QTest::newRow("printer") << 1200;
        QTest::newRow("screen") << 96;
    }
    void fixedTextsFitTheirBoxes()
    {
        QFETCH(int, dotsPerInch);
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        device.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        const qreal perMm = dotsPerInch / 25.4;

        auto check = [&](const SheetLabel& label, const QString& text, bool mayShrink) {
            const LabelText::Layout layout =
                LabelText::fit(text, LabelText::font(label.pointSize, label.bold), label.box.size() * perMm, &device);
            QVERIFY2(!layout.elided && (mayShrink || !layout.shrunk) && layout.lines.size() == 1,
                     qPrintable(label.name + ": " + text));
        };
        for (const QString& name : sheetNames) {
            const auto sheet = create(name);
            for (const SheetLabel& label : sheet->labels())
                check(label, label.text, false);
            if (name == "QuickReportImage2") {
                using Q = valdorane::Question;
                const QMap<Q, QString> answerLabel{{Q::Appetit, "QRLabel1"},
                                                   {Q::Perte, "QRLabel7"},
                                                   {Q::Motricite, "QRLabel38"},
                                                   {Q::IMC, "QRLabel22"},
                                                   {Q::Neuro, "QRLabel9"},
                                                   {Q::Stress, "QRLabel52"}};
                for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers())
                    check(*sheet->label(answerLabel.value(answer.question)), QString::fromUtf8(answer.caption), true);
            }
        }
    }

    // What the fill writes on the synthesis sheet prints whole at 12 pt, in two lines
    // where its box has two: every recommendation, period, tick, hint, diagnosis and
    // consistency note, and measurements far from the usual (a weight gain in words, in
    // its two lines). Only an absurd index of four digits is printed a little smaller.
    void synthesisTextsFitAtFullSize_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QStringList>("setting"); // FIELD=text, or an answer's button
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("ticks");
        QTest::addColumn<QStringList>("shrunk");
        QTest::addColumn<QStringList>("earlier"); // days back=weight, on the follow-up's sheet
        const QStringList none;
        QTest::newRow("95, defaults") << QDate(1931, 5, 3) << none << 0 << false << none << none;
        QTest::newRow("95, every tick and hint, in 1 month")
            << QDate(1931, 5, 3) << QStringList{"1", "4", "11", "18"} << 1 << true << none << none;
        QTest::newRow("56, every tick, in 6 months")
            << QDate(1970, 1, 1) << QStringList{"2", "5", "14", "18"} << 2 << true << none << none;
        QTest::newRow("age unknown") << QDate() << QStringList{"EDITPOIDS=66"} << 0 << true << none << none;
        QTest::newRow("10, no diagnosis") << QDate(2016, 6, 1) << none << 0 << true << none << none;
        QTest::newRow("heavy, weight gained")
            << QDate(1931, 5, 3)
            << QStringList{"EDITTAILLE=150", "EDITPOIDS=200", "EDITPOIDS2=40", "EDITALBUMINE=200", "4", "14"} << 0
            << true << none << none;
        QTest::newRow("light, weight lost")
            << QDate(1970, 1, 1) << QStringList{"EDITTAILLE=220", "EDITPOIDS=30", "EDITPOIDS2=200", "7", "11"} << 2
            << true << none << none;
        QTest::newRow("absurd index") << QDate(1931, 5, 3) << QStringList{"EDITTAILLE=30", "EDITPOIDS=250"} << 0
                                      << false << QStringList{"QRLabelIMCVALEUR", "QRLabelIMCSEVEREVALEUR"} << none;
        // Not given: "non saisi" at full size; naming the three values the diagnosis
        // waits for takes the line's whole width and a little more.
        QTest::newRow("nothing given") << QDate(1970, 1, 1) << QStringList{"not given"} << 0 << true
                                       << QStringList{"QRLabelDIAGNOSTIC"} << none;
        // The follow-up's sheet: losses within a month and six months beside the usual weight's.
        QTest::newRow("followed up, 95") << QDate(1931, 5, 3) << QStringList{"1", "18"} << 1 << true << none
                                         << QStringList{"25=66", "100=70"};
        // A gain over an interval, in words, is the one text let shrink.
        QTest::newRow("followed up, gains") << QDate(1970, 1, 1) << QStringList{"EDITPOIDS=90"} << 0 << true
                                            << QStringList{"QRLabelPERTEMOISVALEUR",
                                                           "QRLabelPERTESIXMOISVALEUR",
                                                           "QRLabelPERTESEVEREMOISVALEUR",
                                                           "QRLabelPERTESEVERESIXMOISVALEUR"}
                                            << QStringList{"2=89", "31=85"};
    }
    void synthesisTextsFitAtFullSize()
    {
        QFETCH(QDate, birth);
        QFETCH(QStringList, setting);
        QFETCH(int, period);
        QFETCH(bool, ticks);
        QFETCH(QStringList, shrunk);
        QFETCH(QStringList, earlier);

        printtest::SampleConsultation sample;
        sample.set("EditNAISSANCE", birth.isValid() ? birth.toString("dd/MM/yyyy") : "  /  /    ");
        valdorane::Consultation& c = sample.consultation;
        c.period = static_cast<valdorane::LossPeriod>(period);
        c.muscle = c.reducedIntake = c.reducedAbsorption = c.aggression = ticks;
        for (const QString& item : setting) {
            if (item == QLatin1String("not given")) {
                c.origins = {};
                c.answerOrigins = {};
            } else if (item.contains(u'=')) {
                sample.set(item.section(u'=', 0, 0), item.section(u'=', 1));
            } else {
                sample.select(item.toInt());
            }
        }
        const QDate exam(2026, 12, 20); // the sample's
        for (const QString& weighing : earlier) {
            const QDate when = exam.addDays(-weighing.section(u'=', 0, 0).toInt());
            c.addEarlier({{when.toString("dd/MM/yyyy").toStdString(),
                           {when.year(), when.month(), when.day()},
                           weighing.section(u'=', 1).toStdString(),
                           "170",
                           "",
                           ""}});
        }
        const auto sheet = create(earlier.isEmpty() ? "QuickReportImage3" : "QuickReportImage5");
        SheetFill::fillSynthese(*sheet, sample.calculated());

        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(1200 / 0.0254));
        device.setDotsPerMeterY(qRound(1200 / 0.0254));
        for (const SheetLabel& label : sheet->labels()) {
            const LabelText::Layout layout = LabelText::fit(
                label.text, LabelText::font(label.pointSize, label.bold), label.box.size() * 1200 / 25.4, &device);
            QVERIFY2(!layout.elided, qPrintable(label.name + ": " + label.text));
            QVERIFY2(layout.shrunk == shrunk.contains(label.name), qPrintable(label.name + ": " + label.text));
        }
    }
};

QTEST_MAIN(TestSheetLayouts)
#include "TestSheetLayouts.moc"
