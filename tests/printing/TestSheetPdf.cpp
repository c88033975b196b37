// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "printing/PdfAuthor.h"
#include "printing/ReportSheet.h"
#include "printing/SheetLayouts.h"
#include "printing/SheetPdf.h"
#include "printing/SheetRenderer.h"

#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <thread>

namespace {

using Create = ReportSheet* (*)(QObject*);

constexpr qreal margin = 10; // mm, from the paper's edge to the band

} // namespace

// The sheets as a PDF made in memory: one A4 page per sheet, in order, under the
// print-job title, painted as on the sheet's image.
class TestSheetPdf : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    QString written(const QByteArray& pdf, const QString& name)
    {
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return {};
        return file.fileName();
    }

private slots:
    void onePagePerSheet_data()
    {
        QTest::addColumn<QList<Create>>("sheets");
        QTest::addColumn<QList<QStringList>>("pageTexts");
        const QStringList clinique{"Evaluer le statut nutritionnel", "Sexe du sujet", "Poids idéal", "kg/m2"};
        const QStringList biologique{"Indice PINI de CARPENTIER", "Orosomucoïde", "/mm3"};
        const QStringList echelle{"Echelle Mini Nutritional Assessment", "Nombre total de points"};
        QTest::newRow("Clinique") << QList<Create>{&SheetLayouts::createClinique} << QList<QStringList>{clinique};
        QTest::newRow("Echelle") << QList<Create>{&SheetLayouts::createEchelle} << QList<QStringList>{echelle};
        QTest::newRow("the three, in a given order") << QList<Create>{&SheetLayouts::createBiologique,
                                                                      &SheetLayouts::createEchelle,
                                                                      &SheetLayouts::createClinique}
                                                     << QList<QStringList>{biologique, echelle, clinique};
        const QStringList synthese{"Synthèse : diagnostic de la dénutrition",
                                   "Critères étiologiques",
                                   "Verdicts des pages",
                                   "HAS 2019 : Diagnostic de la dénutrition de l'enfant et de l'adulte, novembre 2019"};
        QTest::newRow("the four") << QList<Create>{&SheetLayouts::createClinique,
                                                   &SheetLayouts::createBiologique,
                                                   &SheetLayouts::createEchelle,
                                                   &SheetLayouts::createSynthese}
                                  << QList<QStringList>{clinique, biologique, echelle, synthese};
    }
    void onePagePerSheet()
    {
        QFETCH(QList<Create>, sheets);
        QFETCH(QList<QStringList>, pageTexts);
        std::vector<std::unique_ptr<ReportSheet>> owned;
        std::vector<const ReportSheet*> order;
        for (Create create : sheets) {
            owned.emplace_back(create(nullptr));
            order.push_back(owned.back().get());
        }
        const QString pdf = written(SheetPdf::render(order), "sheets.pdf");
        QVERIFY(!pdf.isEmpty());

        QCOMPARE(printtest::pdfInfo(pdf, "Pages"), QString::number(sheets.size()));
        QCOMPARE(printtest::pdfInfo(pdf, "Title"), SheetRenderer::jobTitle.trimmed());
        QCOMPARE(printtest::pdfInfo(pdf, "Creator"), QStringLiteral("VALDORANE 2.0"));
        const QString sizes = printtest::run("pdfinfo", {"-f", "1", "-l", QString::number(sheets.size()), pdf});
        QCOMPARE(sizes.count("size:  595 x 842 pts (A4)"), sheets.size());
        for (int page = 1; page <= pageTexts.size(); ++page) {
            const QString text =
                printtest::run("pdftotext",
                               {"-f", QString::number(page), "-l", QString::number(page), "-enc", "UTF-8", pdf, "-"})
                    .simplified();
            for (const QString& expected : pageTexts[page - 1] + QStringList{"VALDORANE 2.0 — 2026"})
                QVERIFY2(text.contains(expected),
                         qPrintable(QString("page %1: %2 not in %3").arg(page).arg(expected, text)));
        }
    }

    // The document's page, rendered by another program, has the skeleton's colours
    // where the sheet's own image has them: the same painting reached the PDF.
    void paintedAsOnTheImage()
    {
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createClinique());
        const int dpi = 100;
        const QString pdf = written(SheetPdf::render(*sheet), "colours.pdf");
        const QString png = m_folder.filePath("colours");
        printtest::run("pdftoppm", {"-png", "-r", QString::number(dpi), "-singlefile", pdf, png});
        const QImage page(png + ".png");
        QVERIFY(!page.isNull());
        const QImage image = SheetRenderer::toImage(*sheet, dpi);
        auto at = [&](const QImage& picture, qreal xMm, qreal yMm) {
            return picture.pixelColor(qRound((xMm + margin) * dpi / 25.4), qRound((yMm + margin) * dpi / 25.4));
        };
        const QList<QPointF> points{{7, 20}, {7, 200}, {7, 41.4}, {-5, -5}, {150, 100}, {100, 12}};
        for (const QPointF& mm : points)
            QVERIFY2(at(page, mm.x(), mm.y()) == at(image, mm.x(), mm.y()),
                     qPrintable(QString("at %1, %2 mm: %3 in the PDF, %4 on the image")
                                    .arg(mm.x())
                                    .arg(mm.y())
                                    .arg(at(page, mm.x(), mm.y()).name(), at(image, mm.x(), mm.y()).name())));
        QCOMPARE(at(page, 7, 20), QColor(98, 196, 0));
    }

    // A copy stands on its own: painted on another thread as the sheet stood when copied,
    // whatever the sheet is filled with meanwhile.
    void copyPaintedOnAnotherThread()
    {
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createClinique());
        sheet->setCaption("QRLabel2", "DUPONT");
        const QImage before = SheetRenderer::toImage(*sheet, 50);
        std::unique_ptr<ReportSheet> copy = sheet->copy();
        QVERIFY(!copy->parent());
        sheet->setCaption("QRLabel2", "MARTIN");
        QByteArray document;
        QImage image;
        std::thread([&, copied = std::move(copy)] {
            document = SheetPdf::render(*copied);
            image = SheetRenderer::toImage(*copied, 50);
        }).join();
        QCOMPARE(image, before);
        const QString text = printtest::pdfText(written(document, "copy.pdf"));
        QVERIFY2(text.contains("DUPONT") && !text.contains("MARTIN"), qPrintable(text));
        QCOMPARE(sheet->caption("QRLabel2"), QStringLiteral("MARTIN"));
    }

    void noSheetNoDocument() { QVERIFY(SheetPdf::render(std::vector<const ReportSheet*>{}).isEmpty()); }

    // A title and an author of the caller's, read back as given whatever they hold,
    // beside the program as creator and the date the document was made.
    void titleAuthorAndDate_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::newRow("plain") << "Dossier nutritionnel — DUPONT Jeanne — 20/12/2026"
                               << "VALDORANE 2.0";
        QTest::newRow("PDF string syntax") << "Dossier nutritionnel — O'HARA (DIT) \\ ) ( >> /Title"
                                           << "Dr (X) \\ >> /Author <00>";
        QTest::newRow("beyond Latin-1") << "Dossier nutritionnel — ŁUKASZ Œdipe — 20/12/2026"
                                        << "Dr Łukasz 𝔄";
        QTest::newRow("no author") << "Dossier nutritionnel"
                                   << "";
    }
    void titleAuthorAndDate()
    {
        QFETCH(QString, title);
        QFETCH(QString, author);
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createSynthese());
        SheetPdf::Description description;
        description.title = title;
        description.author = author;
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const QString pdf = written(SheetPdf::render({sheet.get()}, description), "titled.pdf");
        const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
        QCOMPARE(printtest::pdfInfo(pdf, "Title"), title);
        QCOMPARE(printtest::pdfInfo(pdf, "Author"), author);
        QCOMPARE(printtest::pdfInfo(pdf, "Creator"), SheetPdf::creator);
        QCOMPARE(printtest::pdfInfo(pdf, "Pages"), QStringLiteral("1"));
        QVERIFY(printtest::pdfText(pdf).contains("Synthèse : diagnostic de la dénutrition"));
        const QString info = printtest::run("pdfinfo", {"-isodates", pdf});
        const QRegularExpression created(QStringLiteral("^CreationDate:\\s*(\\S+)$"),
                                         QRegularExpression::MultilineOption);
        const QDateTime date = QDateTime::fromString(created.match(info).captured(1), Qt::ISODate);
        QVERIFY2(date.isValid() && date >= before && date <= after, qPrintable(info));
    }

    // A document not laid out as a PDF writer lays it out gets no author: no document.
    void authorOfWhatIsNoPdf()
    {
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createSynthese());
        const QByteArray pdf = SheetPdf::render(*sheet);
        QVERIFY(!PdfAuthor::added(pdf, "VALDORANE 2.0").isEmpty());
        for (const QByteArray& broken : {pdf.first(pdf.size() / 2),
                                         QByteArray(pdf).replace("/Info", "/Infi"),
                                         QByteArray("%PDF-1.4\ntrailer\n<< /Size 1 /Root 1 0 R /Info 1 0 R >>\n"
                                                    "startxref\n9\n%%EOF\n")})
            QVERIFY(PdfAuthor::added(broken, "VALDORANE 2.0").isEmpty());
    }
};

QTEST_MAIN(TestSheetPdf)
#include "TestSheetPdf.moc"
