#include "filesources/Services.h"

#include "foundation/SizeFormat.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <atomic>

namespace filesources
{

namespace
{

std::atomic<TDebugLogSink> s_debugLogSink{nullptr};

std::string& DateTimeFormatSetting()
{
    // The settings' built-in default: the short date and long time of the user's locale.
    static std::string s_pattern =
        rtl::DefaultFormatSettings().shortDateFormat + " " + rtl::DefaultFormatSettings().longTimeFormat;
    return s_pattern;
}

} // namespace

void SetDebugLogSink(TDebugLogSink sink) noexcept
{
    s_debugLogSink.store(sink, std::memory_order_release);
}

bool IsDebugLogEnabled() noexcept
{
    return s_debugLogSink.load(std::memory_order_acquire) != nullptr;
}

void LogDebug(std::string_view line)
{
    if (const TDebugLogSink sink = s_debugLogSink.load(std::memory_order_acquire))
        sink(line);
}

std::string LoadResString(const TResourceString& text)
{
    return text.Str();
}

std::string FormatFileSizeDefault(int64_t size)
{
    return foundation::FormatFileSizeDefault(size);
}

const std::string& GetDateTimeFormat()
{
    return DateTimeFormatSetting();
}

void SetDateTimeFormat(std::string pattern)
{
    DateTimeFormatSetting() = std::move(pattern);
}

} // namespace filesources
