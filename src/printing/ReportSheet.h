// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/ResultBar.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A fixed text box of a sheet. Positions and sizes are millimetres from the
// band's top-left corner; the box never grows with its text.
struct SheetLabel {
    QString name;
    QRectF box;
    QString text;
    qreal pointSize = 12;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor fill = Qt::white;
};

// A picture stretched into its box.
struct SheetPicture {
    QString name;
    QRectF box;
    QString resource; // SVG resource path
};

// Where the page's chart goes, and the logical size it is drawn at before being
// scaled into the box (the chart's own size on screen, so it keeps its look). A
// sheet without a chart has an empty one.
struct SheetChartArea {
    QString name;
    QRectF box;
    QSizeF logicalSize;
};

// One printed A4 sheet as data: its labels, pictures and chart area, and the
// chart content of the last snapshot. Filling a sheet only sets label texts.
class ReportSheet : public QObject {
    Q_OBJECT
public:
    // Laying the labels out measures texts in the fonts of paper, which costs a
    // font of its own: the sheets exist from start, their labels are made when
    // first wanted.
    using LabelMaker = std::function<std::vector<SheetLabel>()>;

    ReportSheet(const QString& name,
                LabelMaker labels,
                std::vector<SheetPicture> pictures,
                SheetChartArea chartArea,
                QObject* parent = nullptr);

    // The same sheet as it stands, with no parent and tied to no thread, so that a
    // worker may paint it and destroy it while this one is filled again.
    std::unique_ptr<ReportSheet> copy() const;

    const std::vector<SheetLabel>& labels() const;
    const std::vector<SheetPicture>& pictures() const { return m_pictures; }
    const SheetChartArea& chartArea() const { return m_chartArea; }

    // nullptr when the sheet has no label of that name.
    const SheetLabel* label(const QString& name) const;
    QString caption(const QString& name) const;
    // A name the sheet does not have is a fault of the program: it throws
    // std::logic_error and changes nothing.
    void setCaption(const QString& name, const QString& text);

    // The chart as it is to be printed: content and bar width of the screen chart.
    void setChart(const valdorane::ChartContent& content, double barWidthPercent);
    const valdorane::ChartContent& chart() const { return m_chart; }
    double barWidthPercent() const { return m_barWidthPercent; }

private:
    std::vector<SheetLabel>& madeLabels() const;

    mutable LabelMaker m_makeLabels; // empty once the labels are made
    mutable std::vector<SheetLabel> m_labels;
    std::vector<SheetPicture> m_pictures;
    SheetChartArea m_chartArea;
    valdorane::ChartContent m_chart;
    double m_barWidthPercent = 85;
};
