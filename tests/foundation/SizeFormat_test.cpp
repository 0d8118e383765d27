/*
 * Pins the exact text that byte counts turn into, with unit, grouping, decimals and rounding, and
 * the arithmetic behind speed and remaining time. A table drives one parameterized test with
 * default TextSettings. The tests after it change single settings to show that separators, unit
 * texts and the options of each context are read from the settings passed in. FormatSizeForContext
 * picks its format and decimals by context, and the operation context also completes the unit with
 * a "B".
 */
#include "foundation/SizeFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace foundation;

// The 64-bit type carries through the products below. TiB is 2 to the power of 40 and would
// overflow a 32-bit int.
constexpr int64_t KiB = 1024;
constexpr int64_t MiB = KiB * 1024;
constexpr int64_t GiB = MiB * 1024;
constexpr int64_t TiB = GiB * 1024;

struct SizeCase
{
    int64_t size;
    TFileSizeFormat format;
    // Has no effect on plain byte output: 1234567 in fsfByte with 3 decimals is still "1,234,567".
    int decimals;
    const char* expected;
};

class FormatFileSizeTest : public testing::TestWithParam<SizeCase>
{
};

TEST_P(FormatFileSizeTest, FormatsWithUnitText)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(FormatFileSize(c.size, c.format, c.decimals, TextSettings{}), c.expected)
        << c.size << " in format " << c.format;
}

// Below 1024 the float formats show whole bytes, and above T there is no further unit, so 1024 TiB
// gives "1,024.0 T". A negative size is not scaled by them: -5000 stays "-5,000". In fsfKilo 1280
// / 1024 = 1.25 is a tie and becomes 1.3, while -10 / 1024 rounds to zero and loses its minus
// sign. The largest int64_t in K has 16 digits before the point, so the last one becomes 0 after
// 15 significant digits.
const SizeCase kSizeCases[] = {
    // The float formats pick the unit by magnitude.
    {0, fsfFloat, 1, "0"},
    {1023, fsfFloat, 1, "1,023"},
    {1536, fsfFloat, 1, "1.5 K"},
    {MiB + MiB / 2, fsfFloat, 2, "1.50 M"},
    {5 * GiB, fsfFloat, 1, "5.0 G"},
    {3 * TiB, fsfFloat, 0, "3 T"},
    {1024 * TiB, fsfFloat, 1, "1,024.0 T"},
    {-5000, fsfFloat, 1, "-5,000"},
    {100, fsfPersonalizedFloat, 1, "100 B"},
    {1536, fsfPersonalizedFloat, 1, "1.5 KB"},
    {3 * GiB, fsfPersonalizedFloat, 0, "3 GB"},
    {2 * TiB, fsfPersonalizedFloat, 1, "2.0 TB"},
    // Fixed units.
    {1234567, fsfByte, 3, "1,234,567"},
    {1234567, fsfKilo, 2, "1,205.63 K"},
    {1234567, fsfMega, 3, "1.177 M"},
    {GiB - 1, fsfGiga, 1, "1.0 G"},
    {TiB / 4, fsfTera, 2, "0.25 T"},
    {2048, fsfPersonalizedByte, 1, "2,048 B"},
    {2048, fsfPersonalizedKilo, 0, "2 KB"},
    {5 * MiB, fsfPersonalizedMega, 1, "5.0 MB"},
    {GiB / 2, fsfPersonalizedGiga, 1, "0.5 GB"},
    {3 * TiB / 2, fsfPersonalizedTera, 1, "1.5 TB"},
    // Ties round away from zero, whatever the binary form of the quotient.
    {1280, fsfKilo, 1, "1.3 K"},
    {-1280, fsfKilo, 1, "-1.3 K"},
    {-1536, fsfKilo, 1, "-1.5 K"},
    {100, fsfKilo, 1, "0.1 K"},
    {10, fsfKilo, 1, "0.0 K"},
    {-10, fsfKilo, 1, "0.0 K"},
    // The extremes: exact in bytes, 15 significant digits when scaled.
    {std::numeric_limits<int64_t>::max(), fsfByte, 0, "9,223,372,036,854,775,807"},
    {std::numeric_limits<int64_t>::min(), fsfByte, 0, "-9,223,372,036,854,775,808"},
    {std::numeric_limits<int64_t>::max(), fsfKilo, 0, "9,007,199,254,740,990 K"},
    {std::numeric_limits<int64_t>::max(), fsfTera, 3, "8,388,608.000 T"},
};

// No name generator is given, so the tests are named by row index, and a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Formats, FormatFileSizeTest, testing::ValuesIn(kSizeCases));

TEST(SizeFormatTest, GroupsNegativeNumbersLikePositiveOnes)
{
    const TextSettings settings;
    EXPECT_EQ(IntToStrGrouped(999, settings), "999");
    EXPECT_EQ(IntToStrGrouped(1000, settings), "1,000");
    // The sign does not count as a digit: three digits get no separator, so "-,999" would be
    // wrong.
    EXPECT_EQ(IntToStrGrouped(-999, settings), "-999");
    EXPECT_EQ(IntToStrGrouped(-5000, settings), "-5,000");
    EXPECT_EQ(IntToStrGrouped(-1234567, settings), "-1,234,567");
    // The magnitude of the minimum is one more than int64_t can hold, so plain negation before
    // formatting would overflow.
    EXPECT_EQ(IntToStrGrouped(std::numeric_limits<int64_t>::min(), settings), "-9,223,372,036,854,775,808");
}

