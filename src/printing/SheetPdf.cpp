// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/SheetPdf.h"

#include "printing/PdfAuthor.h"
#include "printing/SheetRenderer.h"
#include "qtsupport/Theme.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {
// As a high-resolution printer: label texts are fitted in the device's own pixels.
constexpr int dotsPerInch = 1200;
} // namespace

const QString SheetPdf::creator = Theme::productTitle;

QByteArray SheetPdf::render(const std::vector<const ReportSheet*>& sheets, const Description& description)
{
    if (sheets.empty())
        return {};
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(dotsPerInch);
    writer.setTitle(description.title);
    writer.setCreator(creator);
    SheetRenderer::setUpPage(writer);

    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    const auto count = static_cast<int>(sheets.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !writer.newPage()) {
            painter.end();
            return {};
        }
        SheetRenderer::paint(painter, *sheets[static_cast<std::size_t>(i)]);
        if (!description.pageNumber.isEmpty())
            SheetRenderer::paintFoot(painter, description.foot, description.pageNumber.arg(i + 1).arg(count));
    }
    if (!painter.end())
        return {};
    return description.author.isEmpty() ? pdf : PdfAuthor::added(pdf, description.author);
}

QByteArray SheetPdf::render(const std::vector<const ReportSheet*>& sheets)
{
    Description description;
    description.title = SheetRenderer::jobTitle;
    return render(sheets, description);
}

QByteArray SheetPdf::render(const ReportSheet& sheet)
{
    return render(std::vector<const ReportSheet*>{&sheet});
}
