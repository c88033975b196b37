// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtsupport/Picture.h"
#include "widgets/PictureBox.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// A picture is drawn when painted, at its box's size: from the pixels made at build
// time where they exist, from its SVG elsewhere, alike to the eye.
class TestPictureBox : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_square; // a red square on a transparent field

    static QColor pixel(const QPixmap& pixmap, QPoint at) { return pixmap.toImage().pixelColor(at); }

    // The picture drawn over a mid-grey field of `box` logical pixels at `ratio`,
    // from its pixels or from its SVG.
    static QImage drawn(const QString& resource, QSize box, qreal ratio, bool fromPixels, bool* usedPixels = nullptr)
    {
        QImage image((QSizeF(box) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(128, 128, 128));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (fromPixels) {
            const bool used = Picture::draw(painter, resource, QRectF(QPointF(), box));
            if (usedPixels)
                *usedPixels = used;
        } else {
            Picture::drawSvg(painter, resource, QRectF(QPointF(), box));
        }
        return image;
    }

    static int largestDifference(const QImage& a, const QImage& b)
    {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest = std::max({largest,
                                    std::abs(qRed(p) - qRed(q)),
                                    std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        return largest;
    }

private slots:
    void initTestCase()
    {
        m_square = m_folder.filePath(QStringLiteral("square.svg"));
        QFile file(m_square);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QTextStream(&file) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                              "<rect x='2' y='2' width='6' height='6' fill='#ff0000'/></svg>";
    }

    // Nothing is read before the first paint; each paint draws the SVG at the box's
    // size, the same picture every time.
    void drawnAtItsSizeWhenPainted()
    {
        PictureBox box(m_square);
        box.resize(40, 40);
        QCOMPARE(box.renderCount(), 0);

        const QPixmap first = box.grab();
        QCOMPARE(box.renderCount(), 1);
        QCOMPARE(pixel(first, {20, 20}), QColor(Qt::red));
        QVERIFY(pixel(first, {2, 2}) != QColor(Qt::red));
        for (int paint = 0; paint < 3; ++paint)
            QCOMPARE(box.grab().toImage(), first.toImage());

        box.resize(80, 40);
        const QPixmap wider = box.grab();
        QCOMPARE(pixel(wider, {40, 20}), QColor(Qt::red));
        QVERIFY(pixel(wider, {12, 20}) != QColor(Qt::red));
    }

    // Every picture rasterised at build time, at each of its ratios: drawn from its
    // pixels, within 2/255 of its SVG drawn in the same box.
    void pixelsMatchTheirSvg_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<qreal>("ratio");
        // "banner-465x60@150.argb": the picture, its box and the ratio.
        static const QRegularExpression name(QStringLiteral("^(.+)-(\\d+)x(\\d+)@(\\d+)\\.argb$"));
        const QStringList files = QDir(QStringLiteral(":/pixels")).entryList();
        QVERIFY(files.size() >= qsizetype(18) * 3);
        for (const QString& file : files) {
            const QRegularExpressionMatch parts = name.match(file);
            QVERIFY2(parts.hasMatch(), qPrintable(file));
            QTest::newRow(qPrintable(file))
                << QStringLiteral(":/pictures/%1.svg").arg(parts.captured(1))
                << QSize(parts.captured(2).toInt(), parts.captured(3).toInt()) << parts.captured(4).toInt() / 100.0;
        }
    }

    void pixelsMatchTheirSvg()
    {
        QFETCH(QString, resource);
        QFETCH(QSize, box);
        QFETCH(qreal, ratio);
        bool usedPixels = false;
        const QImage fromPixels = drawn(resource, box, ratio, true, &usedPixels);
        QVERIFY2(usedPixels, qPrintable(Picture::pixelsResource(resource, box, ratio)));
        QVERIFY(largestDifference(fromPixels, drawn(resource, box, ratio, false)) <= 2);
    }

    // Other ratios and sizes, and paper, take the SVG.
    void otherSizesAndRatiosDrawTheSvg()
    {
        bool usedPixels = true;
        drawn(QStringLiteral(":/pictures/icon-aide.svg"), {48, 48}, 1.25, true, &usedPixels);
        QVERIFY(!usedPixels);
        drawn(QStringLiteral(":/pictures/icon-aide.svg"), {40, 40}, 1, true, &usedPixels);
        QVERIFY(!usedPixels);
    }

    void anUnreadablePictureDrawsNothing()
    {
        const QString absent = m_folder.filePath(QStringLiteral("absent.svg"));
        QWidget behind;
        behind.resize(20, 20);
        PictureBox box(absent, &behind);
        box.resize(20, 20);
        const QImage withTheBox = behind.grab().toImage();
        QCOMPARE(box.renderCount(), 1);
        box.hide();
        QCOMPARE(withTheBox, behind.grab().toImage());
    }
};

QTEST_MAIN(TestPictureBox)
#include "TestPictureBox.moc"
