#include "TextFader.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class TestTextFader : public QObject {
    Q_OBJECT

    static QStringList nineLines()
    {
        QStringList lines;
        for (int i = 1; i <= 9; ++i)
            lines << QStringLiteral("Ligne %1").arg(i);
        return lines;
    }

    // The fader's drawing over black, white text.
    static QImage render(TextFader& fader)
    {
        QImage image(fader.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPalette p = fader.palette();
        p.setColor(QPalette::WindowText, Qt::white);
        fader.setPalette(p);
        fader.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // The box holding every lit pixel.
    static QRect ink(const QImage& image, int* brightest = nullptr)
    {
        QRect box;
        int max = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int v = qGray(image.pixel(x, y));
                max = std::max(max, v);
                if (v > 40)
                    box |= QRect(x, y, 1, 1);
            }
        if (brightest)
            *brightest = max;
        return box;
    }

    static void makeFader(TextFader& fader, const QStringList& lines)
    {
        fader.resize(349, 25);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13);
        fader.setFont(font);
        fader.setLines(lines);
    }

private slots:
    void startsFullWithNoLine()
    {
        TextFader fader;
        makeFader(fader, nineLines());
        QCOMPARE(fader.level(), 100);
        QCOMPARE(fader.currentIndex(), -1);
        QCOMPARE(fader.text(), QString());
        fader.setActive(true);
        QVERIFY(fader.isActive());
        QCOMPARE(fader.interval(), 5);
    }

    void fadesInEachLineThenHolds()
    {
        TextFader fader;
        makeFader(fader, nineLines());

        fader.tick();
        QCOMPARE(fader.currentIndex(), 0);
        QCOMPARE(fader.text(), QStringLiteral("Ligne 1"));
        QCOMPARE(fader.level(), 4);
        QCOMPARE(fader.interval(), 30);

        for (int level = 8; level < 100; level += 4) {
            fader.tick();
            QCOMPARE(fader.level(), level);
            QCOMPARE(fader.interval(), 30);
            QCOMPARE(fader.currentIndex(), 0);
        }
        fader.tick(); // the 25th tick of the line
        QCOMPARE(fader.level(), 100);
        QCOMPARE(fader.interval(), 1250);

        fader.tick();
        QCOMPARE(fader.currentIndex(), 1);
        QCOMPARE(fader.previousText(), QStringLiteral("Ligne 1"));
        QCOMPARE(fader.level(), 4);
        QCOMPARE(fader.interval(), 30);
    }

    void cyclesBackToTheFirstLineForever()
    {
        TextFader fader;
        makeFader(fader, nineLines());
        for (int round = 0; round < 3; ++round) {
            for (int line = 0; line < 9; ++line) {
                for (int t = 0; t < 25; ++t)
                    fader.tick();
                QCOMPARE(fader.currentIndex(), line);
                QCOMPARE(fader.level(), 100);
            }
        }
        fader.tick();
        QCOMPARE(fader.currentIndex(), 0);
        QCOMPARE(fader.previousText(), QStringLiteral("Ligne 9"));
    }

    void stopsAfterItsRoundsWhenCounted()
    {
        TextFader fader;
        makeFader(fader, {QStringLiteral("a"), QStringLiteral("b")});
        fader.setRepeatCount(1);
        fader.setActive(true);
        for (int t = 0; t < 50; ++t)
            fader.tick();
        QCOMPARE(fader.currentIndex(), 1);
        fader.tick();
        QCOMPARE(fader.currentIndex(), 1);
        QVERIFY(!fader.isActive());
    }

    void runsOnItsOwnTimerWhileHidden()
    {
        TextFader fader;
        makeFader(fader, nineLines());
        fader.setFadeDelay(1);
        fader.setLineDelay(1);
        fader.setActive(true);
        QVERIFY(!fader.isVisible());
        QTRY_VERIFY(fader.currentIndex() >= 2);
    }

    void blendsTheCurrentLineOverThePreviousOne()
    {
        TextFader fader;
        // The second line is blank, so what shows is the first one fading out.
        makeFader(fader, {QStringLiteral("IIIIIIII"), QStringLiteral(" ")});
        for (int t = 0; t < 25; ++t)
            fader.tick();
        int full = 0;
        ink(render(fader), &full);
        QVERIFY(full > 230);

        for (int t = 0; t < 13; ++t) // next line at level 52: 48 % of the first one left
            fader.tick();
        QCOMPARE(fader.level(), 52);
        int faded = 0;
        ink(render(fader), &faded);
        QVERIFY2(faded > full * 0.35 && faded < full * 0.6, qPrintable(QString::number(faded)));
    }

    void drawsAmpersandsAsTheyAre()
    {
        TextFader withAmpersand;
        makeFader(withAmpersand, {QStringLiteral("a&b")});
        TextFader without;
        makeFader(without, {QStringLiteral("ab")});
        for (TextFader* f : {&withAmpersand, &without})
            for (int t = 0; t < 25; ++t)
                f->tick();
        const int ampersand = QFontMetrics(withAmpersand.font()).horizontalAdvance(QLatin1Char('&'));
        QVERIFY(ink(render(withAmpersand)).width() >= ink(render(without)).width() + ampersand - 2);
    }

    void centresAndWrapsWithinItsBox()
    {
        TextFader shortLine;
        makeFader(shortLine, {QStringLiteral("Masse musculaire totale")});
        TextFader longLine;
        makeFader(longLine,
                  {QStringLiteral("Une ligne bien trop longue pour tenir sur une seule rangée de trois cent "
                                  "quarante-neuf pixels")});
        for (TextFader* f : {&shortLine, &longLine})
            for (int t = 0; t < 25; ++t)
                f->tick();

        const QRect one = ink(render(shortLine));
        QVERIFY(std::abs(one.center().x() - 349 / 2) <= 2);
        QVERIFY(std::abs(one.top() - (24 - one.bottom())) <= 3);

        // Two rows, centred on the height, so cut at both edges.
        const QRect two = ink(render(longLine));
        QVERIFY(two.height() > one.height() + 6);
        QVERIFY(two.top() <= 1);
        QVERIFY(two.bottom() >= 23);
    }
};

QTEST_MAIN(TestTextFader)
#include "TestTextFader.moc"
