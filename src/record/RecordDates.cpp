// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/RecordDates.h"

#include <QRegularExpression>

namespace valdorane {

QString RecordDates::text(const CivilDate& date)
{
    return QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day);
}

std::optional<CivilDate> RecordDates::parse(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const CivilDate date{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
    if (date.month > 12 || date.day > 31)
        return std::nullopt;
    return date;
}

std::optional<QString> RecordDates::fhirDate(const CivilDate& date)
{
    if (date.isValid())
        return text(date);
    if (date.year < 1 || date.year > 9999)
        return std::nullopt;
    if (date.month >= 1 && date.month <= 12 && date.day == 0)
        return QString::asprintf("%04d-%02d", date.year, date.month);
    if (date.month == 0 && date.day == 0)
        return QString::asprintf("%04d", date.year);
    return std::nullopt;
}

std::optional<CivilDate> RecordDates::parseFhirDate(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{4})(?:-([0-9]{2})(?:-([0-9]{2})(?:T[0-9:.]+(?:Z|[+-][0-9]{2}:[0-9]{2}))?)?)?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const CivilDate date{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
    if (date.year < 1 || (match.hasCaptured(2) && (date.month < 1 || date.month > 12)))
        return std::nullopt;
    if (match.hasCaptured(3) && !date.isValid())
        return std::nullopt;
    return date;
}

QString RecordDates::shownText(const CivilDate& date)
{
    const auto part = [](int value, int digits) {
        return value == 0 ? QString(digits, u' ') : QString::number(value).rightJustified(digits, u'0');
    };
    return part(date.day, 2) + u'/' + part(date.month, 2) + u'/' + part(date.year, 4);
}

std::optional<CivilDate> RecordDates::parseShown(const QString& text)
{
    // Each part all digits or all blanks, as the date mask keeps them.
    static const QRegularExpression form(QStringLiteral("^([0-9 ]{2})/([0-9 ]{2})/([0-9 ]{4})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    CivilDate date;
    int* parts[] = {&date.day, &date.month, &date.year};
    for (int i = 0; i < 3; ++i) {
        const QString part = match.captured(i + 1);
        if (part.trimmed().isEmpty())
            continue;
        bool number = false;
        *parts[i] = part.trimmed().toInt(&number);
        if (!number || part.trimmed().size() != part.size())
            return std::nullopt;
    }
    return date;
}

} // namespace valdorane
