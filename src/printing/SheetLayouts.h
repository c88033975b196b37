// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;
class ReportSheet;

// The four A4 sheets, one per notebook page. They share one skeleton (strips,
// banner, title, identity rows, footer), the first three a chart area, and differ in
// their rows. On each sheet the value boxes start at one column, a few millimetres
// after the widest of the sheet's own row captions, so that the longest results
// print at full size.
class SheetLayouts {
public:
    static ReportSheet* createClinique(QObject* parent = nullptr);   // "QuickReportImage"
    static ReportSheet* createBiologique(QObject* parent = nullptr); // "QuickReportImage1"
    static ReportSheet* createEchelle(QObject* parent = nullptr);    // "QuickReportImage2"
    // The diagnosis: identity with the age and the recommendation applied, the criteria
    // table, the diagnosis line, the consistency notes, the verdicts of the other
    // pages and the recommendations in the footer. No chart area.
    static ReportSheet* createSynthese(QObject* parent = nullptr); // "QuickReportImage3"

    static const QString bannerPicture;
    static const QString bulletPicture;
};
