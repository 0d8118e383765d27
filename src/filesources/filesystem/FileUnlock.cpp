#include "filesources/filesystem/FileUnlock.h"

#include "filesources/filesystem/PipeTransport.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SystemHandles.h"
#include "platform/rtl/Thread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <restartmanager.h>
#include <winternl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cwchar>
#include <memory>
#include <mutex>
#include <thread>

namespace filesources::fileunlock
{

using foundation::UniqueHandle;

namespace
{

constexpr uint32_t kErrorSharingViolation = 32;
constexpr NTSTATUS kStatusInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr DWORD kPathLimit = 32767;
constexpr DWORD kHolderAccess = PROCESS_QUERY_INFORMATION | PROCESS_DUP_HANDLE | PROCESS_VM_READ;
// Long enough for a terminated process's handles to be closed before the caller retries.
constexpr DWORD kTerminationWait = 3000;

std::atomic<uint16_t> s_fileObjectType{0};

HANDLE OpenedOrNull(HANDLE file) noexcept
{
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

// The system's handle list, read whole; empty when the query fails.
std::vector<TSystemHandleEntry> ReadSystemHandleList()
{
    using TQuery = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    static const auto query = reinterpret_cast<TQuery>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr)
        return {};
    std::vector<uint8_t> buffer(56);
    for (;;)
    {
        ULONG needed = 0;
        const NTSTATUS status =
            query(kSystemExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == kStatusInfoLengthMismatch)
        {
            // The list grows while it is asked for: take what the system names, with room to spare.
            buffer.resize(std::max<size_t>(buffer.size() + 4000, static_cast<size_t>(needed) + 4000));
            continue;
        }
        if (status < 0)
            return {};
        return ParseSystemHandleList(buffer.data(), std::min<size_t>(buffer.size(), needed ? needed : buffer.size()));
    }
}

// The normalised path with drive letter ("\\?\C:\..."); empty when it cannot be had.
std::string FinalPathOf(HANDLE handle)
{
    std::wstring buffer(kPathLimit + 1, L'\0');
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, buffer.data(), kPathLimit, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length > kPathLimit)
        return {};
    buffer.resize(length);
    return rtl::WideToUtf8(buffer);
}

// The path of one of our own handles, when it is a disk file's. A path query on some handles (pipes)
// can block, so those are told apart first: by their type, and by a mapping, which the system
// refuses them with "not a valid image".
std::string DiskFilePathOf(HANDLE handle)
{
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return {};
    if (HANDLE mapping = ::CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 1, nullptr))
        ::CloseHandle(mapping);
    else if (::GetLastError() == ERROR_BAD_EXE_FORMAT)
        return {};
    return FinalPathOf(handle);
}

// Asks for the paths of duplicated handles on a thread of its own and waits a bounded time, because
// some handles that pass for disk files (a driver's) are never answered. A thread that does not come
// back is left to its call, with the handle it was given; the next question goes to a new thread.
//
// How it works: each thread shares one record with the prober under a lock; the prober puts a handle
// in and waits on the condition for the answer. A thread whose record was abandoned closes its handle
// if its call ever returns, and ends.
class THandlePathProber
{
public:
    THandlePathProber() = default;
    THandlePathProber(const THandlePathProber&) = delete;
    THandlePathProber& operator=(const THandlePathProber&) = delete;
    ~THandlePathProber() { Retire(); }

    // Takes `duplicate` over; empty when it is no file's, cannot be asked, or took too long.
    std::string PathOf(UniqueHandle duplicate)
    {
        if (!m_shared)
            Begin();
        std::unique_lock lock(m_shared->lock);
        m_shared->handle = std::move(duplicate);
        m_shared->answered = false;
        m_shared->wake.notify_all();
        if (!m_shared->wake.wait_for(lock, kProbeTimeout, [&] { return m_shared->answered; }))
        {
            lock.unlock();
            Retire();
            return {};
        }
        return std::move(m_shared->path);
    }

private:
    static constexpr std::chrono::milliseconds kProbeTimeout{1000};

    struct TShared
    {
        std::mutex lock;
        std::condition_variable wake;
        UniqueHandle handle;
        std::string path;
        bool answered = true;
        bool retired = false;
    };

    void Begin()
    {
        m_shared = std::make_shared<TShared>();
        rtl::StartDetachedThread(
            [shared = m_shared]() noexcept
            {
                std::unique_lock lock(shared->lock);
                for (;;)
                {
                    shared->wake.wait(lock, [&] { return shared->retired || shared->handle != nullptr; });
                    if (!shared->handle)
                        return;
                    UniqueHandle handle = std::move(shared->handle);
                    lock.unlock();
                    std::string path;
                    try
                    {
                        path = DiskFilePathOf(handle.get());
                    }
                    catch (...)
                    {
                    }
                    handle.reset();
                    lock.lock();
                    if (shared->retired)
                        return;
                    shared->path = std::move(path);
                    shared->answered = true;
                    shared->wake.notify_all();
                }
            });
    }
    void Retire()
    {
        if (!m_shared)
            return;
        {
            const std::lock_guard lock(m_shared->lock);
            m_shared->retired = true;
            m_shared->wake.notify_all();
        }
        m_shared.reset();
    }

