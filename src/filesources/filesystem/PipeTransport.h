// The byte transport between the program and its elevated worker: a named-pipe connection whose
// transfers also end when the peer's process ends, the hand-over of handles into the peer, and the
// process facts the two sides check each other by (parent, image, age).
#pragma once

#include "foundation/SystemHandles.h"
#include "platform/rtl/Exceptions.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace filesources
{

// A failed transfer; the message is the system's text for its error.
class EInOutError : public rtl::Exception
{
public:
    EInOutError(std::string message, uint32_t errorCode)
        : rtl::Exception(std::move(message))
        , m_errorCode(errorCode)
    {
    }
    const char* ClassName() const noexcept override { return "EInOutError"; }
    uint32_t ErrorCode() const noexcept { return m_errorCode; }

private:
    uint32_t m_errorCode;
};

class TBaseTransport
{
public:
    virtual ~TBaseTransport() = default;
    virtual void Disconnect() = 0;
    virtual void WriteHandle(HANDLE handle) = 0;
    virtual void ReadHandle(HANDLE& handle) = 0;
    virtual void WriteBuffer(const void* buffer, size_t count) = 0;
    virtual size_t ReadBuffer(void* buffer, size_t count) = 0;
};

// Answers the process that must serve a pipe, given the process that does: an open handle (kept for
// the connection's waits) when it is the expected one, null to refuse the connection.
using TServerCheck = std::function<foundation::UniqueHandle(DWORD serverProcessId)>;

class TPipeTransport final : public TBaseTransport
{
public:
    // Client side: opens "\\.\pipe\" + `pipeName` on the first transfer and keeps it only when `check`
    // accepts the serving process.
    TPipeTransport(std::string pipeName, TServerCheck check);
    // Server side: the accepted pipe instance, the client's process (both owned from now on) and the
    // service's stop event (duplicated).
    TPipeTransport(foundation::UniqueHandle pipe, foundation::UniqueHandle peerProcess, HANDLE stopEvent);

    // Raises EInOutError when the pipe is missing, busy past a while, or served by a stranger.
    void Connect();
    bool Connected() const noexcept { return m_pipe != nullptr; }
    void Disconnect() override;
    void WriteHandle(HANDLE handle) override;
    void ReadHandle(HANDLE& handle) override;
    void WriteBuffer(const void* buffer, size_t count) override;
    size_t ReadBuffer(void* buffer, size_t count) override { return ReadBuffer(buffer, count, INFINITE); }
    // Like ReadBuffer, but the bytes must all arrive within `timeoutMs`.
    size_t ReadBuffer(void* buffer, size_t count, DWORD timeoutMs);
    // The peer's copy of `handle` (same access), which the peer owns; this process's copy is closed
    // either way. Null with the last error when the peer cannot take it.
    std::optional<uint64_t> DuplicateToPeer(HANDLE handle);
    HANDLE PeerProcess() const noexcept { return m_peer.get(); }

private:
    // One transfer; a read takes what has arrived, up to `count`. Answers the bytes moved.
    size_t TransferSome(bool write, void* buffer, size_t count, ULONGLONG deadline);

    std::string m_pipeName;
    TServerCheck m_check;
    foundation::UniqueHandle m_pipe;
    foundation::UniqueHandle m_peer;
    foundation::UniqueHandle m_stopEvent;
    foundation::UniqueHandle m_transferEvent;
    // Bytes that arrived with an earlier read and were not asked for yet: a frame's header and
    // payload, or a reply's values, come in with one read.
    std::vector<uint8_t> m_readAhead;
    size_t m_readPosition = 0;
};

// Tests fail the hand-over through this; by default the system's DuplicateHandle.
using TDuplicateHandleFunc = BOOL(WINAPI*)(HANDLE, HANDLE, HANDLE, LPHANDLE, DWORD, BOOL, DWORD);
extern TDuplicateHandleFunc DuplicateHandleHook;

// Raises EInOutError with the system's text for `error`.
[[noreturn]] void RaiseInOutError(DWORD error);

// 0 when the process is not found.
DWORD GetParentProcessId(DWORD processId);
// The image path in device form; empty when the process cannot be asked.
std::wstring GetProcessImageFileName(HANDLE process);
std::wstring GetProcessImageFileName(DWORD processId);
// Whether `process` runs this executable (paths compared ignoring case).
bool RunsOwnImage(HANDLE process);
// The process's creation time; 0 when it cannot be read.
uint64_t ProcessCreationTime(HANDLE process);
// Whether the process has ended (or cannot be waited for).
bool ProcessEnded(HANDLE process) noexcept;
foundation::UniqueHandle DuplicateOwnHandle(HANDLE handle);

} // namespace filesources
