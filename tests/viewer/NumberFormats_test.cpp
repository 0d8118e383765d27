/*
 * Checks the text that FormatNumber gives for a number under a spreadsheet format. A table of
 * format, value and expected text runs with the invariant settings, a test for each row; further
 * tests change the separators, overstep what formats and values may be, and look at the list that
 * shares formats. TsNumFormatParams is built from the format string without the settings, which
 * come in at the FormatNumber call.
 */
#include "platform/rtl/Convert.h"
#include "viewer/NumberFormats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace viewer
{
namespace
{

struct FormatCase
{
    const char* format;
    double value;
    const char* expected;
};

class NumberFormatsTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(NumberFormatsTest, FormatsLikeASpreadsheet)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, TsNumFormatParams(c.format), rtl::InvariantFormatSettings()), c.expected)
        << c.format << " with " << c.value;
}

// Dates are day numbers with the time as the fraction: 45292 is 2024-01-01 and .75 is 18:00, while
// [h] counts on past a day, so 1.5 gives 36:00. A trailing comma divides by a thousand: 1234567
// becomes 1,235. Rounding can carry: 9.996 turns into 1.00E+01, 0.99999999 of a day wraps to
// 00:00, and -0.001 loses its sign with its digits. 2.675 must give 2.68 although the nearest
// double lies slightly below it. Values out of range for a date, such as -1, show as plain
// numbers.
INSTANTIATE_TEST_SUITE_P(
    Formats, NumberFormatsTest,
    testing::Values(FormatCase{"0.00", 3.5, "3.50"}, FormatCase{"0", 2.5, "3"}, FormatCase{"0.00", 2.675, "2.68"},
                    FormatCase{"#,##0.00", 1234567.891, "1,234,567.89"}, FormatCase{"#,##0", -1234, "-1,234"},
                    FormatCase{"#,##0", 12, "12"}, FormatCase{"0%", 0.256, "26%"}, FormatCase{"0.00%", 0.5, "50.00%"},
                    FormatCase{"0.00E+00", 12345, "1.23E+04"}, FormatCase{"0.00E+00", 0.000123, "1.23E-04"},
                    FormatCase{"0.00E+00", 9.996, "1.00E+01"}, FormatCase{"##0.0E+0", 12345, "12.3E+3"},
                    FormatCase{"\"Total \"0", 5, "Total 5"}, FormatCase{"@", 7.5, "7.5"},
                    FormatCase{"0.00;(0.00)", -2, "(2.00)"}, FormatCase{"0;-0;\"zero\"", 0, "zero"},
                    FormatCase{"0;;", -3, ""}, FormatCase{"[Red]0.0", 1, "1.0"}, FormatCase{"[>100]0;0", 5, "5"},
                    FormatCase{"#.##", 0.5, ".5"}, FormatCase{"0.0#", 1.5, "1.5"}, FormatCase{"0.0#", 1.25, "1.25"},
                    FormatCase{"0.??", 1.5, "1.5 "}, FormatCase{"00000", 42, "00042"},
                    FormatCase{"000-0000", 5551234, "555-1234"}, FormatCase{"#,##0,", 1234567, "1,235"},
                    FormatCase{"$#,##0.00", 1234.5, "$1,234.50"}, FormatCase{"[$€-407] #,##0.00", 1234.5, "€ 1,234.50"},
                    FormatCase{"0.00", -0.001, "0.00"}, FormatCase{"0_)", 5, "5 "}, FormatCase{"General", 1.5, "1.5"},
                    FormatCase{"# ?/?", 0.5, "0.5"}, FormatCase{"0.00", 1e20, "100000000000000000000.00"},
                    FormatCase{"yyyy-mm-dd", 45292, "2024-01-01"}, FormatCase{"dd/mm/yy", 45292, "01/01/24"},
                    FormatCase{"d mmm yyyy", 45292, "1 Jan 2024"},
                    FormatCase{"dddd, mmmm d", 45292, "Monday, January 1"}, FormatCase{"hh:mm:ss", 0.5, "12:00:00"},
                    FormatCase{"h:mm AM/PM", 0.75, "6:00 PM"}, FormatCase{"h:mm a/p", 0.25, "6:00 A"},
                    FormatCase{"[h]:mm", 1.5, "36:00"}, FormatCase{"mm:ss.0", 0.000706, "01:01.0"},
                    FormatCase{"hh:mm", 0.99999999, "00:00"}, FormatCase{"m/d/yyyy h:mm", 45292.75, "1/1/2024 18:00"},
                    FormatCase{"yyyy", -1, "-1"}, FormatCase{"yyyy", 1e12, "1000000000000"}));

TEST(NumberFormatsSettingsTest, TheProgramsSeparatorsShow)
{
    rtl::TFormatSettings settings = rtl::InvariantFormatSettings();
    settings.decimalSeparator = ',';
    settings.thousandSeparator = '.';
    settings.dateSeparator = '.';
    EXPECT_EQ(FormatNumber(3.5, TsNumFormatParams("0.00"), settings), "3,50");
    EXPECT_EQ(FormatNumber(1234.5, TsNumFormatParams("#,##0.00"), settings), "1.234,50");
    // The slash in a date format stands for the date separator and is not a literal character, so
    // it comes out as a point here.
    EXPECT_EQ(FormatNumber(45292, TsNumFormatParams("dd/mm/yyyy"), settings), "01.01.2024");
    EXPECT_EQ(FormatNumber(1.25, TsNumFormatParams("General"), settings), "1,25");
}

TEST(NumberFormatsSettingsTest, OverlongFormatsAndOverflowShowGeneral)
{
    const auto& settings = rtl::InvariantFormatSettings();
    // A trailing comma would divide by a thousand; a format this long is given up as a whole, and
    // the value shows as General.
    EXPECT_EQ(FormatNumber(1.5, TsNumFormatParams(std::string(100000, ',') + "0.00"), settings), "1.5");
    // A percent sign multiplies by 100, so 200 of them make a factor of 10^400, far beyond a
    // double. The expected text is that of infinity, not a row of digits.
    EXPECT_EQ(FormatNumber(1e300, TsNumFormatParams(std::string(200, '%') + "0"), settings),
              rtl::FloatToStr(HUGE_VAL, settings));
}

TEST(NumberFormatsListTest, EqualFormatsAreParsedOnce)
{
    TsNumFormatList list;
    const TsNumFormatParams* first = list.Add("0.00");
    // Compares pointers, not contents: the second Add has to return the entry the first one made.
    EXPECT_EQ(list.Add("0.00"), first);
    EXPECT_NE(list.Add("0.0"), first);
    EXPECT_EQ(BuiltinNumberFormat(0), "General");
    EXPECT_EQ(BuiltinNumberFormat(14), "m/d/yyyy");
    // An id without a built-in format gives an empty text, which a caller can tell apart from
    // "General".
    EXPECT_EQ(BuiltinNumberFormat(163), "");
}

} // namespace
} // namespace viewer
