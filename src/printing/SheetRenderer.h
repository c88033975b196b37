// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class ReportSheet;

// Paints a sheet on any paint device: a PDF document, an image.
class SheetRenderer {
public:
    // The print-job name every sheet is printed under.
    static const QString jobTitle;

    // Paints the band with its top-left corner at the painter's origin, in the
    // device's own pixels (the painter is expected untransformed).
    static void paint(QPainter& painter, const ReportSheet& sheet);

    // Below the sheet, in the page's bottom margin and clear of every label: `left`
    // at the left of the sheet's text column, `right` at its right, in small print.
    static void paintFoot(QPainter& painter, const QString& left, const QString& right);

    // A4 portrait, 10 mm margins on every side.
    static void setUpPage(QPagedPaintDevice& device);

    // The family of the first label font that resolves to no real font holding the
    // letters and digits of its text (a sheet in boxes); empty when every one does.
    static QString missingFont(const ReportSheet& sheet);

    // The whole A4 page, margins included, on white, at dotsPerInch.
    static QImage toImage(const ReportSheet& sheet, int dotsPerInch);
};
