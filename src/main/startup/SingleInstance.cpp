/*
 * Decides whether this process hands its command line to a running instance or becomes a full
 * instance that listens for later starts. InitUniqueInstance probes the mutex and the server
 * through IsRunInstance, tries SendParams where the instance rules ask for it, and otherwise steps
 * through server names until RunListen succeeds. Separately, a marker file held open from
 * OpenInstanceMarker to FinishInstance shows other processes that this one is alive, so the last
 * to end can delete the shared folder.
 */
#include "main/startup/SingleInstance.h"

#include "foundation/AppName.h"
#include "foundation/DebugLog.h"
#include "foundation/RunningPrograms.h"
#include "main/startup/InstanceNames.h"
#include "platform/rtl/Utf8.h"

#include <cwchar>
#include <exception>

namespace startup
{

namespace
{

// InitUniqueInstance stores this before its first IsUniqueInstance call, because that call reads
// it.
bool s_onlyOneAppInstance = false;
// INVALID_HANDLE_VALUE, not null, stands for no marker, since CreateFileW returns it on failure. A
// failed OpenInstanceMarker can therefore simply be called again.
HANDLE s_marker = INVALID_HANDLE_VALUE;

std::wstring Wide(std::string_view text)
{
    // On Windows wchar_t is a 16-bit unit, so the units are copied one to one and surrogate pairs
    // stay intact.
    const std::u16string wide = rtl::Utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::wstring ImageNameOf(HANDLE process)
{
    std::wstring name(32768, L'\0');
    // The size goes in as the buffer's capacity and comes back as the length without the
    // terminator, which is what the resize below relies on.
    DWORD size = static_cast<DWORD>(name.size());
    if (!::QueryFullProcessImageNameW(process, 0, name.data(), &size))
        return {};
    name.resize(size);
    return name;
}

const std::wstring& OwnImageName()
{
    // Queried once and kept for the life of the process. If that query fails, the empty name stays
    // and IsOwnExecutable refuses each process it is asked about.
    static const std::wstring name = ImageNameOf(::GetCurrentProcess());
    return name;
}

std::string MutexName()
{
    const std::wstring& image = OwnImageName();
    // Just the file name counts: "C:\\Apps\\tool.exe" gives "tool.exe", so copies in different
    // folders share one mutex.
    const auto slash = image.find_last_of(L"\\/");
    const std::wstring file = slash == std::wstring::npos ? image : image.substr(slash + 1);
    return rtl::Utf16ToUtf8(std::u16string(file.begin(), file.end()));
}

constexpr wchar_t kMarkerPrefix[] = L"instance-";
constexpr wchar_t kMarkerSuffix[] = L".run";

std::wstring MarkerFolder()
{
    return Wide(foundation::GetSessionTempDir());
}

} // namespace

bool IsOwnExecutable(DWORD processId) noexcept
{
    // The name buffers allocate and may throw; inside a noexcept function that would end the
    // process, so an exception counts as a refusal.
    try
    {
        HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
        if (!process)
            return false;
        const std::wstring image = ImageNameOf(process);
        ::CloseHandle(process);
        const std::wstring& own = OwnImageName();
        // Two failed queries would compare as equal, hence the tests for empty names. The ordinal
        // comparison ignores case without depending on the locale.
        return !image.empty() && !own.empty() &&
               ::CompareStringOrdinal(image.c_str(), int(image.size()), own.c_str(), int(own.size()), TRUE) ==
                   CSTR_EQUAL;
    }
    catch (...)
    {
        return false;
    }
}

TUniqueInstance::TUniqueInstance(std::string instanceName, std::string serverName)
    : m_instanceName(InstanceNameFor(instanceName, serverName))
    , m_serverName(std::move(serverName))
{
}

TUniqueInstance::~TUniqueInstance() = default;

// Has a side effect: when no mutex exists it creates one, owned by the calling thread, and returns
// false. A later call in the same process then finds that mutex and returns true, which leaves the
// decision in IsRunInstance to the server probe.
bool TUniqueInstance::IsMutexPresent()
{
    const std::string name = MutexName();
    m_mutex = ::OpenMutexA(MUTEX_MODIFY_STATE, FALSE, name.c_str());
    if (m_mutex)
        return ::WaitForSingleObject(m_mutex, 0) != WAIT_ABANDONED;
    m_mutex = ::CreateMutexA(nullptr, TRUE, name.c_str());
    return false;
}

bool TUniqueInstance::IsRunInstance()
{
    if (!m_client)
    {
        m_client = std::make_unique<framework::SimpleIpcClient>();
        m_client->peerCheck = IsOwnExecutable;
    }
    m_client->SetServerId(m_instanceName);
    return IsMutexPresent() && m_client->ServerRunning();
}

bool TUniqueInstance::SendParams(const TCommandLineParams& params)
{
    // Besides probing, this call creates m_client and sets its server name, so the pointer is
    // valid below.
    if (!IsRunInstance())
        return false;
    try
    {
        const bool sent = m_client->SendMessageBytes(kCommandLineMessageType, CommandLineParamsBytes(params));
        m_client->Disconnect();
        return sent;
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug("Handing the command line over failed: ", error.what());
        m_client->Disconnect();
        return false;
    }
}

void TUniqueInstance::RunListen()
{
    if (!m_server)
    {
        m_server = std::make_unique<framework::SimpleIpcServer>();
        // Only one record of exactly its size, and only from a process of our own executable.
        m_server->SetMaxMessageSize(kCommandLineParamsSize);
        m_server->SetMessageSize(kCommandLineMessageType, kCommandLineParamsSize);
        m_server->peerCheck = IsOwnExecutable;
        // Capturing this is sound because the object owns the server and cannot be copied.
        m_server->onMessage = [this](framework::SimpleIpcServer& server) { Receive(server); };
    }
    m_server->SetServerId(m_instanceName);
    m_server->SetGlobal(true);
    m_server->StartServer();
}

void TUniqueInstance::StopListen() noexcept
{
    if (m_mutex)
        ::ReleaseMutex(m_mutex);
    if (m_server)
        m_server->StopServer();
}

void TUniqueInstance::Receive(framework::SimpleIpcServer& server)
{
    rtl::TMemoryStream& data = server.MsgData();
    // The span below has a fixed length, so a shorter message must be dropped here or the read
    // would run past its end.
    if (server.MsgType() != kCommandLineMessageType || data.GetSize() != int64_t(kCommandLineParamsSize))
        return;
    const auto params = ReadCommandLineParams(
        std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data.Memory()), kCommandLineParamsSize));
    if (params && OnMessage)
        OnMessage(*this, *params);
}

