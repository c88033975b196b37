// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/NumberFormat.h"

#include <string>

namespace valdorane {

// How field texts become numbers and numbers become texts. Every function takes
// the whole text of a field; failures throw AssessmentError with the French message.
class TextRules {
public:
    // Leading spaces, an optional sign, then decimal digits or a hexadecimal number
    // introduced by "$", "x", "X", "0x" or "0X"; nothing after the digits; 32-bit range.
    static int toInteger(const std::string& text);

    // Spaces around an optional sign, digits with at most one decimal separator and an
    // optional exponent. No thousands separator.
    static long double toDecimal(const std::string& text, const NumberFormat& format);

    // The value of a decimal spin field: currency signs, blanks and thousands
    // separators removed, parentheses meaning a negative value, then toDecimal.
    static long double toSpinDecimal(const std::string& text, const NumberFormat& format);

    // General format with `digits` significant digits: fixed from 0.0001 up to below
    // 10^digits, scientific ("E", no "+", no leading zeros) outside; no grouping.
    static std::string generalText(double value, int digits, const NumberFormat& format);

    // A result as it is shown and judged: what is left of its terms' rounding when they
    // cancel, below 10^-10 in magnitude, is zero.
    static double shownResult(double value);

    // The text of a result: its shown value in general format with 15 significant digits.
    static std::string numberText(double value, const NumberFormat& format);

    // The text of a decimal spin field: general format with 9 significant digits.
    static std::string spinText(double value, const NumberFormat& format);

    static std::string integerText(int value);

    // The value-mark format "#,##0.##": at most two decimals, thousands grouped.
    static std::string valueMarkText(double value, const NumberFormat& format);

    static std::string integerMessage(const std::string& text);
    static std::string decimalMessage(const std::string& text);
};

} // namespace valdorane
