// Deleting and testing through our console archiver (testarc.exe), and what every external-archiver
// operation shares: the list file, one process an entry with "%F", the error level, skip and abort,
// the log window's copy of the command line, pausing (the archiver suspended), stopping and crashes.
#include "../OperationTestSupport.h"
#include "ArchiveOperationRun.h"
#include "ArchiveTestPaths.h"
#include "MultiArcTestConfig.h"
#include "TestArchiver.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveDeleteTestOperations.h"
#include "filesources/archives/MultiArchiveFileSource.h"
#include "filesources/archives/MultiArchiveRunner.h"
#include "foundation/TestFolder.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <string>
#include <thread>
#include <vector>

namespace filesources
{
namespace
{

using archivestest::Answers;
using archivestest::Fixture;
using archivestest::THolder;
using testing_support::ReadFileBytes;
using testing_support::TestFolder;
using testing_support::WriteFileBytes;

// The first of our archivers that this test process started and that still runs; 0 for none.
DWORD RunningArchiver()
{
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found; more = ::Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == ::GetCurrentProcessId() && _wcsicmp(entry.szExeFile, L"testarc.exe") == 0)
            found = entry.th32ProcessID;
    ::CloseHandle(snapshot);
    return found;
}

// Whether every thread of the process is suspended (asked by suspending and resuming each once).
bool AllThreadsSuspended(DWORD processId)
{
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int threads = 0, suspended = 0;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
    {
        if (entry.th32OwnerProcessID != processId)
            continue;
        if (const HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID))
        {
            ++threads;
            if (::SuspendThread(thread) > 0)
                ++suspended;
            ::ResumeThread(thread);
            ::CloseHandle(thread);
        }
    }
    ::CloseHandle(snapshot);
    return threads > 0 && suspended == threads;
}

class MultiArchiveOperationsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rtl::SetMainThread();
        saved = OperationSettings();
        OperationSettings().SkipFileOpError = false;
        OperationSettings().LogOptions = 0x3FF;
        ConfiguredArchivers.Clear();
        WriteFileBytes(folder / "masks.tza", ReadFileBytes(Fixture("multiarc\\masks.zip")));
        archive = folder / "masks.tza";
    }
    void TearDown() override
    {
        ConfiguredArchivers.Clear();
        OperationSettings() = saved;
    }
    // Our archiver in the test's "multiarc.ini", with these templates and keys.
    const TMultiArcItem& Configure(std::vector<std::string> keys)
    {
        keys.insert(keys.begin(), "List=%P -nUTF8%OU -dirslash l -- %AQ");
        return archivestest::ConfigureTestArchiver(folder / "multiarc.ini", keys);
    }
    std::string Rec() const { return "\"-rec:" + folder / "rec.txt" + "\""; }
    std::string Recorded() const { return ReadFileBytes(folder / "rec.txt"); }
    std::vector<std::string> RecordedCommands() const { return archivestest::RecordedCommandLines(Recorded()); }
    IFileSourceRef Open()
    {
        return IFileSourceRef(new TMultiArchiveFileSource(holder, archive, *ConfiguredArchivers.GetItem(0)));
    }
    static std::unique_ptr<TFiles> Pick(const IFileSourceRef& source, const std::string& path,
                                        const std::vector<std::string>& names)
    {
        const std::unique_ptr<TFiles> listed = source->GetFiles(path);
        auto picked = std::make_unique<TFiles>(path);
        for (const std::string& name : names)
            for (int i = 0; i < listed->GetCount(); ++i)
                if ((*listed)[i]->GetName() == name)
                    picked->Add((*listed)[i]->Clone());
        return picked;
    }
    bool Logged(const std::string& start) { return log.Has(start); }
    bool LoggedContaining(const std::string& part)
    {
        for (const std::string& line : log.Lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Runs the operation in a thread of its own while the test's thread serves the main thread's calls.
    void RunInThread(TFileSourceOperation& operation, const std::function<void()>& whileRunning)
    {
        std::atomic<bool> done{false};
        std::thread worker(
            [&]
            {
                operation.Execute();
                done = true;
            });
        whileRunning();
        EXPECT_TRUE(operationstest::WaitUntil([&] { return done.load(); }));
        worker.join();
    }

    TestFolder folder;
    std::string archive;
    IFileSourceRef holder{new THolder};
    TOperationSettings saved;
    archivestest::TLogCapture log;
};

TEST_F(MultiArchiveOperationsTest, DeleteWithAListFileTakesTheWholeFolder)
{
    for (const auto& [modifier, expected] : std::vector<std::pair<std::string, std::string>>{
             {"%LQU", "a\\b\\c.txt\r\na\\b\\d.doc\r\na\\e.txt\r\na\\b\r\na\r\n"},
             {"%LFQU", "a\\b\\c.txt\r\na\\b\\d.doc\r\na\\e.txt\r\n"}})
    {
        WriteFileBytes(archive, ReadFileBytes(Fixture("multiarc\\masks.zip")));
        ::DeleteFileW(testing_support::Wide(folder / "rec.txt").c_str());
        Configure({"Delete=%P d " + Rec() + " -- %AQ @" + modifier});
        const IFileSourceRef source = Open();
        auto operation = source->CreateDeleteOperation(*Pick(source, "\\", {"a"}));
        archivestest::RunAnswering(*operation);
        EXPECT_EQ(operation->GetResult(), fsorFinished);
        EXPECT_NE(Recorded().find("list file: " + expected), std::string::npos) << Recorded();
        EXPECT_TRUE(Logged("S Done: Delete file " + archive));
        const auto statistics = static_cast<TMultiArchiveDeleteOperation&>(*operation).RetrieveStatistics();
        EXPECT_EQ(statistics.TotalFiles, 5) << "folders counted";
        EXPECT_EQ(statistics.TotalBytes, 7 + 6 + 7);
        const IFileSourceRef after = Open();
        const std::unique_ptr<TFiles> left = after->GetFiles("\\");
        ASSERT_EQ(left->GetCount(), 1) << modifier;
        EXPECT_EQ((*left)[0]->GetName(), "top.txt");
    }
}

TEST_F(MultiArchiveOperationsTest, OneProcessAnEntryInListOrder)
{
    Configure({"Delete=%P d " + Rec() + " -- %AQ %F"});
    const IFileSourceRef source = Open();
    auto operation = source->CreateDeleteOperation(*Pick(source, "\\", {"a"}));
    archivestest::RunAnswering(*operation);
    const std::vector<std::string> commands = RecordedCommands();
    ASSERT_EQ(commands.size(), 5u);
    const std::vector<std::string> names = {"a\\b\\c.txt", "a\\b\\d.doc", "a\\e.txt", "a\\b", "a"};
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_TRUE(commands[i].size() > names[i].size() &&
                    commands[i].compare(commands[i].size() - names[i].size(), names[i].size(), names[i]) == 0)
            << commands[i];
        EXPECT_TRUE(Logged("S Done: Delete file " + names[i]));
    }
}

