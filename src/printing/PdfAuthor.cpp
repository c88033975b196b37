// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PdfAuthor.h"

#include <QRegularExpression>

#include <optional>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

void skipBlanks(const QByteArray& pdf, qsizetype& at)
{
    while (at < pdf.size() && isBlank(pdf[at]))
        ++at;
}

// The unsigned number at `at`, blanks before it skipped; none when there is no digit.
std::optional<qint64> numberAt(const QByteArray& pdf, qsizetype& at)
{
    skipBlanks(pdf, at);
    std::optional<qint64> value;
    while (at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9') {
        value = value.value_or(0) * 10 + (pdf[at] - '0');
        if (*value > (qint64(1) << 40))
            return std::nullopt;
        ++at;
    }
    return value;
}

bool startsAt(const QByteArray& pdf, qsizetype at, const char* text)
{
    return pdf.sliced(at).startsWith(text);
}

// Past the value that starts at `at` in a dictionary: a string, a name, a number or
// a reference. A nested dictionary or an array, which no writer puts there, is not
// read: none.
std::optional<qsizetype> pastValue(const QByteArray& pdf, qsizetype at)
{
    if (at >= pdf.size())
        return std::nullopt;
    if (pdf[at] == '(') {
        int depth = 0;
        for (; at < pdf.size(); ++at) {
            if (pdf[at] == '\\')
                ++at;
            else if (pdf[at] == '(')
                ++depth;
            else if (pdf[at] == ')' && --depth == 0)
                return at + 1;
        }
        return std::nullopt;
    }
    if (pdf[at] == '<' && !startsAt(pdf, at, "<<")) {
        const qsizetype end = pdf.indexOf('>', at);
        return end < 0 ? std::nullopt : std::optional<qsizetype>(end + 1);
    }
    if (pdf[at] == '<' || pdf[at] == '[')
        return std::nullopt;
    if (pdf[at] == '/')
        ++at;
    while (at < pdf.size() && pdf[at] != '/' && pdf[at] != '>' && pdf[at] != '(' && pdf[at] != '<')
        ++at;
    return at;
}

// The entries of the dictionary of object `number` at `offset`, each as written,
// the author's left out; none when no such dictionary is there.
std::optional<QByteArray> entriesOf(const QByteArray& pdf, qsizetype offset, qint64 number, qint64 generation)
{
    qsizetype at = offset;
    if (numberAt(pdf, at) != number || numberAt(pdf, at) != generation)
        return std::nullopt;
    skipBlanks(pdf, at);
    if (!startsAt(pdf, at, "obj"))
        return std::nullopt;
    at += 3;
    skipBlanks(pdf, at);
    if (!startsAt(pdf, at, "<<"))
        return std::nullopt;
    at += 2;
    QByteArray entries;
    for (;;) {
        skipBlanks(pdf, at);
        if (at >= pdf.size() || pdf[at] != '/')
            return startsAt(pdf, at, ">>") ? std::optional<QByteArray>(entries) : std::nullopt;
        const qsizetype key = at;
        do
            ++at;
        while (at < pdf.size() && !isBlank(pdf[at]) && !QByteArray("/<>()[]").contains(pdf[at]));
        const QByteArray name = pdf.sliced(key, at - key);
        skipBlanks(pdf, at);
        const std::optional<qsizetype> end = pastValue(pdf, at);
        if (!end)
            return std::nullopt;
        if (name != "/Author")
            entries += pdf.sliced(key, *end - key).trimmed() + '\n';
        at = *end;
    }
}

// The offset of object `number` in the cross-reference table at `xref`.
std::optional<qint64> offsetOf(const QByteArray& pdf, qint64 xref, qint64 number)
{
    qsizetype at = xref;
    if (xref < 0 || xref >= pdf.size() || !startsAt(pdf, at, "xref"))
        return std::nullopt;
    at += 4;
    // Subsections: the first object's number and the count, then 20 bytes an entry.
    for (;;) {
        const std::optional<qint64> first = numberAt(pdf, at);
        const std::optional<qint64> count = numberAt(pdf, at);
        if (!first || !count)
            return std::nullopt;
        skipBlanks(pdf, at);
        if (number >= *first && number < *first + *count) {
            qsizetype entry = at + (number - *first) * 20;
            if (entry + 18 > pdf.size() || pdf[entry + 17] != 'n')
                return std::nullopt;
            return numberAt(pdf, entry);
        }
        at += *count * 20;
    }
}

// A PDF text string: UTF-16, high byte first, after its byte-order mark, in hexadecimal.
QByteArray textString(const QString& text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

} // namespace

QByteArray PdfAuthor::added(const QByteArray& pdf, const QString& author)
{
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailer = startxref < 0 ? -1 : pdf.lastIndexOf("trailer", startxref);
    if (trailer < 0)
        return {};
    qsizetype at = startxref + 9;
    const std::optional<qint64> xref = numberAt(pdf, at);
    const QString dictionary = QString::fromLatin1(pdf.sliced(trailer, startxref - trailer));
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(dictionary);
    const QRegularExpressionMatch root =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(dictionary);
    const QRegularExpressionMatch info =
        QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R")).match(dictionary);
    if (!xref || !size.hasMatch() || !root.hasMatch() || !info.hasMatch())
        return {};
    const qint64 number = info.captured(1).toLongLong();
    const qint64 generation = info.captured(2).toLongLong();
    const std::optional<qint64> offset = offsetOf(pdf, *xref, number);
    const std::optional<QByteArray> entries = offset ? entriesOf(pdf, *offset, number, generation) : std::nullopt;
    if (!entries)
        return {};

    QByteArray updated = pdf;
    if (!updated.endsWith('\n'))
        updated += '\n';
    const QByteArray object = QByteArray::number(number) + ' ' + QByteArray::number(generation);
    const qsizetype objectOffset = updated.size();
    updated += object + " obj\n<<\n" + *entries + "/Author " + textString(author) + "\n>>\nendobj\n";
    const qsizetype xrefOffset = updated.size();
    updated += "xref\n" + QByteArray::number(number) + " 1\n" +
               QByteArray::number(objectOffset).rightJustified(10, '0') + ' ' +
               QByteArray::number(generation).rightJustified(5, '0') + " n \n";
    updated += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Root " + root.captured(1).toLatin1() +
               "\n/Info " + object + " R\n/Prev " + QByteArray::number(*xref) + "\n>>\nstartxref\n" +
               QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return updated;
}
