/*
 * Sends a log text to two independent places: the log window and the log file. The window part
 * copies the text and queues it for the main thread, which looks the host up again before using
 * it. The file part runs at once on the calling thread, one thread at a time, and opens, extends
 * and closes the file for each line. The file name is worked out anew for each line, so with dated
 * names the first line after midnight starts the next file, and creating a file is what triggers
 * the removal of old ones.
 */
#include "foundation/OperationLog.h"

#include "foundation/DateTimeUtils.h"
#include "foundation/DebugLog.h"
#include "foundation/DirectoryEnumeration.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/FoundationSettings.h"
#include "foundation/LocalClock.h"
#include "foundation/PathVariables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <vector>

namespace foundation
{

namespace
{

// Not owned. It is loaded again at each use instead of being kept across a queued or synchronized
// call, during which the host may have been cleared.
std::atomic<LogWindowHost*> s_host{nullptr};

TLogWriter& Writer()
{
    static TLogWriter writer;
    return writer;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal reads as many characters of b as a has. The
    // casts matter too: std::tolower is undefined for most negative values, which bytes of UTF-8
    // text can be as plain char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// "<base>_YYYY-MM-DD<ext>": a daily file of this log, not any other file of its folder.
bool IsDatedLogOf(std::string_view name, std::string_view base, std::string_view ext)
{
    // 'd' stands for one digit, the other characters for themselves. Only the shape is tested, so
    // "_2026-99-99" matches too.
    constexpr std::string_view kDateShape = "_dddd-dd-dd";
    // The exact length keeps the substr calls below in range and rejects longer names with the
    // same start, such as "ravlen_old_2026-12-20.log" for the base "ravlen".
    if (name.size() != base.size() + kDateShape.size() + ext.size())
        return false;
    if (!EqualIgnoringAsciiCase(name.substr(0, base.size()), base) ||
        !EqualIgnoringAsciiCase(name.substr(name.size() - ext.size()), ext))
        return false;
    const std::string_view date = name.substr(base.size(), kDateShape.size());
    for (size_t i = 0; i < kDateShape.size(); ++i)
    {
        const bool digit = date[i] >= '0' && date[i] <= '9';
        if (kDateShape[i] == 'd' ? !digit : date[i] != kDateShape[i])
            return false;
    }
    return true;
}

int CompareIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x - y;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

// Keeps the newest `keep` daily files of the log `fileName` (dated or not) and deletes the rest.
void RemoveOldLogs(const std::string& fileName, int keep)
{
    const std::string folder = ExtractDirPart(fileName);
    std::string base = ExtractNameWithoutExt(fileName);
    // The extension is what follows folder and base, with its dot: "C:\logs\ravlen_2026-12-20.log"
    // splits into 8, 17 and 4 characters.
    const std::string ext = fileName.substr(folder.size() + base.size());
    // Today's dated name ("ravlen_2026-12-20") is reduced to the log's own base name.
    if (g_logSettings.fileWithDateInName && base.size() > 11 &&
        IsDatedLogOf(base + ext, base.substr(0, base.size() - 11), ext))
        base.resize(base.size() - 11);

    // Names are gathered first and deleted afterwards, so the deletions do not disturb the running
    // enumeration.
    std::vector<std::string> names;
    TSearchRecEx rec;
    if (FindFirst(folder + "*", 0, rec) == 0)
    {
        do
        {
            if ((rec.Attr & kAttrDirectory) == 0 && IsDatedLogOf(rec.Name, base, ext))
                names.push_back(rec.Name);
        } while (FindNext(rec) == 0);
    }
    FindClose(rec);
    // Newest first: base and extension are alike in all these names, so the zero-padded date
    // decides, and its text order is its date order.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareIgnoringAsciiCase(a, b) > 0; });
    // With keep = 3 and five names, indexes 3 and 4 go. A keep of 0 would delete them all, which
    // the caller's test for a positive count rules out.
    for (size_t i = static_cast<size_t>(keep); i < names.size(); ++i)
        DeleteFile(folder + names[i]); // failures are ignored
}

void ShowOnMainThread(const TLogMessage& message)
{
    // This runs some time after LogWrite queued it; a message whose host is gone or terminating by
    // then is dropped.
    LogWindowHost* host = s_host.load(std::memory_order_acquire);
    if (host == nullptr || host->IsTerminating())
        return;
    host->AppendLogLine(message.text, message.type);
}

} // namespace

void SetLogWindowHost(LogWindowHost* host) noexcept
{
    s_host.store(host, std::memory_order_release);
}

std::string ExpandLogFileName()
{
    std::string name = ExpandVariables(g_logSettings.fileName);
    if (g_logSettings.fileWithDateInName)
    {
        const DateTimeFields today = DecodeDateTime(LocalNow());
        const std::string ext = "." + ExtractExtWithoutDot(name);
        // A lone "." means that the name has no extension; the date then ends the name and no dot
        // follows it.
        const std::string stem = ext.size() > 1 ? RemoveFileExt(name) : name;
        name = stem + "_" + FormatVariableDate(today.year, today.month, today.day) + (ext.size() > 1 ? ext : "");
    }
    return name;
}

void TLogWriter::WriteLine(std::string_view text)
{
    // Held until the file is closed, so two threads cannot both find the file absent and create
    // it, nor mix their lines.
    const std::lock_guard guard(m_lock);
    const std::string fileName = ExpandLogFileName();
    const std::string line = rtl::FormatDateTime("c", LocalNow()) + " " + std::string(text);

    HANDLE handle = INVALID_HANDLE_VALUE;
    if (FileExists(fileName))
    {
        handle = FileOpen(fileName, kOpenWrite);
        if (handle != INVALID_HANDLE_VALUE)
        {
            // Moves to the end so that the line is appended and does not overwrite the start of
            // the file.
            LARGE_INTEGER zero{};
            ::SetFilePointerEx(handle, zero, nullptr, FILE_END);
        }
    }
    else
    {
        handle = FileCreate(fileName, kShareRead, 0666);
        // Runs after the new file exists, so with dated names today's file counts towards the
        // number kept.
        if (handle != INVALID_HANDLE_VALUE && g_logSettings.keepCount > 0)
            RemoveOldLogs(fileName, g_logSettings.keepCount);
    }
    if (handle == INVALID_HANDLE_VALUE)
        LogDebug("LogWrite: ", GetSystemErrorText(::GetLastError()));
    else
    {
        FileWriteLine(handle, line);
        ::CloseHandle(handle);
    }
    LogDebug(line);
}

void LogWrite(std::string_view text, TLogMsgType type, bool force, bool toFile)
{
    LogWindowHost* host = s_host.load(std::memory_order_acquire);
    if (host != nullptr && (force || g_logSettings.showLogWindow))
    {
        if (force)
        {
            // Loads the host again, since it may have been cleared before this runs on the main
            // thread.
            const auto show = []
            {
                LogWindowHost* current = s_host.load(std::memory_order_acquire);
                if (current != nullptr && !current->IsLogWindowVisible())
                    current->ShowLogWindow(true);
            };
            if (rtl::IsMainThread())
                show();
            else
                rtl::Synchronize(show);
        }
        // The message lives until the main thread has shown or dropped it.
        auto message = std::make_shared<const TLogMessage>(TLogMessage{std::string(text), type});
        rtl::QueueAsyncCall([message] { ShowOnMainThread(*message); });
    }
    // `force` concerns the window alone and does not override the file option.
    if (toFile && g_logSettings.logToFile)
        Writer().WriteLine(text);
}

void LogWrite(const rtl::TThread*, std::string_view text, TLogMsgType type, bool force, bool toFile)
{
    LogWrite(text, type, force, toFile);
}

} // namespace foundation