TEST_F(MultiArchiveOperationsTest, ErrorLevelSkipAndAbort)
{
    struct Case
    {
        std::string test;
        Answers answers;
        size_t asked;
        TFileSourceOperationResult result;
        bool done;
    };
    const std::vector<Case> cases = {
        {"%P t -e1 -- %AQ %E1", {}, 0, fsorFinished, true},
        {"%P t -e2 -- %AQ %E1", {fsourSkip}, 1, fsorFinished, false},
        {"%P t -e2 -- %AQ %F %E1", {fsourSkip, fsourSkip}, 2, fsorFinished, false},
        {"%P t -e2 -- %AQ %F %E1", {fsourAbort}, 1, fsorAborted, false},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        Configure({"Test=" + c.test});
        const IFileSourceRef source = Open();
        auto operation = source->CreateTestArchiveOperation(*Pick(source, "\\a\\b\\", {"c.txt", "d.doc"}));
        const auto asked = archivestest::RunAnswering(*operation, c.answers);
        EXPECT_EQ(asked.size(), c.asked) << c.test;
        for (const auto& responses : asked)
            EXPECT_EQ(responses, (TFileSourceOperationUIResponses{fsourSkip, fsourAbort})) << c.test;
        EXPECT_EQ(operation->GetResult(), c.result) << c.test;
        EXPECT_EQ(Logged("S Done: Test file integrity"), c.done) << c.test;
        if (!c.done)
        {
            EXPECT_TRUE(LoggedContaining("Error: Test file integrity ") && LoggedContaining(" - Exit status: 2"))
                << c.test;
        }
    }

    // Errors only logged: nobody is asked.
    OperationSettings().SkipFileOpError = true;
    log.Clear();
    Configure({"Test=%P t -e2 -- %AQ %F"});
    const IFileSourceRef source = Open();
    auto operation = source->CreateTestArchiveOperation(*Pick(source, "\\a\\b\\", {"c.txt", "d.doc"}));
    EXPECT_TRUE(archivestest::RunAnswering(*operation).empty());
    EXPECT_TRUE(Logged("E Error: Test file integrity a\\b\\c.txt - Exit status: 2"));
    EXPECT_TRUE(Logged("E Error: Test file integrity a\\b\\d.doc - Exit status: 2"));
}

