#include "ReportSheet.h"

#include <algorithm>
#include <stdexcept>

ReportSheet::ReportSheet(const QString& name,
                         std::vector<SheetLabel> labels,
                         std::vector<SheetPicture> pictures,
                         SheetChartArea chartArea,
                         QObject* parent)
    : QObject(parent), m_labels(std::move(labels)), m_pictures(std::move(pictures)), m_chartArea(std::move(chartArea))
{
    setObjectName(name);
}

const SheetLabel* ReportSheet::label(const QString& name) const
{
    auto it = std::find_if(m_labels.begin(), m_labels.end(), [&](const SheetLabel& l) { return l.name == name; });
    return it == m_labels.end() ? nullptr : &*it;
}

QString ReportSheet::caption(const QString& name) const
{
    const SheetLabel* found = label(name);
    return found ? found->text : QString();
}

void ReportSheet::setCaption(const QString& name, const QString& text)
{
    auto it = std::find_if(m_labels.begin(), m_labels.end(), [&](const SheetLabel& l) { return l.name == name; });
    if (it == m_labels.end())
        throw std::logic_error("sheet " + objectName().toStdString() + " has no label " + name.toStdString());
    it->text = text;
}

void ReportSheet::setChart(const valdorane::ChartContent& content, double barWidthPercent)
{
    m_chart = content;
    m_barWidthPercent = barWidthPercent;
}
