// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/CivilDate.h"

#include <QString>

#include <optional>

namespace valdorane {

// Dates in the record: FHIR's "1941-10-07", or "1941-10" and "1941" for a date known
// only to the month or the year; the same form with 00 for the parts a date field left
// empty; and the date as its field shows it, "07/10/1941", "  /10/1941".
class RecordDates {
public:
    static QString text(const CivilDate& date);
    // Four, two and two digits; month at most 12, day at most 31. Empty otherwise.
    static std::optional<CivilDate> parse(const QString& text);

    // The FHIR date of what a field holds: the whole day, the month, or the year
    // alone; none when the year is not whole, or a day is known without its month.
    static std::optional<QString> fhirDate(const CivilDate& date);
    // A FHIR date, or the date of a dateTime ("2026-12-21T10:00:00+01:00"), with 0 for
    // the parts it leaves out; none when it is not one, or no real day, month or year.
    static std::optional<CivilDate> parseFhirDate(const QString& text);

    // As a date field shows it, a blank for each digit left empty: "  /10/1941".
    static QString shownText(const CivilDate& date);
    // A date field's text read back, 0 for the parts left blank; none for a text no
    // date field could show.
    static std::optional<CivilDate> parseShown(const QString& text);
};

} // namespace valdorane
