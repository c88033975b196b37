#include "ChartView.h"

#include "BarChartPainter.h"
#include "QtNumberFormat.h"

#include <QPainter>

ChartView::ChartView(const QString& seriesName,
                     const QString& backgroundPicture,
                     double barWidthPercent,
                     const QString& initialTitle,
                     QWidget* parent)
    : QWidget(parent)
    , m_seriesName(seriesName)
    , m_style(ChartStyle::screen(backgroundPicture, barWidthPercent))
{
    m_content.verdict = initialTitle.toStdString();
    setFocusPolicy(Qt::ClickFocus);
}

void ChartView::clear()
{
    m_content.bars.clear();
    update();
    emit contentChanged();
}

void ChartView::addBar(const valdorane::ResultBar& bar)
{
    m_content.bars.push_back(bar);
    update();
    emit contentChanged();
}

void ChartView::setVerdict(const QString& line)
{
    m_content.verdict = line.toStdString();
    update();
    emit contentChanged();
}

void ChartView::setContent(const valdorane::ChartContent& content)
{
    clear();
    for (const auto& bar : content.bars)
        addBar(bar);
    setVerdict(QString::fromStdString(content.verdict));
}

QString ChartView::title() const
{
    return QString::fromStdString(m_content.verdict);
}

QVariantList ChartView::bars() const
{
    QVariantList list;
    for (const auto& bar : m_content.bars)
        list.append(QVariantMap{{QStringLiteral("label"), QString::fromStdString(bar.label)},
                                {QStringLiteral("value"), bar.value},
                                {QStringLiteral("color"), QColor(bar.colour.red, bar.colour.green, bar.colour.blue)}});
    return list;
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    BarChartPainter::paint(painter, rect(), m_content, m_style, QtNumberFormat::system());
}
