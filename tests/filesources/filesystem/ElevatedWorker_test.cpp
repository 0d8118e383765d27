#include "filesources/OperationServices.h"
#include "filesources/filesystem/ElevatedWorker.h"
#include "filesources/filesystem/ElevationProtocol.h"
#include "filesources/filesystem/PipeService.h"
#include "filesources/filesystem/PipeTransport.h"
#include "filesources/filesystem/WorkerProxy.h"
#include "foundation/DebugLog.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

using foundation::UniqueHandle;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::WriteFileBytes;

// Paths under this prefix fail here with "access denied", as if an access list kept us out.
std::string g_deniedPrefix;

uint32_t DenyUnderPrefix(std::string_view path)
{
    return !g_deniedPrefix.empty() && path.substr(0, g_deniedPrefix.size()) == g_deniedPrefix ? ERROR_ACCESS_DENIED : 0;
}

std::wstring ModulePath()
{
    wchar_t path[MAX_PATH * 4];
    return std::wstring(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH * 4));
}

// Starts a program and answers its process; `output` receives its standard output when given.
UniqueHandle StartChild(const std::wstring& program, const std::wstring& arguments, HANDLE* output = nullptr)
{
    std::wstring command = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (output != nullptr)
    {
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        ::CreatePipe(&readEnd, &writeEnd, &inherit, 0);
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                                          nullptr, &startup, &process);
    if (writeEnd != nullptr)
        ::CloseHandle(writeEnd);
    if (output != nullptr)
        *output = readEnd;
    if (!started)
        return nullptr;
    ::CloseHandle(process.hThread);
    return UniqueHandle(process.hProcess);
}

DWORD ExitCodeOf(HANDLE process, DWORD timeoutMs = 20000)
{
    if (::WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    return code;
}

bool EndsWithin(DWORD processId, DWORD timeoutMs)
{
    UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    return !process || ::WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0;
}

class ElevatedWorker : public testing::Test
{
protected:
    void SetUp() override
    {
        SetIsElevated(false);
        ASSERT_TRUE(StartElevationMaster());
        SetPlainCallFault(&DenyUnderPrefix);
        SetElevationPrompt(
            [this](const std::string&, const std::string&)
            {
                ++m_prompts;
                return msmbOK;
            });
        ElevationState() = 1;
        g_deniedPrefix = m_folder.Path();
    }
    void TearDown() override
    {
        g_deniedPrefix.clear();
        ElevationState() = 0;
        SetElevationPrompt(nullptr);
        SetPlainCallFault(nullptr);
        StopElevationMaster();
        SetIsElevated(true);
    }
    // Ends the current worker as a crash would.
    static void KillWorker()
    {
        const DWORD worker = ElevatedWorkerProcessId();
        UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, worker));
        ASSERT_TRUE(process);
        ::TerminateProcess(process.get(), 9);
        ASSERT_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
        // The master's watcher notices the end at once.
        for (int i = 0; i < 1000 && ElevatedWorkerProcessId() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(ElevatedWorkerProcessId(), 0u);
    }

    TestFolder m_folder;
    std::atomic<int> m_prompts{0};
};

