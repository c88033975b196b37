// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/ResultBar.h"
#include "chart/ChartStyle.h"
#include "printing/ReportSheet.h"
#include "printing/SheetFill.h"
#include "printing/SheetLayouts.h"
#include "printing/SheetSource.h"

#include <QMap>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>

namespace printtest {

using Texts = QMap<QString, QString>;

// The four sheets filled from a source as the print command fills them (the
// synthesis in its follow-up's layout when earlier consultations were compared):
// every label's text, by sheet and label, and each chart's content.
inline Texts sheetTexts(const SheetSource& source)
{
    using valdorane::ResultChart;
    struct Sheet {
        ReportSheet* (*create)(QObject*);
        void (*fill)(ReportSheet&, const SheetSource&);
        std::optional<ResultChart> chart;
    };
    const Sheet sheets[] = {
        {&SheetLayouts::createClinique, &SheetFill::fillClinique, ResultChart::Chart1},
        {&SheetLayouts::createBiologique, &SheetFill::fillBiologique, ResultChart::Chart2},
        {&SheetLayouts::createEchelle, &SheetFill::fillEchelle, ResultChart::Chart3},
        {source.consultation.earlier.empty() ? &SheetLayouts::createSynthese : &SheetLayouts::createSyntheseSuivi,
         &SheetFill::fillSynthese,
         std::nullopt}};
    Texts texts;
    for (const Sheet& s : sheets) {
        const std::unique_ptr<ReportSheet> sheet(s.create(nullptr));
        s.fill(*sheet, source);
        if (s.chart)
            sheet->setChart(source.results.chart(*s.chart), ChartStyle::barWidthPercentOf(*s.chart));
        for (const SheetLabel& label : sheet->labels())
            texts[sheet->objectName() + u'.' + label.name] = label.text;
        QString chart = QString::fromStdString(sheet->chart().verdict);
        for (const valdorane::ResultBar& bar : sheet->chart().bars)
            chart += QStringLiteral(" | %1 %2").arg(QString::fromStdString(bar.label)).arg(bar.value, 0, 'g', 17);
        texts[sheet->objectName() + QStringLiteral(".chart")] = chart;
    }
    return texts;
}

inline void compareTexts(const Texts& actual, const Texts& expected)
{
    QCOMPARE(actual.keys(), expected.keys());
    for (auto i = expected.begin(); i != expected.end(); ++i)
        QVERIFY2(actual.value(i.key()) == i.value(),
                 qPrintable(QStringLiteral("%1: \"%2\", not \"%3\"").arg(i.key(), actual.value(i.key()), i.value())));
}

} // namespace printtest
