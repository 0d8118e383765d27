// The launchers with the system's services: the project's helper tool as external editor and differ
// on temporary copies that a fake archive copies out into real temporary folders and takes back.
#include "config/ConfigKeys.h"
#include "config/FileAssociations.h"
#include "filesources/FileProperty.h"
#include "filesources/FileSourceOperationKinds.h"
#include "foundation/FilePrimitives.h"
#include "foundation/TestFolder.h"
#include "main/commands/FileExecuteYourSelf.h"
#include "platform/framework/Application.h"
#include "platform/rtl/MainThread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>

namespace commands
{
namespace
{

using namespace filesources;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The helper is looked for beside the running test program: everything behind the last backslash
// of the module's path is replaced, so C:\out\tests.exe gives C:\out\tool_helper.exe. A path
// without a backslash would give the bare name, since npos + 1 is 0.
std::string HelperPath()
{
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::string path = testing_support::Narrow(std::wstring(self, length));
    return path.substr(0, path.find_last_of('\\') + 1) + "tool_helper.exe";
}

// The fixture owns this state, while the archive and its copy operations hold references to it.
// Assigning a fresh value between cases therefore resets it in place, and the references stay
// valid.
struct TArchiveState
{
    // Read through operator[] during a copy-out, so a name a test forgot to fill in yields an
    // empty file instead of a failure.
    std::map<std::string, std::string> contents; // by name
    std::map<std::string, std::string> copiedBack;
    // Set once a copy-out reaches its first file, and empty until then. Names are appended to it
    // directly, so it has to end in a backslash.
    std::string tempRoot;
};

// Copies out by writing the archive's contents into the target folder, and back by reading them.
class TDiskCopy : public TFileSourceCopyOperation
{
public:
    TDiskCopy(TFileSourceOperationType kind, const IFileSourceRef& source, const IFileSourceRef& target,
              const TFiles& files, std::string_view targetPath, TArchiveState& state, bool abort)
        : TFileSourceCopyOperation(kind, source, target, files.Clone(), targetPath)
        , m_state(state)
        , m_abort(abort)
    {
    }
    const char* ClassName() const noexcept override { return "TDiskCopy"; }
    // One body serves both directions, and the operation's kind picks the branch. A copy-out
    // writes the stored contents to disk, while a copy-in reads the temporary files and stores
    // what it finds under the same names.
    void MainExecute() override
    {
        TFileSourceCopyOperationStatistics statistics;
        statistics.TotalFiles = SourceFiles().GetCount();
        for (int i = 0; i < SourceFiles().GetCount(); ++i)
        {
            const TFile& file = *SourceFiles()[i];
            if (GetID() == fsoCopyOut)
            {
                m_state.tempRoot = TargetPath();
                WriteFileBytes(TargetPath() + file.GetName(), m_state.contents[file.GetName()]);
                // The stop comes after a file was written, so the temporary folder has something
                // in it when the abort is handled. That makes the check for a removed folder cover
                // its contents too.
                if (m_abort)
                {
                    Stop();
                    CheckOperationState();
                }
            }
            else
                m_state.copiedBack[file.GetName()] = ReadFileBytes(file.GetFullPath());
            // The total was set ahead of the loop, so a run to the end reports as many done files
            // as total files.
            ++statistics.DoneFiles;
            UpdateStatistics(statistics);
        }
    }

private:
    TArchiveState& m_state;
    bool m_abort;
};

// The allowed operations come from the test, which lets a case leave out fsoCopyIn and see what
// happens to changes that have no way back.
class TDiskArchive : public TFileSource
{
public:
    TDiskArchive(TArchiveState& state, TFileSourceOperationTypes operations)
        : TFileSource("TDiskArchive")
        , m_state(state)
        , m_operations(operations)
    {
    }
    TFileSourceOperationTypes GetOperationsTypes() const override { return m_operations; }
    std::string GetCurrentAddress() const override { return "arc://box.zip"; }
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef& target, const TFiles& files,
                                                                 std::string_view targetPath) override
    {
        // The reference is built from the object's own pointer, which is why the tests create the
        // archive with new and keep it in an IFileSourceRef for the whole run. The abort flag is
        // read here, so it must be set before the copy is requested.
        return std::make_unique<TDiskCopy>(fsoCopyOut, IFileSourceRef(this), target, files, targetPath, m_state,
                                           abortCopyOut);
    }
    std::unique_ptr<TFileSourceOperation> CreateCopyInOperation(const IFileSourceRef& source, const TFiles& files,
                                                                std::string_view targetPath) override
    {
        // The archive is the target this time, and the abort flag is fixed to false, so
        // abortCopyOut affects the way out alone.
        return std::make_unique<TDiskCopy>(fsoCopyIn, source, IFileSourceRef(this), files, targetPath, m_state, false);
    }
    bool abortCopyOut = false;

private:
    TArchiveState& m_state;
    TFileSourceOperationTypes m_operations;
};

// Launches real processes on real temporary files, but records questions, messages and the wait
// window. A typical test copies files out with CopyOut, passes the wait data to a launcher, and
// calls WaitForTheTool to run what the waiting thread queued for the main thread. What came back
// is then read from the state, and what was shown from the log.
class ShowFormWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // WaitForTheTool later serves the main thread's queue from this same thread, so it has to
        // be registered before a tool is started.
        rtl::SetMainThread();
        InstallShowFormServices(settings, exts);
        TShowFormServices& services = MutableShowFormServices();
        // Saved after the services were installed and before they are replaced below, so TearDown
        // can drop the lambdas that capture this fixture.
        m_saved = services;
        // Operations run here; questions, messages and the wait window are recorded.
        services.addOperation = [](std::unique_ptr<TFileSourceOperation> operation) { operation->Execute(); };
        // Both ways of adding an operation run it within the call. A copy has thus ended, and its
        // callback has been called, when the launcher function returns.
        services.addOperationModal = services.addOperation;
        // The log keeps the text up to the first line break, which cuts off the path that follows
        // it. Answers are used in order, and an empty queue means Yes, so a test that expects a No
        // has to queue it.
        services.askYesNo = [this](const std::string& text)
        {
            log.push_back("ask " + text.substr(0, text.find('\n')));
            const bool answer = answers.empty() || answers.front();
            if (!answers.empty())
                answers.pop_front();
            return answer;
        };
        // The text is left out of the log, so a test can check that an error was shown without
        // depending on the system's wording.
        services.msgError = [this](const std::string&) { log.push_back("error"); };
        services.msgWarning = [this](const std::string& text) { log.push_back("warning " + text); };
        // Keeping the wait data in the fixture keeps the temporary copies alive, as an open window
        // would. The test decides when the wait ends by passing the data to Done or by releasing
        // it.
        services.showTempFileWaitForm = [this](const IFileSourceRef&, const std::string& names, const std::string& from,
                                               std::unique_ptr<TWaitData> waitData, bool) -> IWaitForm*
        {
            log.push_back("wait form " + names + " from " + from);
            waiting = std::move(waitData);
            return nullptr;
        };
        // The call is captured by value because it runs later, when the main thread serves its
        // queue. The counter goes up after the call, so a waiting test that sees 1 knows that the
        // handling of the tool's end is complete.
        services.synchronize = [this](std::function<void()> call)
        {
            rtl::Queue(
                [this, call]
                {
                    call();
                    ++synchronized;
                });
        };
        ::SetEnvironmentVariableW(L"RAVLEN_TOOL_LOG", testing_support::Wide(folder / "tool.log").c_str());
    }
    void TearDown() override
    {
        // Released first, while the recording services are still in place for whatever the release
        // sets off.
        waiting.reset();
        MutableShowFormServices() = m_saved;
        // Environment variables belong to the whole process, so values left behind would reach the
        // tools of later tests. A null value deletes the variable.
        for (const wchar_t* name : {L"RAVLEN_TOOL_LOG", L"RAVLEN_TOOL_CHANGE", L"RAVLEN_TOOL_DELAY"})
            ::SetEnvironmentVariableW(name, nullptr);
    }

    // The parameters are empty, so the arguments that the helper logs are just the file names the
    // launcher added.
    void Tool(config::TExternalTool kind, std::string path, bool inTerminal = false)
    {
        settings.externalTools[kind] = {true, std::move(path), "", inTerminal, false};
    }
    // The helper inherits the environment when it starts, so this has to be called before the
    // launch. An empty change deletes the variable instead of setting an empty one. With "+", a
    // file holding "original" ends up as "original+".
    void Behave(const std::string& change, int delay)
    {
        ::SetEnvironmentVariableW(L"RAVLEN_TOOL_CHANGE",
                                  change.empty() ? nullptr : testing_support::Wide(change).c_str());
        ::SetEnvironmentVariableW(L"RAVLEN_TOOL_DELAY", testing_support::Wide(std::to_string(delay)).c_str());
    }
    // Returns null if the callback received no wait data, as after an aborted copy-out. The caller
    // owns the result, and the temporary folder goes when it is released, unless the changed files
    // are to be kept.
    std::unique_ptr<TWaitData> CopyOut(const IFileSourceRef& archive, std::initializer_list<const char*> names)
    {
        TFiles files("\\docs\\");
        for (const char* name : names)
        {
            auto file = std::make_unique<TFile>("\\docs\\");
            file->SetName(name);
            file->SetAttributesProperty(TNtfsFileAttributesProperty::CreateWithAttributes(0x20));
            files.Add(std::move(file));
        }
        std::unique_ptr<TWaitData> made;
        // The lambda writes to a local variable by reference. This works because the fixture's
        // services run the copy before PrepareToolFiles returns; with a queued operation the
        // reference would dangle.
        PrepareToolFiles(
            archive, files,
            [&made](const std::vector<std::string>&, std::unique_ptr<TWaitData> waitData, bool)
            { made = std::move(waitData); },
            true);
        return made;
    }
    // Serves the main thread's queue until the waiting thread's end arrived.
    void WaitForTheTool()
    {
        // The deadline turns a tool that hangs, or an end that is not queued, into a failed test
        // after 30 seconds instead of an endless run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (synchronized == 0 && std::chrono::steady_clock::now() < until)
            rtl::CheckSynchronize(std::chrono::milliseconds(20));
        // Exactly one end is expected for each launch, so 0 means a timeout and 2 a doubled
        // notification. The ASSERT leaves this helper alone, and the calling test goes on with its
        // own checks.
        ASSERT_EQ(synchronized, 1) << "the tool's wait never ended";
    }
    std::vector<std::string> ToolArguments() const
    {
        std::vector<std::string> lines;
        std::string text = ReadFileBytes(folder / "tool.log");
        // A last line without a line break is taken too. For "ab\nend" the first round stores "ab"
        // and moves to 3; the second finds no break, substr clamps the huge length to the rest,
        // and the position becomes 6, which ends the loop.
        for (size_t at = 0; at < text.size();)
        {
            const size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }

    testing_support::TestFolder folder;
    config::TMainSettings settings;
    config::TExts exts;
    TArchiveState state;
    std::vector<std::string> log;
    std::deque<bool> answers;
    std::unique_ptr<TWaitData> waiting;
    // Tests that launch more than once have to set this back to 0 before each launch, or
    // WaitForTheTool would return at once or count 2.
    int synchronized = 0;

private:
    TShowFormServices m_saved;
};

