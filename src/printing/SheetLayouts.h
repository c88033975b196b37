#pragma once

#include <QString>

class QObject;
class ReportSheet;

// The three A4 sheets, one per notebook page. They share one skeleton (strips,
// banner, title, identity rows, chart area, footer) and differ in their rows. On each
// sheet the value boxes start at one column, a few millimetres after the widest of
// the sheet's own row captions, so that the longest results print at full size.
class SheetLayouts {
public:
    static ReportSheet* createClinique(QObject* parent = nullptr);   // "QuickReportImage"
    static ReportSheet* createBiologique(QObject* parent = nullptr); // "QuickReportImage1"
    static ReportSheet* createEchelle(QObject* parent = nullptr);    // "QuickReportImage2"

    static const QString bannerPicture;
    static const QString bulletPicture;
};
