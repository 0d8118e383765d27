// The local date and time now, for the texts that carry today's date (the date path variable, the
// operation log). Tests put their own clock in.
#pragma once

#include "platform/rtl/DateTime.h"

namespace foundation
{

using LocalClockFunc = rtl::TDateTime (*)();

rtl::TDateTime LocalNow();
// Null restores the system clock.
void SetLocalClock(LocalClockFunc clock) noexcept;

} // namespace foundation