// The helper stays for 600 against a limit of 200, so its end counts as the end of editing. The
// change is copied back without the wait window, and the empty log shows that nothing was asked
// either.
TEST_F(ShowFormWinTest, AnEditorThatStaysOpenHasItsChangesCopiedBackWhenItEnds)
{
    settings.editorEditWaitTime = 200;
    Tool(config::etEditor, HelperPath());
    Behave("+", 600);
    state.contents["a.txt"] = "original";
    const IFileSourceRef archive(new TDiskArchive(state, {fsoCopyOut, fsoCopyIn}));
    std::unique_ptr<TWaitData> waitData = CopyOut(archive, {"a.txt"});
    ASSERT_TRUE(waitData);
    const std::string copy = state.tempRoot + "a.txt";
    // CopyOut returns the base type, and the cast relies on PrepareToolFiles having made editor
    // wait data. With release the ownership passes to the launcher, which leaves waitData null.
    ShowEditorByGlobWaitData(std::unique_ptr<TEditorWaitData>(static_cast<TEditorWaitData*>(waitData.release())));
    WaitForTheTool();
    EXPECT_EQ(ToolArguments(), (std::vector<std::string>{copy, "end"}));
    EXPECT_EQ(state.copiedBack, (std::map<std::string, std::string>{{"a.txt", "original+"}}));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(foundation::DirectoryExists(state.tempRoot));
}

