// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/ReportSheet.h"

#include <algorithm>
#include <stdexcept>

ReportSheet::ReportSheet(const QString& name,
                         LabelMaker labels,
                         std::vector<SheetPicture> pictures,
                         SheetChartArea chartArea,
                         QObject* parent)
    : QObject(parent), m_makeLabels(std::move(labels)), m_pictures(std::move(pictures)),
      m_chartArea(std::move(chartArea))
{
    setObjectName(name);
}

std::unique_ptr<ReportSheet> ReportSheet::copy() const
{
    auto copied = std::make_unique<ReportSheet>(
        objectName(), [labels = labels()] { return labels; }, m_pictures, m_chartArea);
    copied->setChart(m_chart, m_barWidthPercent);
    copied->moveToThread(nullptr);
    return copied;
}

std::vector<SheetLabel>& ReportSheet::madeLabels() const
{
    if (m_makeLabels) {
        m_labels = m_makeLabels();
        m_makeLabels = nullptr;
    }
    return m_labels;
}

const std::vector<SheetLabel>& ReportSheet::labels() const
{
    return madeLabels();
}

const SheetLabel* ReportSheet::label(const QString& name) const
{
    const std::vector<SheetLabel>& all = madeLabels();
    auto it = std::find_if(all.begin(), all.end(), [&](const SheetLabel& l) { return l.name == name; });
    return it == all.end() ? nullptr : &*it;
}

QString ReportSheet::caption(const QString& name) const
{
    const SheetLabel* found = label(name);
    return found ? found->text : QString();
}

void ReportSheet::setCaption(const QString& name, const QString& text)
{
    std::vector<SheetLabel>& all = madeLabels();
    auto it = std::find_if(all.begin(), all.end(), [&](const SheetLabel& l) { return l.name == name; });
    if (it == all.end())
        throw std::logic_error("sheet " + objectName().toStdString() + " has no label " + name.toStdString());
    it->text = text;
}

void ReportSheet::setChart(const valdorane::ChartContent& content, double barWidthPercent)
{
    m_chart = content;
    m_barWidthPercent = barWidthPercent;
}
