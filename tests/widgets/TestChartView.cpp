// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleEvents.h"
#include "widgets/ChartView.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using valdorane::ChartContent;
namespace colours = valdorane::colours;

namespace {

ChartContent clinical()
{
    return {"Dénutrition légère",
            {{"ACTUEL", colours::orange, 53},
             {"HABITUEL", colours::orange, 68},
             {"PERTE", colours::orange, 15},
             {"QUETELET", colours::red, 18.3391003460208}}};
}

// The page a chart sits on: counts what reaches it from the chart.
class Page : public QWidget {
public:
    int wheels = 0;
    int contextMenus = 0;
    int presses = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++contextMenus;
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

// Records the mouse events the chart receives, in order.
class MouseLog : public QObject {
public:
    struct Entry {
        QEvent::Type type;
        Qt::MouseButton button;
        QPointF position;
    };
    std::vector<Entry> entries;

    int count(QEvent::Type type, Qt::MouseButton button) const
    {
        return static_cast<int>(std::count_if(
            entries.begin(), entries.end(), [&](const Entry& e) { return e.type == type && e.button == button; }));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            entries.push_back({event->type(), mouse->button(), mouse->position()});
            break;
        }
        default:
            break;
        }
        return false;
    }
};

struct Fixture {
    Page page;
    ChartView* chart;
    MouseLog log;

    Fixture()
    {
        page.resize(800, 300);
        chart = new ChartView("Series1", ":/pictures/chart-clinique.svg", 85, "FFF", &page);
        chart->setObjectName("Chart1");
        chart->setGeometry(384, 0, 369, 289);
        chart->setContent(clinical());
        chart->installEventFilter(&log);
    }
};

} // namespace

class TestChartView : public QObject {
    Q_OBJECT
private slots:
    void createdWithItsTitleLineAndNoBars();
    void contentReplacedWhole();
    void contentAsProperties();
    void nameAndDescriptionChangeInOneStep();
    void notATabStop();
    void focusIsMarkedOnScreen();
    void wheelChangesNothing();
    void pressYieldsOneSyntheticLeftClick_data();
    void pressYieldsOneSyntheticLeftClick();
    void rightClickReachesThePage();
};

void TestChartView::createdWithItsTitleLineAndNoBars()
{
    const ChartView chart1("Series1", ":/pictures/chart-clinique.svg", 85, "FFF");
    QCOMPARE(chart1.title(), QStringLiteral("FFF"));
    QVERIFY(chart1.bars().isEmpty());
    const ChartView chart3("BarSeries2", ":/pictures/chart-echelle.svg", 40, "");
    QCOMPARE(chart3.title(), QString());
    QVERIFY(chart3.bars().isEmpty());
    QCOMPARE(chart3.barWidthPercent(), 40.0);
    QCOMPARE(chart3.seriesName(), QStringLiteral("BarSeries2"));
}

void TestChartView::contentReplacedWhole()
{
    ChartView chart("BarSeries2", ":/pictures/chart-echelle.svg", 40, "");
    QSignalSpy changed(&chart, &ChartView::contentChanged);
    const ChartContent screening{"Dénutrition possible", {{"MNA SF", colours::red, 11}}};
    chart.setContent(screening);
    QCOMPARE(chart.content(), screening);
    // A whole content at once replaces bars and title; an empty one leaves neither.
    chart.setContent(clinical());
    QCOMPARE(chart.content(), clinical());
    chart.setContent({});
    QCOMPARE(chart.title(), QString());
    QVERIFY(chart.content().bars.empty());
    QCOMPARE(changed.count(), 3);
}

