#pragma once

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class ReportSheet;

// Paints a sheet on any paint device: a printer, a PDF file, an image.
class SheetRenderer {
public:
    // The print-job name every sheet is printed under.
    static const QString jobTitle;

    // Paints the band with its top-left corner at the painter's origin, in the
    // device's own pixels (the painter is expected untransformed).
    static void paint(QPainter& painter, const ReportSheet& sheet);

    // A4 portrait, 10 mm margins on every side.
    static void setUpPage(QPagedPaintDevice& device);

    // One page on a printer or PDF writer already pointed at its output; sets up
    // the page first. False when painting could not begin.
    static bool print(const ReportSheet& sheet, QPagedPaintDevice& device);

    // The default printer, one copy. False when the system has no default printer
    // or the job could not start.
    static bool printOnDefaultPrinter(const ReportSheet& sheet);
    static bool hasDefaultPrinter();

    static bool printToPdf(const ReportSheet& sheet, const QString& fileName);

    // The whole A4 page, margins included, on white, at dotsPerInch.
    static QImage toImage(const ReportSheet& sheet, int dotsPerInch);
};
