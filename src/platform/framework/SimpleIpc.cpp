#include "platform/framework/SimpleIpc.h"

#include "platform/framework/Wide.h"
#include "platform/framework/Win32Error.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace framework
{
namespace
{

struct HandleCloser
{
    void operator()(HANDLE handle) const noexcept
    {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        ::SetLastError(error);
    }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct LocalFreer
{
    void operator()(void* memory) const noexcept { ::LocalFree(memory); }
};

// A stalled peer must not hold the other side for long.
constexpr DWORD kTransferTimeoutMs = 5000;
constexpr DWORD kBufferSize = 64 * 1024;

// The user SID of a process token, or empty.
std::vector<std::uint8_t> ReadTokenUser(HANDLE token)
{
    DWORD size = 0;
    ::GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<std::uint8_t> buffer(size);
    if (!::GetTokenInformation(token, ::TokenUser, buffer.data(), size, &size))
        return {};
    return buffer;
}

std::vector<std::uint8_t> ProcessUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    UniqueHandle owned(token);
    return ReadTokenUser(token);
}

PSID SidOf(std::vector<std::uint8_t>& tokenUser)
{
    return tokenUser.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
}

// The calling user's SID, read once.
std::vector<std::uint8_t>& OwnUser()
{
    static std::vector<std::uint8_t> user = ProcessUser(::GetCurrentProcess());
    return user;
}

DWORD OwnSession()
{
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    return session;
}

std::string OwnSidText()
{
    LPWSTR text = nullptr;
    PSID sid = SidOf(OwnUser());
    if (!sid || !::ConvertSidToStringSidW(sid, &text))
        return {};
    std::unique_ptr<void, LocalFreer> owned(text);
    return Narrow(text);
}

bool Transfer(HANDLE pipe, bool write, void* buffer, DWORD count, HANDLE stopEvent)
{
    const HANDLE ends[] = {stopEvent};
    return IpcTransfer(pipe, write ? IpcDirection::Write : IpcDirection::Read, buffer, count, ends,
                       kTransferTimeoutMs) == 0;
}

// Only the calling user may open the pipe at all.
class OwnerOnlySecurity
{
public:
    OwnerOnlySecurity()
    {
        PSID sid = SidOf(OwnUser());
        if (!sid)
            throw Win32Error("GetTokenInformation");
        m_acl.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid));
        auto* acl = reinterpret_cast<ACL*>(m_acl.data());
        if (!::InitializeAcl(acl, static_cast<DWORD>(m_acl.size()), ACL_REVISION) ||
            !::AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) ||
            !::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !::SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE))
            throw Win32Error("InitializeSecurityDescriptor");
        m_attributes.nLength = sizeof(m_attributes);
        m_attributes.lpSecurityDescriptor = &m_descriptor;
        m_attributes.bInheritHandle = FALSE;
    }
    SECURITY_ATTRIBUTES* Get() noexcept { return &m_attributes; }

private:
    std::vector<std::uint8_t> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
};

} // namespace

std::string IpcPipeNameForUser(std::string_view identifier)
{
    const std::string sid = OwnSidText();
    if (sid.empty())
        return {};
    return IpcPipeName(identifier, OwnSession(), sid);
}

bool IpcPeerIsTrusted(DWORD processId) noexcept
{
    try
    {
        DWORD session = 0;
        if (!::ProcessIdToSessionId(processId, &session) || session != OwnSession())
            return false;
        UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
        if (!process)
            return false;
        std::vector<std::uint8_t> peer = ProcessUser(process.get());
        PSID own = SidOf(OwnUser());
        PSID other = SidOf(peer);
        return own && other && ::EqualSid(own, other);
    }
    catch (...)
    {
        return false;
    }
}