// A tool that ends this soon is not taken as the end of editing. The helper has already changed
// the file, yet nothing is copied back until the wait data, now held by the fixture, is finished
// by hand.
TEST_F(ShowFormWinTest, AnEditorThatReturnsAtOnceLeavesTheWaitToTheWaitWindow)
{
    Tool(config::etEditor, HelperPath());
    Behave("+", 0);
    state.contents["a.txt"] = "original";
    const IFileSourceRef archive(new TDiskArchive(state, {fsoCopyOut, fsoCopyIn}));
    std::unique_ptr<TWaitData> waitData = CopyOut(archive, {"a.txt"});
    ShowEditorByGlobWaitData(std::unique_ptr<TEditorWaitData>(static_cast<TEditorWaitData*>(waitData.release())));
    WaitForTheTool();
    EXPECT_EQ(log, std::vector<std::string>{"wait form a.txt from arc://box.zip\\docs\\"});
    EXPECT_TRUE(state.copiedBack.empty());
    EXPECT_TRUE(foundation::DirectoryExists(state.tempRoot));
    TWaitData::Done(std::move(waiting));
    EXPECT_EQ(state.copiedBack, (std::map<std::string, std::string>{{"a.txt", "original+"}}));
    EXPECT_FALSE(foundation::DirectoryExists(state.tempRoot));
}