TEST(SizeFormatTest, UsesTheLocaleSeparators)
{
    TextSettings settings;
    // A no-break space in UTF-8: the separator is a string and may be longer than one byte.
    settings.thousandSeparator = "\xC2\xA0";
    settings.decimalSeparator = ",";
    // The literal is split because a hex escape takes every hex digit that follows; "\xA0234" in
    // one piece would be a single escape.
    EXPECT_EQ(IntToStrGrouped(1234567, settings), "1\xC2\xA0"
                                                  "234\xC2\xA0"
                                                  "567");
    EXPECT_EQ(FormatFileSize(1536, fsfFloat, 1, settings), "1,5 K");
    // Without a thousands separator the digits run together. 2000 * 1024 bytes in K is then "2000
    // K", not "2,000 K".
    settings.thousandSeparator.clear();
    EXPECT_EQ(IntToStrGrouped(1234567, settings), "1234567");
    EXPECT_EQ(FormatFileSize(2000 * KiB, fsfKilo, 0, settings), "2000 K");
}

TEST(SizeFormatTest, UnitTextsAreTheSettingsOwn)
{
    TextSettings settings;
    // The unit text is appended as it is, with no space added. A space before the unit must
    // therefore be part of the text.
    settings.unitTexts[fsfPersonalizedKilo] = "kio";
    settings.unitTexts[fsfPersonalizedByte] = "";
    EXPECT_EQ(FormatFileSize(1536, fsfPersonalizedFloat, 1, settings), "1.5kio");
    EXPECT_EQ(FormatFileSize(12, fsfPersonalizedFloat, 1, settings), "12");
}

TEST(SizeFormatTest, DecimalsAreClamped)
{
    const TextSettings settings;
    EXPECT_EQ(FormatFileSize(1536, fsfKilo, -3, settings), "2 K");
    EXPECT_EQ(FormatFileSize(1536, fsfKilo, 40, settings), "1.500000000000000 K");
}

TEST(SizeFormatTest, OperationContextAddsTheByteSuffix)
{
    TextSettings settings;
    settings.operation = {fsfFloat, 1};
    // fsfFloat alone would give "500" and "2.0 K"; this context turns them into "500 B" and "2.0
    // KB".
    EXPECT_EQ(FormatSizeForContext(500, SizeContext::Operation, settings), "500 B");
    EXPECT_EQ(FormatSizeForContext(2048, SizeContext::Operation, settings), "2.0 KB");
    settings.operation = {fsfByte, 1};
    EXPECT_EQ(FormatSizeForContext(2048, SizeContext::Operation, settings), "2,048 B");
    settings.operation = {fsfMega, 2};
    EXPECT_EQ(FormatSizeForContext(3 * MiB, SizeContext::Operation, settings), "3.00 MB");
    // The personalized formats already end in "B", so the suffix must not be added a second time.
    settings.operation = {fsfPersonalizedFloat, 1};
    EXPECT_EQ(FormatSizeForContext(2048, SizeContext::Operation, settings), "2.0 KB");
    EXPECT_EQ(FormatSizeForContext(20, SizeContext::Operation, settings), "20 B");
}

TEST(SizeFormatTest, EachContextHasItsOwnOptions)
{
    TextSettings settings;
    settings.fileList = {fsfByte, 0};
    settings.header = {fsfKilo, 2};
    settings.footer = {fsfPersonalizedMega, 0};
    // Without a context the result agrees with the FileList options here. Header would give "4.00
    // K".
    EXPECT_EQ(FormatFileSizeDefault(4096, settings), "4,096");
    EXPECT_EQ(FormatSizeForContext(4096, SizeContext::FileList, settings), "4,096");
    EXPECT_EQ(FormatSizeForContext(4096, SizeContext::Header, settings), "4.00 K");
    EXPECT_EQ(FormatSizeForContext(4 * MiB, SizeContext::Footer, settings), "4 MB");
}

TEST(SizeFormatTest, SpeedAndRemainingTime)
{
    // Times are in days, as in TDateTime, so one second is 1/86400.
    constexpr double kSecond = 1.0 / 86400;
    // Starts at -1 so that the checks for 0 prove the function wrote the value.
    int64_t speed = -1;
    // No time has passed, so a division by the elapsed time is impossible and both results must be
    // 0. Further down time passes without progress, which also gives 0 instead of an endless
    // remainder.
    EXPECT_DOUBLE_EQ(ComputeSpeedAndEta(0, 1000, 2000, 1.0, 1.0, speed), 0);
    EXPECT_EQ(speed, 0);
    speed = -1;
    EXPECT_DOUBLE_EQ(ComputeSpeedAndEta(500, 500, 2000, 1.0, 1.0 + 10 * kSecond, speed), 0);
    EXPECT_EQ(speed, 0);
    // 1200 - 200 = 1000 bytes in 10 seconds is 100 per second, and the 2000 bytes left take 20
    // seconds. The 200 bytes done at the start do not count towards the speed. The tolerance of
    // 1e-9 days is about 86 microseconds.
    EXPECT_NEAR(ComputeSpeedAndEta(200, 1200, 3200, 1.0, 1.0 + 10 * kSecond, speed), 20 * kSecond, 1e-9);
    EXPECT_EQ(speed, 100);
    // More done than announced: nothing remains, and no negative time.
    EXPECT_DOUBLE_EQ(ComputeSpeedAndEta(0, 3000, 2000, 1.0, 1.0 + 10 * kSecond, speed), 0);
    EXPECT_EQ(speed, 300);
}

} // namespace
