// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment/TextRules.h"

#include "assessment/AssessmentError.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace valdorane {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return !prefix.empty() && text.substr(at, prefix.size()) == prefix;
}

// The significant digits and the decimal exponent of |value|, correctly rounded to
// `digits` digits: |value| = d0.d1d2... × 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal decimalDigits(double value, int digits)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(
        buffer.data(), buffer.data() + buffer.size(), std::fabs(value), std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    Decimal decimal;
    for (char c : text.substr(0, e))
        if (isDigit(c))
            decimal.digits += c;
    decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return decimal;
}

std::string nonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string TextRules::integerMessage(const std::string& text)
{
    return "'" + text + "' n'est pas une valeur entière correcte";
}

std::string TextRules::decimalMessage(const std::string& text)
{
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

int TextRules::toInteger(const std::string& text)
{
    const std::string_view s(text);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    const std::size_t first = i;
    for (; i < s.size(); ++i) {
        const int digit = base == 16 ? hexValue(s[i]) : (isDigit(s[i]) ? s[i] - '0' : -1);
        if (digit < 0)
            break;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            throw AssessmentError(integerMessage(text));
    }
    if (i == first || i != s.size())
        throw AssessmentError(integerMessage(text));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

long double TextRules::toDecimal(const std::string& text, const NumberFormat& format)
{
    const std::string_view s(text);
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && s[begin] == ' ')
        ++begin;
    while (end > begin && s[end - 1] == ' ')
        --end;

    // Rebuilt in the form std::from_chars reads, whatever the system's separator.
    std::string plain;
    std::size_t i = begin;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            plain += '-';
        ++i;
    }
    bool anyDigit = false;
    bool separator = false;
    int integerDigits = 0;
    std::string mantissa;
    for (; i < end; ++i) {
        if (isDigit(s[i])) {
            mantissa += s[i];
            anyDigit = true;
            if (!separator)
                ++integerDigits;
        } else if (!separator && startsWith(s.substr(0, end), i, format.decimal)) {
            separator = true;
            mantissa += '.';
            i += format.decimal.size() - 1;
        } else {
            break;
        }
    }
    if (!anyDigit && !separator)
        throw AssessmentError(decimalMessage(text));
    long exponent = 0;
    std::string exponentText;
    if (i < end && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < end && (s[i] == '+' || s[i] == '-'))
            exponentText += s[i++];
        const std::size_t firstDigit = i;
        while (i < end && isDigit(s[i]))
            exponentText += s[i++];
        if (i == firstDigit)
            throw AssessmentError(decimalMessage(text));
        exponent = std::strtol(exponentText.c_str(), nullptr, 10);
    }
    if (i != end)
        throw AssessmentError(decimalMessage(text));
    if (!anyDigit)
        return 0.0L; // a lone separator reads as zero

    plain += mantissa;
    if (!exponentText.empty())
        plain += "e" + exponentText;
    long double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is not a number the field can mean.
        if (exponent < -integerDigits) // no sum: the exponent may be LONG_MAX
            return plain.front() == '-' ? -0.0L : 0.0L;
        throw AssessmentError(decimalMessage(text));
    }
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size())
        throw AssessmentError(decimalMessage(text));
    return value;
}

long double TextRules::toSpinDecimal(const std::string& text, const NumberFormat& format)
{
    static constexpr std::array<std::string_view, 5> ignored{" ", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x82\xAC", "$"};
    std::string kept;
    const std::string_view s(text);
    for (std::size_t i = 0; i < s.size();) {
        std::size_t skip = 0;
        if (startsWith(s, i, format.thousands) && format.thousands != format.decimal)
            skip = format.thousands.size();
        for (std::string_view piece : ignored)
            if (skip == 0 && startsWith(s, i, piece))
                skip = piece.size();
        if (skip == 0)
            kept += s[i++];
        else
            i += skip;
    }
    if (kept.size() >= 2 && kept.front() == '(' && kept.back() == ')')
        return -toDecimal(kept.substr(1, kept.size() - 2), format);
    return toDecimal(kept, format);
}

std::string TextRules::generalText(double value, int digits, const NumberFormat& format)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return "0";
    Decimal d = decimalDigits(value, digits);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    if (d.exponent >= -4 && d.exponent < digits) {
        if (d.exponent < 0) {
            text += "0" + format.decimal + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
        } else {
            const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
            if (d.digits.size() <= integerDigits) {
                text += d.digits + std::string(integerDigits - d.digits.size(), '0');
            } else {
                text += d.digits.substr(0, integerDigits) + format.decimal + d.digits.substr(integerDigits);
            }
        }
        return text;
    }
    text += d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        text += format.decimal + d.digits.substr(1);
    text += 'E';
    text += std::to_string(d.exponent);
    return text;
}

double TextRules::shownResult(double value)
{
    // The terms of every result stay below 3 × 10^5 in magnitude, each within 10^-16 of
    // its own size, so terms that cancel leave less than 10^-10; no result the inputs
    // give is otherwise that small (the smallest PINI is 1/240000, the finest step of
    // the NI of Rainey 1.3 × 10^-9).
    constexpr double residueBound = 1e-10;
    return std::fabs(value) < residueBound ? 0.0 : value;
}

std::string TextRules::numberText(double value, const NumberFormat& format)
{
    return generalText(shownResult(value), 15, format);
}

std::string TextRules::spinText(double value, const NumberFormat& format)
{
    return generalText(value, 9, format);
}

std::string TextRules::integerText(int value)
{
    return std::to_string(value);
}

std::string TextRules::valueMarkText(double value, const NumberFormat& format)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // 18 significant digits, as an extended-precision value would give them, then
    // rounded half away from zero on the decimal digits.
    const Decimal d = decimalDigits(value, 18);
    const int point = d.exponent + 1; // digits before the decimal point
    if (value == 0 || point < -2)
        return "0";

    std::string integer;
    std::string fraction;
    if (point > 0) {
        const auto p = static_cast<std::size_t>(point);
        integer = p <= d.digits.size() ? d.digits.substr(0, p) : d.digits + std::string(p - d.digits.size(), '0');
        fraction = p < d.digits.size() ? d.digits.substr(p) : "";
    } else {
        integer = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + d.digits;
    }
    fraction.resize(3, '0');
    std::string kept = integer + fraction.substr(0, 2);
    if (fraction[2] >= '5') {
        std::size_t k = kept.size();
        while (k > 0) {
            --k;
            if (kept[k] == '9') {
                kept[k] = '0';
            } else {
                ++kept[k];
                break;
            }
            if (k == 0)
                kept.insert(kept.begin(), '1');
        }
    }
    std::string decimals = kept.substr(kept.size() - 2);
    integer = kept.substr(0, kept.size() - 2);
    const std::size_t nonZero = integer.find_first_not_of('0');
    integer = nonZero == std::string::npos ? "0" : integer.substr(nonZero);
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();

    std::string grouped;
    for (std::size_t k = 0; k < integer.size(); ++k) {
        if (k > 0 && (integer.size() - k) % 3 == 0)
            grouped += format.thousands;
        grouped += integer[k];
    }
    const bool zero = integer == "0" && decimals.empty();
    std::string text = value < 0 && !zero ? "-" : "";
    text += grouped;
    if (!decimals.empty())
        text += format.decimal + decimals;
    return text;
}

} // namespace valdorane