TEST_F(ShowFormWinTest, WhatTheToolLeftAloneOrTheUserRefusedStaysInTheArchive)
{
    // Files are asked about from the last to the first, so the answers {false, true} refuse b.txt
    // and accept a.txt, and "A+" alone comes back. Without fsoCopyIn both questions are still
    // asked, then a single one offers to keep the changes, and the third Yes leaves the folder on
    // disk.
    const struct
    {
        const char* what;
        TFileSourceOperationTypes operations;
        const char* change;
        std::deque<bool> answers;
        std::map<std::string, std::string> copiedBack;
        std::vector<std::string> log;
        bool folderKept;
    } cases[] = {
        {"unchanged", {fsoCopyOut, fsoCopyIn}, "", {}, {}, {}, false},
        {"No for one of two",
         {fsoCopyOut, fsoCopyIn},
         "+",
         {false, true},
         {{"a.txt", "A+"}},
         {"ask The file b.txt has changed. Do you want to copy it backward?",
          "ask The file a.txt has changed. Do you want to copy it backward?"},
         false},
        {"no copy-in",
         {fsoCopyOut},
         "+",
         {true, true, true},
         {},
         {"ask The file b.txt has changed. Do you want to copy it backward?",
          "ask The file a.txt has changed. Do you want to copy it backward?",
          "ask Could not copy backward - do you want to keep the changed file?"},
         true},
    };
    settings.editorEditWaitTime = 200;
    // With automatic copy-back on, the questions that these cases count would not be asked.
    settings.fileOperationsAutoCopyBackward = false;
    Tool(config::etDiffer, HelperPath());
    for (const auto& c : cases)
    {
        log.clear();
        state = {};
        synchronized = 0;
        // Answering takes entries off the queue, so the case's own list is copied and stays whole.
        answers = c.answers;
        Behave(c.change, 500);
        state.contents = {{"a.txt", "A"}, {"b.txt", "B"}};
        const IFileSourceRef archive(new TDiskArchive(state, c.operations));
        std::unique_ptr<TWaitData> waitData = CopyOut(archive, {"a.txt", "b.txt"});
        ASSERT_TRUE(waitData) << c.what;
        ShowDifferByGlobList({state.tempRoot + "a.txt", state.tempRoot + "b.txt"}, std::move(waitData), false);
        WaitForTheTool();
        EXPECT_EQ(state.copiedBack, c.copiedBack) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(foundation::DirectoryExists(state.tempRoot), c.folderKept) << c.what;
        // A folder kept at the user's wish is no longer removed by the launchers, so the test
        // clears it away, files first and then the emptied folder.
        if (c.folderKept)
        {
            for (const char* name : {"a.txt", "b.txt"})
                foundation::DeleteFile(state.tempRoot + name);
            foundation::RemoveDirectory(state.tempRoot);
        }
    }
}

