#include "filesources/filesystem/PipeService.h"

#include "filesources/filesystem/ElevationProtocol.h"
#include "foundation/DebugLog.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Thread.h"

#include <windows.h>

#include <thread>

namespace filesources
{

using foundation::UniqueHandle;

namespace
{

constexpr size_t kThreadStackSize = 4 * 1024 * 1024;
constexpr DWORD kPipeBufferSize = 0x7FFF;

std::vector<uint8_t> TokenUserSid(HANDLE token)
{
    DWORD size = 0;
    ::GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
    std::vector<uint8_t> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, ::TokenUser, buffer.data(), size, &size))
        RaiseInOutError(::GetLastError());
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const auto* bytes = static_cast<const uint8_t*>(sid);
    return {bytes, bytes + ::GetLengthSid(sid)};
}

UniqueHandle OpenToken(HANDLE process)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        RaiseInOutError(::GetLastError());
    return UniqueHandle(token);
}

std::vector<uint8_t> AdministratorsSid()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID sid = nullptr;
    if (!::AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                    0, &sid))
        RaiseInOutError(::GetLastError());
    const auto* bytes = static_cast<const uint8_t*>(sid);
    std::vector<uint8_t> copy(bytes, bytes + ::GetLengthSid(sid));
    ::FreeSid(sid);
    return copy;
}

} // namespace

class TClientHandlerThread final : public rtl::TThread
{
public:
    // Owns `transport` from now on; frees itself when the connection ends.
    TClientHandlerThread(TBaseService& service, std::unique_ptr<TPipeTransport> transport)
        : TThread(kThreadStackSize)
        , m_service(service)
        , m_transport(std::move(transport))
    {
        SetFreeOnTerminate(true);
        foundation::LogDebug("Connected success");
    }
    ~TClientHandlerThread() override
    {
        m_transport.reset();
        foundation::LogDebug("TClientThread.Destroy");
        // Last: Stop may free the service as soon as the count drops.
        --m_service.m_clientCount;
    }

protected:
    void Execute() override { m_service.ServeClient(*m_transport); }

private:
    TBaseService& m_service;
    std::unique_ptr<TPipeTransport> m_transport;
};

class TServerListnerThread final : public rtl::TThread
{
public:
    TServerListnerThread(TBaseService& service, HANDLE firstInstance)
        : TThread(kThreadStackSize)
        , m_service(service)
        , m_instance(firstInstance)
    {
    }
    ~TServerListnerThread() override
    {
        Terminate();
        if (Finished() || m_started)
            WaitFor();
        if (m_instance != nullptr)
            ::CloseHandle(m_instance);
    }
    void Begin()
    {
        m_started = true;
        Start();
    }

protected:
    void Execute() override;
    void TerminatedSet() override { ::SetEvent(m_service.m_stopEvent.get()); }

private:
    // Waits for the next client on the current instance; false when the service stops.
    bool Accept();

    TBaseService& m_service;
    HANDLE m_instance;
    bool m_started = false;
};

bool TServerListnerThread::Accept()
{
    UniqueHandle connected(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
    if (!connected)
        return false;
    const HANDLE waits[] = {connected.get(), m_service.m_stopEvent.get()};
    while (!Terminated())
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = connected.get();
        ::ResetEvent(connected.get());
        bool ready = ::ConnectNamedPipe(m_instance, &overlapped) != FALSE;
        if (!ready)
        {
            const DWORD error = ::GetLastError();
            if (error == ERROR_PIPE_CONNECTED)
            {
                ready = true;
            }
            else if (error == ERROR_IO_PENDING)
            {
                if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
                {
                    ::CancelIoEx(m_instance, &overlapped);
                    DWORD ignored = 0;
                    ::GetOverlappedResult(m_instance, &overlapped, &ignored, TRUE);
                    return false;
                }
                DWORD ignored = 0;
                ready = ::GetOverlappedResult(m_instance, &overlapped, &ignored, FALSE) != FALSE;
            }
            else
            {
                ::DisconnectNamedPipe(m_instance);
                if (::WaitForSingleObject(m_service.m_stopEvent.get(), 10) == WAIT_OBJECT_0)
                    return false;
                continue;
            }
        }
        if (ready)
            return true;
        ::DisconnectNamedPipe(m_instance);
    }
    return false;
}

void TServerListnerThread::Execute()
{
    while (!Terminated())
    {
        if (m_instance == nullptr)
        {
            m_instance = m_service.CreateInstance(false);
            if (m_instance == nullptr)
            {
                foundation::LogDebug("Cannot create an instance of ", m_service.ServiceName());
                return;
            }
        }
        if (!Accept())
            return;
        ULONG client = 0;
        UniqueHandle process;
        if (::GetNamedPipeClientProcessId(m_instance, &client))
            process = m_service.AcceptClient(client);
        if (!process || Terminated())
        {
            // Refused without a word; the instance waits for the next client.
            ::DisconnectNamedPipe(m_instance);
            continue;
        }
        auto transport =
            std::make_unique<TPipeTransport>(UniqueHandle(m_instance), std::move(process), m_service.m_stopEvent.get());
        m_instance = nullptr;
        ++m_service.m_clientCount;
        try
        {
            (new TClientHandlerThread(m_service, std::move(transport)))->Start();
        }
        catch (const std::exception& e)
        {
            --m_service.m_clientCount;
            foundation::LogDebug("Cannot serve a client: ", e.what());
        }
    }
}

