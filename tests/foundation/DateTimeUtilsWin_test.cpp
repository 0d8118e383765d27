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

} // namespace