    std::shared_ptr<TShared> m_shared;
};

// The path of a handle that belongs to `process`; empty when it is no disk file's or cannot be had.
std::string RemoteHandlePath(THandlePathProber& prober, HANDLE process, uint64_t value)
{
    HANDLE duplicate = nullptr;
    if (!::DuplicateHandle(process, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value)), ::GetCurrentProcess(),
                           &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return {};
    return prober.PathOf(UniqueHandle(duplicate));
}

std::string ImagePathOf(HANDLE process)
{
    std::wstring buffer(kPathLimit + 1, L'\0');
    DWORD length = kPathLimit;
    if (!::QueryFullProcessImageNameW(process, 0, buffer.data(), &length))
        return {};
    buffer.resize(length);
    return rtl::WideToUtf8(buffer);
}

class TSystemRestartManager final : public IRestartManager
{
public:
    TSystemRestartManager()
    {
        m_module = ::LoadLibraryExW(L"rstrtmgr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (m_module == nullptr)
            return;
        m_start = Resolve<decltype(m_start)>("RmStartSession");
        m_end = Resolve<decltype(m_end)>("RmEndSession");
        m_register = Resolve<decltype(m_register)>("RmRegisterResources");
        m_getList = Resolve<decltype(m_getList)>("RmGetList");
    }

    bool Available() const override { return m_start && m_end && m_register && m_getList; }
    uint32_t StartSession(uint32_t& session) override
    {
        WCHAR key[CCH_RM_SESSION_KEY + 1]{};
        DWORD handle = 0;
        const DWORD result = m_start(&handle, 0, key);
        session = handle;
        return result;
    }
    uint32_t RegisterFile(uint32_t session, const std::string& path) override
    {
        const std::wstring wide = rtl::Utf8ToWide(path);
        LPCWSTR files[] = {wide.c_str()};
        return m_register(session, 1, files, 0, nullptr, 0, nullptr);
    }
    uint32_t GetList(uint32_t session, uint32_t capacity, std::vector<TRestartManagerProcess>& processes) override
    {
        std::vector<RM_PROCESS_INFO> infos(capacity);
        UINT needed = 0;
        UINT count = capacity;
        DWORD reasons = 0;
        const DWORD result = m_getList(session, &needed, &count, infos.data(), &reasons);
        if (result != ERROR_SUCCESS)
            return result;
        for (UINT i = 0; i < std::min<UINT>(count, capacity); ++i)
        {
            const RM_PROCESS_INFO& info = infos[i];
            TRestartManagerProcess process;
            process.ProcessId = info.Process.dwProcessId;
            process.StartTime = (static_cast<uint64_t>(info.Process.ProcessStartTime.dwHighDateTime) << 32) |
                                info.Process.ProcessStartTime.dwLowDateTime;
            process.ApplicationName = rtl::WideToUtf8({info.strAppName, ::wcsnlen(info.strAppName, 255)});
            processes.push_back(std::move(process));
        }
        return ERROR_SUCCESS;
    }
    void EndSession(uint32_t session) override { m_end(session); }
    std::optional<TProcessFacts> QueryProcess(uint32_t processId) override
    {
        const UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
        if (!process)
            return std::nullopt;
        return TProcessFacts{ProcessCreationTime(process.get()), ImagePathOf(process.get())};
    }

private:
    template <class T> T Resolve(const char* name)
    {
        return reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(m_module, name)));
    }

    // Loaded once for the life of the program.
    HMODULE m_module = nullptr;
    DWORD(WINAPI* m_start)(DWORD*, DWORD, WCHAR*) = nullptr;
    DWORD(WINAPI* m_end)(DWORD) = nullptr;
    DWORD(WINAPI* m_register)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT, LPCWSTR*) = nullptr;
    DWORD(WINAPI* m_getList)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, LPDWORD) = nullptr;
};