void TestChartView::contentAsProperties()
{
    ChartView chart("Series1", ":/pictures/chart-clinique.svg", 85, "FFF");
    chart.setContent(clinical());
    QCOMPARE(chart.property("title").toString(), QStringLiteral("Dénutrition légère"));
    const QVariantList bars = chart.property("bars").toList();
    QCOMPARE(bars.size(), 4);
    const QVariantMap bmi = bars[3].toMap();
    QCOMPARE(bmi["label"].toString(), QStringLiteral("QUETELET"));
    QCOMPARE(bmi["value"].toDouble(), 18.3391003460208);
    QCOMPARE(bmi["color"].value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(bars[0].toMap()["color"].value<QColor>(), QColor(255, 128, 0));
    // Assistive technology hears the same content, marks as they are drawn.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&chart);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Graphique : Dénutrition légère"));
    QCOMPARE(iface->text(QAccessible::Description),
             QStringLiteral("ACTUEL : 53 ; HABITUEL : 68 ; PERTE : 15 ; QUETELET : 18,34"));
    chart.setContent({"Dénutrition sévère", {}});
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Graphique : Dénutrition sévère"));
}

// A new content is told once its verdict and its bars are both in: whichever event a
// screen reader reads first, it never pairs a new verdict with the old bars. And the
// chart the window focuses says it can be focused.
void TestChartView::nameAndDescriptionChangeInOneStep()
{
    QWidget page;
    auto* chart = new ChartView("Series1", ":/pictures/chart-clinique.svg", 85, "FFF", &page);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    AccessibleEvents events;
    chart->setContent(clinical());
    chart->setContent(clinical()); // the same again: nothing to tell
    const QString name = QStringLiteral("Graphique : Dénutrition légère");
    const QString bars = QStringLiteral("ACTUEL : 53 ; HABITUEL : 68 ; PERTE : 15 ; QUETELET : 18,34");
    const auto named = events.of(chart, QAccessible::NameChanged);
    const auto described = events.of(chart, QAccessible::DescriptionChanged);
    QCOMPARE(named.size(), 1);
    QCOMPARE(described.size(), 1);
    for (const AccessibleEvents::Event& event : named + described) {
        QCOMPARE(event.name, name);
        QCOMPARE(event.description, bars);
    }

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(chart);
    QVERIFY(iface->state().focusable);
    QVERIFY(!iface->state().focused);
    chart->setFocus(Qt::OtherFocusReason);
    QVERIFY(iface->state().focused);
    QVERIFY(iface->state().focusable);
}

void TestChartView::notATabStop()
{
    QWidget page;
    ChartView chart("Series1", ":/pictures/chart-clinique.svg", 85, "FFF", &page);
    QVERIFY(!(chart.focusPolicy() & Qt::TabFocus));
}

// The window gives the chart the focus at start: the frame shows where the keys go,
// over the chart's edge, the chart itself as it was.
void TestChartView::focusIsMarkedOnScreen()
{
    Fixture f;
    f.page.show();
    f.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.page));
    const QImage unfocused = f.chart->grab().toImage();
    f.chart->setFocus(Qt::OtherFocusReason);
    const QImage focused = f.chart->grab().toImage();
    const QRect inside = f.chart->rect().adjusted(3, 3, -3, -3);
    QCOMPARE(focused.copy(inside), unfocused.copy(inside));
    for (const QPoint edge : {QPoint(1, 1), QPoint(f.chart->width() - 2, f.chart->height() / 2)}) {
        QCOMPARE(focused.pixelColor(edge), QColor(Qt::black));
        QVERIFY(unfocused.pixelColor(edge) != QColor(Qt::black));
    }
    f.chart->clearFocus();
    QCOMPARE(f.chart->grab().toImage(), unfocused);
}

void TestChartView::wheelChangesNothing()
{
    Fixture f;
    f.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    f.chart->setFocus();
    QSignalSpy changed(f.chart, &ChartView::contentChanged);
    const QPointF at(100, 100);
    QWheelEvent wheel(at,
                      f.chart->mapToGlobal(at),
                      QPoint(),
                      QPoint(0, -120),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(f.chart, &wheel);
    QVERIFY(wheel.isAccepted());
    QCOMPARE(f.page.wheels, 0);
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.chart->content(), clinical());
}

void TestChartView::pressYieldsOneSyntheticLeftClick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestChartView::pressYieldsOneSyntheticLeftClick()
{
    QFETCH(Qt::MouseButton, button);
    Fixture f;
    f.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    QSignalSpy changed(f.chart, &ChartView::contentChanged);
    const QPoint at(120, 80);
    // Through the window, as a real press comes in.
    QTest::mousePress(f.page.windowHandle(), button, {}, f.chart->mapTo(&f.page, at));
    QTest::mouseRelease(f.page.windowHandle(), button, {}, f.chart->mapTo(&f.page, at));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    // The user's press and release, and exactly one left press and release at the same place,
    // delivered after the press that caused them.
    QCOMPARE(f.log.count(QEvent::MouseButtonPress, button), button == Qt::LeftButton ? 2 : 1);
    QCOMPARE(f.log.count(QEvent::MouseButtonRelease, button), button == Qt::LeftButton ? 2 : 1);
    QCOMPARE(f.log.count(QEvent::MouseButtonPress, Qt::LeftButton), 1 + (button == Qt::LeftButton ? 1 : 0));
    QCOMPARE(f.log.count(QEvent::MouseButtonRelease, Qt::LeftButton), 1 + (button == Qt::LeftButton ? 1 : 0));
    QCOMPARE(f.log.entries.size(), std::size_t(4));
    QCOMPARE(f.log.entries[0].button, button);
    const auto& press = f.log.entries[1];
    QCOMPARE(press.type, QEvent::MouseButtonPress);
    QCOMPARE(press.button, Qt::LeftButton);
    QCOMPARE(press.position, QPointF(at));
    const auto& release = f.log.entries[2];
    QCOMPARE(release.type, QEvent::MouseButtonRelease);
    QCOMPARE(release.button, Qt::LeftButton);
    QCOMPARE(release.position, QPointF(at));
    // Nothing reached the page, nothing changed.
    QCOMPARE(f.page.presses, 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.chart->content(), clinical());
}

void TestChartView::rightClickReachesThePage()
{
    Fixture f;
    f.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.page));
    const QPoint at = f.chart->mapTo(&f.page, QPoint(50, 50));
    QTest::mouseClick(f.page.windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    QCOMPARE(f.page.contextMenus, 1);

    // A keyboard request too: the chart leaves it to its page.
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(10, 10), f.chart->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(f.chart, &keyboard);
    QCOMPARE(f.page.contextMenus, 2);
}

QTEST_MAIN(TestChartView)
#include "TestChartView.moc"