void InitUniqueInstance(const std::string& instanceName, std::string serverName, const TCommandLineParams& params,
                        bool onlyOneAppInstance)
{
    s_onlyOneAppInstance = onlyOneAppInstance;
    // Both values must be settled before IsUniqueInstance is called, as its answer depends on
    // them.
    FirstInstance = true;
    UniqueInstance = std::make_unique<TUniqueInstance>(instanceName, serverName);
    if (UniqueInstance->IsRunInstance())
        FirstInstance = false;
    if (!IsUniqueInstance())
    {
        // After a successful hand-over FirstInstance stays false and nothing listens, so
        // IsUniqueInstance still answers false to the caller.
        if (UniqueInstance->SendParams(params))
            return;
        foundation::LogDebug("The running instance did not take the command line; starting as a full instance.");
    }
    // A name taken by a foreign pipe is skipped like a served one.
    for (int attempt = 0;; ++attempt)
    {
        while (UniqueInstance->IsRunInstance())
        {
            serverName = NextServerName(serverName);
            UniqueInstance = std::make_unique<TUniqueInstance>(instanceName, serverName);
        }
        try
        {
            UniqueInstance->RunListen();
            break;
        }
        catch (const std::exception& error)
        {
            foundation::LogDebug("Cannot listen as ", UniqueInstance->InstanceName(), ": ", error.what());
            // Counts failed listens, not names skipped above. After the failures of attempts 0 to
            // 100 the process goes on as a full instance without a server.
            if (attempt >= 100)
                break;
            serverName = NextServerName(serverName);
            UniqueInstance = std::make_unique<TUniqueInstance>(instanceName, serverName);
        }
    }
    FirstInstance = true;
}

void InitInstance(bool onlyOneAppInstance)
{
    InitUniqueInstance(std::string(foundation::GetAppName()), FieldText(CommandLineParams.ServerName),
                       CommandLineParams, onlyOneAppInstance);
}

bool IsUniqueInstance()
{
    return MayRunAsFullInstance(s_onlyOneAppInstance, CommandLineParams.Client != 0, FirstInstance);
}

void OpenInstanceMarker()
{
    if (s_marker != INVALID_HANDLE_VALUE)
        return;
    const std::wstring folder = MarkerFolder();
    if (folder.empty())
        return;
    // Process 4242 gets "instance-4242.run". The folder is joined without a separator, so it has
    // to end in one.
    const std::wstring name = folder + kMarkerPrefix + std::to_wstring(::GetCurrentProcessId()) + kMarkerSuffix;
    // No sharing for deletion: while we hold it, nobody can remove it, and it goes with the process.
    s_marker = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (s_marker == INVALID_HANDLE_VALUE)
        foundation::LogDebug("Cannot create the instance marker in the temporary folder");
}

bool IsInstanceRunning()
{
    const std::wstring folder = MarkerFolder();
    // Without a folder nothing can be checked; true is the cautious answer, because false lets
    // FinishInstance delete the folder.
    if (folder.empty())
        return true;
    const std::wstring own = kMarkerPrefix + std::to_wstring(::GetCurrentProcessId()) + kMarkerSuffix;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + kMarkerPrefix + L"*" + kMarkerSuffix).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool running = false;
    do
    {
        // In a do-while loop, continue still evaluates the condition, so the search moves on to
        // the next file.
        if (found.cFileName == own)
            continue;
        // A marker that can be deleted was left by an instance that ended without cleaning up.
        if (!::DeleteFileW((folder + found.cFileName).c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
            running = true;
    } while (!running && ::FindNextFileW(search, &found));
    ::FindClose(search);
    return running;
}

void FinishInstance()
{
    if (UniqueInstance && s_marker != INVALID_HANDLE_VALUE)
    {
        // The own marker is still held during this check, then closed before the folder is
        // deleted, since an open file would keep the folder from going.
        const bool others = IsInstanceRunning();
        ::CloseHandle(s_marker);
        s_marker = INVALID_HANDLE_VALUE;
        if (!others)
            foundation::DeleteSessionTempDir();
    }
    if (UniqueInstance)
    {
        UniqueInstance->StopListen();
        UniqueInstance.reset();
    }
}

} // namespace startup