// The path points into the test's own folder, where no such program was put. The failure takes the
// same way through the main thread's queue as a normal end, so WaitForTheTool still works, and one
// error is logged.
TEST_F(ShowFormWinTest, AToolThatCannotStartReportsWhyAndLeavesNoFolder)
{
    Tool(config::etEditor, folder / "missing.exe");
    state.contents["a.txt"] = "original";
    const IFileSourceRef archive(new TDiskArchive(state, {fsoCopyOut, fsoCopyIn}));
    std::unique_ptr<TWaitData> waitData = CopyOut(archive, {"a.txt"});
    ShowEditorByGlobWaitData(std::unique_ptr<TEditorWaitData>(static_cast<TEditorWaitData*>(waitData.release())));
    WaitForTheTool();
    EXPECT_EQ(log, std::vector<std::string>{"error"});
    EXPECT_FALSE(foundation::DirectoryExists(state.tempRoot));
}

TEST_F(ShowFormWinTest, AnAbortedCopyOutLeavesNoFolder)
{
    state.contents["a.txt"] = "original";
    // The raw pointer is needed to set the flag, which IFileSourceRef does not offer. Ownership
    // passes to the reference made afterwards.
    auto* fake = new TDiskArchive(state, {fsoCopyOut, fsoCopyIn});
    fake->abortCopyOut = true;
    const IFileSourceRef archive(fake);
    EXPECT_FALSE(CopyOut(archive, {"a.txt"}));
    // Shows that the copy really began. With an empty path the next check would pass without a
    // folder ever having been made.
    ASSERT_FALSE(state.tempRoot.empty());
    EXPECT_FALSE(foundation::DirectoryExists(state.tempRoot));
}

// A terminal tool is started through cmd, where a bare & separates two commands and %PATH% is
// replaced by the variable's value. The helper's log shows whether the name arrived as one
// unchanged argument.
TEST_F(ShowFormWinTest, NamesWithPercentAndAmpersandReachATerminalToolAsTheyStand)
{
    Tool(config::etEditor, HelperPath(), true);
    Behave("", 0);
    for (const char* name : {"a&b.txt", "50%PATH%.txt"})
    {
        // Skipping returns from the whole test, so the name with the percent signs stands last and
        // the one with the ampersand has been checked by then.
        if (std::string_view(name).find('%') != std::string_view::npos && testing_support::IsWine())
            GTEST_SKIP() << "Wine: cmd /C keeps the caret of an escaped '%' (\"50^%PATH^%\" stays so), where Windows "
                            "drops it";
        synchronized = 0;
        ::DeleteFileW(testing_support::Wide(folder / "tool.log").c_str());
        state = {};
        state.contents[name] = "x";
        const IFileSourceRef archive(new TDiskArchive(state, {fsoCopyOut, fsoCopyIn}));
        std::unique_ptr<TWaitData> waitData = CopyOut(archive, {name});
        const std::string copy = state.tempRoot + name;
        ShowEditorByGlobWaitData(std::unique_ptr<TEditorWaitData>(static_cast<TEditorWaitData*>(waitData.release())));
        WaitForTheTool();
        EXPECT_EQ(ToolArguments(), (std::vector<std::string>{copy, "end"})) << name;
        // The helper returned at once, so the wait data may have ended up with the recorded wait
        // window. It is released here, before the next round replaces the state.
        waiting.reset();
    }
}

} // namespace
} // namespace commands

