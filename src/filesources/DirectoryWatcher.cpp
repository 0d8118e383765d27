// How it works: the main thread adds and removes watches and receives the changes; the watcher thread
// issues the reads, runs their completion routines in its alertable wait and pushes each change into
// one queue (WatcherEventQueue.h) that hands the main thread what is pending in one call. Everything
// that touches a directory handle after it was opened (reads, cancelling, closing) runs on the watcher
// thread as a queued call, so a handle never goes while a read is being issued on it. The list of
// watches and their observers are guarded by a re-entrant lock that the main thread also holds while
// handlers run, so handlers may add and remove watches. A watch counts its references (the list, each
// queued call, each pending read) and frees itself with the last; the thread waits for the cancelled
// reads of closed handles before it ends, so the system never writes into a freed buffer.
#include "filesources/DirectoryWatcher.h"

#include "filesources/FileSourceSettings.h"
#include "filesources/Services.h"
#include "filesources/WatcherBuffer.h"
#include "filesources/WatcherEventQueue.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "foundation/PathUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SyncObjects.h"
#include "platform/rtl/Thread.h"
#include "platform/rtl/Utf8Case.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace filesources
{

namespace
{

constexpr size_t kStackSize = 4 * 1024 * 1024;
// How often the watched folders are checked to be still the ones their paths name.
constexpr DWORD kVerifyIntervalMs = 3000;
// A read ends with these when we closed its handle (Windows, and Wine's code for the same); with
// ERROR_ACCESS_DENIED when the watched directory itself was deleted. None is worth a log line.
constexpr DWORD kErrorNotifyCleanup = 745;
constexpr DWORD kWineNotifyCleanup = 676;

class TFileSystemWatcherImpl;

std::mutex s_readFailureLock;
std::function<uint32_t()> s_readFailure;

uint32_t InjectedReadFailure()
{
    std::lock_guard lock(s_readFailureLock);
    return s_readFailure ? s_readFailure() : 0;
}

void StopWhenIdle();
const int s_stopCallOwner = 0;

std::string ErrorLine(std::string_view what, DWORD error)
{
    return "FSWatcher: " + std::string(what) + ": (" + std::to_string(error) + ") " +
           foundation::GetSystemErrorText(error);
}

struct TOSWatchObserver
{
    void* UserData = nullptr;
    TFSWatcherEvent Handler;
    TFSWatchFilter WatchFilter;
    std::string RegisteredPath; // whole-drive mode only
    std::string TargetPath;     // whole-drive mode only: links resolved, lower case
};

class TOSWatch
{
public:
    // The completion routine gets the record and finds its watch through the reference after it.
    struct TOverlapped
    {
        OVERLAPPED Overlapped;
        TOSWatch* Watch;
    };

    TOSWatch(TFileSystemWatcherImpl& owner, std::string path, size_t bufferSize)
        : Owner(owner)
        , WatchPath(std::move(path))
        , Buffer(bufferSize / sizeof(DWORD))
    {
        std::memset(&Overlapped, 0, sizeof(Overlapped));
        Overlapped.Watch = this;
    }
    TOSWatch(const TOSWatch&) = delete;
    TOSWatch& operator=(const TOSWatch&) = delete;

    void AddRef() noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    // Watcher thread (or before the thread knows the watch).
    void CloseHandle() noexcept
    {
        if (HANDLE handle = Handle.exchange(nullptr))
            ::CloseHandle(handle);
    }

    TFileSystemWatcherImpl& Owner;
    // Null while not open.
    std::atomic<HANDLE> Handle{nullptr};
    std::vector<std::shared_ptr<TOSWatchObserver>> Observers;
    TFSWatchFilter CurrentFilter;
    const std::string WatchPath;
    TOverlapped Overlapped;
    // Change records are DWORD-aligned.
    std::vector<DWORD> Buffer;
    std::atomic<DWORD> NotifyFilter{0};
    // Watcher thread only.
    std::string OldFileName;
    // The reopens since the last change read: a folder whose reads keep failing is not reopened for ever.
    int Reopens = 0;
    // Set when the folder its path names is no longer the one its handle reads (renamed, or deleted
    // and made again): the cancelled read then opens it again.
    std::atomic<bool> Moved{false};

private:
    ~TOSWatch() { CloseHandle(); }

    std::atomic<int> m_refCount{0};
};

// Main thread only: how deep the dispatch of changes is nested, so that a handler removing the last
// watch doesn't wait for the thread that waits for the handler.
int s_dispatchDepth = 0;

class TFileSystemWatcherImpl : public rtl::TThread
{
public:
    TFileSystemWatcherImpl()
        : rtl::TThread(kStackSize)
        , m_mode(g_fileSourceSettings.autoRefreshMode)
    {
        m_wakeEvent = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        if (!m_wakeEvent)
            throw rtl::EThread("Cannot create the event of the directory watcher");
        m_shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE | (m_mode == 0 ? 0 : FILE_SHARE_DELETE);
        m_bufferSize = m_mode == 2 ? 32768 : 4096;
    }

    ~TFileSystemWatcherImpl() override
    {
        if (!Finished())
        {
            Terminate();
            WaitFor();
        }
        // Calls queued after the loop ended: closing handles and releasing is all that is left.
        RunThreadCalls();
        ::CloseHandle(m_wakeEvent);
    }

    bool LoopFinished() const noexcept { return m_loopFinished.load(); }

    bool HasWatches()
    {
        std::lock_guard lock(m_watcherLock);
        return !m_watches.empty();
    }

    // Main thread.
    bool AddWatch(std::string_view path, TFSWatchFilter filter, TFSWatcherEvent handler, void* userData)
    {
        if (path.empty() || !handler)
            return false;
        std::string prepared(path);
        if (!PrepareWatchPath(prepared))
            return false;
        std::string watchPath = prepared;
        std::string targetPath;
        if (m_mode == 2)
        {
            std::string resolved = foundation::ResolveLinkChain(prepared);
            if (resolved.empty())
                resolved = prepared;
            watchPath = foundation::DriveRootOf(resolved);
            if (watchPath.empty())
                return false;
            targetPath = rtl::Utf8LowerCase(resolved);
        }

        std::lock_guard lock(m_watcherLock);
        TOSWatch* watch = FindWatch(watchPath);
        if (watch && std::any_of(watch->Observers.begin(), watch->Observers.end(),
                                 [&](const auto& observer) { return observer->Handler == handler; }))
            return true;
        const bool existed = watch != nullptr;
        if (!watch)
        {
            watch = new TOSWatch(*this, watchPath, m_bufferSize);
            watch->AddRef();
            m_watches.push_back(watch);
        }
        auto observer = std::make_shared<TOSWatchObserver>();
        observer->UserData = userData;
        observer->Handler = handler;
        observer->WatchFilter = filter;
        if (m_mode == 2)
        {
            observer->RegisteredPath = prepared;
            observer->TargetPath = std::move(targetPath);
        }
        watch->Observers.push_back(std::move(observer));
        UpdateFilter(*watch);
        // A watch that ended and whose observers are still to hear of it.
        if (existed && !watch->Handle.load())
            Open(*watch);
        if (watch->Handle.load())
            return true;
        RemoveWatchLocked(*watch);
        return false;
    }

    // Main thread.
    void RemoveWatch(std::string_view path, TFSWatcherEvent handler)
    {
        std::string watchPath(path);
        if (!PrepareWatchPath(watchPath))
            return;
        if (m_mode == 2)
        {
            std::string resolved = foundation::ResolveLinkChain(watchPath);
            watchPath = foundation::DriveRootOf(resolved.empty() ? watchPath : resolved);
        }
        std::lock_guard lock(m_watcherLock);
        TOSWatch* watch = FindWatch(watchPath);
        if (!watch)
            return;
        auto& observers = watch->Observers;
        const auto found = std::find_if(observers.begin(), observers.end(),
                                        [&](const auto& observer) { return observer->Handler == handler; });
        if (found == observers.end())
            return;
        observers.erase(found);
        if (!observers.empty())
            UpdateFilter(*watch);
        else
            RemoveWatchLocked(*watch);
    }

    void RemoveAllWatches()
    {
        std::lock_guard lock(m_watcherLock);
        while (!m_watches.empty())
            RemoveWatchLocked(*m_watches.back());
    }

    // Watcher thread, from the completion routine.
    void ReadCompleted(TOSWatch& watch, DWORD error, DWORD bytes)
    {
        bool reading = false;
        if (error == ERROR_SUCCESS && watch.Handle.load())
        {
            if (bytes > 0)
                watch.Reopens = 0;
            ProcessRecords(watch, bytes);
            reading = !Terminated() && IssueRead(watch);
        }
        else if (error == ERROR_OPERATION_ABORTED && watch.Moved.exchange(false) && watch.Handle.load() &&
                 !Terminated())
        {
            WatchEndedUnseen(watch);
            reading = true; // or ended, told to its observers
        }
        else if (error == ERROR_OPERATION_ABORTED)
        {
            // Cancelled for a new filter, or its handle was closed: then no read starts.
            reading = !Terminated() && IssueRead(watch);
        }
        else if (error != ERROR_ACCESS_DENIED && error != kErrorNotifyCleanup && error != kWineNotifyCleanup)
        {
            LogDebug("FSWatcher: NotifyRoutine error=" + std::to_string(error));
        }
        if (!reading && watch.Handle.load() && !Terminated())
            WatchEndedUnseen(watch);
        m_pendingReads.fetch_sub(1);
        watch.Release();
    }

    // Watcher thread: the system ended the watch's reads (its folder went, a read failed) while its
    // observers still count on it. Their folder is opened again by its path, which also finds a folder
    // made again under that name; either way they hear of a change they may have missed, and when the
    // folder cannot be watched any more, that the watch ended, so that they reload by themselves.
    void WatchEndedUnseen(TOSWatch& watch)
    {
        bool reopened = false;
        if (watch.Reopens < 3)
        {
            ++watch.Reopens;
            reopened = Reopen(watch);
        }
        if (!reopened)
        {
            std::lock_guard lock(m_watcherLock);
            watch.CloseHandle();
        }
        LogDebug("FSWatcher: the watch of " + watch.WatchPath + (reopened ? " was opened again" : " ended"));
        TFSWatcherEventData event;
        event.Path = watch.WatchPath;
        event.EventType = fweUnknownChange;
        event.WatchEnded = !reopened;
        m_events.Push(std::move(event));
    }

    // Watcher thread. A folder renamed, or deleted and made again, keeps its handle reading the old
    // folder, so that the changes of the one its path names go unseen: such a watch's read is
    // cancelled, and its completion opens the path again.
    void VerifyWatchedFolders()
    {
        std::vector<TOSWatch*> watches;
        {
            std::lock_guard lock(m_watcherLock);
            for (TOSWatch* watch : m_watches)
            {
                watch->AddRef();
                watches.push_back(watch);
            }
        }
        for (TOSWatch* watch : watches)
        {
            HANDLE handle = watch->Handle.load();
            if (handle && !Terminated() && !NamesTheSameFolder(handle, watch->WatchPath))
            {
                watch->Moved = true;
                ::CancelIo(handle);
            }
            watch->Release();
        }
    }

    // False only when the path names no folder or another one than the handle's; a folder that cannot
    // be asked counts as the same.
    bool NamesTheSameFolder(HANDLE handle, const std::string& path) const
    {
        BY_HANDLE_FILE_INFORMATION watched{};
        if (!::GetFileInformationByHandle(handle, &watched))
            return true;
        HANDLE current = ::CreateFileW(foundation::ToLongPathUtf16(path).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (current == INVALID_HANDLE_VALUE)
        {
            const DWORD error = ::GetLastError();
            return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        }
        BY_HANDLE_FILE_INFORMATION named{};
        const bool asked = ::GetFileInformationByHandle(current, &named);
        ::CloseHandle(current);
        return !asked ||
               (named.dwVolumeSerialNumber == watched.dwVolumeSerialNumber &&
                named.nFileIndexHigh == watched.nFileIndexHigh && named.nFileIndexLow == watched.nFileIndexLow);
    }

    // Watcher thread: a new handle on the watch's path in place of the old one, reading.
    bool Reopen(TOSWatch& watch)
    {
        HANDLE handle = OpenDirectory(watch.WatchPath);
        if (!handle)
            return false;
        if (HANDLE old = watch.Handle.exchange(handle))
            ::CloseHandle(old);
        return IssueRead(watch);
    }

protected:
    void Execute() override
    {
        LogDebug("FileSystemWatcher thread starting");
        while (!Terminated())
        {
            RunThreadCalls();
            if (Terminated())
                break;
            // Alertable: the completion routines of the reads run here.
            if (::WaitForSingleObjectEx(m_wakeEvent, kVerifyIntervalMs, TRUE) == WAIT_TIMEOUT)
                VerifyWatchedFolders();
        }
        RunThreadCalls();
        // The reads of the closed handles complete as cancelled; their buffers must live until then.
        for (int i = 0; m_pendingReads.load() > 0 && i < 1000; ++i)
            ::SleepEx(10, TRUE);
        m_loopFinished = true;
        LogDebug("FileSystemWatcher thread finished");
    }

    void TerminatedSet() override { ::SetEvent(m_wakeEvent); }

private:
    static VOID CALLBACK NotifyRoutine(DWORD error, DWORD bytes, LPOVERLAPPED overlapped)
    {
        TOSWatch& watch = *reinterpret_cast<TOSWatch::TOverlapped*>(overlapped)->Watch;
        watch.Owner.ReadCompleted(watch, error, bytes);
    }

    // Under the lock.
    TOSWatch* FindWatch(const std::string& watchPath) const
    {
        for (TOSWatch* watch : m_watches)
            if (watch->WatchPath == watchPath)
                return watch;
        return nullptr;
    }

    // Under the lock; releases the list's reference.
    void TakeOutOfList(TOSWatch& watch)
    {
        const auto found = std::find(m_watches.begin(), m_watches.end(), &watch);
        if (found == m_watches.end())
            return;
        m_watches.erase(found);
        watch.Release();
    }

    // Under the lock, main thread: the handle is closed in the watcher thread.
    void RemoveWatchLocked(TOSWatch& watch)
    {
        if (watch.Handle.load())
            QueueToWatch(watch, [](TOSWatch& w) { w.CloseHandle(); });
        TakeOutOfList(watch);
    }

    // Under the lock, main thread.
    void UpdateFilter(TOSWatch& watch)
    {
        TFSWatchFilter filter;
        for (const auto& observer : watch.Observers)
            filter += observer->WatchFilter;
        if (filter == watch.CurrentFilter)
            return;
        watch.CurrentFilter = filter;
        watch.NotifyFilter = NotifyFilterOf(filter);
        if (!watch.Handle.load())
        {
            Open(watch);
            return;
        }
        // The cancelled read completes with ERROR_OPERATION_ABORTED and starts again with the new filter.
        QueueToWatch(watch,
                     [](TOSWatch& w)
                     {
                         HANDLE handle = w.Handle.load();
                         if (handle && !::CancelIo(handle) && ::GetLastError() != ERROR_INVALID_HANDLE)
                             LogDebug(ErrorLine("CancelReadChangesProc: CancelIo error", ::GetLastError()));
                     });
    }

    // Null, with a log line, when the folder cannot be opened.
    HANDLE OpenDirectory(const std::string& path) const
    {
        HANDLE handle =
            ::CreateFileW(foundation::ToLongPathUtf16(path).c_str(), FILE_LIST_DIRECTORY, m_shareMode, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
        {
            const std::u16string plain = foundation::Utf8ToUtf16(path);
            handle = ::CreateFileW(reinterpret_cast<const wchar_t*>(plain.c_str()), FILE_LIST_DIRECTORY, m_shareMode,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        }
        if (handle == INVALID_HANDLE_VALUE)
        {
            LogDebug(ErrorLine("CreateFileW failed for " + path, ::GetLastError()));
            return nullptr;
        }
        return handle;
    }

    // Main thread, before the watcher thread knows the handle.
    void Open(TOSWatch& watch)
    {
        HANDLE handle = OpenDirectory(watch.WatchPath);
        if (!handle)
            return;
        watch.Handle = handle;
        QueueToWatch(watch,
                     [this](TOSWatch& w)
                     {
                         if (!Terminated() && !IssueRead(w) && w.Handle.load())
                             WatchEndedUnseen(w);
                     });
    }

    // Watcher thread.
    bool IssueRead(TOSWatch& watch)
    {
        HANDLE handle = watch.Handle.load();
        if (!handle)
            return false;
        std::memset(&watch.Overlapped.Overlapped, 0, sizeof(OVERLAPPED));
        if (const uint32_t injected = InjectedReadFailure())
        {
            LogDebug(ErrorLine("ReadDirectoryChangesW error", injected));
            return false;
        }
        watch.AddRef();
        m_pendingReads.fetch_add(1);
        if (::ReadDirectoryChangesW(handle, watch.Buffer.data(),
                                    static_cast<DWORD>(watch.Buffer.size() * sizeof(DWORD)), m_mode == 2,
                                    watch.NotifyFilter.load(), nullptr, &watch.Overlapped.Overlapped, &NotifyRoutine) ||
            ::GetLastError() == ERROR_IO_PENDING)
            return true;
        const DWORD error = ::GetLastError();
        m_pendingReads.fetch_sub(1);
        watch.Release(); // the caller holds a reference of its own
        if (error != ERROR_INVALID_HANDLE)
            LogDebug(ErrorLine("ReadDirectoryChangesW error", error));
        return false;
    }

    // Watcher thread.
    void ProcessRecords(TOSWatch& watch, DWORD bytes)
    {
        const std::string_view data(reinterpret_cast<const char*>(watch.Buffer.data()),
                                    std::min<size_t>(bytes, watch.Buffer.size() * sizeof(DWORD)));
        for (TWatcherChange& change : ParseChangeBuffer(data, watch.OldFileName))
        {
            if (Terminated())
                return;
            if (m_mode == 2 && change.EventType != fweUnknownChange && !AnyObserverAccepts(watch, change.FileName))
                continue;
            TFSWatcherEventData event;
            event.Path = watch.WatchPath;
            event.EventType = change.EventType;
            event.FileName = std::move(change.FileName);
            event.NewFileName = std::move(change.NewFileName);
            m_events.Push(std::move(event));
        }
    }

    bool AnyObserverAccepts(TOSWatch& watch, const std::string& fileName)
    {
        std::lock_guard lock(m_watcherLock);
        return std::any_of(watch.Observers.begin(), watch.Observers.end(),
                           [&](const auto& observer)
                           { return ObserverAcceptsChange(observer->TargetPath, watch.WatchPath, fileName); });
    }

    // Main thread, synchronised by the watcher thread.
    void Dispatch(const TFSWatcherEventData& data) noexcept
    {
        if (Terminated())
            return;
        std::lock_guard lock(m_watcherLock);
        TOSWatch* watch = FindWatch(data.Path);
        if (!watch)
            return;
        // Handlers may remove observers and watches, this one included.
        watch->AddRef();
        const auto observers = watch->Observers;
        ++s_dispatchDepth;
        for (const auto& observer : observers)
        {
            if (std::find(watch->Observers.begin(), watch->Observers.end(), observer) == watch->Observers.end() ||
                !observer->Handler)
                continue;
            TFSWatcherEventData event = data;
            event.WatchEnded = data.WatchEnded && !watch->Handle.load();
            if (m_mode == 2)
            {
                // A lost track concerns every observer of the drive.
                if (event.EventType != fweUnknownChange &&
                    !ObserverAcceptsChange(observer->TargetPath, watch->WatchPath, data.FileName))
                    continue;
                event.Path = observer->RegisteredPath;
            }
            event.UserData = observer->UserData;
            try
            {
                observer->Handler(event);
            }
            catch (const std::exception& e)
            {
                LogDebug(std::string("FSWatcher: a handler failed: ") + e.what());
            }
            catch (...)
            {
                LogDebug("FSWatcher: a handler failed");
            }
        }
        --s_dispatchDepth;
        // A watch that ended leaves the list once its observers know; an AddWatch may have opened it again.
        if (data.WatchEnded && !watch->Handle.load())
        {
            TakeOutOfList(*watch);
            if (m_watches.empty())
                rtl::Queue(&StopWhenIdle, &s_stopCallOwner);
        }
        watch->Release();
    }

    // The call runs in the watcher thread with a reference to the watch.
    void QueueToWatch(TOSWatch& watch, std::function<void(TOSWatch&)> call)
    {
        watch.AddRef();
        TOSWatch* held = &watch;
        {
            std::lock_guard lock(m_callsLock);
            m_calls.push_back(
                [held, call = std::move(call)]
                {
                    call(*held);
                    held->Release();
                });
        }
        ::SetEvent(m_wakeEvent);
    }

    void RunThreadCalls()
    {
        for (;;)
        {
            std::function<void()> call;
            {
                std::lock_guard lock(m_callsLock);
                if (m_calls.empty())
                    return;
                call = std::move(m_calls.front());
                m_calls.pop_front();
            }
            call();
        }
    }

    const int m_mode;
    DWORD m_shareMode = 0;
    size_t m_bufferSize = 4096;
    HANDLE m_wakeEvent = nullptr;
    rtl::TCriticalSection m_watcherLock;
    std::vector<TOSWatch*> m_watches;
    std::mutex m_callsLock;
    std::deque<std::function<void()>> m_calls;
    std::atomic<int> m_pendingReads{0};
    std::atomic<bool> m_loopFinished{false};
    // The changes on their way to the main thread, handed over together.
    TWatcherEventQueue m_events{[this](TFSWatcherEventData& event) { Dispatch(event); }};
};

TFileSystemWatcherImpl* s_watcher = nullptr;

// Stops the thread at program end, before the main thread's call queue goes.
struct TWatcherFinalizer
{
    ~TWatcherFinalizer() { TFileSystemWatcher::Stop(); }
};

void StopWhenIdle()
{
    if (s_watcher && !s_watcher->HasWatches())
        TFileSystemWatcher::Stop();
}

} // namespace

bool TFileSystemWatcher::AddWatch(std::string_view path, TFSWatchFilter filter, TFSWatcherEvent handler, void* userData)
{
    if (s_watcher && s_watcher->LoopFinished())
        Stop();
    if (!s_watcher)
    {
        static TWatcherFinalizer s_finalizer;
        try
        {
            auto watcher = std::make_unique<TFileSystemWatcherImpl>();
            watcher->Start();
            s_watcher = watcher.release();
        }
        catch (const std::exception& e)
        {
            LogDebug(std::string("FSWatcher: ") + e.what());
            return false;
        }
    }
    return s_watcher->AddWatch(path, filter, handler, userData);
}

void TFileSystemWatcher::RemoveWatch(std::string_view path, TFSWatcherEvent handler)
{
    if (!s_watcher)
        return;
    s_watcher->RemoveWatch(path, handler);
    if (s_watcher->HasWatches())
        return;
    if (s_dispatchDepth > 0)
        rtl::Queue(&StopWhenIdle, &s_stopCallOwner); // the thread waits for this handler to return
    else
        Stop();
}

bool TFileSystemWatcher::CanWatch(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
    {
        if (path.starts_with("\\\\"))
            return false;
        if (path.size() >= 3)
        {
            const std::u16string root = foundation::Utf8ToUtf16(path.substr(0, 3));
            if (::GetDriveTypeW(reinterpret_cast<const wchar_t*>(root.c_str())) == DRIVE_REMOTE)
                return false;
        }
    }
    return true;
}

void TFileSystemWatcher::SetReadFailureForTests(std::function<uint32_t()> failure)
{
    std::lock_guard lock(s_readFailureLock);
    s_readFailure = std::move(failure);
}

bool TFileSystemWatcher::IsRunning()
{
    return s_watcher != nullptr;
}

void TFileSystemWatcher::Stop()
{
    if (!s_watcher)
        return;
    LogDebug("Waiting for FileSystemWatcher thread");
    rtl::RemoveQueuedCalls(&s_stopCallOwner);
    TFileSystemWatcherImpl* watcher = s_watcher;
    watcher->RemoveAllWatches();
    watcher->Terminate();
    // Serves the changes the thread is handing over meanwhile; they find it terminated.
    watcher->WaitFor();
    s_watcher = nullptr;
    delete watcher;
}

} // namespace filesources
