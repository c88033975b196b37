#include "LabelText.h"
#include "ReportSheet.h"
#include "ScreeningScale.h"
#include "SheetLayouts.h"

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
    return std::unique_ptr<ReportSheet>(SheetLayouts::createEchelle());
}

const QStringList sheetNames{"QuickReportImage", "QuickReportImage1", "QuickReportImage2"};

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
            QTest::newRow(s + " strip") << sheet << "QRLabel20" << QRectF(0.3, 0, 13.2, 40.5) << false << left << "";
            QTest::newRow(s + " long strip")
                << sheet << "QRLabel24" << QRectF(0.3, 42.3, 13.2, 235.2) << false << left << "";
            QTest::newRow(s + " surname caption")
                << sheet << "QRLabel14" << QRectF(36.0, 35.7, 53.2, 5.0) << false << left << "Nom";
            QTest::newRow(s + " surname")
                << sheet << "QRLabel2" << QRectF(114.3, 35.7, 53.2, 5.3) << true << right << "Nom";
            QTest::newRow(s + " exam date caption")
                << sheet << "QRLabel17" << QRectF(36.0, 54.8, 53.2, 5.0) << false << left << "Date de l' examen";
            QTest::newRow(s + " footer 2")
                << sheet << "QRLabel13" << QRectF(14.8, 269.9, 173.8, 5.0) << false << centre << "VALDORANE 2.0 — 2026";
        }
        QTest::newRow("Clinique title") << "QuickReportImage"
                                        << "QRLabel26" << QRectF(14.8, 20.9, 173.8, 7.4) << false << centre
                                        << "Evaluer le statut nutritionnel";
        QTest::newRow("Clinique sex") << "QuickReportImage"
                                      << "QRLabel37" << QRectF(114.3, 61.1, 53.2, 5.3) << true << right << "Nom";
        QTest::newRow("Clinique skinfold") << "QuickReportImage"
                                           << "QRLabel1" << QRectF(141.8, 175.4, 15.1, 5.3) << true << right << "Nom";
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
            << "QRLabel56" << QRectF(135.5, 222.0, 23.5, 5.3) << true << right << "Nom";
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
                                           << "QRLabel56" << QRectF(137.6, 222.0, 29.9, 5.3) << true << right << "Nom";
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
    }
    void skeleton()
    {
        QFETCH(QString, sheet);
        QFETCH(QRectF, chart);
        QFETCH(QSizeF, logical);
        QFETCH(int, labels);
        QFETCH(int, bullets);

        const auto s = create(sheet);
        QCOMPARE(s->chartArea().name, QStringLiteral("QRChart1"));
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
            QFont font(QStringLiteral("Arial"));
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setPointSizeF(label.pointSize);
            font.setBold(label.bold);
            const LabelText::Layout layout = LabelText::fit(text, font, label.box.size() * perMm, &device);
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
};

QTEST_MAIN(TestSheetLayouts)
#include "TestSheetLayouts.moc"
