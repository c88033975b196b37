// SPDX-License-Identifier: GPL-3.0-or-later
// The number text (15 digits, a result's rounding residue as zero) and the decimal spin
// text (9 digits): the same text as the C library's "%.15g" / "%.9g" with the program's
// exponent form and separator, and a text that reads back, under the same separator, to
// a value that prints the same text.
#include "FuzzSupport.h"
#include "assessment/TextRules.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

// "%.*g" with the exponent written "E-6" / "E20" and the given separator.
std::string referenceText(double value, int digits, const std::string& separator)
{
    if (value == 0)
        return "0"; // negative zero included
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    std::string text(buffer);
    std::string exponent;
    if (const std::size_t e = text.find('e'); e != std::string::npos) {
        std::string power = text.substr(e + 1);
        text.erase(e);
        const bool negative = power.front() == '-';
        power.erase(0, 1);
        power.erase(0, std::min(power.find_first_not_of('0'), power.size() - 1));
        exponent = "E" + std::string(negative ? "-" : "") + power;
    }
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, separator);
    return text + exponent;
}

// Values of every kind: raw bit patterns reach subnormals and the far exponents,
// ratios and scaled integers give the values the calculations produce.
double valueFrom(fuzz::Input& input)
{
    switch (input.byte() % 3) {
    case 0:
        return input.raw<double>();
    case 1: {
        const auto numerator = static_cast<long double>(input.raw<std::int32_t>());
        const auto denominator = static_cast<long double>(input.raw<std::int16_t>());
        return denominator == 0 ? static_cast<double>(numerator) : static_cast<double>(numerator / denominator);
    }
    default: {
        const auto mantissa = static_cast<long double>(input.raw<std::int32_t>());
        const int power = static_cast<std::int8_t>(input.byte()) % 24;
        return static_cast<double>(mantissa * std::pow(10.0L, power));
    }
    }
}

void checkText(double value, int digits, const valdorane::NumberFormat& format)
{
    const bool result = digits == 15;
    const std::string text =
        result ? valdorane::TextRules::numberText(value, format) : valdorane::TextRules::spinText(value, format);
    const std::string what = (result ? "number text of " : "spin text of ") + referenceText(value, 17, ".");
    if (!std::isfinite(value))
        return;
    // A result's rounding residue is written as zero.
    const double shown = result ? valdorane::TextRules::shownResult(value) : value;
    fuzz::check(text == referenceText(shown, digits, format.decimal), what + " is " + fuzz::shown(text));

    long double back = 0;
    try {
        back =
            result ? valdorane::TextRules::toDecimal(text, format) : valdorane::TextRules::toSpinDecimal(text, format);
    } catch (const valdorane::AssessmentError&) {
        fuzz::fail(what + ": " + fuzz::shown(text) + " does not read back");
    }
    // The largest values round up past the largest double: no double holds them.
    if (std::fabs(back) > static_cast<long double>(DBL_MAX))
        return;
    const auto stored = static_cast<double>(back);
    const std::string again =
        result ? valdorane::TextRules::numberText(stored, format) : valdorane::TextRules::spinText(stored, format);
    fuzz::check(again == text,
                what + ": " + fuzz::shown(text) + " reads back as a value written " + fuzz::shown(again));
    if (std::fabs(shown) >= DBL_MIN) {
        const long double tolerance = 0.5L * std::pow(10.0L, 1 - digits) * std::fabs(static_cast<long double>(shown));
        fuzz::check(std::fabs(back - shown) <= tolerance * (1 + 1e-6L), what + ": read back too far off");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const valdorane::NumberFormat format = fuzz::formatOf(input.byte());
    const double value = valueFrom(input);
    checkText(value, 15, format);
    checkText(value, 9, format);
    return 0;
}
