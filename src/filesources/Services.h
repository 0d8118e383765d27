// What the file model takes from its neighbours: the debug log, the message catalogue, the file-size
// text and the date-time format of file lists. Each is one small function here, so that the real
// foundation and configuration units plug in at one place when they arrive.
#pragma once

#include "foundation/ResourceStrings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace filesources
{

// The debug log. Lines go to a sink that start-up (or a test) installs; without one nothing is
// formatted or written.
using TDebugLogSink = void (*)(std::string_view line);
void SetDebugLogSink(TDebugLogSink sink) noexcept;
bool IsDebugLogEnabled() noexcept;
void LogDebug(std::string_view line);

// A translatable text of the message catalogue (declared with static storage duration): its identifier
// and the text shown while no language file is loaded.
using TResourceString = foundation::ResourceString;
std::string LoadResString(const TResourceString& text);

// The size as the file lists show it (the size format and digits chosen in the options).
std::string FormatFileSizeDefault(int64_t size);

// The "DateTimeFormat" setting: the date-time pattern of file lists. Written by the settings load on
// the main thread before any worker starts.
const std::string& GetDateTimeFormat();
void SetDateTimeFormat(std::string pattern);

} // namespace filesources
