#include "filesources/filesystem/PipeTransport.h"

#include "foundation/DebugLog.h"
#include "platform/framework/SimpleIpc.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstring>
#include <span>

namespace filesources
{

using foundation::UniqueHandle;

TDuplicateHandleFunc DuplicateHandleHook = &::DuplicateHandle;

namespace
{

constexpr DWORD kBusyWaitMs = 5000;

std::string SystemText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", length);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n'))
        message.pop_back();
    if (message.size() > 255)
        message.resize(255);
    return rtl::WideToUtf8(message);
}

} // namespace

void RaiseInOutError(DWORD error)
{
    throw EInOutError(SystemText(error), error);
}

TPipeTransport::TPipeTransport(std::string pipeName, TServerCheck check)
    : m_pipeName(std::move(pipeName))
    , m_check(std::move(check))
{
}

TPipeTransport::TPipeTransport(UniqueHandle pipe, UniqueHandle peerProcess, HANDLE stopEvent)
    : m_pipe(std::move(pipe))
    , m_peer(std::move(peerProcess))
    , m_stopEvent(stopEvent != nullptr ? DuplicateOwnHandle(stopEvent) : nullptr)
{
}

void TPipeTransport::Connect()
{
    if (m_pipe)
        return;
    foundation::LogDebug("Connect to ", m_pipeName);
    const std::wstring name = L"\\\\.\\pipe\\" + framework::Widen(m_pipeName);
    const ULONGLONG start = ::GetTickCount64();
    for (;;)
    {
        // Identification only: the server may learn who we are but never act as us.
        HANDLE pipe = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE)
        {
            UniqueHandle owned(pipe);
            ULONG server = 0;
            UniqueHandle process;
            if (::GetNamedPipeServerProcessId(pipe, &server) && m_check)
                process = m_check(server);
            if (!process)
                RaiseInOutError(ERROR_ACCESS_DENIED);
            m_pipe = std::move(owned);
            m_peer = std::move(process);
            return;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_PIPE_BUSY || ::GetTickCount64() - start > kBusyWaitMs)
            RaiseInOutError(error);
        ::WaitNamedPipeW(name.c_str(), 200);
    }
}

void TPipeTransport::Disconnect()
{
    m_pipe.reset();
    m_readAhead.clear();
    m_readPosition = 0;
    if (m_check)
        m_peer.reset();
}

size_t TPipeTransport::TransferSome(bool write, void* buffer, size_t count, ULONGLONG deadline)
{
    if (!m_pipe)
        RaiseInOutError(ERROR_INVALID_HANDLE);
    if (!m_transferEvent)
    {
        m_transferEvent.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!m_transferEvent)
            RaiseInOutError(::GetLastError());
    }
    HANDLE ends[2];
    size_t endCount = 0;
    if (m_peer)
        ends[endCount++] = m_peer.get();
    if (m_stopEvent)
        ends[endCount++] = m_stopEvent.get();
    DWORD timeout = INFINITE;
    if (deadline != 0)
    {
        const ULONGLONG now = ::GetTickCount64();
        timeout = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    }
    DWORD moved = 0;
    const DWORD error =
        framework::IpcTransfer(m_pipe.get(), write ? framework::IpcDirection::Write : framework::IpcDirection::Read,
                               buffer, static_cast<DWORD>(std::min<size_t>(count, 1u << 30)),
                               std::span<const HANDLE>(ends, endCount), timeout, m_transferEvent.get(), &moved);
    if (error != 0)
    {
        // A zero-byte read, the usual end of a peer, says nothing more.
        if (!write && error == ERROR_BROKEN_PIPE)
            throw EInOutError("", error);
        RaiseInOutError(error);
    }
    return moved;
}

void TPipeTransport::WriteBuffer(const void* buffer, size_t count)
{
    Connect();
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (count > 0)
    {
        const size_t moved = TransferSome(true, const_cast<uint8_t*>(bytes), count, 0);
        bytes += moved;
        count -= moved;
    }
}

