// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The author of a PDF document, which Qt's writer cannot set: the document's
// information is written again, its entries kept and the author added, as an
// incremental update appended to the file, the standard way to amend a PDF.
class PdfAuthor {
public:
    // The document with its author; empty when the document is not laid out as a
    // PDF writer lays it out (a trailer naming its information, a cross-reference
    // table that finds it).
    static QByteArray added(const QByteArray& pdf, const QString& author);
};