TBaseService::TBaseService(std::string serviceName, HANDLE aclProcess)
    : m_serviceName(std::move(serviceName))
    , m_aclProcess(aclProcess != nullptr ? DuplicateOwnHandle(aclProcess) : nullptr)
    , m_serviceEvent(::CreateEventW(nullptr, FALSE, FALSE, nullptr))
    , m_stopEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

TBaseService::~TBaseService()
{
    Stop();
}

HANDLE TBaseService::CreateInstance(bool first)
{
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), &m_descriptor, FALSE};
    const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    const HANDLE instance =
        ::CreateNamedPipeW((L"\\\\.\\pipe\\" + framework::Widen(m_serviceName)).c_str(), openMode,
                           PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                           PIPE_UNLIMITED_INSTANCES, kPipeBufferSize, kPipeBufferSize, 0, &attributes);
    return instance == INVALID_HANDLE_VALUE ? nullptr : instance;
}

void TBaseService::Start()
{
    if (m_listener)
        return;
    // The access list: the user of the process this service serves, and, where that account has no
    // split token, the administrators (master) or this process's user (worker).
    const HANDLE process = m_aclProcess ? m_aclProcess.get() : ::GetCurrentProcess();
    const UniqueHandle token = OpenToken(process);
    std::vector<std::vector<uint8_t>> sids{TokenUserSid(token.get())};
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    if (!::GetTokenInformation(token.get(), ::TokenElevationType, &type, sizeof(type), &size))
        RaiseInOutError(::GetLastError());
    if (type == TokenElevationTypeDefault)
    {
        if (!m_aclProcess)
            sids.push_back(AdministratorsSid());
        else
            sids.push_back(TokenUserSid(OpenToken(::GetCurrentProcess()).get()));
    }
    size_t aclSize = sizeof(ACL);
    for (const auto& sid : sids)
        aclSize += sizeof(ACCESS_ALLOWED_ACE) + sid.size();
    m_acl.assign(aclSize, 0);
    auto* acl = reinterpret_cast<ACL*>(m_acl.data());
    if (!::InitializeAcl(acl, static_cast<DWORD>(aclSize), ACL_REVISION))
        RaiseInOutError(::GetLastError());
    for (auto& sid : sids)
    {
        if (!::AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid.data()))
            RaiseInOutError(::GetLastError());
    }
    if (!::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE))
        RaiseInOutError(::GetLastError());

    // Only the first instance may claim the name: a name somebody else took fails here.
    const HANDLE first = CreateInstance(true);
    if (first == nullptr)
        RaiseInOutError(::GetLastError());
    foundation::LogDebug("Start server ", m_serviceName);
    ::ResetEvent(m_stopEvent.get());
    m_listener = std::make_unique<TServerListnerThread>(*this, first);
    m_listener->Begin();
}

bool TBaseService::Stop(DWORD clientWaitMs) noexcept
{
    if (!m_listener)
        return m_clientCount.load() == 0;
    ::SetEvent(m_stopEvent.get());
    try
    {
        m_listener.reset();
    }
    catch (...)
    {
        // The listener has ended either way.
    }
    // The stop event ends every client's transfers; a request still at work finishes first.
    const ULONGLONG start = ::GetTickCount64();
    while (m_clientCount.load() > 0)
    {
        if (clientWaitMs != INFINITE && ::GetTickCount64() - start >= clientWaitMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void TBaseService::ServeClient(TPipeTransport& transport)
{
    try
    {
        for (;;)
        {
            int32_t code = 0;
            std::vector<uint8_t> payload;
            if (ReadRequest(transport, code, payload))
                ProcessRequest(transport, code, payload);
        }
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug(m_serviceName, ": ", e.what());
    }
}

bool ReadRequest(TPipeTransport& transport, int32_t& code, std::vector<uint8_t>& payload)
{
    uint8_t raw[kFrameHeaderSize];
    transport.ReadBuffer(raw, sizeof(raw));
    const TFrameHeader header = DecodeFrameHeader(raw);
    code = header.code;
    payload.clear();
    switch (ClassifyFrame(header.length))
    {
    case TFrameAction::HeaderOnly:
        return false;
    case TFrameAction::Disconnect:
        throw EWorkerProtocolError("Elevation protocol: frame of " + std::to_string(header.length) + " bytes");
    case TFrameAction::ReadAndDrop:
    case TFrameAction::Process:
        break;
    }
    payload.resize(static_cast<size_t>(header.length));
    transport.ReadBuffer(payload.data(), payload.size(), kFrameCompletionMs);
    return payload.size() >= 4;
}

} // namespace filesources