TEST_F(ElevatedWorker, RepeatsTheFailedCallsForReal)
{
    const std::string file = m_folder / "file.txt";
    const std::string folder = m_folder / "made";
    // The fault stops the plain calls here; what changes on disk is the worker's doing. The first call
    // asks (the scripted user agrees once), the rest go by the thread's answer for all objects.
    ElevationState() = 0;
    EXPECT_TRUE(CreateDirectoryUAC(folder));
    EXPECT_EQ(m_prompts, 1);
    ElevationState() = 1;
    EXPECT_NE(ElevatedWorkerProcessId(), 0u);
    EXPECT_NE(ElevatedWorkerProcessId(), ::GetCurrentProcessId());
    EXPECT_TRUE(foundation::DirectoryExists(folder));
    EXPECT_TRUE(DirectoryExistsUAC(folder));
    EXPECT_FALSE(CreateDirectoryUAC(folder));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)); // the worker's error

    WriteFileBytes(file, "content");
    EXPECT_TRUE(FileExistsUAC(file));
    EXPECT_TRUE(FileSetAttrUAC(file, foundation::kAttrHidden));
    EXPECT_EQ(foundation::FileGetAttr(file) & foundation::kAttrHidden, foundation::kAttrHidden);
    EXPECT_EQ(FileGetAttrUAC(file) & foundation::kAttrHidden, foundation::kAttrHidden);
    EXPECT_EQ(FileGetAttrUAC(m_folder / "none"), foundation::kInvalidFileAttributes);
    EXPECT_TRUE(FileSetReadOnlyUAC(file, false));
    EXPECT_EQ(foundation::FileGetAttr(file) & foundation::kAttrHidden, 0u);
    const uint64_t time = 132000000000000000ull;
    EXPECT_TRUE(FileSetTimeUAC(file, time, 0, 0));
    EXPECT_EQ(foundation::FileGetModTime(file), time);
    EXPECT_TRUE(CreateHardLinkUAC(file, m_folder / "link.txt"));
    EXPECT_EQ(ReadFileBytes(m_folder / "link.txt"), "content");

    EXPECT_TRUE(RenameFileUAC(file, m_folder / "renamed.txt"));
    EXPECT_EQ(ReadFileBytes(m_folder / "renamed.txt"), "content");
    EXPECT_TRUE(DeleteFileUAC(m_folder / "renamed.txt"));
    EXPECT_FALSE(foundation::FileExists(m_folder / "renamed.txt"));
    EXPECT_FALSE(RenameFileUAC(m_folder / "renamed.txt", file));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(RemoveDirectoryUAC(folder));
    EXPECT_FALSE(foundation::DirectoryExists(folder));
    EXPECT_EQ(m_prompts, 1);
}

TEST_F(ElevatedWorker, AttributeRecordComesWholeAlsoForAMissingPath)
{
    WriteFileBytes(m_folder / "sized.bin", std::string(70000, 'x'));
    foundation::TFileAttributeDataEx data{};
    ASSERT_TRUE(FileGetAttrExUAC(m_folder / "sized.bin", data));
    EXPECT_EQ(data.size, 70000u);
    EXPECT_EQ(data.sizeLow, 70000u);
    foundation::TFileAttributeDataEx missing{};
    EXPECT_FALSE(FileGetAttrExUAC(m_folder / "missing.bin", missing));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The 44 bytes of the failed call were read: the next reply is read from its start.
    EXPECT_TRUE(FileExistsUAC(m_folder / "sized.bin"));
}