TEST_F(MultiArchiveOperationsTest, DebugKeepsTheListFileAndOutputShowsTheCommands)
{
    for (const bool debug : {false, true})
    {
        ::DeleteFileW(testing_support::Wide(folder / "rec.txt").c_str());
        log.Clear();
        Configure({"Test=%P t " + Rec() + " -- %AQ @%LQU", debug ? "Debug=1" : "Output=1"});
        const IFileSourceRef source = Open();
        auto operation = source->CreateTestArchiveOperation(*Pick(source, "\\", {"top.txt"}));
        archivestest::RunAnswering(*operation);
        const std::vector<std::string> commands = RecordedCommands();
        ASSERT_EQ(commands.size(), 1u);
        const std::string listFile = commands[0].substr(commands[0].rfind('@') + 1);
        EXPECT_EQ(::GetFileAttributesW(testing_support::Wide(listFile).c_str()) != INVALID_FILE_ATTRIBUTES, debug)
            << listFile;
        ::DeleteFileW(testing_support::Wide(listFile).c_str());
        // The command line and the archiver's output, as information lines of the log window.
        EXPECT_TRUE(LoggedContaining("testarc.exe\" t ")) << debug;
        EXPECT_TRUE(Logged("S Testing top.txt")) << debug;
    }
}

TEST_F(MultiArchiveOperationsTest, TheLoggedCommandMasksThePassword)
{
    const TMultiArcItem& item = Configure({"Output=1"});
    operationstest::TProbeOperation probe;
    TMultiArchiveRunner runner;
    probe.body = [&](operationstest::TProbeOperation& operation)
    {
        runner.Initialize(operation, item);
        TArchiverCommandArgs args;
        args.archiveName = archive;
        args.password = "Secr3t";
        int32_t code = -5;
        ASSERT_TRUE(runner.Run("%P t {-p%W} " + Rec() + " -- %AQ", args, {}, "Error", code));
        EXPECT_EQ(code, 0);
        runner.Finalize();
    };
    probe.Execute();
    EXPECT_TRUE(LoggedContaining("-p****** "));
    EXPECT_FALSE(LoggedContaining("Secr3t"));
    EXPECT_NE(Recorded().find("password: Secr3t"), std::string::npos);
}

TEST_F(MultiArchiveOperationsTest, PauseSuspendsTheArchiverAndResumeFinishesTheRun)
{
    Configure({"Test=%P -drip:6 t -- %AQ", "Output=1"});
    const IFileSourceRef source = Open();
    auto operation = source->CreateTestArchiveOperation(*Pick(source, "\\", {"top.txt"}));
    RunInThread(*operation,
                [&]
                {
                    ASSERT_TRUE(operationstest::WaitUntil([&] { return Logged("S drip 1"); }));
                    operation->Pause();
                    const DWORD archiver = RunningArchiver();
                    ASSERT_NE(archiver, 0u);
                    EXPECT_TRUE(AllThreadsSuspended(archiver));
                    const size_t lines = log.Lines().size();
                    EXPECT_FALSE(operationstest::WaitUntil([&] { return log.Lines().size() > lines; },
                                                           std::chrono::milliseconds(400)))
                        << "no output while paused";
                    operation->Start();
                });
    EXPECT_EQ(operation->GetResult(), fsorFinished);
    EXPECT_TRUE(Logged("S drip 5"));
    EXPECT_TRUE(Logged("S Done: Test file integrity " + archive));
}

TEST_F(MultiArchiveOperationsTest, AStopAbortsWithoutDone)
{
    Configure({"Test=%P -sleep t -- %AQ", "Output=1"});
    const IFileSourceRef source = Open();
    auto operation = source->CreateTestArchiveOperation(*Pick(source, "\\", {"top.txt"}));
    RunInThread(*operation,
                [&]
                {
                    ASSERT_TRUE(operationstest::WaitUntil([] { return RunningArchiver() != 0; }));
                    operation->Stop();
                });
    EXPECT_EQ(operation->GetResult(), fsorAborted);
    EXPECT_FALSE(LoggedContaining("Done:"));
    EXPECT_FALSE(LoggedContaining("Error:"));
    EXPECT_TRUE(operationstest::WaitUntil([] { return RunningArchiver() == 0; }));
}

TEST_F(MultiArchiveOperationsTest, ACrashIsAnError)
{
    OperationSettings().SkipFileOpError = true;
    Configure({"Test=%P -crash t -- %AQ %E100"});
    const IFileSourceRef source = Open();
    auto operation = source->CreateTestArchiveOperation(*Pick(source, "\\", {"top.txt"}));
    archivestest::RunAnswering(*operation);
    EXPECT_TRUE(Logged("E Error: Test file integrity " + archive + " - Exit status: -1073741819"));
    EXPECT_FALSE(LoggedContaining("Done:"));
}

} // namespace
} // namespace filesources
