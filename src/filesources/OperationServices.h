// What the operations take from their neighbours: the settings they read, the operation log, the
// report of an exception that escaped a thread, the clock of the speed figures, the window-message
// pump of the main thread and the thread's remembered elevation answer. Each is one small hook or
// field here, so that the configuration, the log window and the elevation units plug in at one place.
#pragma once

#include "platform/rtl/DateTime.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace rtl
{
class TThread;
}

namespace filesources
{

// The settings the operations read. Written by the settings load on the main thread before any
// operation starts; read where they are used.
struct TOperationSettings
{
    bool SkipFileOpError = false; // errors become log lines instead of questions
    bool CopyTime = true;         // copies start with all times to copy
    int32_t ProgressKind = 0;     // 0 separate window, 1 minimized separate window, 2 operations panel
    uint32_t LogOptions = 0x3FF;  // the operation-log option bits
};

// The operation-log option bits.
constexpr uint32_t kLogCopyMoveLink = 0x01;
constexpr uint32_t kLogDelete = 0x02;
constexpr uint32_t kLogDirectories = 0x04;
constexpr uint32_t kLogArchives = 0x08;
constexpr uint32_t kLogPlugins = 0x10;
constexpr uint32_t kLogSuccess = 0x20;
constexpr uint32_t kLogErrors = 0x40;
constexpr uint32_t kLogInformation = 0x80;

TOperationSettings& OperationSettings() noexcept;

enum class TLogMessageType : uint8_t
{
    Information = 0,
    Success = 1,
    Error = 2,
};

// The operation log: `force` shows the line even when the log window is off, `toFile` also appends it
// to the log file. Any thread.
using TOperationLogSink =
    std::function<void(rtl::TThread* thread, const std::string& text, TLogMessageType type, bool force, bool toFile)>;
void SetOperationLogSink(TOperationLogSink sink);
void LogWrite(rtl::TThread* thread, const std::string& text, TLogMessageType type, bool force = false,
              bool toFile = true);

// Reports an exception that escaped an operation's thread (the crash report shows it); by default it
// goes to the debug log. Any thread; never throws.
using TExceptionReporter = std::function<void(std::exception_ptr exception, rtl::TThread* thread)>;
void SetExceptionReporter(TExceptionReporter reporter);
void HandleException(std::exception_ptr exception, rtl::TThread* thread) noexcept;

// The current time as a date-time value; the system clock unless a test sets its own.
using TOperationClock = rtl::TDateTime (*)();
void SetOperationClock(TOperationClock clock) noexcept;
rtl::TDateTime OperationNow();

// Main thread: handles the pending window messages. Without a window loop it serves the calls
// queued for the main thread.
using TProcessMessagesHook = void (*)();
void SetProcessMessagesHook(TProcessMessagesHook hook) noexcept;
void ProcessMessages();

// The calling thread's remembered answer to the administrator-rights question (0 ask, 1 elevate all,
// 2 skip all); an operation installs its own while it runs.
int32_t& ElevationState() noexcept;

} // namespace filesources