TEST_F(ElevatedWorker, HandedOverHandlesBelongToTheMaster)
{
    const std::string path = m_folder / "created.txt";
    HANDLE created = FileCreateUAC(path, foundation::kOpenCreate);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(created, "written here", 12, &written, nullptr));
    ::CloseHandle(created);
    EXPECT_EQ(ReadFileBytes(path), "written here");

    HANDLE opened = FileOpenUAC(path, foundation::kOpenRead);
    ASSERT_NE(opened, INVALID_HANDLE_VALUE);
    char buffer[32] = {};
    DWORD read = 0;
    EXPECT_TRUE(::ReadFile(opened, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "written here");
    ::CloseHandle(opened);

    EXPECT_EQ(FileOpenUAC(m_folder / "missing.txt", foundation::kOpenRead), INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The worker cannot hand this one over: the error alone comes back, and the next reply is right.
    EXPECT_EQ(FileCreateUAC(m_folder / "nodup.bin", foundation::kOpenCreate), INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    opened = FileOpenUAC(path, foundation::kOpenRead);
    EXPECT_NE(opened, INVALID_HANDLE_VALUE);
    ::CloseHandle(opened);
}

TEST_F(ElevatedWorker, ListingsComeInBatches)
{
    const std::string folder = m_folder / "many";
    g_deniedPrefix.clear();
    ASSERT_TRUE(foundation::CreateDirectory(folder));
    for (int i = 0; i < 1200; ++i)
        WriteFileBytes(folder + "\\f" + std::to_string(i), "");
    g_deniedPrefix = m_folder.Path();

    foundation::TSearchRecEx rec;
    ASSERT_EQ(FindFirstUAC(folder + "\\f*", 0, rec), 0u);
    EXPECT_NE(rec.Flags & kFindServedByWorker, 0u);
    std::set<std::string> names{rec.Name};
    while (FindNextUAC(rec) == 0)
        names.insert(rec.Name);
    EXPECT_EQ(names.size(), 1200u);
    EXPECT_TRUE(names.count("f1199"));
    FindCloseUAC(rec);

    // A batch is used up before the worker is asked again: with the worker gone, the first batch
    // still gives its 512 entries, and only the next request fails.
    ASSERT_EQ(FindFirstUAC(folder + "\\f*", 0, rec), 0u);
    KillWorker();
    int served = 1;
    while (FindNextUAC(rec) == 0)
        ++served;
    EXPECT_EQ(served, 512);
    FindCloseUAC(rec);

    foundation::TSearchRecEx none;
    EXPECT_EQ(FindFirstUAC(m_folder / "nothing*", 0, none), static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(FindNextUAC(none), 0u);
    FindCloseUAC(none);
}

struct TCopyProgressLog
{
    std::vector<int64_t> done;
    int64_t total = 0;
    bool cancel = false;
};

bool RecordProgress(int64_t total, int64_t done, void* data)
{
    auto& log = *static_cast<TCopyProgressLog*>(data);
    log.total = total;
    log.done.push_back(done);
    return !log.cancel;
}

TEST_F(ElevatedWorker, CopyReportsProgressAndCancels)
{
    const std::string source = m_folder / "source.bin";
    WriteFileBytes(source, std::string(200000, 's'));
    TCopyProgressLog log;
    ASSERT_TRUE(FileCopyUAC(source, m_folder / "target.bin", 0, &RecordProgress, &log));
    EXPECT_EQ(ReadFileBytes(m_folder / "target.bin"), std::string(200000, 's'));
    EXPECT_EQ(log.total, 200000);
    EXPECT_EQ(log.done, (std::vector<int64_t>{65536, 131072, 196608, 200000}));

    TCopyProgressLog cancelled;
    cancelled.cancel = true;
    EXPECT_FALSE(FileCopyUAC(source, m_folder / "cancelled.bin", 0, &RecordProgress, &cancelled));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_REQUEST_ABORTED));
    EXPECT_EQ(cancelled.done.size(), 1u);
    EXPECT_FALSE(foundation::FileExists(m_folder / "cancelled.bin"));
    EXPECT_TRUE(FileExistsUAC(source));
}

TEST_F(ElevatedWorker, TwoThreadsStartOneWorker)
{
    const std::string file = m_folder / "shared.txt";
    WriteFileBytes(file, "x");
    std::atomic<int> ready{0};
    std::vector<DWORD> workers(2);
    std::vector<int> answers(2);
    const std::string log = m_folder / "debug.log";
    ASSERT_TRUE(foundation::TRVLogger::Instance().SetFileName(log));
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                ElevationState() = 1;
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                answers[i] = FileExistsUAC(file);
                workers[i] = ElevatedWorkerProcessId();
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    foundation::TRVLogger::Instance().SetFileName("");
    EXPECT_EQ(answers, (std::vector<int>{1, 1}));
    // Each thread's proxy went with its thread.
    const std::string lines = ReadFileBytes(log);
    size_t freed = 0;
    for (size_t at = lines.find("TWorkerProxy.Destroy"); at != std::string::npos;
         at = lines.find("TWorkerProxy.Destroy", at + 1))
        ++freed;
    EXPECT_EQ(freed, 2u);
    EXPECT_NE(workers[0], 0u);
    EXPECT_EQ(workers[0], workers[1]);
}

TEST_F(ElevatedWorker, AnotherThreadFindsTheNextWorkerAfterACrash)
{
    const std::string file = m_folder / "kept.txt";
    WriteFileBytes(file, "x");
    std::atomic<int> phase{0};
    std::vector<int> answers;
    std::thread other(
        [&]
        {
            ElevationState() = 1;
            answers.push_back(FileExistsUAC(file));
            phase = 1;
            while (phase != 2)
                std::this_thread::yield();
            // This thread's connection went to the worker that crashed; the next call must reach the new one.
            answers.push_back(FileExistsUAC(file));
            answers.push_back(FileExistsUAC(file));
        });
    while (phase != 1)
        std::this_thread::yield();
    const DWORD first = ElevatedWorkerProcessId();
    KillWorker();
    EXPECT_TRUE(FileExistsUAC(file)); // starts the next worker
    EXPECT_NE(ElevatedWorkerProcessId(), first);
    phase = 2;
    other.join();
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 1}));
}