DWORD IpcTransfer(HANDLE pipe, IpcDirection direction, void* buffer, DWORD count, std::span<const HANDLE> ends,
                  DWORD timeoutMs, HANDLE event, DWORD* moved) noexcept
{
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    UniqueHandle ownEvent;
    if (event == nullptr)
    {
        ownEvent.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!ownEvent)
            return ::GetLastError();
        event = ownEvent.get();
    }
    HANDLE waits[MAXIMUM_WAIT_OBJECTS];
    waits[0] = event;
    const DWORD waitCount = static_cast<DWORD>(std::min<std::size_t>(ends.size(), MAXIMUM_WAIT_OBJECTS - 1)) + 1;
    std::copy_n(ends.begin(), waitCount - 1, waits + 1);
    const ULONGLONG start = ::GetTickCount64();
    while (count > 0)
    {
        // The system resets the event when the transfer starts.
        OVERLAPPED overlapped{};
        overlapped.hEvent = event;
        DWORD done = 0;
        const BOOL started = direction == IpcDirection::Write ? ::WriteFile(pipe, bytes, count, &done, &overlapped)
                                                              : ::ReadFile(pipe, bytes, count, &done, &overlapped);
        if (!started && ::GetLastError() != ERROR_IO_PENDING)
            return ::GetLastError();
        if (!started)
        {
            DWORD wait = INFINITE;
            if (timeoutMs != INFINITE)
            {
                const ULONGLONG spent = ::GetTickCount64() - start;
                wait = spent >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - spent);
            }
            const DWORD waited = ::WaitForMultipleObjects(waitCount, waits, FALSE, wait);
            // A transfer that completed while an end fired still counts.
            if (waited != WAIT_OBJECT_0 && !HasOverlappedIoCompleted(&overlapped))
            {
                ::CancelIoEx(pipe, &overlapped);
                ::GetOverlappedResult(pipe, &overlapped, &done, TRUE);
                return waited == WAIT_TIMEOUT ? ERROR_TIMEOUT : ERROR_BROKEN_PIPE;
            }
        }
        if (!::GetOverlappedResult(pipe, &overlapped, &done, FALSE))
            return ::GetLastError();
        if (done == 0)
            return ERROR_BROKEN_PIPE;
        if (moved != nullptr)
        {
            *moved = done;
            return 0;
        }
        bytes += done;
        count -= done;
    }
    return 0;
}

struct SimpleIpcServer::Shared
{
    std::mutex lock;
    std::deque<Message> queue;
    UniqueHandle pipe;
    UniqueHandle stopEvent;
    UniqueHandle messageEvent; // set while the queue holds a message
    IpcSizeRules rules;
    std::function<bool(DWORD)> peerCheck;
};

SimpleIpcServer::SimpleIpcServer() = default;

SimpleIpcServer::~SimpleIpcServer()
{
    StopServer();
}

void SimpleIpcServer::SetServerId(std::string serverId)
{
    const bool active = Active();
    StopServer();
    m_serverId = std::move(serverId);
    if (active)
        StartServer();
}

void SimpleIpcServer::SetGlobal(bool global)
{
    const bool active = Active();
    StopServer();
    m_global = global;
    if (active)
        StartServer();
}

std::string SimpleIpcServer::EffectiveServerId() const
{
    return m_global ? m_serverId : m_serverId + "-" + std::to_string(::GetCurrentProcessId());
}

void SimpleIpcServer::SetMaxMessageSize(std::size_t bytes)
{
    m_rules.SetMaxMessageSize(bytes);
}

void SimpleIpcServer::SetMessageSize(std::int32_t type, std::size_t bytes)
{
    m_rules.SetMessageSize(type, bytes);
}

void SimpleIpcServer::StartServer()
{
    if (Active())
        return;
    const std::string name = IpcPipeNameForUser(EffectiveServerId());
    if (name.empty())
        throw Win32Error("CreateNamedPipeW", ERROR_INVALID_NAME);
    auto shared = std::make_shared<Shared>();
    shared->rules = m_rules;
    shared->peerCheck = peerCheck;
    OwnerOnlySecurity security;
    shared->pipe.reset(::CreateNamedPipeW(Widen(name).c_str(),
                                          PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                          PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                          1, kBufferSize, kBufferSize, 0, security.Get()));
    if (shared->pipe.get() == INVALID_HANDLE_VALUE)
    {
        shared->pipe.release();
        throw Win32Error("CreateNamedPipeW");
    }
    shared->stopEvent.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    shared->messageEvent.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!shared->stopEvent || !shared->messageEvent)
        throw Win32Error("CreateEventW");
    m_shared = std::move(shared);
    m_worker = std::thread([this] { Serve(); });
}