namespace commands
{
namespace
{

// The wait window itself, over a real temporary folder.
class FileExecuteYourSelfGui : public ShowFormWinTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to come first, because it fills in the recording services of which
        // two are replaced here.
        ShowFormWinTest::SetUp();
        TShowFormServices& services = MutableShowFormServices();
        services.showTempFileWaitForm = [this](const IFileSourceRef& source, const std::string& names,
                                               const std::string& from, std::unique_ptr<TWaitData> waitData, bool modal)
        {
            IWaitForm* shown = ShowTempFileWaitForm(source, names, from, std::move(waitData), modal);
            // The tests need the concrete form to reach its labels and button. The cast gives null
            // if no window, or one of another type, was shown. The pointer does not own the form.
            form = dynamic_cast<TfrmFileExecuteYourSelf*>(shown);
            return shown;
        };
        // No program is started. The file name is recorded, and the result is chosen by the test,
        // so both a successful and a failed start can be played through.
        services.executeFileByVerb = [this](const std::string&, const std::string& fileName, const std::string&)
        {
            opened = fileName;
            return opens;
        };
    }
    // Serves the message queue five times with pauses of 20 ms, about 100 ms in all, so that work
    // posted by the closing window can run before the checks.
    void Settle()
    {
        for (int i = 0; i < 5; ++i)
        {
            framework::Application::Instance().ProcessMessages();
            ::Sleep(20);
        }
    }

    TfrmFileExecuteYourSelf* form = nullptr;
    std::string opened;
    bool opens = true;
};

TEST_F(FileExecuteYourSelfGui, TheWaitWindowNamesTheFileAndItsOriginAndItsCloseRemovesTheCopy)
{
    state.contents["report.txt"] = "original";
    const IFileSourceRef archive(new TDiskArchive(state, {fsoCopyOut, fsoCopyIn}));
    auto file = std::make_unique<TFile>("\\docs\\");
    file->SetName("report.txt");
    ASSERT_TRUE(ShowFileExecuteYourSelf(archive, "\\docs\\", *file, false));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Caption(), "Wait...");
    EXPECT_EQ(form->lblPrompt->Caption(), "Click on Close when the temporary file can be deleted!");
    EXPECT_EQ(form->lblFileNameValue->Caption(), "report.txt");
    EXPECT_EQ(form->lblFromPathValue->Caption(), "arc://box.zip\\docs\\");
    EXPECT_EQ(opened, state.tempRoot + "report.txt");
    EXPECT_TRUE(foundation::DirectoryExists(state.tempRoot));
    ::Sleep(50); // past the system clock's tick, so that the time stamp moves
    // Stands for an edit made by the opened program, so closing the window finds a changed file
    // and copies it back.
    WriteFileBytes(opened, "changed");
    form->btnClose->Click();
    Settle();
    EXPECT_EQ(state.copiedBack, (std::map<std::string, std::string>{{"report.txt", "changed"}}));
    EXPECT_FALSE(foundation::DirectoryExists(state.tempRoot));
}

// The window is shown before the program is started, so a failed start has to close it again. The
// failure is told by the return value alone, and the log stays empty.
TEST_F(FileExecuteYourSelfGui, AProgramThatCannotStartClosesTheWindowAndLeavesNoFolder)
{
    opens = false;
    state.contents["report.txt"] = "original";
    const IFileSourceRef archive(new TDiskArchive(state, {fsoCopyOut, fsoCopyIn}));
    auto file = std::make_unique<TFile>("\\docs\\");
    file->SetName("report.txt");
    EXPECT_FALSE(ShowFileExecuteYourSelf(archive, "\\docs\\", *file, false));
    Settle();
    EXPECT_FALSE(foundation::DirectoryExists(state.tempRoot));
    // Goes through the open forms of the whole application, since the saved pointer can't tell
    // whether the window is still there.
    for (framework::Form* shown : framework::Screen::Instance().Forms())
        EXPECT_NE(shown->Caption(), "Wait...");
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace commands
