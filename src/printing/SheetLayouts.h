// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QObject;
class ReportSheet;

// The A4 sheets, one per notebook page, and the follow-up's. They share one skeleton (strips,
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
    // The same when earlier consultations were compared: each weight loss measured
    // against them has its row in both blocks.
    static ReportSheet* createSyntheseSuivi(QObject* parent = nullptr); // "QuickReportImage5"
    // The follow-up of the weight, the dossier's fifth sheet when earlier consultations
    // were compared: the curve, the weight-loss criterion as measured, and a table of
    // the consultations (date, weight, body-mass index, MNA score, diagnosis), the
    // latest followUpRows of them.
    static ReportSheet* createSuivi(QObject* parent = nullptr); // "QuickReportImage4"
    static constexpr int followUpRows = 12;

    static const QString bannerPicture;
    static const QString bulletPicture;
};
