// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ChartView.h"

#include "assessment/TextRules.h"
#include "chart/BarChartPainter.h"
#include "qtsupport/QtNumberFormat.h"
#include "qtsupport/Theme.h"
#include "widgets/Accessibility.h"
#include "widgets/FocusMark.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// What assistive technology is told, kept together.
const char* const accessibleChart = "Graphique";
const char* const accessibleBarSeparator = " ; ";
const char* const accessibleValueSeparator = " : ";

// The click a press on the chart turns into. Its own type tells it apart from the
// user's presses, so that it is never answered with another one.
class SyntheticClick final : public QMouseEvent {
public:
    SyntheticClick(QEvent::Type type, const QPointF& position, const QPointF& globalPosition)
        : QMouseEvent(type,
                      position,
                      globalPosition,
                      Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier)
    {
    }

    SyntheticClick* clone() const override { return new SyntheticClick(*this); }

private:
    SyntheticClick(const SyntheticClick&) = default;
};

// The window alone focuses a chart (at start and from the page commands), so it is
// focusable though no Tab stop: a focused object that is not focusable is one a
// screen reader may not follow.
class AccessibleChart final : public QAccessibleWidget {
public:
    explicit AccessibleChart(ChartView* chart) : QAccessibleWidget(chart) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return chart()->spokenName();
        if (kind == QAccessible::Description)
            return chart()->spokenDescription();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        return state;
    }

private:
    ChartView* chart() const { return static_cast<ChartView*>(widget()); }
};

void tell(QObject* object, QAccessible::Event change)
{
    QAccessibleEvent event(object, change);
    QAccessible::updateAccessibility(&event);
}

bool isSynthetic(const QMouseEvent* event)
{
    return dynamic_cast<const SyntheticClick*>(event) != nullptr;
}

QString qtText(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

ChartView::ChartView(const QString& seriesName,
                     const QString& backgroundPicture,
                     double barWidthPercent,
                     const QString& initialTitle,
                     QWidget* parent)
    : QWidget(parent), m_seriesName(seriesName), m_style(ChartStyle::screen(backgroundPicture, barWidthPercent))
{
    Accessibility::useInterface<ChartView, AccessibleChart>();
    m_content.verdict = initialTitle.toStdString();
    // The window alone gives it the focus (at start and from the page commands):
    // neither Tab nor a click of any button takes it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    changed();
}

void ChartView::setContent(const valdorane::ChartContent& content)
{
    m_content = content;
    changed();
}

QString ChartView::title() const
{
    return qtText(m_content.verdict);
}

QVariantList ChartView::bars() const
{
    QVariantList list;
    for (const auto& bar : m_content.bars)
        list.append(QVariantMap{{QStringLiteral("label"), qtText(bar.label)},
                                {QStringLiteral("value"), bar.value},
                                {QStringLiteral("color"), Theme::colour(bar.colour)}});
    return list;
}

QSize ChartView::sizeHint() const
{
    return {369, 289};
}

void ChartView::changed()
{
    const auto format = QtNumberFormat::system();
    QStringList bars;
    for (const auto& bar : m_content.bars)
        bars.append(qtText(bar.label) + QLatin1String(accessibleValueSeparator) +
                    qtText(valdorane::TextRules::valueMarkText(bar.value, format)));
    const QString name = title().isEmpty()
                             ? QString::fromUtf8(accessibleChart)
                             : QString::fromUtf8(accessibleChart) + QLatin1String(accessibleValueSeparator) + title();
    const QString description = bars.join(QLatin1String(accessibleBarSeparator));
    const bool nameChanged = name != m_spokenName;
    const bool descriptionChanged = description != m_spokenDescription;
    m_spokenName = name;
    m_spokenDescription = description;
    if (nameChanged)
        tell(this, QAccessible::NameChanged);
    if (descriptionChanged)
        tell(this, QAccessible::DescriptionChanged);
    update();
    emit contentChanged();
}

void ChartView::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        BarChartPainter::paint(painter, rect(), m_content, m_style, QtNumberFormat::system());
    }
    // Drawn by the widget alone: the sheets paint the chart without it.
    drawFocusMark(this);
}

void ChartView::wheelEvent(QWheelEvent* event)
{
    // Handled here, so that it scrolls nothing and no other control sees it.
    event->accept();
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (isSynthetic(event))
        return;
    // Any button: one left click where the pointer is, behind the current event.
    const QPointF position = event->position();
    const QPointF global = event->globalPosition();
    QCoreApplication::postEvent(this, new SyntheticClick(QEvent::MouseButtonPress, position, global));
    QCoreApplication::postEvent(this, new SyntheticClick(QEvent::MouseButtonRelease, position, global));
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second press in quick succession is a press like any other.
    mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging zooms and scrolls nothing.
    event->accept();
}
