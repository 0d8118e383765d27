// Local time through the system's zone rules for each date.
#include "foundation/DateTimeUtils.h"

#include <windows.h>

namespace foundation
{
namespace
{

SYSTEMTIME ToSystemTime(const DateTimeFields& f)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(f.year);
    time.wMonth = static_cast<WORD>(f.month);
    time.wDay = static_cast<WORD>(f.day);
    time.wHour = static_cast<WORD>(f.hour);
    time.wMinute = static_cast<WORD>(f.minute);
    time.wSecond = static_cast<WORD>(f.second);
    time.wMilliseconds = static_cast<WORD>(f.millisecond);
    return time;
}

DateTimeFields ToFields(const SYSTEMTIME& time)
{
    return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

int ReadTimeZoneBias()
{
    TIME_ZONE_INFORMATION zone{};
    switch (::GetTimeZoneInformation(&zone))
    {
    case TIME_ZONE_ID_UNKNOWN:
        return zone.Bias;
    case TIME_ZONE_ID_STANDARD:
        return zone.Bias + zone.StandardBias;
    case TIME_ZONE_ID_DAYLIGHT:
        return zone.Bias + zone.DaylightBias;
    default:
        return 0;
    }
}

// Sub-millisecond parts that SYSTEMTIME can't carry.
uint64_t SubMillisecond(uint64_t fileTime)
{
    return fileTime % 10000;
}

bool ToSystemTimeFields(uint64_t fileTime, SYSTEMTIME& time)
{
    const FILETIME value{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
    return ::FileTimeToSystemTime(&value, &time) != 0;
}

// Local minus universal time at a moment, by the zone rules of its date; false when the system can't
// say.
bool LocalOffsetAt(uint64_t fileTime, int64_t& offset)
{
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    FILETIME localTime{};
    if (!ToSystemTimeFields(fileTime, utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
        !::SystemTimeToFileTime(&local, &localTime))
        return false;
    const uint64_t whole = (static_cast<uint64_t>(localTime.dwHighDateTime) << 32) | localTime.dwLowDateTime;
    offset = static_cast<int64_t>(whole - (fileTime - SubMillisecond(fileTime)));
    return true;
}

// Asking the zone rules costs far more than listing a file, and the files of a folder share a few
// moments. Zone offsets and their changes fall on quarter hours, so an offset found equal at both ends
// of a quarter hour holds for all of it; one table a thread, so listings on several threads don't wait.
constexpr uint64_t kQuarterHour = 9000000000;
constexpr size_t kOffsetSlots = 256;

struct OffsetSlot
{
    uint64_t quarter = UINT64_MAX;
    int64_t offset = 0;
};

bool CachedLocalOffset(uint64_t fileTime, int64_t& offset)
{
    thread_local OffsetSlot t_slots[kOffsetSlots];
    const uint64_t quarter = fileTime / kQuarterHour;
    OffsetSlot& slot = t_slots[quarter % kOffsetSlots];
    if (slot.quarter == quarter)
    {
        offset = slot.offset;
        return true;
    }
    if (!LocalOffsetAt(fileTime, offset))
        return false;
    int64_t first = 0;
    int64_t last = 0;
    if (!LocalOffsetAt(quarter * kQuarterHour, first) ||
        !LocalOffsetAt(quarter * kQuarterHour + kQuarterHour - 1, last) || first != last)
        return true; // a change of the offset inside this quarter hour: this moment only
    slot.quarter = quarter;
    slot.offset = offset;
    return true;
}

} // namespace

TDateTime FileTimeToLocalDateTime(uint64_t fileTime)
{
    SYSTEMTIME local{};
    int64_t offset = 0;
    if (!CachedLocalOffset(fileTime, offset) || !ToSystemTimeFields(fileTime + static_cast<uint64_t>(offset), local))
        return FileTimeToUniversalDateTime(fileTime) - GetTimeZoneBias() / 1440.0;
    const TDateTime dateTime = EncodeDateTime(ToFields(local));
    const double rest = static_cast<double>(SubMillisecond(fileTime)) / kFileTimeUnitsPerDay;
    return dateTime >= 0 ? dateTime + rest : dateTime - rest;
}

uint64_t LocalDateTimeToFileTime(TDateTime dateTime)
{
    // The date-time read as a file time on the local clock, then moved to UTC by the rules of its date.
    const uint64_t localFileTime = UniversalDateTimeToFileTime(dateTime);
    const FILETIME local{static_cast<DWORD>(localFileTime), static_cast<DWORD>(localFileTime >> 32)};
    SYSTEMTIME localTime{};
    SYSTEMTIME utc{};
    FILETIME result{};
    if (!::FileTimeToSystemTime(&local, &localTime) || !::TzSpecificLocalTimeToSystemTime(nullptr, &localTime, &utc) ||
        !::SystemTimeToFileTime(&utc, &result))
        return localFileTime + static_cast<uint64_t>(static_cast<int64_t>(GetTimeZoneBias()) * 600000000);
    const uint64_t whole = (static_cast<uint64_t>(result.dwHighDateTime) << 32) | result.dwLowDateTime;
    return whole + SubMillisecond(localFileTime);
}

TDateTime UniversalToLocalDateTime(TDateTime dateTime)
{
    const SYSTEMTIME utc = ToSystemTime(DecodeDateTime(dateTime));
    SYSTEMTIME local{};
    if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return dateTime - GetTimeZoneBias() / 1440.0;
    return EncodeDateTime(ToFields(local));
}

int GetTimeZoneBias()
{
    static const int bias = ReadTimeZoneBias();
    return bias;
}

} // namespace foundation
