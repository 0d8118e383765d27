// A service on a named pipe: it owns the pipe's name (a taken name fails the start), lets only local
// clients of the expected process in, and serves each accepted connection on a thread of its own,
// reading request frames whose lengths it checks before it allocates anything.
//
// How it works: Start creates the first instance of the pipe itself, so the caller learns at once
// whether the name was free, and hands it to the listener thread. The listener accepts one client
// at a time, asks AcceptClient whether it is the expected process, and gives each accepted instance
// to a new client thread before it creates the next one. A client thread reads frames until its
// peer's end closes, its peer's process ends, a frame breaks the rules or the service stops; then it
// frees itself and its transport. Stop ends the listener and every client's transfers and waits
// until the client threads are gone, so no thread outlives the service it calls.
#pragma once

#include "filesources/filesystem/PipeTransport.h"
#include "foundation/SystemHandles.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace filesources
{

class TServerListnerThread;

// A frame must be complete this long after its header arrived.
constexpr DWORD kFrameCompletionMs = 5000;

class TBaseService
{
public:
    // `aclProcess`: the process whose user the pipe's access list names (null: this process). The
    // handle is duplicated.
    TBaseService(std::string serviceName, HANDLE aclProcess);
    // Descendants call Stop in their own destructors, while ProcessRequest still exists.
    virtual ~TBaseService();
    TBaseService(const TBaseService&) = delete;
    TBaseService& operator=(const TBaseService&) = delete;

    // Raises EInOutError when the name is taken or the pipe cannot be made.
    void Start();
    // Waits for the client threads `clientWaitMs` at most (a request may be at work); false when some
    // still run, and then the service must outlive them (the worker ends its process instead).
    bool Stop(DWORD clientWaitMs = INFINITE) noexcept;

    const std::string& ServiceName() const noexcept { return m_serviceName; }
    // Auto-reset, not signalled at first; its meaning belongs to the descendant.
    HANDLE ServiceEvent() const noexcept { return m_serviceEvent.get(); }
    // Client threads serving a connection now.
    long ClientCount() const noexcept { return m_clientCount.load(); }

protected:
    // The listener thread asks: the client's process, opened for waiting on it and handing handles
    // into it, when this service serves it; null refuses the connection without a word.
    virtual foundation::UniqueHandle AcceptClient(DWORD clientProcessId) = 0;
    // A client thread calls this with a frame of at least 4 payload bytes. A protocol error raised
    // here drops the connection.
    virtual void ProcessRequest(TPipeTransport& transport, int32_t code, std::span<const uint8_t> payload) = 0;

private:
    friend class TServerListnerThread;
    friend class TClientHandlerThread;
    HANDLE CreateInstance(bool first);
    void ServeClient(TPipeTransport& transport); // client thread

    std::string m_serviceName;
    foundation::UniqueHandle m_aclProcess;
    foundation::UniqueHandle m_serviceEvent;
    foundation::UniqueHandle m_stopEvent;
    std::atomic<long> m_clientCount{0};
    std::vector<uint8_t> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    std::unique_ptr<TServerListnerThread> m_listener;
};

// Reads one frame: the code and the payload, whose length passed the rules (false: nothing to do
// for this frame). Raises EWorkerProtocolError for a length over the maximum, EInOutError when the
// transfer fails or the rest of the frame is not there within kFrameCompletionMs.
bool ReadRequest(TPipeTransport& transport, int32_t& code, std::vector<uint8_t>& payload);

} // namespace filesources
