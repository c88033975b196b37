// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class ReportSheet;

// Sheets as one PDF document in memory, a page each, painted exactly as on any
// other device. No printer object is involved, so making it asks nothing of the
// print service; the document then goes to a printer or to a file as it is.
class SheetPdf {
public:
    // The document's creator; its title is the print-job title unless told otherwise.
    static const QString creator;

    // What a document says of itself beside its sheets.
    struct Description {
        QString title;
        QString author; // none when empty
        // At the foot of every page, below the sheet: `foot` at left, and at right
        // `pageNumber` with the page's number and the count for %1 and %2. No foot when
        // pageNumber is empty.
        QString foot;
        QString pageNumber;
    };

    // A4 portrait pages with 10 mm margins, in the order given, dated at their making.
    // Empty when there is no sheet or the document could not be made.
    static QByteArray render(const std::vector<const ReportSheet*>& sheets, const Description& description);
    static QByteArray render(const std::vector<const ReportSheet*>& sheets);
    static QByteArray render(const ReportSheet& sheet);
};
