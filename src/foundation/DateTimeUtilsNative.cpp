// The native build has no system time zone: local time is UTC there.
#include "foundation/DateTimeUtils.h"

namespace foundation
{

TDateTime FileTimeToLocalDateTime(uint64_t fileTime)
{
    return FileTimeToUniversalDateTime(fileTime);
}

uint64_t LocalDateTimeToFileTime(TDateTime dateTime)
{
    return UniversalDateTimeToFileTime(dateTime);
}

TDateTime UniversalToLocalDateTime(TDateTime dateTime)
{
    return dateTime;
}

int GetTimeZoneBias()
{
    return 0;
}

} // namespace foundation
