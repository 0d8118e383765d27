// Local time through the system's zone rules.
#include "foundation/DateTimeUtils.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace foundation;

namespace
{

constexpr double kMillisecond = 1.0 / 86400000;

uint64_t Now()
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

TEST(DateTimeUtilsWinTest, LocalTimeFollowsTheZoneOfNow)
{
    const uint64_t now = Now();
    EXPECT_NEAR(FileTimeToLocalDateTime(now) - FileTimeToUniversalDateTime(now), -GetTimeZoneBias() / 1440.0,
                kMillisecond);
    EXPECT_NEAR(UniversalToLocalDateTime(FileTimeToUniversalDateTime(now)), FileTimeToLocalDateTime(now), kMillisecond);
    EXPECT_EQ(FileTimeToDateTime(now), FileTimeToLocalDateTime(now));
}

TEST(DateTimeUtilsWinTest, LocalTimeRoundTrips)
{
    // Noon in winter and in summer: never inside a daylight-saving change.
    for (const uint64_t unixTime : {1705320000ULL, 1721044800ULL, 946728000ULL, 4102488000ULL})
    {
        const uint64_t fileTime = kUnixEpochFileTime + unixTime * 10000000 + 1234567;
        const TDateTime local = FileTimeToLocalDateTime(fileTime);
        const uint64_t back = LocalDateTimeToFileTime(local);
        EXPECT_LE(back > fileTime ? back - fileTime : fileTime - back, 20u) << unixTime; // double precision
        EXPECT_EQ(LocalDateTimeToUnixTime(local), static_cast<int64_t>(unixTime));
        // The offset is whole minutes of at most a day.
        const double offsetMinutes = (local - FileTimeToUniversalDateTime(fileTime)) * 1440;
        EXPECT_NEAR(offsetMinutes, std::round(offsetMinutes), 1e-3);
        EXPECT_LE(std::fabs(offsetMinutes), 1440);
    }
}

// The rules of each date apply, not those of today: winter and summer dates differ by the daylight
// bias whenever the zone has daylight-saving time.
TEST(DateTimeUtilsWinTest, EachDateGetsItsOwnZoneRules)
{
    TIME_ZONE_INFORMATION zone{};
    if (::GetTimeZoneInformation(&zone) == TIME_ZONE_ID_UNKNOWN || zone.DaylightDate.wMonth == 0 ||
        zone.DaylightBias == 0)
        GTEST_SKIP() << "the system's time zone has no daylight-saving time";
    const auto offsetMinutes = [](uint64_t unixTime)
    {
        const uint64_t fileTime = kUnixEpochFileTime + unixTime * 10000000;
        return std::lround((FileTimeToLocalDateTime(fileTime) - FileTimeToUniversalDateTime(fileTime)) * 1440);
    };
    const long january = offsetMinutes(1705320000); // 2024-01-15 12:00 UTC
    const long july = offsetMinutes(1721044800);    // 2024-07-15 12:00 UTC
    EXPECT_EQ(std::labs(july - january), std::labs(zone.DaylightBias));
}

// Local times are found through offsets remembered a quarter hour at a time: around each change of the
// offset every minute still reads as the zone rules say.
TEST(DateTimeUtilsWinTest, RememberedOffsetsHoldAcrossChanges)
{
    const auto reference = [](uint64_t fileTime)
    {
        const FILETIME value{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
        SYSTEMTIME utc{};
        SYSTEMTIME local{};
        EXPECT_TRUE(::FileTimeToSystemTime(&value, &utc));
        EXPECT_TRUE(::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
        return local;
    };
    constexpr uint64_t kMinute = 600000000;
    const uint64_t start = kUnixEpochFileTime + 1704067200ULL * 10000000; // 2024-01-01 UTC
    int changes = 0;
    for (uint64_t day = 0; day < 366; ++day)
    {
        const uint64_t from = start + day * 1440 * kMinute;
        const SYSTEMTIME a = reference(from);
        const SYSTEMTIME b = reference(from + 1440 * kMinute);
        // Same hour and minute a day apart: no change of offset that day.
        if (a.wHour == b.wHour && a.wMinute == b.wMinute)
            continue;
        ++changes;
        for (uint64_t minute = 0; minute <= 1440; ++minute)
        {
            const uint64_t fileTime = from + minute * kMinute + 123456; // with a sub-millisecond part
            const SYSTEMTIME expected = reference(fileTime);
            const DateTimeFields got = DecodeDateTime(FileTimeToLocalDateTime(fileTime));
            ASSERT_EQ(got.day, expected.wDay) << day << " " << minute;
            ASSERT_EQ(got.hour, expected.wHour) << day << " " << minute;
            ASSERT_EQ(got.minute, expected.wMinute) << day << " " << minute;
        }
    }
    if (changes == 0)
        GTEST_SKIP() << "the system's time zone has no daylight-saving time";
}

} // namespace
