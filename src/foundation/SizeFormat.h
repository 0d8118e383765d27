// Sizes and counts as the panels, headers and operation windows show them: by a chosen unit format,
// with thousands separators, and the transfer speed with the time that remains.
#pragma once

#include "foundation/TextSettings.h"

#include <cstdint>
#include <string>

namespace foundation
{

enum class SizeContext
{
    FileList = 0,
    Header = 1,
    Footer = 2,
    Operation = 3,
};

// Groups of three digits from the right, negative numbers included.
std::string IntToStrGrouped(int64_t value, const TextSettings& settings = g_textSettings);

std::string FormatFileSize(int64_t size, TFileSizeFormat format, int decimals,
                           const TextSettings& settings = g_textSettings);
std::string FormatSizeForContext(int64_t size, SizeContext context, const TextSettings& settings = g_textSettings);
std::string FormatFileSizeDefault(int64_t size, const TextSettings& settings = g_textSettings);

// Times are date-time values in days. Returns the remaining time in days and sets the speed in bytes
// a second; both are 0 when nothing was done since the start or no time has passed.
double ComputeSpeedAndEta(int64_t doneAtStart, int64_t doneNow, int64_t total, double startTime, double currentTime,
                          int64_t& bytesPerSecond);

} // namespace foundation