void SimpleIpcServer::StopServer() noexcept
{
    if (!m_worker.joinable())
        return;
    ::SetEvent(m_shared->stopEvent.get());
    m_worker.join();
    rtl::RemoveQueuedCalls(this);
    m_shared.reset();
}

// Worker thread: accepts the clients one after another until the stop event.
void SimpleIpcServer::Serve() noexcept
{
    Shared& shared = *m_shared;
    HANDLE pipe = shared.pipe.get();
    UniqueHandle connected(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    while (connected)
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = connected.get();
        ::ResetEvent(connected.get());
        bool ready = ::ConnectNamedPipe(pipe, &overlapped) != FALSE;
        if (!ready)
        {
            const DWORD error = ::GetLastError();
            if (error == ERROR_PIPE_CONNECTED)
            {
                ready = true;
            }
            else if (error == ERROR_IO_PENDING)
            {
                HANDLE waits[] = {connected.get(), shared.stopEvent.get()};
                if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
                {
                    ::CancelIoEx(pipe, &overlapped);
                    DWORD ignored = 0;
                    ::GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
                    return;
                }
                DWORD ignored = 0;
                ready = ::GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) != FALSE;
            }
            else if (::WaitForSingleObject(shared.stopEvent.get(), 0) == WAIT_OBJECT_0)
            {
                return;
            }
        }
        ULONG client = 0;
        if (ready && ::GetNamedPipeClientProcessId(pipe, &client) && IpcPeerIsTrusted(client) &&
            (!shared.peerCheck || shared.peerCheck(client)))
        {
            for (;;)
            {
                std::uint8_t raw[kIpcHeaderSize];
                if (!Transfer(pipe, false, raw, sizeof(raw), shared.stopEvent.get()))
                    break;
                const auto header = DecodeIpcHeader(raw);
                if (!header)
                    break;
                std::uint8_t reply = shared.rules.Accepts(*header) ? kIpcReplyReady : kIpcReplyRefused;
                if (!Transfer(pipe, true, &reply, 1, shared.stopEvent.get()) || reply == kIpcReplyRefused)
                    continue;
                Message message{header->type, std::string(header->size, '\0')};
                if (header->size > 0 &&
                    !Transfer(pipe, false, message.data.data(), header->size, shared.stopEvent.get()))
                    break;
                {
                    std::lock_guard guard(shared.lock);
                    shared.queue.push_back(std::move(message));
                    ::SetEvent(shared.messageEvent.get());
                }
                try
                {
                    rtl::Queue([this] { Deliver(); }, this);
                }
                catch (...)
                {
                    // The message stays queued for WaitForMessage.
                }
                reply = kIpcReplyTaken;
                if (!Transfer(pipe, true, &reply, 1, shared.stopEvent.get()))
                    break;
            }
        }
        ::FlushFileBuffers(pipe);
        ::DisconnectNamedPipe(pipe);
        if (::WaitForSingleObject(shared.stopEvent.get(), 0) == WAIT_OBJECT_0)
            return;
    }
}

void SimpleIpcServer::Deliver()
{
    // WaitForMessage may have read it already.
    if (!m_shared)
        return;
    {
        std::lock_guard guard(m_shared->lock);
        if (m_shared->queue.empty())
            return;
    }
    if (onMessageQueued)
        onMessageQueued(*this);
    else
        ReadMessage();
}

