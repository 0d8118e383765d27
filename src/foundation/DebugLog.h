// The debug log: a text file for developers and support that any thread may write lines to. It is
// off unless the command line names the file with "--debug-log"; every entry point checks that
// before it formats anything, so that a disabled log costs one atomic load.
#pragma once

#include "platform/rtl/Format.h"

#include <atomic>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace foundation
{

namespace detail
{
// The open log file. Each Write reaches the file in one system call, appended at its end.
class DebugLogFile
{
public:
    virtual ~DebugLogFile() = default;
    virtual bool Write(std::string_view bytes) noexcept = 0;

    // Null when the file cannot be opened for appending.
    static std::unique_ptr<DebugLogFile> Open(const std::string& fileName);
};

// The program's arguments in UTF-8, the program name first; empty where the platform gives none.
std::vector<std::string> ProcessArguments();
} // namespace detail

class TRVLogger
{
public:
    TRVLogger() = default;
    TRVLogger(const TRVLogger&) = delete;
    TRVLogger& operator=(const TRVLogger&) = delete;
    virtual ~TRVLogger();

    // The process's logger, created on first use from the process's own command line.
    static TRVLogger& Instance();

    // Opens the file that "--debug-log=<file>" or "--debug-log <file>" names among `arguments`
    // (the program name first); without the option the log is (or becomes) off.
    void Configure(const std::vector<std::string>& arguments);
    // Opens `fileName` for appending (or turns the log off for an empty name).
    bool SetFileName(const std::string& fileName);
    const std::string& FileName() const noexcept { return m_fileName; }

    bool IsOn() const noexcept { return m_on.load(std::memory_order_acquire); }

    // Both hold the logger's lock for the whole write, so pieces from several threads never mix.
    virtual void Write(std::string_view text);
    virtual void WriteLine(std::string_view line);

private:
    std::mutex m_lock;
    std::atomic<bool> m_on{false};
    std::string m_fileName;
    std::unique_ptr<detail::DebugLogFile> m_file;
};

inline bool IsDebugLogOn() noexcept
{
    return TRVLogger::Instance().IsOn();
}

namespace detail
{
inline void AppendLogText(std::string& out, std::string_view text)
{
    out += text;
}
inline void AppendLogText(std::string& out, const char* text)
{
    out += text ? text : "";
}
inline void AppendLogText(std::string& out, bool value)
{
    out += value ? "True" : "False";
}
template <typename T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
         !std::is_same_v<T, char>) void AppendLogText(std::string& out, T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
inline void AppendLogText(std::string& out, char value)
{
    out += value;
}
} // namespace detail

// Writes its arguments (texts, numbers, booleans), joined without separator, as one line.
template <typename... Parts> void LogDebug(const Parts&... parts)
{
    TRVLogger& logger = TRVLogger::Instance();
    if (!logger.IsOn())
        return;
    std::string line;
    (detail::AppendLogText(line, parts), ...);
    logger.WriteLine(line);
}

// Writes rtl::Format(format, args...) as one line.
template <typename... Args> void LogDebugFmt(std::string_view format, const Args&... args)
{
    TRVLogger& logger = TRVLogger::Instance();
    if (!logger.IsOn())
        return;
    logger.WriteLine(rtl::Format(format, {rtl::FormatArg(args)...}));
}

} // namespace foundation
