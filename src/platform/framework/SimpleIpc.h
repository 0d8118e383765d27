// Simple messaging between processes of one user in one session: a server listens under a name, a
// client sends it typed messages with a byte payload. Each side checks that the other end belongs
// to the same user and session before any byte is exchanged, so another user's process can neither
// pose as a server nor feed one.
#pragma once

#include "platform/framework/Component.h"
#include "platform/framework/IpcProtocol.h"
#include "platform/rtl/Streams.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

namespace framework
{

// The pipe name of an identifier for the calling user and session; empty when it would be too long.
std::string IpcPipeNameForUser(std::string_view identifier);
// Whether the process runs as the calling user in the calling session.
bool IpcPeerIsTrusted(DWORD processId) noexcept;

enum class IpcDirection
{
    Read,
    Write,
};
// Moves all `count` bytes through an overlapped pipe handle. It gives up when a handle of `ends` is
// signalled (a stop event, the peer's process: a peer that ended while its pipe end lives on in
// another process must not hold us) or when the whole transfer takes longer than `timeoutMs`
// (INFINITE: no limit), cancelling what is pending. Answers 0, or the error: the failed call's,
// ERROR_BROKEN_PIPE for an end or a read of nothing, ERROR_TIMEOUT. `event`: a manual-reset event of
// the caller's for the transfers (null: one is made for the call). With `moved`, it returns after the
// first transfer that moved anything (a read takes what has arrived, up to `count`), its size there.
DWORD IpcTransfer(HANDLE pipe, IpcDirection direction, void* buffer, DWORD count, std::span<const HANDLE> ends,
                  DWORD timeoutMs, HANDLE event = nullptr, DWORD* moved = nullptr) noexcept;

// How it works: StartServer creates the only instance of the pipe (so nobody can add one beside it)
// and a worker thread that accepts one client at a time, checks it and reads its messages. Complete
// messages that pass the size rules wait in a queue under a lock; each is announced by a call queued
// to the main thread, where onMessageQueued (or, without it, ReadMessage) takes it and onMessage sees
// it. The worker never touches anything else of the server.
class SimpleIpcServer : public Component
{
public:
    SimpleIpcServer();
    ~SimpleIpcServer() override;

    const std::string& ServerId() const noexcept { return m_serverId; }
    void SetServerId(std::string serverId);
    // A global server listens under its identifier exactly; otherwise the process ID is appended so
    // that every process has one of its own.
    bool Global() const noexcept { return m_global; }
    void SetGlobal(bool global);
    bool Active() const noexcept { return m_worker.joinable(); }
    void SetActive(bool active) { active ? StartServer() : StopServer(); }
    // Throws Win32Error when the name is taken (by another server, or by anybody else).
    void StartServer();
    void StopServer() noexcept;
    // The identifier the server listens under (with the process ID unless global).
    std::string EffectiveServerId() const;

    // Size rules; set them before StartServer. A refused message is answered as such and dropped.
    void SetMaxMessageSize(std::size_t bytes);
    void SetMessageSize(std::int32_t type, std::size_t bytes);
    // A further test of a client beyond the same user and session, given its process ID; set it
    // before StartServer. It runs on the server's worker thread.
    std::function<bool(DWORD processId)> peerCheck;

    // Waits up to `timeoutMs` for a queued message; with ReadIt::Yes it is read at once.
    enum class ReadIt
    {
        No,
        Yes,
    };
    bool WaitForMessage(unsigned timeoutMs, ReadIt read);
    // Takes the next queued message as the current one and raises onMessage; false when none waits.
    bool ReadMessage();
    std::int32_t MsgType() const noexcept { return m_msgType; }
    // The current message's payload, positioned at its start.
    rtl::TMemoryStream& MsgData() noexcept { return m_msgData; }

    // Main thread.
    std::function<void(SimpleIpcServer&)> onMessageQueued;
    std::function<void(SimpleIpcServer&)> onMessage;

private:
    struct Message
    {
        std::int32_t type;
        std::string data;
    };
    struct Shared;
    void Serve() noexcept; // worker thread
    void Deliver();

    std::string m_serverId;
    bool m_global = true;
    IpcSizeRules m_rules;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    std::int32_t m_msgType = 0;
    rtl::TMemoryStream m_msgData;
};

class SimpleIpcClient : public Component
{
public:
    SimpleIpcClient() = default;
    ~SimpleIpcClient() override;

    const std::string& ServerId() const noexcept { return m_serverId; }
    void SetServerId(std::string serverId);
    // Whether a trusted server listens under the identifier now.
    bool ServerRunning();
    // Throws Win32Error when no server answers (or ERROR_ACCESS_DENIED when one of another user does).
    void Connect();
    void Disconnect() noexcept;
    bool Connected() const noexcept { return m_pipe != nullptr; }
    // Sends the bytes of `data` from its position to its end as one message (connecting first when
    // needed); returns whether the server took it, false when it refused its type or size.
    bool SendMessageStream(std::int32_t type, rtl::TStream& data);
    bool SendMessageBytes(std::int32_t type, std::span<const std::uint8_t> data);

    // A further test of the server beyond the same user and session, given its process ID; a server
    // that fails it counts as not running.
    std::function<bool(DWORD processId)> peerCheck;

private:
    struct PipeCloser
    {
        void operator()(HANDLE pipe) const noexcept;
    };
    // Opens the pipe and checks its server; null with the last error set when that fails.
    HANDLE OpenTrusted() const;

    std::string m_serverId;
    std::unique_ptr<void, PipeCloser> m_pipe;
};

} // namespace framework
