// Displayed texts and displayed precision of number format codes.

#include <gtest/gtest.h>

#include "automation/embedded/excel/NumberFormat.h"

using dorvane::embedded::excel::BuiltinFormatCode;
using dorvane::embedded::excel::FormatGeneral;
using dorvane::embedded::excel::NumberFormat;

namespace {

// Parses the code afresh on each call and returns the displayed text for the value.
std::string Show(const std::string& code, double value) { return NumberFormat::Parse(code)->Format(value); }
// Returns the value rounded to the precision its format displays, as precision as displayed would
// store it.
double Round(const std::string& code, double value) { return NumberFormat::Parse(code)->RoundAsDisplayed(value); }

}  // namespace

// General keeps at most eleven characters, so 12345678901 fits whole while the twelve-digit
// 123456789012 turns scientific.
TEST(NumberFormat, GeneralShowsElevenCharactersAtMost) {
    EXPECT_EQ(FormatGeneral(0), "0");
    EXPECT_EQ(FormatGeneral(12), "12");
    EXPECT_EQ(FormatGeneral(-3.5), "-3.5");
    EXPECT_EQ(FormatGeneral(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatGeneral(1.0 / 3), "0.333333333");
    EXPECT_EQ(FormatGeneral(123456.789012), "123456.789");
    EXPECT_EQ(FormatGeneral(12345678901), "12345678901");
    EXPECT_EQ(FormatGeneral(123456789012), "1.23457E+11");
    EXPECT_EQ(FormatGeneral(0.000123456789), "0.000123457");
    EXPECT_EQ(FormatGeneral(0.00001), "1E-05");
    // Eleven characters cannot show twelve significant nines, so the value rounds up to 10.
    EXPECT_EQ(FormatGeneral(9.99999999999), "10");
}

TEST(NumberFormat, GeneralInANarrowCellDropsDecimalsThenTakesScientificNotation) {
    // The second argument is a width in characters: six keeps one decimal, four keeps none, three
    // forces scientific notation.
    EXPECT_EQ(FormatGeneral(1234.56789, 6), "1234.6");
    EXPECT_EQ(FormatGeneral(1234.56789, 4), "1235");
    EXPECT_EQ(FormatGeneral(1234.56789, 3), "1E+03");
    EXPECT_EQ(FormatGeneral(123456789, 8), "1.23E+08");
    EXPECT_EQ(FormatGeneral(99999.6, 5), "100000") << "the caller tries a narrower width next";
    EXPECT_EQ(FormatGeneral(99999.6, 4), "1E+05");
    EXPECT_EQ(FormatGeneral(0.123456, 4), "0.12");
    // ShowsGeneral takes a value, because the section chosen by its sign decides: in
    // "0.00;General" only negatives fall on General.
    EXPECT_TRUE(NumberFormat::Parse("General")->ShowsGeneral(5));
    EXPECT_FALSE(NumberFormat::Parse("0.00")->ShowsGeneral(5));
    EXPECT_TRUE(NumberFormat::Parse("0.00;General")->ShowsGeneral(-5));
}

TEST(NumberFormat, FixedDecimalsThousandsAndRounding) {
    EXPECT_EQ(Show("0.00", 3.14159), "3.14");
    EXPECT_EQ(Show("0.00", 2.675), "2.68");  // half away from zero at 15 digits
    EXPECT_EQ(Show("0.00", -2.675), "-2.68");
    EXPECT_EQ(Show("0", 0.5), "1");
    EXPECT_EQ(Show("#,##0", 1234567.8), "1,234,568");
    EXPECT_EQ(Show("#,##0.00", 0), "0.00");
    EXPECT_EQ(Show("#,##0", 999.5), "1,000");
    // "#" shows no leading zero, so 0.5 loses the zero before the point.
    EXPECT_EQ(Show("#.##", 0.5), ".5");
    // "0" keeps the first decimal; "#" drops a trailing zero.
    EXPECT_EQ(Show("0.0#", 2), "2.0");
    EXPECT_EQ(Show("000", 7), "007");
    EXPECT_EQ(Show("#,##0,", 1234567), "1,235");  // scaled by a thousand
    // "?" shows a space where a digit is not needed.
    EXPECT_EQ(Show("0.00?", 1.5), "1.50 ");
}

TEST(NumberFormat, PercentScientificAndFractions) {
    EXPECT_EQ(Show("0%", 0.256), "26%");
    EXPECT_EQ(Show("0.00%", 0.12345), "12.35%");
    EXPECT_EQ(Show("0.00E+00", 12345), "1.23E+04");
    EXPECT_EQ(Show("0.00E+00", 0.00012), "1.20E-04");
    // 9.96 rounds to 10.0, which moves the exponent from 00 to 01.
    EXPECT_EQ(Show("0.0E+00", 9.96), "1.0E+01");
    // With "##0" before the point, the exponent is a multiple of three: 12345 becomes 12.3E+3.
    EXPECT_EQ(Show("##0.0E+0", 12345), "12.3E+3");
    EXPECT_EQ(Show("# ?/?", 1.5), "1 1/2");
    // With no whole part, the "#" before the space shows nothing.
    EXPECT_EQ(Show("# ?/?", 0.75), "3/4");
}

TEST(NumberFormat, SectionsLiteralsAndText) {
    // Three sections: positive, negative in parentheses, and zero as a dash.
    const std::string accounting = "#,##0.00;[Red](#,##0.00);\"-\"";
    EXPECT_EQ(Show(accounting, 1234.5), "1,234.50");
    EXPECT_EQ(Show(accounting, -1234.5), "(1,234.50)");
    EXPECT_EQ(Show(accounting, 0), "-");
    EXPECT_EQ(Show("0.00\" 元\"", 12), "12.00 元");
    EXPECT_EQ(Show("[$¥-804]#,##0", 5000), "¥5,000");
    // "_)" leaves a space as wide as ")", lining positives up with parenthesised negatives.
    EXPECT_EQ(Show("0_);(0)", 5), "5 ");
    EXPECT_EQ(Show("[>=100]\"big\";\"small\"", 150), "big");
    EXPECT_EQ(Show("[>=100]\"big\";\"small\"", 50), "small");
    EXPECT_EQ(NumberFormat::Parse("@")->FormatText("abc"), "abc");
    // A fourth section applies to text, with "@" standing for it.
    EXPECT_EQ(NumberFormat::Parse("0;-0;0;\"<\"@\">\"")->FormatText("x"), "<x>");
    // A code without a text section shows text unchanged.
    EXPECT_EQ(NumberFormat::Parse("0.00")->FormatText("text"), "text");
}

TEST(NumberFormat, DatesAndTimes) {
    const double serial = 45356.5208333333;  // 2024-03-05 12:30
    EXPECT_TRUE(NumberFormat::Parse("yyyy-mm-dd")->IsDate());
    EXPECT_FALSE(NumberFormat::Parse("0.00")->IsDate());
    // A quoted "d" is a literal, so the code is not a date.
    EXPECT_FALSE(NumberFormat::Parse("\"d\"0")->IsDate());
    EXPECT_EQ(Show("yyyy-mm-dd", serial), "2024-03-05");
    EXPECT_EQ(Show("yyyy\"年\"m\"月\"d\"日\"", serial), "2024年3月5日");
    EXPECT_EQ(Show("d-mmm-yy", serial), "5-Mar-24");
    EXPECT_EQ(Show("dddd, mmmm d", serial), "Tuesday, March 5");
    EXPECT_EQ(Show("h:mm AM/PM", serial), "12:30 PM");
    EXPECT_EQ(Show("hh:mm:ss", 0.25), "06:00:00");
    // "[h]" counts elapsed hours past 24: 1.5 days are 36 hours.
    EXPECT_EQ(Show("[h]:mm", 1.5), "36:00");
    // 1.25 seconds shows one decimal of seconds, 01.3.
    EXPECT_EQ(Show("mm:ss.0", 1.25 / 86400), "00:01.3");
    EXPECT_EQ(Show("上午/下午h\"时\"mm\"分\"", 0.75), "下午6时00分");
    EXPECT_EQ(Show("aaaa", serial), "星期二");
    // Serial 60 shows 1900-02-29, a day that calendar year does not have, and 61 continues at
    // March 1.
    EXPECT_EQ(Show("yyyy-mm-dd", 60), "1900-02-29");
    EXPECT_EQ(Show("yyyy-mm-dd", 61), "1900-03-01");
    EXPECT_EQ(Show(BuiltinFormatCode(14), serial), "2024/3/5");
}

TEST(NumberFormat, PrecisionAsDisplayed) {
    EXPECT_DOUBLE_EQ(Round("0.00", 3.14159), 3.14);
    EXPECT_DOUBLE_EQ(Round("0%", 0.2567), 0.26);
    EXPECT_DOUBLE_EQ(Round("#,##0", 1234.56), 1235);
    // 1234567 shows as 1,235 thousands, so the stored value becomes 1235000.
    EXPECT_DOUBLE_EQ(Round("#,##0,", 1234567), 1235000);
    // Two significant digits shown, 1.2E+04, become 12000.
    EXPECT_DOUBLE_EQ(Round("0.0E+00", 12345), 12000);
    EXPECT_EQ(Round("General", 1.0 / 3), 1.0 / 3);  // General is not rounded
    EXPECT_DOUBLE_EQ(Round("0.00;(0.0)", -1.26), -1.3);  // the negative section decides
    // Dates and formats that show no number leave the value unchanged.
    EXPECT_DOUBLE_EQ(Round("yyyy-mm-dd", 45356.52), 45356.52);
    EXPECT_DOUBLE_EQ(Round("\"fixed\"", 2.5), 2.5);
}

TEST(NumberFormat, BuiltinCodes) {
    EXPECT_EQ(BuiltinFormatCode(0), "General");
    EXPECT_EQ(BuiltinFormatCode(4), "#,##0.00");
    EXPECT_TRUE(NumberFormat::Parse(BuiltinFormatCode(22))->IsDate());
    EXPECT_TRUE(NumberFormat::Parse(BuiltinFormatCode(31))->IsDate());
    EXPECT_TRUE(NumberFormat::Parse(BuiltinFormatCode(46))->IsDate());
    EXPECT_FALSE(NumberFormat::Parse(BuiltinFormatCode(49))->IsDate());
    // An id with no built-in code gives an empty string.
    EXPECT_EQ(BuiltinFormatCode(163), "");
}
