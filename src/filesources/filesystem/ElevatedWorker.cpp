#include "filesources/filesystem/ElevatedWorker.h"

#include "filesources/filesystem/ElevationProtocol.h"
#include "filesources/filesystem/PipeService.h"
#include "filesources/filesystem/WorkerProxy.h"
#include "foundation/DebugLog.h"
#include "foundation/FileCopyAttr.h"
#include "foundation/FileCopyEx.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Links.h"
#include "platform/framework/Wide.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Thread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <shellapi.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace filesources
{

using foundation::UniqueHandle;

namespace
{

constexpr int32_t kTrue = -1;
constexpr DWORD kRegistrationWaitMs = 60000;
constexpr DWORD kStopWaitMs = 5000;
// The rights a side needs on its peer's process: waiting for its end, handing it handles, reading
// its image.
constexpr DWORD kPeerRights = SYNCHRONIZE | PROCESS_DUP_HANDLE | PROCESS_QUERY_LIMITED_INFORMATION;

int32_t Flag(bool value)
{
    return value ? kTrue : 0;
}

// ---------------------------------------------------------------------------------------------------
// The worker

const char* RequestName(int32_t code)
{
    switch (code)
    {
    case wrFileOpen:
        return "FileOpen ";
    case wrFileCreate:
        return "FileCreate ";
    case wrDeleteFile:
        return "DeleteFile ";
    case wrRenameFile:
        return "RenameFile ";
    case wrCreateDirectory:
        return "CreateDirectory ";
    case wrRemoveDirectory:
        return "RemoveDirectory ";
    case wrCreateSymbolicLink:
        return "CreateSymbolicLink ";
    case wrCreateHardLink:
        return "CreateHardLink ";
    case wrFileExists:
        return "FileExists ";
    case wrFileGetAttr:
        return "FileGetAttr ";
    case wrFileSetAttr:
        return "FileSetAttr ";
    case wrFileSetTime:
        return "FileSetTime ";
    case wrDirectoryExists:
        return "DirectoryExists ";
    case wrFileSetReadOnly:
        return "FileSetReadOnly ";
    case wrFileCopyAttr:
        return "FileCopyAttr ";
    case wrFileCopy:
        return "FileCopy ";
    default:
        return nullptr;
    }
}

class TWorkerService final : public TBaseService
{
public:
    TWorkerService(DWORD masterProcessId, HANDLE master)
        : TBaseService(WorkerPipeName(masterProcessId), master)
        , m_masterProcessId(masterProcessId)
        , m_master(master)
    {
    }
    ~TWorkerService() override { Stop(); }

protected:
    UniqueHandle AcceptClient(DWORD clientProcessId) override
    {
        // The held handle keeps the master's id from being reused while we live.
        if (clientProcessId != m_masterProcessId || ProcessEnded(m_master))
            return nullptr;
        UniqueHandle process = DuplicateOwnHandle(m_master);
        if (!process || !RunsOwnImage(process.get()))
            return nullptr;
        return process;
    }
    void ProcessRequest(TPipeTransport& transport, int32_t code, std::span<const uint8_t> payload) override;

private:
    void HandOver(TPipeTransport& transport, HANDLE handle);
    void Search(TPipeTransport& transport, const TWorkerRequest& request);
    void Copy(TPipeTransport& transport, const TWorkerRequest& request);

    DWORD m_masterProcessId;
    HANDLE m_master;
    std::mutex m_searchLock;
    // The searches the master runs here, by the handle issued for each; a search in use is taken out.
    std::map<int64_t, std::unique_ptr<foundation::TSearchRecEx>> m_searches;
    int64_t m_nextSearch = 1;
};

void Reply(TPipeTransport& transport, const TValueWriter& reply)
{
    transport.WriteBuffer(reply.Data().data(), reply.Data().size());
}

// Worker client thread.
void TWorkerService::ProcessRequest(TPipeTransport& transport, int32_t code, std::span<const uint8_t> payload)
{
    TWorkerRequest r;
    if (!DecodeWorkerRequest(code, payload, r))
        return;
    if (const char* name = RequestName(code))
    {
        const bool second = code == wrCreateSymbolicLink || code == wrCreateHardLink || code == wrFileCopyAttr;
        foundation::LogDebug(name, second ? r.path2 : r.path1);
    }
    TValueWriter reply;
    // The result, then the error the call left (read before anything else can change it).
    const auto answer = [&reply](int32_t result) { reply.Int32(result).Int32(static_cast<int32_t>(::GetLastError())); };
    ::SetLastError(0);
    switch (code)
    {
    case wrStop:
        ::SetEvent(ServiceEvent());
        return;
    case wrFileOpen:
        HandOver(transport, foundation::FileOpen(r.path1, static_cast<uint32_t>(r.value)));
        return;
    case wrFileCreate:
        HandOver(transport, foundation::FileCreate(r.path1, static_cast<uint32_t>(r.value), 0666));
        return;
    case wrDeleteFile:
        answer(Flag(foundation::DeleteFile(r.path1)));
        break;
    case wrRenameFile:
        answer(Flag(foundation::RenameFile(r.path1, r.path2)));
        break;
    case wrCreateDirectory:
        answer(Flag(foundation::CreateDirectory(r.path1)));
        break;
    case wrRemoveDirectory:
        answer(Flag(foundation::RemoveDirectory(r.path1)));
        break;
    case wrCreateSymbolicLink:
        answer(Flag(foundation::CreateSymbolicLink(r.path1, r.path2, r.value)));
        break;
    case wrCreateHardLink:
        answer(Flag(foundation::CreateHardLink(r.path1, r.path2)));
        break;
    case wrFileExists:
        answer(Flag(foundation::FileExists(r.path1)));
        break;
    case wrFileGetAttr:
        if (r.value == kGetAttrEx)
        {
            foundation::TFileAttributeDataEx data{};
            answer(Flag(foundation::FileGetAttrEx(r.path1, data)));
            // Sent whole also for a missing path: the master always reads 44 bytes.
            reply.Bytes({reinterpret_cast<const uint8_t*>(&data), sizeof(data)});
        }
        else if (r.value == kGetAttrFollowLink)
        {
            answer(foundation::LinkTargetAttr(r.path1));
        }
        else
        {
            answer(static_cast<int32_t>(foundation::FileGetAttr(r.path1)));
        }
        break;
    case wrFileSetAttr:
        answer(Flag(foundation::FileSetAttr(r.path1, static_cast<uint32_t>(r.value))));
        break;
    case wrFileSetTime:
        answer(Flag(foundation::FileSetTime(r.path1, static_cast<uint64_t>(r.numbers[0]),
                                            static_cast<uint64_t>(r.numbers[1]), static_cast<uint64_t>(r.numbers[2]))));
        break;
    case wrDirectoryExists:
        answer(Flag(foundation::DirectoryExists(r.path1)));
        break;
    case wrFileSetReadOnly:
        answer(Flag(foundation::FileSetReadOnly(r.path1, r.value != 0)));
        break;
    case wrFileCopyAttr:
        answer(static_cast<int32_t>(
            foundation::FileCopyAttr(r.path1, r.path2, static_cast<foundation::TAttrCopyOptions>(r.value), nullptr)));
        break;
    case wrFindFirst:
    case wrFindNext:
        Search(transport, r);
        return;
    case wrFindClose:
    {
        const std::lock_guard lock(m_searchLock);
        m_searches.erase(r.numbers[0]);
        return;
    }
    case wrFileCopy:
        Copy(transport, r);
        return;
    default:
        return;
    }
    Reply(transport, reply);
}

void TWorkerService::HandOver(TPipeTransport& transport, HANDLE handle)
{
    TValueWriter reply;
    if (handle == INVALID_HANDLE_VALUE)
    {
        const DWORD error = ::GetLastError();
        reply.Int32(static_cast<int32_t>(error != 0 ? error : ERROR_GEN_FAILURE));
        Reply(transport, reply);
        return;
    }
    // Duplicated before anything is answered: the master reads a handle only after error 0.
    const std::optional<uint64_t> duplicate = transport.DuplicateToPeer(handle);
    if (!duplicate)
        reply.Int32(static_cast<int32_t>(::GetLastError()));
    else
        reply.Int32(0).Int64(static_cast<int64_t>(*duplicate));
    Reply(transport, reply);
}

void TWorkerService::Search(TPipeTransport& transport, const TWorkerRequest& request)
{
    std::unique_ptr<foundation::TSearchRecEx> rec;
    int64_t handle = 0;
    uint32_t result = 0;
    if (request.code == wrFindFirst)
    {
        rec = std::make_unique<foundation::TSearchRecEx>();
        result = foundation::FindFirst(request.path1, static_cast<uint32_t>(request.value), *rec);
        if (result != 0)
            rec.reset();
    }
    else
    {
        handle = request.numbers[0];
        {
            const std::lock_guard lock(m_searchLock);
            if (const auto found = m_searches.find(handle); found != m_searches.end())
            {
                rec = std::move(found->second);
                m_searches.erase(found);
            }
        }
        result = rec ? foundation::FindNext(*rec) : static_cast<uint32_t>(ERROR_INVALID_HANDLE);
    }
    TValueWriter batch;
    if (result == 0)
    {
        if (request.code == wrFindFirst)
        {
            const std::lock_guard lock(m_searchLock);
            handle = m_nextSearch++;
        }
        batch.Int64(handle);
        for (size_t count = 0; count < kMaxBatchEntries; ++count)
        {
            const WIN32_FIND_DATAW& data = rec->FindData;
            TSearchEntry entry;
            entry.creationTime =
                (static_cast<uint64_t>(data.ftCreationTime.dwHighDateTime) << 32) | data.ftCreationTime.dwLowDateTime;
            entry.lastAccessTime = (static_cast<uint64_t>(data.ftLastAccessTime.dwHighDateTime) << 32) |
                                   data.ftLastAccessTime.dwLowDateTime;
            entry.time = rec->Time;
            entry.size = rec->Size;
            entry.attr = rec->Attr;
            entry.name = rec->Name;
            EncodeSearchEntry(batch, entry);
            if (count + 1 < kMaxBatchEntries && foundation::FindNext(*rec) != 0)
                break;
        }
    }
    if (rec)
    {
        // A search stays open until request 18, also when it ran dry.
        const std::lock_guard lock(m_searchLock);
        m_searches[handle] = std::move(rec);
    }
    TValueWriter reply;
    reply.Int32(static_cast<int32_t>(result)).Int32(static_cast<int32_t>(batch.Data().size()));
    reply.Data() += batch.Data();
    Reply(transport, reply);
}

// What the progress callback of a copy in the worker needs: the connection to ask over, and whether
// it broke (then the copy is cancelled and the connection dropped afterwards).
struct TCopyExchange
{
    TPipeTransport* transport;
    bool broken = false;
};

bool CopyProgress(int64_t total, int64_t done, void* data)
{
    auto& exchange = *static_cast<TCopyExchange*>(data);
    if (exchange.broken)
        return false;
    try
    {
        TValueWriter report;
        report.Int32(kCopyProgressTag).Int64(total).Int64(done);
        Reply(*exchange.transport, report);
        uint8_t answer[4];
        exchange.transport->ReadBuffer(answer, sizeof(answer));
        return TValueReader(answer).Int32() != 0;
    }
    catch (const std::exception&)
    {
        exchange.broken = true;
        return false;
    }
}

void TWorkerService::Copy(TPipeTransport& transport, const TWorkerRequest& request)
{
    TCopyExchange exchange{&transport};
    ::SetLastError(0);
    const bool copied = foundation::SystemFileCopyHook(request.path1, request.path2,
                                                       static_cast<uint32_t>(request.value), &CopyProgress, &exchange);
    const DWORD error = ::GetLastError();
    if (exchange.broken)
        throw EInOutError("The master stopped answering during a copy", ERROR_BROKEN_PIPE);
    TValueWriter reply;
    reply.Int32(kCopyDoneTag).Int32(Flag(copied)).Int32(static_cast<int32_t>(error));
    Reply(transport, reply);
}

// Registers with the master over `transport`; true when it accepted.
bool RegisterWorker(TPipeTransport& transport)
{
    try
    {
        TFrameWriter frame(kRegisterWorker);
        frame.Int64(::GetCurrentProcessId());
        const std::string& bytes = frame.Finish();
        transport.WriteBuffer(bytes.data(), bytes.size());
        uint8_t answer[4];
        transport.ReadBuffer(answer, sizeof(answer), kRegistrationWaitMs);
        return TValueReader(answer).Int32() != 0;
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug(e.what());
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// The master

class TMasterService;
class TWorkerWatcher;

struct TMasterState
{
    std::mutex startLock;  // serialises starting the worker
    std::mutex workerLock; // guards the three below
    UniqueHandle workerProcess;
    DWORD workerProcessId = 0;
    bool starting = false;
    // Read without a lock on every call: which start is current, whether that worker lives and has
    // registered.
    std::atomic<uint64_t> generation{0};
    std::atomic<bool> workerAlive{false};
    std::atomic<bool> registered{false};
    // The master's pipe service: requests of every thread take their own reference under the short
    // lock, so the end of the master hands it over whole and never frees it under a running request.
    std::mutex serviceLock;
    std::shared_ptr<TMasterService> service;
    std::unique_ptr<TWorkerProxy> mainProxy;
    std::unique_ptr<TWorkerWatcher> watcher;
};

// Never freed: threads that outlive the program's end may still look at it.
TMasterState& Master()
{
    static auto* state = new TMasterState;
    return *state;
}

std::shared_ptr<TMasterService> CurrentService(TMasterState& master)
{
    const std::lock_guard lock(master.serviceLock);
    return master.service;
}

// The worker this process started, when it is `processId` and lives: a handle of our own to it.
UniqueHandle OpenStartedWorker(DWORD processId)
{
    TMasterState& master = Master();
    // A worker may knock while RunElevated has not yet told us its id.
    for (int i = 0; i < 1000; ++i)
    {
        {
            const std::lock_guard lock(master.workerLock);
            if (!master.starting)
            {
                if (processId == 0 || processId != master.workerProcessId || ProcessEnded(master.workerProcess.get()))
                    return nullptr;
                return DuplicateOwnHandle(master.workerProcess.get());
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

class TMasterService final : public TBaseService
{
public:
    TMasterService()
        : TBaseService(MasterPipeName(::GetCurrentProcessId()), nullptr)
    {
    }
    ~TMasterService() override { Stop(); }

protected:
    UniqueHandle AcceptClient(DWORD clientProcessId) override
    {
        UniqueHandle process = OpenStartedWorker(clientProcessId);
        if (!process || !RunsOwnImage(process.get()))
            return nullptr;
        return process;
    }
    // Master client thread.
    void ProcessRequest(TPipeTransport& transport, int32_t code, std::span<const uint8_t> payload) override
    {
        if (code != kRegisterWorker)
            return;
        const int64_t processId = DecodeRegistration(payload);
        if (processId != static_cast<int64_t>(::GetProcessId(transport.PeerProcess())))
            throw EWorkerProtocolError("Elevation protocol: registration for another process");
        const int32_t accepted = kTrue;
        transport.WriteBuffer(&accepted, sizeof(accepted));
        TMasterState& master = Master();
        {
            const std::lock_guard lock(master.workerLock);
            if (static_cast<DWORD>(processId) == master.workerProcessId)
                master.registered = true;
        }
        ::SetEvent(ServiceEvent());
    }
};

// Waits for the end of one worker process: then that worker is gone, and the next call starts another.
class TWorkerWatcher final : public rtl::TThread
{
public:
    TWorkerWatcher(UniqueHandle process, uint64_t generation, HANDLE serviceEvent)
        : TThread(4 * 1024 * 1024)
        , m_process(std::move(process))
        , m_generation(generation)
        , m_serviceEvent(DuplicateOwnHandle(serviceEvent))
        , m_stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~TWorkerWatcher() override
    {
        ::SetEvent(m_stop.get());
        WaitFor();
    }

protected:
    void Execute() override
    {
        const HANDLE waits[] = {m_process.get(), m_stop.get()};
        if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
            return;
        TMasterState& master = Master();
        if (master.generation.load() == m_generation)
            master.workerAlive = false;
        ::SetEvent(m_serviceEvent.get());
    }

private:
    UniqueHandle m_process;
    uint64_t m_generation;
    UniqueHandle m_serviceEvent;
    UniqueHandle m_stop;
};

UniqueHandle CheckWorkerServer(DWORD serverProcessId)
{
    return OpenStartedWorker(serverProcessId);
}

bool WorkerConnected(TMasterState& master, const TMasterService& service)
{
    return master.workerAlive.load() && master.registered.load() && service.ClientCount() > 0;
}

void WaitForRegistration(TMasterState& master, const TMasterService& service)
{
    const bool mainThread = rtl::IsMainThread();
    const ULONGLONG start = ::GetTickCount64();
    while (::GetTickCount64() - start < kRegistrationWaitMs)
    {
        if (!master.workerAlive.load() || master.registered.load())
            return;
        ::WaitForSingleObject(service.ServiceEvent(), mainThread ? 10 : 100);
        // A worker thread may be waiting for the main thread meanwhile (a prompt of its own).
        if (mainThread)
            rtl::CheckSynchronize();
    }
}

void WINAPI FreeThreadProxy(void* proxy) noexcept
{
    delete static_cast<TWorkerProxy*>(proxy);
}

// The calling thread's own proxy, freed when the thread ends. A fiber-local slot with a callback, not
// a thread_local object: MinGW runs those destructors after the thread's storage is gone.
TWorkerProxy& ThreadProxy()
{
    static const DWORD slot = ::FlsAlloc(&FreeThreadProxy);
    if (slot == FLS_OUT_OF_INDEXES)
        throw EInOutError("No fiber-local slot for the worker proxy", ERROR_NO_SYSTEM_RESOURCES);
    auto* proxy = static_cast<TWorkerProxy*>(::FlsGetValue(slot));
    if (proxy == nullptr)
    {
        auto owned = std::make_unique<TWorkerProxy>(&CheckWorkerServer);
        if (!::FlsSetValue(slot, owned.get()))
            throw EInOutError("No fiber-local slot for the worker proxy", ::GetLastError());
        proxy = owned.release();
    }
    return *proxy;
}

std::wstring ModulePath()
{
    std::wstring path(32768, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

} // namespace

int RunElevatedWorker(DWORD masterProcessId)
{
    foundation::LogDebug("Start worker server");
    UniqueHandle master(::OpenProcess(kPeerRights, FALSE, masterProcessId));
    if (!master)
        return 0;
    // Our parent, older than us: then the id was not reused by another process before we opened it.
    const uint64_t masterStart = ProcessCreationTime(master.get());
    if (GetParentProcessId(::GetCurrentProcessId()) != masterProcessId || masterStart == 0 ||
        masterStart > ProcessCreationTime(::GetCurrentProcess()) || !RunsOwnImage(master.get()))
        return 0;
    TWorkerService service(masterProcessId, master.get());
    try
    {
        service.Start();
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug(e.what());
        return 0;
    }
    const HANDLE masterHandle = master.get();
    TPipeTransport toMaster(MasterPipeName(masterProcessId), [masterProcessId, masterHandle](DWORD server)
                            { return server == masterProcessId ? DuplicateOwnHandle(masterHandle) : nullptr; });
    if (!RegisterWorker(toMaster))
        return 0;
    // Until the master asks us to stop, or ends without asking.
    const HANDLE waits[] = {service.ServiceEvent(), master.get()};
    ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    // A request stuck in the system (a copy that never returns) must not keep the worker alive.
    if (!service.Stop(kStopWaitMs))
        ::ExitProcess(0);
    return 0;
}

std::optional<int> RunElevatedWorkerIfRequested()
{
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr)
        return std::nullopt;
    std::optional<int> exitCode;
    if (count >= 2 && std::wcscmp(arguments[1], L"--service") == 0)
    {
        DWORD master = 0;
        bool valid = count >= 3 && arguments[2][0] != 0 && std::wcslen(arguments[2]) <= 10;
        for (const wchar_t* c = valid ? arguments[2] : L""; *c != 0 && valid; ++c)
            valid = *c >= L'0' && *c <= L'9';
        if (valid)
        {
            const unsigned long long value = std::wcstoull(arguments[2], nullptr, 10);
            valid = value > 0 && value <= 0xFFFFFFFFull;
            master = static_cast<DWORD>(value);
        }
        exitCode = valid ? RunElevatedWorker(master) : 0;
    }
    ::LocalFree(arguments);
    return exitCode;
}

bool StartElevationMaster()
{
    if (IsElevated())
        return false;
    TMasterState& master = Master();
    if (CurrentService(master))
        return true;
    auto service = std::make_shared<TMasterService>();
    try
    {
        service->Start();
    }
    catch (const std::exception& e)
    {
        foundation::LogDebug("Elevation: ", e.what());
        return false;
    }
    master.mainProxy = std::make_unique<TWorkerProxy>(&CheckWorkerServer);
    {
        const std::lock_guard lock(master.serviceLock);
        master.service = std::move(service);
    }
    SetElevatedWorkerProvider(&GetWorkerProxy);
    return true;
}

void StopElevationMaster()
{
    TMasterState& master = Master();
    std::shared_ptr<TMasterService> service;
    {
        const std::lock_guard lock(master.serviceLock);
        service = std::move(master.service);
    }
    if (!service)
        return;
    SetElevatedWorkerProvider(nullptr);
    {
        const std::lock_guard start(master.startLock);
        if (ElevatedWorkerProcessId() != 0)
            master.mainProxy->Terminate(kStopWaitMs);
        master.watcher.reset();
        // A request of another thread may still hold the service: the last one frees it.
        service.reset();
        master.mainProxy.reset();
        const std::lock_guard lock(master.workerLock);
        master.workerProcess.reset();
        master.workerProcessId = 0;
        master.workerAlive = false;
        master.registered = false;
    }
}

IElevatedWorker* GetWorkerProxy()
{
    TMasterState& master = Master();
    const std::shared_ptr<TMasterService> service = CurrentService(master);
    if (!service)
        return nullptr;
    // The main thread's proxy goes only with StopElevationMaster, which runs on the main thread too.
    TWorkerProxy& proxy = rtl::IsMainThread() ? *master.mainProxy : ThreadProxy();
    // The common case takes only the short lock above and asks the system nothing.
    if (proxy.workerGeneration == master.generation.load() && WorkerConnected(master, *service))
        return &proxy;
    const std::lock_guard lock(master.startLock);
    if (!CurrentService(master))
        return nullptr;
    if (!WorkerConnected(master, *service))
    {
        ::ResetEvent(service->ServiceEvent());
        if (StartElevatedWorker())
            WaitForRegistration(master, *service);
    }
    proxy.Disconnect();
    proxy.workerGeneration = master.generation.load();
    return &proxy;
}

bool StartElevatedWorker()
{
    TMasterState& master = Master();
    {
        const std::lock_guard lock(master.workerLock);
        master.starting = true;
    }
    const HANDLE process = RunElevated(rtl::WideToUtf8(ModulePath()),
                                       {"--service", std::to_string(::GetCurrentProcessId())}, std::string());
    UniqueHandle watched;
    uint64_t generation = 0;
    {
        const std::lock_guard lock(master.workerLock);
        master.starting = false;
        if (process == nullptr)
            return false;
        master.workerProcess.reset(process);
        master.workerProcessId = ::GetProcessId(process);
        master.registered = false;
        master.workerAlive = true;
        generation = ++master.generation;
        watched = DuplicateOwnHandle(process);
    }
    // The watcher of an earlier worker that never registered goes first.
    master.watcher.reset();
    const std::shared_ptr<TMasterService> service = CurrentService(master);
    if (watched && service)
    {
        master.watcher = std::make_unique<TWorkerWatcher>(std::move(watched), generation, service->ServiceEvent());
        master.watcher->Start();
    }
    return true;
}

DWORD ElevatedWorkerProcessId()
{
    TMasterState& master = Master();
    const std::lock_guard lock(master.workerLock);
    return master.workerAlive.load() ? master.workerProcessId : 0;
}

std::string QuoteParameter(const std::string& text)
{
    if (text.find(' ') == std::string::npos || text.find('"') != std::string::npos)
        return text;
    return "\"" + text + "\"";
}

HANDLE RunElevated(const std::string& program, const std::vector<std::string>& parameters, const std::string& directory)
{
    std::string joined;
    for (const std::string& parameter : parameters)
        joined += QuoteParameter(parameter) + " ";
    const std::wstring file = framework::Widen(program);
    const std::wstring arguments = framework::Widen(joined);
    const std::wstring folder = framework::Widen(directory.empty() ? foundation::GetCurrentDir() : directory);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = arguments.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_HIDE;
    if (!::ShellExecuteExW(&info))
        return nullptr;
    return info.hProcess;
}

} // namespace filesources