// The handle search: every file handle of every process whose path is the file's or lies inside it.
void SearchHandles(const std::string& path, TProcessInfoArray& processes)
{
    const uint16_t fileType = FileObjectType();
    if (fileType == 0)
        return;
    std::string filePath;
    {
        // Attribute access conflicts with no sharing mode, so this opens what the holder locked.
        const UniqueHandle file(
            OpenedOrNull(::CreateFileW(foundation::ToLongPathUtf16(path).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
        if (!file)
            return;
        filePath = FinalPathOf(file.get());
    }
    if (filePath.empty())
        return;

    uint64_t openedId = 0;
    UniqueHandle opened;
    TProcessInfo facts;
    THandlePathProber prober;
    for (const TSystemHandleEntry& entry : ReadSystemHandleList())
    {
        if (entry.ObjectTypeIndex != fileType || entry.ProcessId > UINT32_MAX)
            continue;
        // The list comes grouped by process: one open a process.
        if (entry.ProcessId != openedId)
        {
            openedId = entry.ProcessId;
            opened.reset(::OpenProcess(kHolderAccess, FALSE, static_cast<DWORD>(entry.ProcessId)));
            if (opened)
            {
                facts = {};
                facts.ProcessId = static_cast<uint32_t>(entry.ProcessId);
                facts.CreationTime = ProcessCreationTime(opened.get());
                facts.ExecutablePath = ImagePathOf(opened.get());
            }
        }
        if (!opened)
            continue;
        const std::string handlePath = RemoteHandlePath(prober, opened.get(), entry.HandleValue);
        if (!HandlePathMatches(handlePath, filePath))
            continue;
        TProcessInfo found = facts;
        found.FileHandle = entry.HandleValue;
        found.LockedPath = filePath;
        AddLockingProcess(processes, std::move(found));
    }
}

// The row's process opened with `access`, when it is still the process that was found.
TRemoteActionResult OpenSameProcess(const TProcessInfo& row, DWORD access, UniqueHandle& process)
{
    process.reset(::OpenProcess(access | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, row.ProcessId));
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER ? TRemoteActionResult::NotTheSame
                                                           : TRemoteActionResult::Failed;
    if (row.CreationTime == 0 || ProcessCreationTime(process.get()) != row.CreationTime)
        return TRemoteActionResult::NotTheSame;
    return TRemoteActionResult::Done;
}

} // namespace

bool GetFileInUseProcesses(const std::string& path, TProcessInfoArray& processes)
{
    static TSystemRestartManager s_manager;
    processes = CollectRestartManagerProcesses(s_manager, path);
    return !processes.empty();
}

bool FindFileLockingProcesses(const std::string& path, uint32_t errorCode, TProcessInfoArray& processes)
{
    // Holders found by their loaded modules (access denied on systems before Vista) cannot occur on
    // the systems this program runs on.
    if (errorCode == kErrorSharingViolation)
        SearchHandles(path, processes);
    return !processes.empty();
}

TRemoteActionResult CloseRemoteHandle(const TProcessInfo& row)
{
    if (row.FileHandle == 0 || row.LockedPath.empty())
        return TRemoteActionResult::Failed;
    UniqueHandle process;
    if (const TRemoteActionResult same = OpenSameProcess(row, kHolderAccess, process);
        same != TRemoteActionResult::Done)
        return same;
    // The program may have closed the handle since and the value named another file.
    THandlePathProber prober;
    if (!HandlePathMatches(RemoteHandlePath(prober, process.get(), row.FileHandle), row.LockedPath))
        return TRemoteActionResult::NotTheSame;
    HANDLE duplicate = nullptr;
    if (!::DuplicateHandle(process.get(), reinterpret_cast<HANDLE>(static_cast<uintptr_t>(row.FileHandle)),
                           ::GetCurrentProcess(), &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE))
        return TRemoteActionResult::Failed;
    ::CloseHandle(duplicate);
    return TRemoteActionResult::Done;
}

TRemoteActionResult TerminateProcessById(const TProcessInfo& row)
{
    UniqueHandle process;
    if (const TRemoteActionResult same = OpenSameProcess(row, SYNCHRONIZE | PROCESS_TERMINATE, process);
        same != TRemoteActionResult::Done)
        return same;
    if (!::TerminateProcess(process.get(), 1))
        return TRemoteActionResult::Failed;
    ::WaitForSingleObject(process.get(), kTerminationWait);
    return TRemoteActionResult::Done;
}

uint16_t FileObjectType() noexcept
{
    return s_fileObjectType.load();
}

uint16_t DetermineFileObjectType()
{
    const UniqueHandle nul(
        OpenedOrNull(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr)));
    if (!nul)
        return 0;
    const uint16_t type =
        FindObjectType(ReadSystemHandleList(), ::GetCurrentProcessId(), reinterpret_cast<uintptr_t>(nul.get()));
    if (type != 0)
        s_fileObjectType.store(type);
    return type;
}

void StartFileObjectTypeSearch()
{
    rtl::StartDetachedThread(
        []() noexcept
        {
            try
            {
                DetermineFileObjectType();
            }
            catch (...)
            {
                // Without the number the handle search finds nothing; the Restart Manager still works.
            }
        });
}

} // namespace filesources::fileunlock
