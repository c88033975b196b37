// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeForm.h"
#include "assessment/AssessmentError.h"
#include "assessment/TextRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <string>

using valdorane::AssessmentError;
using valdorane::NumberFormat;
using valdorane::TextRules;
using valdorane::test::english;
using valdorane::test::french;

namespace {

// The same expectation under French settings: "." becomes "," and "," the narrow
// no-break space.
std::string inFrench(const std::string& english)
{
    std::string text;
    for (char c : english) {
        if (c == '.')
            text += ',';
        else if (c == ',')
            text += "\xE2\x80\xAF";
        else
            text += c;
    }
    return text;
}

template <typename Call> std::string failureOf(Call call)
{
    try {
        call();
    } catch (const AssessmentError& error) {
        return error.what();
    }
    return "(no failure)";
}

// --- Integer conversion -------------------------------------------------------

struct IntegerCase {
    const char* text;
    int value;
};

class IntegerConversion : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerConversion, Reads)
{
    EXPECT_EQ(TextRules::toInteger(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts,
                         IntegerConversion,
                         testing::Values(IntegerCase{"0", 0},
                                         IntegerCase{"170", 170},
                                         IntegerCase{"007", 7},
                                         IntegerCase{"   42", 42},
                                         IntegerCase{"+7", 7},
                                         IntegerCase{"-14", -14},
                                         IntegerCase{"  -0", 0},
                                         IntegerCase{"2147483647", INT_MAX},
                                         IntegerCase{"-2147483648", INT_MIN},
                                         IntegerCase{"$1F", 31},
                                         IntegerCase{"$ff", 255},
                                         IntegerCase{"x10", 16},
                                         IntegerCase{"X10", 16},
                                         IntegerCase{"0x1a", 26},
                                         IntegerCase{"0X1A", 26},
                                         IntegerCase{"$1e3", 0x1e3},
                                         IntegerCase{"-$10", -16},
                                         IntegerCase{" +0x7FFFFFFF", INT_MAX},
                                         IntegerCase{"-0x80000000", INT_MIN}));

class BadInteger : public testing::TestWithParam<const char*> {};

TEST_P(BadInteger, FailsWithItsText)
{
    const std::string text = GetParam();
    EXPECT_EQ(failureOf([&] { TextRules::toInteger(text); }), "'" + text + "' n'est pas une valeur entière correcte");
}

INSTANTIATE_TEST_SUITE_P(Texts,
                         BadInteger,
                         testing::Values("",
                                         "   ",
                                         "+",
                                         "-",
                                         "- 5",
                                         "+-5",
                                         "12 ",
                                         " 12 ",
                                         "12a",
                                         "1e3",
                                         "1,5",
                                         "1.5",
                                         "1 234",
                                         "1\xE2\x80\xAF"
                                         "234",
                                         "2147483648",
                                         "-2147483649",
                                         "99999999999999999999",
                                         "$80000000",
                                         "$",
                                         "x",
                                         "0x",
                                         "$G",
                                         "0x-1",
                                         "$ 1"));

// --- Decimal conversion -------------------------------------------------------

struct DecimalCase {
    const char* text;
    long double value;
};

class DecimalConversion : public testing::TestWithParam<DecimalCase> {};

// The row is written with a point; it must read the same with either separator.
TEST_P(DecimalConversion, ReadsUnderEitherSeparator)
{
    const std::string text = GetParam().text;
    std::string withComma = text;
    for (char& c : withComma)
        if (c == '.')
            c = ',';
    EXPECT_EQ(TextRules::toDecimal(text, english()), GetParam().value);
    EXPECT_EQ(TextRules::toDecimal(withComma, french()), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts,
                         DecimalConversion,
                         testing::Values(DecimalCase{"2.85", 2.85L},
                                         DecimalCase{"0.2", 0.2L},
                                         DecimalCase{"2400", 2400.0L},
                                         DecimalCase{"007", 7.0L},
                                         DecimalCase{"  +0.5", 0.5L},
                                         DecimalCase{" -1.5e3 ", -1500.0L},
                                         DecimalCase{".5", 0.5L},
                                         DecimalCase{"5.", 5.0L},
                                         DecimalCase{".", 0.0L},
                                         DecimalCase{"1E-3", 0.001L},
                                         DecimalCase{"1e+2", 100.0L},
                                         DecimalCase{"-0.01", -0.01L},
                                         DecimalCase{"1e-6000", 0.0L},
                                         DecimalCase{"1e-99999999999999999999", 0.0L}));

struct BadDecimalCase {
    const char* text;
    bool french;
};

class BadDecimal : public testing::TestWithParam<BadDecimalCase> {};

TEST_P(BadDecimal, FailsWithItsText)
{
    const std::string text = GetParam().text;
    const NumberFormat format = GetParam().french ? french() : english();
    EXPECT_EQ(failureOf([&] { TextRules::toDecimal(text, format); }),
              "'" + text + "' n'est pas une valeur en virgule flottante correcte");
}

INSTANTIATE_TEST_SUITE_P(Texts,
                         BadDecimal,
                         testing::Values(BadDecimalCase{"", true},
                                         BadDecimalCase{"", false},
                                         BadDecimalCase{"   ", true},
                                         BadDecimalCase{"-", true},
                                         BadDecimalCase{"+", false},
                                         BadDecimalCase{"--1", true},
                                         BadDecimalCase{"1-", true},
                                         BadDecimalCase{"2.85", true}, // the other separator
                                         BadDecimalCase{"2,85", false},
                                         BadDecimalCase{"1,2,3", true},
                                         BadDecimalCase{"1.2.3", false},
                                         BadDecimalCase{"1\xE2\x80\xAF"
                                                        "234,5",
                                                        true},
                                         BadDecimalCase{"1 234,5", true},
                                         BadDecimalCase{"1,234.5", false},
                                         BadDecimalCase{"1e", true},
                                         BadDecimalCase{"1e+", false},
                                         BadDecimalCase{"e5", true},
                                         BadDecimalCase{"1e5000", false},
                                         BadDecimalCase{"-1e5000", true},
                                         BadDecimalCase{"1e99999999999999999999", false},
                                         BadDecimalCase{"0x10", false},
                                         BadDecimalCase{"$10", false},
                                         BadDecimalCase{"inf", false},
                                         BadDecimalCase{"nan", false},
                                         BadDecimalCase{"2,85 mg/l", true}));

// A decimal spin field's value: grouping, currency and parentheses are read too.
TEST(SpinValue, ReadsWhatTheFieldMayShow)
{
    EXPECT_EQ(TextRules::toSpinDecimal("2,85", french()), 2.85L);
    EXPECT_EQ(TextRules::toSpinDecimal("2\xE2\x80\xAF"
                                       "400",
                                       french()),
              2400.0L);
    EXPECT_EQ(TextRules::toSpinDecimal("1 234,5 \xE2\x82\xAC", french()), 1234.5L);
    EXPECT_EQ(TextRules::toSpinDecimal("(2,5)", french()), -2.5L);
    EXPECT_EQ(TextRules::toSpinDecimal("1,234.5", english()), 1234.5L);
    EXPECT_EQ(failureOf([] { TextRules::toSpinDecimal("", french()); }),
              "'' n'est pas une valeur en virgule flottante correcte");
}

// --- Number text --------------------------------------------------------------

struct TextCase {
    double value;
    const char* english; // written with a point
};

class NumberText : public testing::TestWithParam<TextCase> {};

TEST_P(NumberText, WritesFifteenDigits)
{
    EXPECT_EQ(TextRules::generalText(GetParam().value, 15, english()), GetParam().english);
    EXPECT_EQ(TextRules::generalText(GetParam().value, 15, french()), inFrench(GetParam().english));
}

INSTANTIATE_TEST_SUITE_P(Values,
                         NumberText,
                         testing::Values(TextCase{15, "15"},
                                         TextCase{62.8575, "62.8575"},
                                         TextCase{15.0 / 68 * 100, "22.0588235294118"},
                                         TextCase{0.00012, "0.00012"},
                                         TextCase{1.0 / 240000, "4.16666666666667E-6"},
                                         TextCase{-8, "-8"},
                                         TextCase{0, "0"},
                                         TextCase{-0.0, "0"},
                                         TextCase{1234.5, "1234.5"},
                                         TextCase{1234567.25, "1234567.25"},
                                         TextCase{0.0001, "0.0001"},
                                         // rounds to 0.0001 at 15 digits: still fixed
                                         TextCase{0.000099999999999999995, "0.0001"},
                                         TextCase{0.000099999999999995, "9.9999999999995E-5"},
                                         TextCase{-0.0000999, "-9.99E-5"},
                                         TextCase{2.0 / 3, "0.666666666666667"},
                                         TextCase{0.1 + 0.2, "0.3"},
                                         TextCase{-9834.372708109613, "-9834.37270810961"},
                                         TextCase{999999999999999.0, "999999999999999"},
                                         TextCase{999999999999999.9, "1E15"},
                                         TextCase{1e15, "1E15"},
                                         TextCase{123456789012345678.0, "1.23456789012346E17"},
                                         TextCase{1e100, "1E100"},
                                         TextCase{-1.5e-10, "-1.5E-10"},
                                         TextCase{5e-324, "4.94065645841247E-324"}));

// A result is written in the general format, except what is left of its terms'
// rounding when they cancel: that is zero.
TEST(NumberText, ResultResidueIsZero)
{
    const auto rainey = static_cast<double>(1.2L * 33 / 10 + 0.013L * 1.9 * 100 - 6.43L); // -1.149E-16
    EXPECT_EQ(TextRules::numberText(rainey, french()), "0");
    EXPECT_EQ(TextRules::shownResult(rainey), 0.0);
    EXPECT_FALSE(std::signbit(TextRules::shownResult(rainey)));
    for (const double residue : {9.99e-11, -9.99e-11, 5e-324, 2.2e-16})
        EXPECT_EQ(TextRules::numberText(residue, english()), "0") << residue;
    for (const TextCase& kept : {TextCase{1e-10, "1E-10"},
                                 TextCase{-1.5e-10, "-1.5E-10"},
                                 TextCase{1.3e-9, "1.3E-9"},
                                 TextCase{1.0 / 240000, "4.16666666666667E-6"},
                                 TextCase{std::nan(""), "NAN"}})
        EXPECT_EQ(TextRules::numberText(kept.value, english()), kept.english);
}

TEST(NumberText, IntegerText)
{
    EXPECT_EQ(TextRules::integerText(0), "0");
    EXPECT_EQ(TextRules::integerText(2400), "2400");
    EXPECT_EQ(TextRules::integerText(-14), "-14");
    EXPECT_EQ(TextRules::integerText(INT_MIN), "-2147483648");
}

// The decimal spin fields write 9 significant digits, so a step never shows the
// binary tail of its sum.
class SpinText : public testing::TestWithParam<TextCase> {};

TEST_P(SpinText, WritesNineDigits)
{
    EXPECT_EQ(TextRules::spinText(GetParam().value, english()), GetParam().english);
    EXPECT_EQ(TextRules::spinText(GetParam().value, french()), inFrench(GetParam().english));
}

INSTANTIATE_TEST_SUITE_P(Values,
                         SpinText,
                         testing::Values(TextCase{2.85 + 0.01, "2.86"},
                                         TextCase{0.21 - 0.01, "0.2"},
                                         TextCase{2400, "2400"},
                                         TextCase{150000, "150000"},
                                         TextCase{1.0 / 3, "0.333333333"},
                                         TextCase{123456789, "123456789"},
                                         TextCase{1234567890, "1.23456789E9"},
                                         TextCase{0.00001234, "1.234E-5"}));

TEST(SpinText, StepFromTheFieldText)
{
    // What a step up does: the text's value plus the increment, kept as a double.
    const double up = static_cast<double>(TextRules::toSpinDecimal("2,85", french()) + 0.01L);
    EXPECT_EQ(TextRules::spinText(up, french()), "2,86");
    const double down = static_cast<double>(TextRules::toSpinDecimal("0,21", french()) - 0.01L);
    EXPECT_EQ(TextRules::spinText(down, french()), "0,2");
}

// --- Value marks "#,##0.##" ---------------------------------------------------

class ValueMark : public testing::TestWithParam<TextCase> {};

TEST_P(ValueMark, RoundsToTwoDecimalsAndGroups)
{
    EXPECT_EQ(TextRules::valueMarkText(GetParam().value, english()), GetParam().english);
    EXPECT_EQ(TextRules::valueMarkText(GetParam().value, french()), inFrench(GetParam().english));
}

INSTANTIATE_TEST_SUITE_P(Values,
                         ValueMark,
                         testing::Values(TextCase{18.3391003460208, "18.34"},
                                         TextCase{88.7044705882353, "88.7"},
                                         TextCase{53, "53"},
                                         TextCase{687.0098, "687.01"},
                                         TextCase{2400, "2,400"},
                                         TextCase{-14, "-14"},
                                         TextCase{0, "0"},
                                         TextCase{0.004, "0"},
                                         TextCase{0.005, "0.01"},
                                         TextCase{-0.001, "0"},   // no "-0"
                                         TextCase{0.125, "0.13"}, // an exact half goes away from zero
                                         TextCase{-0.125, "-0.13"},
                                         TextCase{2.675, "2.67"}, // the double lies below the half
                                         TextCase{999.995, "1,000"},
                                         TextCase{999.5, "999.5"},
                                         TextCase{1234567.891, "1,234,567.89"},
                                         TextCase{-9834.37270810961, "-9,834.37"},
                                         TextCase{1e15, "1,000,000,000,000,000"}));

TEST(ValueMark, UsesTheGivenThousandsSeparator)
{
    EXPECT_EQ(TextRules::valueMarkText(2400, {",", "."}), "2.400");
    EXPECT_EQ(TextRules::valueMarkText(2400, {",", " "}), "2 400");
    EXPECT_EQ(TextRules::valueMarkText(1234567.5, {",", "'"}), "1'234'567,5");
}

// --- Independence from the C library's locale ---------------------------------

class CLocale {
public:
    ~CLocale() { std::setlocale(LC_ALL, "C"); }
};

TEST(Locale, RulesIgnoreTheCLibraryLocale)
{
    CLocale restore;
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the fr_FR.UTF-8 locale is missing";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    EXPECT_EQ(TextRules::toDecimal("2.85", english()), 2.85L);
    EXPECT_EQ(TextRules::toDecimal(" -1.5e3 ", english()), -1500.0L);
    EXPECT_EQ(failureOf([] { TextRules::toDecimal("2,85", english()); }),
              "'2,85' n'est pas une valeur en virgule flottante correcte");
    EXPECT_EQ(TextRules::toInteger("2400"), 2400);
    EXPECT_EQ(TextRules::numberText(1.0 / 240000, english()), "4.16666666666667E-6");
    EXPECT_EQ(TextRules::spinText(2.85 + 0.01, english()), "2.86");
    EXPECT_EQ(TextRules::valueMarkText(1234.5, english()), "1,234.5");
}

} // namespace
