// What a file-system plug-in calls back: progress, log, request and password callbacks, each in an
// ANSI and a wide form over one body. A plug-in names itself only by the number it got in "FsInit",
// so one list maps numbers to root names and to the callback data of the newest source of each, and
// a per-thread record names the operation running on the calling thread. Callbacks come from any
// thread; whatever they write into a plug-in's buffer stays inside it (at most MaxLen - 1 characters,
// cut between characters, and a NUL).
#pragma once

#include "filesources/plugins/WfxApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

class TFileSourceOperation;

// An operation's answer to the plug-in's progress: 0 go on, 1 abort. A null name: the plug-in gave
// none, and the operation keeps its current one.
using TWfxProgressFunction = int32_t (*)(TFileSourceOperation& operation, const std::string* sourceName,
                                         const std::string* targetName, int32_t percentDone);

struct TWfxProgressTarget
{
    TFileSourceOperation* operation = nullptr;
    TWfxProgressFunction function = nullptr;
};

// The callback data of one source: the operation that takes the progress of callbacks arriving
// without a per-thread record. Any thread.
class TWfxCallbackData
{
public:
    explicit TWfxCallbackData(const void* source) noexcept
        : m_source(source)
    {
    }
    const void* Source() const noexcept { return m_source; }
    void SetProgress(TWfxProgressTarget target);
    // Only when that operation is the one registered.
    void ClearProgress(const TFileSourceOperation& operation);
    TWfxProgressTarget Progress() const;

private:
    const void* m_source;
    mutable std::mutex m_lock;
    TWfxProgressTarget m_progress;
};

// One entry per root name registered in the run; the index is the plug-in number and never changes.
// An entry's data is shared: a callback that found it keeps it alive while it calls.
class TWfxCallbackList
{
public:
    // ASCII case ignored; -1 when the name was never registered.
    int32_t IndexOf(std::string_view rootName) const;
    int32_t Add(std::string rootName, std::shared_ptr<TWfxCallbackData> data);
    void Replace(int32_t index, std::shared_ptr<TWfxCallbackData> data);
    // Clears the entry's data only while it is `data`: a newer source's stays.
    void ClearIf(int32_t index, const TWfxCallbackData* data);
    // Null for a number without data or out of range.
    std::shared_ptr<TWfxCallbackData> Get(int32_t index) const;
    bool IsValid(int32_t index) const;
    // Empty for a number out of range.
    std::string RootName(int32_t index) const;
    int32_t Count() const;

private:
    struct TEntry
    {
        std::string rootName;
        std::shared_ptr<TWfxCallbackData> data;
    };
    mutable std::mutex m_lock;
    std::vector<TEntry> m_entries;
};

TWfxCallbackList& WfxOperationList();

// The calling thread's operation; an operation sets it while it works and clears it at the end.
void SetWfxThreadProgress(TWfxProgressTarget target) noexcept;
TWfxProgressTarget WfxThreadProgress() noexcept;

// The list of open plug-in connections (root name, ": " and the plug-in's text), which offers a
// disconnect. Until that list exists the default counts the connections by name.
struct TWfxConnectionHooks
{
    std::function<void(const std::string& rootName, const std::string& connection)> add;
    std::function<void(const std::string& rootName, const std::string& connection)> remove;
};
void SetWfxConnectionHooks(TWfxConnectionHooks hooks);
// The default list's count of "root: connection"; 0 when not open.
int32_t WfxOpenConnectionCount(std::string_view name);

// The bodies, in UTF-8.
int32_t WfxProgress(int32_t pluginNr, const std::string* sourceName, const std::string* targetName,
                    int32_t percentDone);
void WfxLog(int32_t pluginNr, int32_t msgType, const std::string& logString);
// `value` starts as the plug-in's text and holds the answer when the result is true.
bool WfxRequest(int32_t pluginNr, int32_t requestType, const std::string& customTitle, const std::string& customText,
                std::string& value);
// `password` is the plug-in's text (the password to save, the new connection name to copy or move
// to) and, on success of a load, the loaded password.
int32_t WfxCrypt(int32_t pluginNr, int32_t mode, const std::string& connectionName, std::string& password);

// The callbacks handed to the plug-in.
int32_t WfxProgressCallback(int32_t pluginNr, char* sourceName, char* targetName, int32_t percentDone);
int32_t WfxProgressCallbackW(int32_t pluginNr, char16_t* sourceName, char16_t* targetName, int32_t percentDone);
void WfxLogCallback(int32_t pluginNr, int32_t msgType, char* logString);
void WfxLogCallbackW(int32_t pluginNr, int32_t msgType, char16_t* logString);
int32_t WfxRequestCallback(int32_t pluginNr, int32_t requestType, char* customTitle, char* customText,
                           char* returnedText, int32_t maxLen);
int32_t WfxRequestCallbackW(int32_t pluginNr, int32_t requestType, char16_t* customTitle, char16_t* customText,
                            char16_t* returnedText, int32_t maxLen);
int32_t WfxCryptCallback(int32_t pluginNr, int32_t cryptoNr, int32_t mode, char* connectionName, char* password,
                         int32_t maxLen);
int32_t WfxCryptCallbackW(int32_t pluginNr, int32_t cryptoNr, int32_t mode, char16_t* connectionName,
                          char16_t* password, int32_t maxLen);

// A UTF-8 text into a plug-in's buffer of `maxLen` characters: at most maxLen - 1 of them (whole
// code-page characters for ANSI, no lone half of a surrogate pair for UTF-16) and a NUL; nothing
// for no buffer or maxLen 0 or less. The number of characters written before the NUL.
int32_t CopyToWfxBuffer(std::string_view text, char* buffer, int32_t maxLen);
int32_t CopyToWfxBuffer(std::string_view text, char16_t* buffer, int32_t maxLen);
// A plug-in's text read within `maxLen` characters (any length for a negative one); empty for null.
std::string WfxText(const char* text, int32_t maxLen = -1);
std::string WfxText(const char16_t* text, int32_t maxLen = -1);

} // namespace filesources
