// The operation log: what file operations did ("Done: ...", "Error: ..."), for the user. Lines go to
// the main window's log view (always through the main thread) and, when enabled, to a log file that
// can be kept one per day with the oldest removed. Any thread may log.
#pragma once

#include "foundation/ResourceStrings.h"

#include <mutex>
#include <string>
#include <string_view>

namespace rtl
{
class TThread;
}

namespace foundation
{

inline const ResourceString rsMsgLogSuccess{"ulng.rsmsglogsuccess", "Done: "};
inline const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
inline const ResourceString rsMsgLogInfo{"ulng.rsmsgloginfo", "Info: "};

// The log view colours a line by its type.
enum TLogMsgType : int
{
    lmtInfo = 0,
    lmtSuccess = 1,
    lmtError = 2
};

struct TLogMessage
{
    std::string text;
    TLogMsgType type = lmtInfo;
};

// What the log needs of the main window. Registered while the window exists; every call comes on
// the main thread.
class LogWindowHost
{
public:
    virtual ~LogWindowHost() = default;
    virtual bool IsLogWindowVisible() const = 0;
    virtual void ShowLogWindow(bool show) = 0;
    // Appends the text as a new line carrying its type and moves the caret to it.
    virtual void AppendLogLine(const std::string& text, TLogMsgType type) = 0;
    virtual bool IsTerminating() const = 0;
};

// Main thread; null when the main window goes.
void SetLogWindowHost(LogWindowHost* host) noexcept;

// Serialises the writes of log lines into the file; one instance for the process.
class TLogWriter
{
public:
    void WriteLine(std::string_view text);

private:
    std::mutex m_lock;
};

// The window part when the main window exists and `force` or the log-window option is set (`force`
// shows a hidden log window first); the file part when `toFile` and logging to file are on.
void LogWrite(std::string_view text, TLogMsgType type = lmtInfo, bool force = false, bool toFile = true);
void LogWrite(const rtl::TThread* thread, std::string_view text, TLogMsgType type = lmtInfo, bool force = false,
              bool toFile = true);

// Today's log file: the configured name with its variables expanded, and with one file per day
// "_" and the date (year-month-day) before the extension.
std::string ExpandLogFileName();

} // namespace foundation
