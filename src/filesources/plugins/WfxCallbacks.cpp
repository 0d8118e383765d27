#include "filesources/plugins/WfxCallbacks.h"

#include "digests/PasswordStore.h"
#include "filesources/OperationServices.h"
#include "filesources/plugins/PluginDialogs.h"
#include "foundation/DebugLog.h"
#include "foundation/EncodingConversion.h"
#include "foundation/ResourceStrings.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <thread>

namespace filesources
{

namespace
{

using foundation::ResourceString;

const ResourceString rsMsgLogInfo{"ulng.rsmsgloginfo", "Info: "};
const ResourceString rsMsgLogError{"ulng.rsmsglogerror", "Error: "};
const ResourceString rsMsgUserName{"ulng.rsmsgusername", "User name:"};
const ResourceString rsMsgPassword{"ulng.rsmsgpassword", "Password:"};
const ResourceString rsMsgAccount{"ulng.rsmsgaccount", "Account:"};
const ResourceString rsMsgUserNameFirewall{"ulng.rsmsgusernamefirewall", "User name (Firewall):"};
const ResourceString rsMsgPasswordFirewall{"ulng.rsmsgpasswordfirewall", "Password (Firewall):"};
const ResourceString rsMsgTargetDir{"ulng.rsmsgtargetdir", "Target path:"};
const ResourceString rsMsgUrl{"ulng.rsmsgurl", "URL:"};

// Message-box buttons and answers of the box services.
constexpr uint32_t kMbOk = 0;
constexpr uint32_t kMbOkCancel = 1;
constexpr uint32_t kMbYesNo = 4;
constexpr intptr_t kIdOk = 1;
constexpr intptr_t kIdYes = 6;

// Enough for any text a plug-in asks for; its own buffer cuts the answer.
constexpr int32_t kRequestBufferSize = 65536;
constexpr size_t kCryptBufferSize = 4096;

thread_local TWfxProgressTarget t_threadProgress;

struct TConnectionState
{
    std::mutex lock;
    TWfxConnectionHooks hooks;
    std::map<std::string, int32_t> counts; // the default list
};

TConnectionState& Connections()
{
    static TConnectionState* s_state = new TConnectionState;
    return *s_state;
}

TWfxConnectionHooks CurrentConnectionHooks()
{
    TConnectionState& state = Connections();
    const std::lock_guard lock(state.lock);
    return state.hooks;
}

// The plug-in's text after the first blank, the whole text without one.
std::string ConnectionText(const std::string& logString)
{
    const size_t blank = logString.find(' ');
    return blank == std::string::npos ? logString : logString.substr(blank + 1);
}

std::string ThreadIdText()
{
    std::ostringstream out;
    out << std::this_thread::get_id();
    return out.str();
}

} // namespace

void TWfxCallbackData::SetProgress(TWfxProgressTarget target)
{
    const std::lock_guard lock(m_lock);
    m_progress = target;
}

void TWfxCallbackData::ClearProgress(const TFileSourceOperation& operation)
{
    const std::lock_guard lock(m_lock);
    if (m_progress.operation == &operation)
        m_progress = {};
}

TWfxProgressTarget TWfxCallbackData::Progress() const
{
    const std::lock_guard lock(m_lock);
    return m_progress;
}

int32_t TWfxCallbackList::IndexOf(std::string_view rootName) const
{
    const std::lock_guard lock(m_lock);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (rtl::CompareText(m_entries[i].rootName, rootName) == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t TWfxCallbackList::Add(std::string rootName, std::shared_ptr<TWfxCallbackData> data)
{
    const std::lock_guard lock(m_lock);
    m_entries.push_back({std::move(rootName), std::move(data)});
    return static_cast<int32_t>(m_entries.size()) - 1;
}

void TWfxCallbackList::Replace(int32_t index, std::shared_ptr<TWfxCallbackData> data)
{
    const std::lock_guard lock(m_lock);
    if (index >= 0 && static_cast<size_t>(index) < m_entries.size())
        m_entries[static_cast<size_t>(index)].data = std::move(data);
}

void TWfxCallbackList::ClearIf(int32_t index, const TWfxCallbackData* data)
{
    const std::lock_guard lock(m_lock);
    if (index >= 0 && static_cast<size_t>(index) < m_entries.size() &&
        m_entries[static_cast<size_t>(index)].data.get() == data)
        m_entries[static_cast<size_t>(index)].data.reset();
}

std::shared_ptr<TWfxCallbackData> TWfxCallbackList::Get(int32_t index) const
{
    const std::lock_guard lock(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    return m_entries[static_cast<size_t>(index)].data;
}

bool TWfxCallbackList::IsValid(int32_t index) const
{
    const std::lock_guard lock(m_lock);
    return index >= 0 && static_cast<size_t>(index) < m_entries.size();
}

std::string TWfxCallbackList::RootName(int32_t index) const
{
    const std::lock_guard lock(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return {};
    return m_entries[static_cast<size_t>(index)].rootName;
}

int32_t TWfxCallbackList::Count() const
{
    const std::lock_guard lock(m_lock);
    return static_cast<int32_t>(m_entries.size());
}

TWfxCallbackList& WfxOperationList()
{
    // Plug-in threads may call back while the run ends: the list outlives every static.
    static TWfxCallbackList* s_list = new TWfxCallbackList;
    return *s_list;
}

void SetWfxThreadProgress(TWfxProgressTarget target) noexcept
{
    t_threadProgress = target;
}

TWfxProgressTarget WfxThreadProgress() noexcept
{
    return t_threadProgress;
}

void SetWfxConnectionHooks(TWfxConnectionHooks hooks)
{
    TConnectionState& state = Connections();
    const std::lock_guard lock(state.lock);
    state.hooks = std::move(hooks);
}

int32_t WfxOpenConnectionCount(std::string_view name)
{
    TConnectionState& state = Connections();
    const std::lock_guard lock(state.lock);
    const auto found = state.counts.find(std::string(name));
    return found == state.counts.end() ? 0 : found->second;
}

namespace
{

void AddConnection(const std::string& rootName, const std::string& connection)
{
    if (const TWfxConnectionHooks hooks = CurrentConnectionHooks(); hooks.add)
    {
        hooks.add(rootName, connection);
        return;
    }
    TConnectionState& state = Connections();
    const std::lock_guard lock(state.lock);
    ++state.counts[rootName + ": " + connection];
}

void RemoveConnection(const std::string& rootName, const std::string& connection)
{
    if (const TWfxConnectionHooks hooks = CurrentConnectionHooks(); hooks.remove)
    {
        hooks.remove(rootName, connection);
        return;
    }
    TConnectionState& state = Connections();
    const std::lock_guard lock(state.lock);
    const auto found = state.counts.find(rootName + ": " + connection);
    if (found != state.counts.end() && --found->second <= 0)
        state.counts.erase(found);
}

} // namespace

int32_t WfxProgress(int32_t pluginNr, const std::string* sourceName, const std::string* targetName, int32_t percentDone)
{
    const TWfxProgressTarget thread = WfxThreadProgress();
    if (thread.function != nullptr && thread.operation != nullptr)
        return thread.function(*thread.operation, sourceName, targetName, percentDone);
    foundation::LogDebug("Warning UpdateProgressFunction does not found for thread " + ThreadIdText());
    if (const std::shared_ptr<TWfxCallbackData> data = WfxOperationList().Get(pluginNr))
    {
        const TWfxProgressTarget target = data->Progress();
        if (target.function != nullptr && target.operation != nullptr)
            return target.function(*target.operation, sourceName, targetName, percentDone);
    }
    foundation::LogDebug("Warning UpdateProgressFunction does not found for plugin number " + std::to_string(pluginNr));
    return 0;
}

void WfxLog(int32_t pluginNr, int32_t msgType, const std::string& logString)
{
    const uint32_t options = OperationSettings().LogOptions;
    const bool pluginsLogged = (options & kLogPlugins) != 0;
    std::string prefix = rsMsgLogInfo.Str();
    TLogMessageType type = TLogMessageType::Information;
    bool toFile = pluginsLogged && (options & kLogInformation) != 0;
    // Whether the log panel shows now is the window's to know: the line is not forced except by a
    // connection, which shows the panel.
    bool force = false;
    TWfxCallbackList& list = WfxOperationList();
    switch (msgType)
    {
    case wfx::kMsgTypeConnect:
        force = true;
        if (list.IsValid(pluginNr) && !logString.empty())
            AddConnection(list.RootName(pluginNr), ConnectionText(logString));
        prefix += "[1]";
        break;
    case wfx::kMsgTypeDisconnect:
        if (list.IsValid(pluginNr))
        {
            force = false;
            RemoveConnection(list.RootName(pluginNr), ConnectionText(logString));
        }
        prefix += "[2]";
        break;
    case wfx::kMsgTypeDetails:
    case wfx::kMsgTypeTransferComplete:
    case wfx::kMsgTypeConnectComplete:
    case wfx::kMsgTypeOperationComplete:
        prefix += "[" + std::to_string(msgType) + "]";
        break;
    case wfx::kMsgTypeImportantError:
        prefix = rsMsgLogError.Str() + "[6]";
        type = TLogMessageType::Error;
        toFile = pluginsLogged && (options & kLogErrors) != 0;
        break;
    default:
        break;
    }
    LogWrite(nullptr, prefix + ", " + logString, type, force, toFile);
}

bool WfxRequest(int32_t, int32_t requestType, const std::string& customTitle, const std::string& customText,
                std::string& value)
{
    const std::string title = customTitle.empty() ? std::string("Ravlen") : customTitle;
    const ResourceString* prompt = nullptr;
    bool masked = false;
    uint32_t buttons = 0;
    switch (requestType)
    {
    case wfx::kRequestOther:
        break;
    case wfx::kRequestUserName:
        prompt = &rsMsgUserName;
        break;
    case wfx::kRequestPassword:
        prompt = &rsMsgPassword;
        masked = true;
        break;
    case wfx::kRequestAccount:
        prompt = &rsMsgAccount;
        break;
    case wfx::kRequestUserNameFirewall:
        prompt = &rsMsgUserNameFirewall;
        break;
    case wfx::kRequestPasswordFirewall:
        prompt = &rsMsgPasswordFirewall;
        masked = true;
        break;
    case wfx::kRequestTargetDir:
        prompt = &rsMsgTargetDir;
        break;
    case wfx::kRequestUrl:
        prompt = &rsMsgUrl;
        break;
    case wfx::kRequestMsgOk:
        buttons = kMbOk;
        break;
    case wfx::kRequestMsgYesNo:
        buttons = kMbYesNo;
        break;
    case wfx::kRequestMsgOkCancel:
        buttons = kMbOkCancel;
        break;
    default:
        return false;
    }
    if (requestType >= wfx::kRequestMsgOk)
    {
        const intptr_t pressed = PluginMessageBox(customText.c_str(), title.c_str(), buttons);
        return requestType == wfx::kRequestMsgYesNo ? pressed == kIdYes : pressed == kIdOk;
    }
    const std::string promptText = !customText.empty() || prompt == nullptr ? customText : prompt->Str();
    std::vector<char> buffer(kRequestBufferSize, '\0');
    CopyTextToPluginBuffer(value, buffer.data(), kRequestBufferSize);
    if (PluginInputBox(title.c_str(), promptText.c_str(), masked ? 1 : 0, buffer.data(), kRequestBufferSize) == 0)
        return false;
    value.assign(buffer.data());
    return true;
}

int32_t WfxCrypt(int32_t pluginNr, int32_t mode, const std::string& connectionName, std::string& password)
{
    TWfxCallbackList& list = WfxOperationList();
    if (!list.IsValid(pluginNr))
        return wfx::kFileNotSupported;
    std::string buffer(kCryptBufferSize, '\0');
    CopyTextToPluginBuffer(password, buffer.data(), static_cast<int32_t>(buffer.size()));
    const int32_t result =
        digests::CryptProc(digests::PasswordStore.get(), digests::CryptPluginKind::FileSystem, list.RootName(pluginNr),
                           mode, connectionName, buffer.data(), buffer.size());
    if (result == wfx::kFileOk && (mode == wfx::kCryptLoadPassword || mode == wfx::kCryptLoadPasswordNoUi))
        password.assign(buffer.c_str());
    digests::WipeString(buffer);
    return result;
}

int32_t CopyToWfxBuffer(std::string_view text, char* buffer, int32_t maxLen)
{
    if (buffer == nullptr || maxLen <= 0)
        return 0;
    const size_t room = static_cast<size_t>(maxLen) - 1;
    size_t written = 0;
    // Character by character, so that a multi-byte code page is never cut inside one.
    for (size_t at = 0; at < text.size();)
    {
        const size_t length =
            std::clamp<size_t>(rtl::Utf8CodePointLength(static_cast<unsigned char>(text[at])), 1, text.size() - at);
        const std::string piece = foundation::Utf8ToSys(text.substr(at, length));
        if (written + piece.size() > room)
            break;
        std::copy(piece.begin(), piece.end(), buffer + written);
        written += piece.size();
        at += length;
    }
    buffer[written] = '\0';
    return static_cast<int32_t>(written);
}

int32_t CopyToWfxBuffer(std::string_view text, char16_t* buffer, int32_t maxLen)
{
    if (buffer == nullptr || maxLen <= 0)
        return 0;
    const std::u16string wide = foundation::Utf8ToUtf16(text);
    size_t length = std::min(wide.size(), static_cast<size_t>(maxLen) - 1);
    if (length > 0 && length < wide.size() && wide[length - 1] >= 0xD800 && wide[length - 1] < 0xDC00)
        --length;
    std::copy_n(wide.begin(), length, buffer);
    buffer[length] = u'\0';
    return static_cast<int32_t>(length);
}

namespace
{

template <class Char> std::basic_string_view<Char> Bounded(const Char* text, int32_t maxLen)
{
    if (text == nullptr || maxLen == 0)
        return {};
    size_t length = 0;
    while ((maxLen < 0 || length < static_cast<size_t>(maxLen)) && text[length] != Char{})
        ++length;
    return {text, length};
}

} // namespace

std::string WfxText(const char* text, int32_t maxLen)
{
    return foundation::SysToUtf8(Bounded(text, maxLen));
}

std::string WfxText(const char16_t* text, int32_t maxLen)
{
    return foundation::Utf16ToUtf8(Bounded(text, maxLen));
}

namespace
{

// Nothing may unwind through the plug-in's frames.
template <class Work, class Result> Result Guarded(Work work, Result failed) noexcept
{
    try
    {
        return work();
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug(std::string("WFX callback: ") + error.what());
    }
    catch (...)
    {
    }
    return failed;
}

template <class Char>
int32_t Progress(int32_t pluginNr, const Char* sourceName, const Char* targetName, int32_t percent)
{
    return Guarded(
        [&]
        {
            std::string source, target;
            if (sourceName)
                source = WfxText(sourceName);
            if (targetName)
                target = WfxText(targetName);
            return WfxProgress(pluginNr, sourceName ? &source : nullptr, targetName ? &target : nullptr, percent);
        },
        int32_t{0});
}

template <class Char>
int32_t Request(int32_t pluginNr, int32_t requestType, const Char* customTitle, const Char* customText,
                Char* returnedText, int32_t maxLen)
{
    return Guarded(
        [&]
        {
            std::string value = returnedText ? WfxText(returnedText, maxLen) : std::string();
            if (!WfxRequest(pluginNr, requestType, WfxText(customTitle), WfxText(customText), value))
                return int32_t{0};
            CopyToWfxBuffer(value, returnedText, maxLen);
            return int32_t{1};
        },
        int32_t{0});
}

template <class Char>
int32_t Crypt(int32_t pluginNr, int32_t mode, const Char* connectionName, Char* password, int32_t maxLen)
{
    return Guarded(
        [&]
        {
            std::string text = password ? WfxText(password, maxLen) : std::string();
            const int32_t result = WfxCrypt(pluginNr, mode, WfxText(connectionName), text);
            if (result == wfx::kFileOk && (mode == wfx::kCryptLoadPassword || mode == wfx::kCryptLoadPasswordNoUi))
                CopyToWfxBuffer(text, password, maxLen);
            digests::WipeString(text);
            return result;
        },
        wfx::kFileNotSupported);
}

} // namespace

int32_t WfxProgressCallback(int32_t pluginNr, char* sourceName, char* targetName, int32_t percentDone)
{
    return Progress(pluginNr, sourceName, targetName, percentDone);
}

int32_t WfxProgressCallbackW(int32_t pluginNr, char16_t* sourceName, char16_t* targetName, int32_t percentDone)
{
    return Progress(pluginNr, sourceName, targetName, percentDone);
}

void WfxLogCallback(int32_t pluginNr, int32_t msgType, char* logString)
{
    Guarded(
        [&]
        {
            WfxLog(pluginNr, msgType, WfxText(logString));
            return 0;
        },
        0);
}

void WfxLogCallbackW(int32_t pluginNr, int32_t msgType, char16_t* logString)
{
    Guarded(
        [&]
        {
            WfxLog(pluginNr, msgType, WfxText(logString));
            return 0;
        },
        0);
}

int32_t WfxRequestCallback(int32_t pluginNr, int32_t requestType, char* customTitle, char* customText,
                           char* returnedText, int32_t maxLen)
{
    return Request(pluginNr, requestType, customTitle, customText, returnedText, maxLen);
}

int32_t WfxRequestCallbackW(int32_t pluginNr, int32_t requestType, char16_t* customTitle, char16_t* customText,
                            char16_t* returnedText, int32_t maxLen)
{
    return Request(pluginNr, requestType, customTitle, customText, returnedText, maxLen);
}

int32_t WfxCryptCallback(int32_t pluginNr, int32_t, int32_t mode, char* connectionName, char* password, int32_t maxLen)
{
    return Crypt(pluginNr, mode, connectionName, password, maxLen);
}

int32_t WfxCryptCallbackW(int32_t pluginNr, int32_t, int32_t mode, char16_t* connectionName, char16_t* password,
                          int32_t maxLen)
{
    return Crypt(pluginNr, mode, connectionName, password, maxLen);
}

} // namespace filesources