TEST_F(ElevatedWorker, WorkerEndsWhenAskedAndWithItsMaster)
{
    ASSERT_TRUE(DirectoryExistsUAC(m_folder.Path()));
    const DWORD worker = ElevatedWorkerProcessId();
    StopElevationMaster();
    EXPECT_TRUE(EndsWithin(worker, 10000));
    EXPECT_EQ(ElevatedWorkerProcessId(), 0u);

    HANDLE output = nullptr;
    UniqueHandle master = StartChild(ModulePath(), L"--master", &output);
    ASSERT_TRUE(master);
    UniqueHandle outputOwner(output);
    char text[32] = {};
    DWORD read = 0;
    ASSERT_TRUE(::ReadFile(output, text, sizeof(text) - 1, &read, nullptr));
    const DWORD childWorker = std::stoul(std::string(text, read));
    ASSERT_NE(childWorker, 0u);
    EXPECT_FALSE(EndsWithin(childWorker, 200));
    ::TerminateProcess(master.get(), 9);
    EXPECT_TRUE(EndsWithin(childWorker, 10000));
}

// The master ends while other threads are in the middle of their requests to the worker: each request
// either finishes through the worker or finds no master, and none touches what the end freed.
TEST_F(ElevatedWorker, TheMasterEndsUnderRequestsOfOtherThreads)
{
    const std::string file = m_folder / "asked.txt";
    WriteFileBytes(file, "x");
    ASSERT_TRUE(FileExistsUAC(file));
    for (int round = 0; round < 3; ++round)
    {
        const DWORD worker = ElevatedWorkerProcessId();
        ASSERT_NE(worker, 0u);
        std::atomic<int> answered{0};
        std::atomic<bool> stopped{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back(
                [&]
                {
                    ElevationState() = 1;
                    // Until some requests came after the end: those find the plain call refused.
                    for (int after = 0; after < 20;)
                    {
                        FileExistsUAC(file);
                        ++answered;
                        after += stopped.load();
                    }
                });
        while (answered.load() < 40)
            std::this_thread::yield();
        StopElevationMaster();
        stopped = true;
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_TRUE(EndsWithin(worker, 10000));
        EXPECT_FALSE(FileExistsUAC(file)) << "without a master the refused call stays refused";
        ASSERT_TRUE(StartElevationMaster());
        ASSERT_TRUE(FileExistsUAC(file));
    }
}

TEST_F(ElevatedWorker, PipesServeOnlyTheirOwnPeers)
{
    ASSERT_TRUE(DirectoryExistsUAC(m_folder.Path()));
    const std::wstring workerPipe = testing_support::Wide(WorkerPipeName(::GetCurrentProcessId()));
    const std::wstring masterPipe = testing_support::Wide(MasterPipeName(::GetCurrentProcessId()));
    const std::wstring probe = ModulePath().substr(0, ModulePath().rfind(L'\\') + 1) + L"elevation_probe.exe";
    const struct
    {
        std::wstring program;
        std::wstring arguments;
    } strangers[] = {
        {probe, workerPipe + L" request"},                      // another executable
        {ModulePath(), L"--probe " + workerPipe + L" request"}, // our image, but not the master
        {probe, masterPipe + L" register"},
        {ModulePath(), L"--probe " + masterPipe + L" register"}, // a child we did not start as worker
    };
    for (const auto& stranger : strangers)
    {
        UniqueHandle process = StartChild(stranger.program, stranger.arguments);
        ASSERT_TRUE(process);
        EXPECT_EQ(ExitCodeOf(process.get()), 1u) << testing_support::Narrow(stranger.arguments);
    }
    // The master still has its worker.
    EXPECT_TRUE(DirectoryExistsUAC(m_folder.Path()));
}

// A minimal service, to show that a name somebody holds fails the start.
class TNullService final : public TBaseService
{
public:
    explicit TNullService(std::string name)
        : TBaseService(std::move(name), nullptr)
    {
    }
    ~TNullService() override { Stop(); }

protected:
    UniqueHandle AcceptClient(DWORD) override { return nullptr; }
    void ProcessRequest(TPipeTransport&, int32_t, std::span<const uint8_t>) override {}
};

TEST_F(ElevatedWorker, ASquattedNameFailsTheStart)
{
    if (testing_support::IsWine())
        GTEST_SKIP() << "Wine: FILE_FLAG_FIRST_PIPE_INSTANCE does not fail when another instance holds the name";
    StopElevationMaster();
    const std::wstring name = L"\\\\.\\pipe\\" + testing_support::Wide(MasterPipeName(::GetCurrentProcessId()));
    UniqueHandle squatter(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES,
                                             512, 512, 0, nullptr));
    ASSERT_NE(squatter.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(StartElevationMaster());
    TNullService service(MasterPipeName(::GetCurrentProcessId()));
    EXPECT_THROW(service.Start(), EInOutError);
    squatter.reset();
    EXPECT_TRUE(StartElevationMaster());
}

TEST_F(ElevatedWorker, APipeServedByAStrangerIsRefused)
{
    // A squatter's instance of the worker's pipe, served by a process that is not our worker.
    const std::string name = WorkerPipeName(::GetCurrentProcessId());
    UniqueHandle squatter(::CreateNamedPipeW((L"\\\\.\\pipe\\" + testing_support::Wide(name)).c_str(),
                                             PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 512, 512, 0,
                                             nullptr));
    ASSERT_NE(squatter.get(), INVALID_HANDLE_VALUE);
    TWorkerProxy proxy([](DWORD server) { return server == 1 ? DuplicateOwnHandle(::GetCurrentProcess()) : nullptr; });
    TPipeTransport transport(name, [](DWORD) { return UniqueHandle(); });
    try
    {
        transport.Connect();
        ADD_FAILURE() << "connected to a stranger's pipe";
    }
    catch (const EInOutError& e)
    {
        EXPECT_EQ(e.ErrorCode(), static_cast<uint32_t>(ERROR_ACCESS_DENIED));
    }
    // The proxy answers failure and nothing was sent.
    ::SetLastError(1234);
    EXPECT_FALSE(proxy.FileExists("C:\\"));
    EXPECT_EQ(::GetLastError(), 1234u);
}

TEST_F(ElevatedWorker, BrokenFramesGetNoReplyAndTheNextClientIsServed)
{
    ASSERT_TRUE(DirectoryExistsUAC(m_folder.Path()));
    const DWORD worker = ElevatedWorkerProcessId();
    TValueWriter pastEnd;
    pastEnd.Int32(wrFileExists).Int32(8).Int32(1000).Bytes({reinterpret_cast<const uint8_t*>("C:\\x"), 4});
    TValueWriter huge;
    huge.Int32(wrFileExists).Int32(INT32_MAX).Int32(3);
    TValueWriter truncated;
    truncated.Int32(wrFileExists).Int32(100).Int32(96);
    const std::string cases[] = {pastEnd.Data(), huge.Data(), truncated.Data()};
    for (const std::string& frame : cases)
    {
        TPipeTransport raw(
            WorkerPipeName(::GetCurrentProcessId()), [worker](DWORD server)
            { return server == worker ? UniqueHandle(::OpenProcess(SYNCHRONIZE, FALSE, server)) : nullptr; });
        raw.WriteBuffer(frame.data(), frame.size());
        // The worker closes the connection without a word: a broken pipe, not a reply or a time-out.
        uint8_t reply = 0;
        try
        {
            raw.ReadBuffer(&reply, 1, kFrameCompletionMs + 5000);
            ADD_FAILURE() << "a reply to a broken frame";
        }
        catch (const EInOutError& e)
        {
            EXPECT_EQ(e.ErrorCode(), static_cast<uint32_t>(ERROR_BROKEN_PIPE)) << frame.size();
        }
    }
    EXPECT_EQ(ElevatedWorkerProcessId(), worker);
    EXPECT_TRUE(DirectoryExistsUAC(m_folder.Path()));
}

TEST_F(ElevatedWorker, EmptyAndShortFramesAreSkippedOnALiveConnection)
{
    ASSERT_TRUE(DirectoryExistsUAC(m_folder.Path()));
    const DWORD worker = ElevatedWorkerProcessId();
    TWorkerRequest exists;
    exists.code = wrDirectoryExists;
    exists.path1 = m_folder.Path();
    TValueWriter frames;
    frames.Int32(wrDirectoryExists).Int32(0);                                                     // header only
    frames.Int32(wrDirectoryExists).Int32(-5);                                                    // header only
    frames.Int32(wrDirectoryExists).Int32(3).Bytes({reinterpret_cast<const uint8_t*>("abc"), 3}); // read, dropped
    frames.Data() += EncodeWorkerRequest(exists);
    TPipeTransport raw(WorkerPipeName(::GetCurrentProcessId()),
                       [worker](DWORD server) {
                           return server == worker ? UniqueHandle(::OpenProcess(SYNCHRONIZE, FALSE, server)) : nullptr;
                       });
    raw.WriteBuffer(frames.Data().data(), frames.Data().size());
    // One reply, to the last frame only.
    uint8_t reply[8];
    raw.ReadBuffer(reply, sizeof(reply), 5000);
    TValueReader reader(reply);
    EXPECT_EQ(reader.Int32(), -1);
    EXPECT_EQ(reader.Int32(), 0);
    uint8_t more = 0;
    EXPECT_THROW(raw.ReadBuffer(&more, 1, 500), EInOutError);
}

TEST_F(ElevatedWorker, AKilledPeerEndsTheWait)
{
    const std::string hang = m_folder / "hang.bin";
    WriteFileBytes(hang, "h");
    ASSERT_TRUE(FileExistsUAC(hang));
    auto copy = std::async(std::launch::async,
                           [&]
                           {
                               ElevationState() = 1;
                               return FileCopyUAC(hang, m_folder / "never.bin", 0, nullptr, nullptr);
                           });
    EXPECT_EQ(copy.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    KillWorker();
    ASSERT_EQ(copy.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(copy.get());
    // The next call starts a new worker.
    EXPECT_TRUE(FileExistsUAC(hang));
}

TEST_F(ElevatedWorker, StoppingABusyWorkerTakesSecondsAtMost)
{
    const std::string hang = m_folder / "hang.bin";
    WriteFileBytes(hang, "h");
    ASSERT_TRUE(FileExistsUAC(hang));
    const DWORD worker = ElevatedWorkerProcessId();
    auto copy = std::async(std::launch::async,
                           [&]
                           {
                               ElevationState() = 1;
                               return FileCopyUAC(hang, m_folder / "never.bin", 0, nullptr, nullptr);
                           });
    EXPECT_EQ(copy.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    const auto start = std::chrono::steady_clock::now();
    StopElevationMaster();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    EXPECT_TRUE(EndsWithin(worker, 10000));
    ASSERT_EQ(copy.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(copy.get());
}

// Needs the main thread's hidden window, so it runs with the display.
class ElevatedWorkerGui : public ElevatedWorker
{
protected:
    void TearDown() override
    {
        ::SetEnvironmentVariableW(L"RAVLEN_TEST_WORKER_DELAY_MS", nullptr);
        ElevatedWorker::TearDown();
    }
};

TEST_F(ElevatedWorkerGui, TheWaitForTheWorkerKeepsServingTheMainThread)
{
    rtl::SetMainThread();
    ::SetEnvironmentVariableW(L"RAVLEN_TEST_WORKER_DELAY_MS", L"2000");
    std::atomic<bool> served{false};
    std::thread other(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            rtl::Synchronize([&] { served = true; });
        });
    // The main thread waits here for the slow worker; the other thread's call gets through meanwhile.
    EXPECT_TRUE(DirectoryExistsUAC(m_folder.Path()));
    const bool servedDuringTheWait = served.load();
    other.join();
    EXPECT_TRUE(servedDuringTheWait);
}

} // namespace
} // namespace filesources