bool SimpleIpcServer::WaitForMessage(unsigned timeoutMs, ReadIt read)
{
    if (!m_shared)
        return false;
    if (::WaitForSingleObject(m_shared->messageEvent.get(), timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (read == ReadIt::Yes)
        ReadMessage();
    return true;
}

bool SimpleIpcServer::ReadMessage()
{
    if (!m_shared)
        return false;
    Message message;
    {
        std::lock_guard guard(m_shared->lock);
        if (m_shared->queue.empty())
            return false;
        message = std::move(m_shared->queue.front());
        m_shared->queue.pop_front();
        if (m_shared->queue.empty())
            ::ResetEvent(m_shared->messageEvent.get());
    }
    m_msgType = message.type;
    m_msgData.SetSize(0);
    m_msgData.SetPosition(0);
    if (!message.data.empty())
        m_msgData.WriteBuffer(message.data.data(), message.data.size());
    m_msgData.SetPosition(0);
    if (onMessage)
        onMessage(*this);
    return true;
}

void SimpleIpcClient::PipeCloser::operator()(HANDLE pipe) const noexcept
{
    ::CloseHandle(pipe);
}

SimpleIpcClient::~SimpleIpcClient()
{
    Disconnect();
}

void SimpleIpcClient::SetServerId(std::string serverId)
{
    Disconnect();
    m_serverId = std::move(serverId);
}

HANDLE SimpleIpcClient::OpenTrusted() const
{
    const std::wstring name = Widen(IpcPipeNameForUser(m_serverId));
    if (name.empty())
    {
        ::SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTransferTimeoutMs);
    for (;;)
    {
        // Identification only: the server may learn who we are but never act as us.
        HANDLE pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE)
        {
            ULONG server = 0;
            if (::GetNamedPipeServerProcessId(pipe, &server) && IpcPeerIsTrusted(server) &&
                (!peerCheck || peerCheck(server)))
                return pipe;
            ::CloseHandle(pipe);
            ::SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        // The server serves one client at a time: wait for its turn.
        if (::GetLastError() != ERROR_PIPE_BUSY || std::chrono::steady_clock::now() > deadline)
            return nullptr;
        ::WaitNamedPipeW(name.c_str(), 500);
    }
}

bool SimpleIpcClient::ServerRunning()
{
    if (Connected())
        return true;
    HANDLE pipe = OpenTrusted();
    if (!pipe)
        return false;
    ::CloseHandle(pipe);
    return true;
}

void SimpleIpcClient::Connect()
{
    if (Connected())
        return;
    HANDLE pipe = OpenTrusted();
    if (!pipe)
        throw Win32Error("CreateFileW");
    m_pipe.reset(pipe);
}

void SimpleIpcClient::Disconnect() noexcept
{
    m_pipe.reset();
}

bool SimpleIpcClient::SendMessageBytes(std::int32_t type, std::span<const std::uint8_t> data)
{
    if (data.size() > 0xFFFFFFFFu)
        return false;
    const auto header = EncodeIpcHeader({type, static_cast<std::uint32_t>(data.size())});
    DWORD done = 0;
    const auto fail = [this](const char* call)
    {
        const DWORD error = ::GetLastError();
        Disconnect();
        return Win32Error(call, error);
    };
    // The server drops a connection that stays idle for long: a stale one is opened again once.
    const bool fresh = !Connected();
    Connect();
    if (!::WriteFile(m_pipe.get(), header.data(), static_cast<DWORD>(header.size()), &done, nullptr))
    {
        if (fresh)
            throw fail("WriteFile");
        Disconnect();
        Connect();
        if (!::WriteFile(m_pipe.get(), header.data(), static_cast<DWORD>(header.size()), &done, nullptr))
            throw fail("WriteFile");
    }
    HANDLE pipe = m_pipe.get();
    std::uint8_t reply = kIpcReplyRefused;
    if (!::ReadFile(pipe, &reply, 1, &done, nullptr) || done != 1)
        throw fail("ReadFile");
    if (reply != kIpcReplyReady)
        return false;
    std::size_t sent = 0;
    while (sent < data.size())
    {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - sent, kBufferSize));
        if (!::WriteFile(pipe, data.data() + sent, chunk, &done, nullptr))
            throw fail("WriteFile");
        sent += done;
    }
    if (!::ReadFile(pipe, &reply, 1, &done, nullptr) || done != 1)
        throw fail("ReadFile");
    return reply == kIpcReplyTaken;
}

bool SimpleIpcClient::SendMessageStream(std::int32_t type, rtl::TStream& data)
{
    const std::int64_t remaining = data.GetSize() - data.GetPosition();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(remaining, 0)));
    if (!bytes.empty())
        data.ReadBuffer(bytes.data(), bytes.size());
    return SendMessageBytes(type, bytes);
}

} // namespace framework
