/*
 * Checks date conversions against fixed numbers, so results don't depend on the machine's zone;
 * the one trip through local time goes there and back. A TDateTime counts days from 1899-12-30,
 * with the time of day as its fraction. Date() builds many of the expected values, so the first
 * test pins the encoder behind it to literal numbers.
 */
#include "foundation/DateTimeUtils.h"

#include <gtest/gtest.h>

using namespace foundation;

namespace
{

constexpr double kMillisecond = 1.0 / 86400000;

TDateTime Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return EncodeDateTime({year, month, day, hour, minute, second, 0});
}

TEST(DateTimeUtilsTest, EncodesTheCalendar)
{
    EXPECT_EQ(Date(1899, 12, 30), 0.0);
    EXPECT_EQ(Date(1900, 1, 1), 2.0);
    EXPECT_EQ(Date(2000, 3, 1, 18), 36586.75);
    // Below zero the size of the fraction is still the time of day: -1.25 is day -1 at 06:00, not
    // 30 hours before day 0.
    EXPECT_EQ(Date(1899, 12, 29, 6), -1.25);
    for (const TDateTime value : {0.0, 36586.75, -1.25, 45000.5 + 1234 * kMillisecond, -700000.125})
    {
        const DateTimeFields fields = DecodeDateTime(value);
        EXPECT_NEAR(EncodeDateTime(fields), value, kMillisecond / 2) << value;
    }
    const DateTimeFields leap = DecodeDateTime(Date(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(leap.year, 2024);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    EXPECT_EQ(leap.hour, 23);
    EXPECT_EQ(leap.minute, 59);
    EXPECT_EQ(leap.second, 58);
}

TEST(DateTimeUtilsTest, ConvertsFileTimesOnOneClock)
{
    // Whole, half and quarter days are exact in a double, so these compare with EXPECT_EQ and need
    // no tolerance.
    EXPECT_EQ(FileTimeToUniversalDateTime(0), Date(1601, 1, 1));
    EXPECT_EQ(FileTimeToUniversalDateTime(kUnixEpochFileTime), Date(1970, 1, 1));
    EXPECT_EQ(UniversalDateTimeToFileTime(Date(1970, 1, 1)), kUnixEpochFileTime);
    const uint64_t noonInJune = kUnixEpochFileTime + 1718884800ULL * 10000000; // 2024-06-20 12:00 UTC
    EXPECT_EQ(FileTimeToUniversalDateTime(noonInJune), Date(2024, 6, 20, 12));
    EXPECT_EQ(UniversalDateTimeToFileTime(Date(2024, 6, 20, 12)), noonInJune);
    // Before 1899-12-30 the fraction counts forward within its day.
    EXPECT_EQ(UniversalDateTimeToFileTime(Date(1899, 12, 29, 6)), (109204ULL * 4 + 1) * kFileTimeUnitsPerDay / 4);
    // A date before 1601 has no file time and gives 0 instead of wrapping.
    EXPECT_EQ(UniversalDateTimeToFileTime(Date(1500, 1, 1)), 0u);
}

TEST(DateTimeUtilsTest, ConvertsUnixTime)
{
    EXPECT_EQ(FileTimeToUnixTime(kUnixEpochFileTime), 0);
    // Times before 1970 give 0, and a part of a second is dropped: 15.9999999 s reads as 15.
    EXPECT_EQ(FileTimeToUnixTime(kUnixEpochFileTime - 1), 0);
    EXPECT_EQ(FileTimeToUnixTime(0), 0);
    EXPECT_EQ(FileTimeToUnixTime(kUnixEpochFileTime + 15 * 10000000 + 9999999), 15);
    EXPECT_EQ(UnixTimeToFileTime(0), kUnixEpochFileTime);
    EXPECT_EQ(UnixTimeToFileTime(1718884800), kUnixEpochFileTime + 1718884800ULL * 10000000);
    EXPECT_EQ(UnixTimeToFileTime(-11644473600), 0u); // 1601-01-01 itself
    // Times a file time can't hold give the 1970 origin, not 0 or a wrapped value.
    EXPECT_EQ(UnixTimeToFileTime(-11644473601), kUnixEpochFileTime);
    EXPECT_EQ(UnixTimeToFileTime(INT64_MIN), kUnixEpochFileTime);
    EXPECT_EQ(UnixTimeToFileTime(INT64_MAX), kUnixEpochFileTime);
    EXPECT_EQ(UnixTimeToFileTime(1833029933771), kUnixEpochFileTime); // beyond the last file time
    // 2^64 - 1 units are 1844674407370.95 s; less the 11644473600 s from 1601 to 1970, the last
    // whole second that fits is 1833029933770.
    EXPECT_EQ(UnixTimeToFileTime(1833029933770), kUnixEpochFileTime + 1833029933770ULL * 10000000);
    EXPECT_EQ(LocalDateTimeToUnixTime(FileTimeToLocalDateTime(UnixTimeToFileTime(1718884800))), 1718884800);
}

TEST(DateTimeUtilsTest, UnpacksDosDateTimes)
{
    // Fields are not masked, so each must fit its width: 4 bits for the month, 5 for day, hour and
    // two-second steps, 6 for the minute.
    const auto dos = [](int year, int month, int day, int hour, int minute, int twoSeconds)
    {
        return static_cast<uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 |
                                     twoSeconds);
    };
    EXPECT_EQ(DosDateTimeToDateTime(0), Date(1980, 1, 1));
    EXPECT_EQ(DosDateTimeToDateTime(dos(2023, 7, 14, 13, 45, 29)), Date(2023, 7, 14, 13, 45, 58));
    EXPECT_EQ(DosDateTimeToDateTime(dos(2024, 2, 31, 0, 0, 0)), Date(2024, 2, 29));
    EXPECT_EQ(DosDateTimeToDateTime(dos(2023, 2, 31, 0, 0, 0)), Date(2023, 2, 28));
    // Each field is clamped by itself, with no carry: month 15 to 12, day 0 to 1, hour 31 to 23,
    // minute 63 to 59, second 62 to 59.
    EXPECT_EQ(DosDateTimeToDateTime(dos(2023, 15, 0, 31, 63, 31)), Date(2023, 12, 1, 23, 59, 59));
    EXPECT_EQ(DosDateTimeToDateTime(dos(2023, 4, 31, 0, 0, 30)), Date(2023, 4, 30, 0, 0, 59));
    EXPECT_EQ(DosDateTimeToDateTime(0xFFFFFFFF), Date(2107, 12, 31, 23, 59, 59));
}

TEST(DateTimeUtilsTest, ParsesListingFields)
{
    EXPECT_EQ(ParseMonthName("sep", 0), 9);
    EXPECT_EQ(ParseMonthName("JAN", 0), 1);
    EXPECT_EQ(ParseMonthName("Dec", 0), 12);
    EXPECT_EQ(ParseMonthName("", 7), 7);
    EXPECT_EQ(ParseMonthName("Sept", 7), 7);
    EXPECT_EQ(ParseMonthName("xyz", -1), -1);

    // The pivot is 80: 0 to 79 become 20xx, 80 to 99 become 19xx, and from 100 on a year is taken
    // as written.
    EXPECT_EQ(ExpandTwoDigitYear(79), 2079);
    EXPECT_EQ(ExpandTwoDigitYear(80), 1980);
    EXPECT_EQ(ExpandTwoDigitYear(0), 2000);
    EXPECT_EQ(ExpandTwoDigitYear(99), 1999);
    EXPECT_EQ(ExpandTwoDigitYear(100), 100);
    EXPECT_EQ(ExpandTwoDigitYear(2024), 2024);

    EXPECT_EQ(AdjustHourByAmPm(12, "AM"), 0);
    EXPECT_EQ(AdjustHourByAmPm(12, "pm"), 12);
    EXPECT_EQ(AdjustHourByAmPm(1, "p"), 13);
    EXPECT_EQ(AdjustHourByAmPm(11, "a.m."), 11);
    EXPECT_EQ(AdjustHourByAmPm(5, ""), 5);
    EXPECT_EQ(AdjustHourByAmPm(5, "x"), 5);
}

TEST(DateTimeUtilsTest, ComparesWithTolerance)
{
    const double second = 1.0 / 86400;
    const double hour = 1.0 / 24;
    // Near this date a double steps by less than a microsecond, so adding a difference to t can't
    // blur 3 s into 3.2 s.
    const TDateTime t = Date(2024, 3, 31, 2, 30);
    // An allowed shift is one hour either way with the same few seconds of tolerance around it, so
    // two hours still differ.
    const struct
    {
        double difference;
        bool allowHourShift;
        int result;
    } cases[] = {
        {0, false, 0},
        {3 * second, false, 0},
        {-3 * second, false, 0},
        {3.2 * second, false, 1},
        {-3.2 * second, false, -1},
        {hour, false, 1},
        {hour, true, 0},
        {-hour, true, 0},
        {hour + 3 * second, true, 0},
        {hour + 4 * second, true, 1},
        {-hour - 4 * second, true, -1},
        {2 * hour, true, 1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CompareFileTimesTolerant(t + c.difference, t, c.allowHourShift), c.result)
            << c.difference / second << " s, hour shift " << c.allowHourShift;
    }
}

} // namespace