size_t TPipeTransport::ReadBuffer(void* buffer, size_t count, DWORD timeoutMs)
{
    constexpr size_t kReadAheadSize = 4096;
    const ULONGLONG deadline = timeoutMs == INFINITE ? 0 : ::GetTickCount64() + timeoutMs + 1;
    auto* bytes = static_cast<uint8_t*>(buffer);
    const size_t wanted = count;
    while (count > 0)
    {
        if (m_readPosition < m_readAhead.size())
        {
            const size_t taken = std::min(count, m_readAhead.size() - m_readPosition);
            std::memcpy(bytes, m_readAhead.data() + m_readPosition, taken);
            m_readPosition += taken;
            bytes += taken;
            count -= taken;
            continue;
        }
        if (count >= kReadAheadSize)
        {
            const size_t moved = TransferSome(false, bytes, count, deadline);
            bytes += moved;
            count -= moved;
            continue;
        }
        m_readAhead.resize(kReadAheadSize);
        m_readPosition = 0;
        try
        {
            m_readAhead.resize(TransferSome(false, m_readAhead.data(), m_readAhead.size(), deadline));
        }
        catch (...)
        {
            m_readAhead.clear();
            throw;
        }
    }
    return wanted;
}

std::optional<uint64_t> TPipeTransport::DuplicateToPeer(HANDLE handle)
{
    UniqueHandle own(handle);
    HANDLE duplicate = nullptr;
    if (!m_peer)
    {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    if (!DuplicateHandleHook(::GetCurrentProcess(), handle, m_peer.get(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS))
    {
        if (::GetLastError() == 0)
            ::SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
    }
    return reinterpret_cast<uintptr_t>(duplicate);
}

void TPipeTransport::WriteHandle(HANDLE handle)
{
    const std::optional<uint64_t> duplicate = DuplicateToPeer(handle);
    if (!duplicate)
        RaiseInOutError(::GetLastError());
    WriteBuffer(&*duplicate, sizeof(*duplicate));
}

void TPipeTransport::ReadHandle(HANDLE& handle)
{
    uint64_t value = 0;
    ReadBuffer(&value, sizeof(value));
    handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
}

DWORD GetParentProcessId(DWORD processId)
{
    UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE)
    {
        (void)snapshot.release();
        return 0;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry))
    {
        if (entry.th32ProcessID == processId)
            return entry.th32ParentProcessID;
    }
    return 0;
}

std::wstring GetProcessImageFileName(HANDLE process)
{
    std::wstring buffer(32768, L'\0');
    const DWORD length = ::GetProcessImageFileNameW(process, buffer.data(), 32767);
    buffer.resize(length);
    return buffer;
}

std::wstring GetProcessImageFileName(DWORD processId)
{
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    return process ? GetProcessImageFileName(process.get()) : std::wstring();
}

bool RunsOwnImage(HANDLE process)
{
    const std::wstring own = GetProcessImageFileName(::GetCurrentProcess());
    const std::wstring other = GetProcessImageFileName(process);
    foundation::LogDebug("My: ", rtl::WideToUtf8(own));
    foundation::LogDebug("Client: ", rtl::WideToUtf8(other));
    return !own.empty() && ::CompareStringOrdinal(own.c_str(), static_cast<int>(own.size()), other.c_str(),
                                                  static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

uint64_t ProcessCreationTime(HANDLE process)
{
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &creation, &exit, &kernel, &user))
        return 0;
    return (static_cast<uint64_t>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
}

bool ProcessEnded(HANDLE process) noexcept
{
    return process == nullptr || ::WaitForSingleObject(process, 0) != WAIT_TIMEOUT;
}

UniqueHandle DuplicateOwnHandle(HANDLE handle)
{
    HANDLE duplicate = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &duplicate, 0, FALSE,
                           DUPLICATE_SAME_ACCESS))
        return nullptr;
    return UniqueHandle(duplicate);
}

} // namespace filesources
