// The main window built in the test process over an operations manager of the test's own: its
// notebooks and accessors, the actions' way into the command table, the caption base, the close
// question, and quitting while file operations run (a real copy and move slowed by an injected
// write: nothing may be left half-copied, and the program ends only after the operations did).
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "controls/DialogScript.h"
#include "controls/FakeOperation.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceOperationUI.h"
#include "filesources/OperationsManager.h"
#include "filesources/filesystem/CopyEngineTestSupport.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/ViewTestSupport.h"
#include "foundation/FileClipboard.h"
#include "foundation/TestFolder.h"
#include "main/commands/IFormCommands.h"
#include "main/commands/MainActions.h"
#include "main/commands/MainCommands.h"
#include "main/startup/CommandLine.h"
#include "main/startup/VersionInfo.h"
#include "main/window/MainWindow.h"
#include "main/window/RecordingCommands.h"
#include "platform/framework/Actions.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/StringList.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using controls::TfrmMsg;
using controls::testing_support::DialogScript;
using fileviews::TFileView;
using ::testing_support::ReadFileBytes;
using ::testing_support::TestFolder;
using ::testing_support::WriteFileBytes;
using TFakeCopy = controls::progress_testing::TFakeOperation<filesources::TFileSourceCopyOperationStatistics>;

const std::string kOperationsActive = "Some file operations have not yet finished. Closing Ravlen may result in "
                                      "data loss.\r\nAre you sure you want to quit?";
const std::string kQuit = "Are you sure you want to quit?";

using testing_support::TRecordingCommands;

// A headless view that a new tab can copy.
class TCloneableView : public fileviewstest::THeadlessView
{
public:
    using THeadlessView::THeadlessView;
    TFileView& Clone(Control& newParent) const override
    {
        return CreateClone<TCloneableView>(newParent, *this, ViewFlags());
    }
};

// Answers the box as a click on the button standing for `answer` does.
void Answer(TfrmMsg& box, filesources::TMyMsgButton answer)
{
    framework::Button* button = controls::testing_support::ButtonOf(box, answer);
    ASSERT_TRUE(button) << box.lblMsg->Caption();
    box.ButtonClick(button->Tag());
}

// The copy engine's writes take a while and wait for the test's permission, so that a copy is still
// running, at a place the test chose, when the window closes.
struct TSlowWrites
{
    static bool Write(HANDLE handle, const void* buffer, uint32_t size, uint32_t& written)
    {
        while (writes >= allowed)
            ::Sleep(2);
        ::Sleep(10);
        const bool done = filesources::DefaultFileSystemCalls().FileWrite(handle, buffer, size, written);
        ++writes;
        return done;
    }
    // A move across volumes: the rename fails, the file is copied and its source deleted.
    static bool NoRename(std::string_view, std::string_view)
    {
        ::SetLastError(ERROR_NOT_SAME_DEVICE);
        return false;
    }
    static inline std::atomic<int> writes{0};
    static inline std::atomic<int> allowed{0};
};

class MainWindowGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        // The default tab shows the program's folder: this test's.
        m_savedExePath = config::ExePath;
        wchar_t self[MAX_PATH];
        std::wstring folder(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
        config::ExePath = ::testing_support::Narrow(folder.substr(0, folder.find_last_of(L'\\') + 1));
        SetCreateFileViewFunction(
            [this](Control& parent, const filesources::IFileSourceRef& source, std::string_view path) -> TFileView*
            {
                if (!makeViews)
                    return nullptr;
                return &TFileView::CreateNew<TCloneableView>(parent, source, path);
            });
    }
    void TearDown() override
    {
        // Whatever a test left running ends before the next one.
        m_manager.StopAll();
        EXPECT_TRUE(PumpUntil([this] { return m_manager.GetOperationsCount() == 0; }, 20));
        m_window.reset();
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        GuiTestFixture::TearDown();
    }

    TfrmMain& MakeWindow()
    {
        TMainWindowEnvironment environment;
        environment.settings = &settings;
        environment.operations = &m_manager;
        environment.saveMainState = [this]
        {
            ++saves;
            operationsWhenSaved = m_manager.GetOperationsCount();
            if (savedInto)
                savedInto->push_back("save");
        };
        environment.terminate = [this] { ++terminations; };
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        // The window routes the application's exceptions to the error dialog; the fixture counts them.
        Application::Instance().onException = [this](std::exception_ptr) { ++m_exceptions; };
        return *m_window;
    }

    filesources::TOperationHandle AddFakeOperation()
    {
        auto operation = std::make_unique<TFakeCopy>(filesources::fsoCopy);
        operation->AddUserInterface(&m_questions);
        m_fake = operation.get();
        return m_manager.AddOperation(std::move(operation), false);
    }

    // Closes the window as its close box does, answering the question that comes with `answer`.
    void CloseAnswering(const std::string& question, filesources::TMyMsgButton answer)
    {
        DialogScript script;
        script.OnBox(question, [answer](TfrmMsg& box) { Answer(box, answer); });
        script.Start();
        m_window->Close();
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    }

    config::TMainSettings settings;
    bool makeViews = true;
    int saves = 0;
    int operationsWhenSaved = -1;
    int terminations = 0;
    std::vector<std::string>* savedInto = nullptr;
    filesources::TFileSourceOperationMessageBoxesUI m_questions;
    filesources::TOperationsManager m_manager;
    TFakeCopy* m_fake = nullptr;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

TEST_F(MainWindowGui, BothNotebooksHoldAPageAndTheAccessorsFollowTheSelectedPanel)
{
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(window.LeftNotebook && window.RightNotebook);
    EXPECT_EQ(window.LeftNotebook->PageCount(), 1);
    EXPECT_EQ(window.RightNotebook->PageCount(), 1);
    EXPECT_EQ(window.LeftNotebook->NotebookSide, 0);
    EXPECT_EQ(window.RightNotebook->NotebookSide, 1);
    TFileView* left = window.FrameLeft();
    TFileView* right = window.FrameRight();
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    EXPECT_EQ(window.SelectedPanel, 0);

    struct Case
    {
        int32_t panel;
        TFileView* active;
        TFileView* other;
        fileviews::TFileViewNotebook* activeNotebook;
    };
    for (const Case& c : {Case{0, left, right, window.LeftNotebook}, Case{1, right, left, window.RightNotebook}})
    {
        window.SelectedPanel = c.panel;
        EXPECT_EQ(window.ActiveFrame(), c.active) << c.panel;
        EXPECT_EQ(window.NotActiveFrame(), c.other) << c.panel;
        EXPECT_EQ(window.ActiveNotebook(), c.activeNotebook) << c.panel;
        EXPECT_NE(window.NotActiveNotebook(), c.activeNotebook) << c.panel;
        // The commands see the same panels.
        EXPECT_EQ(window.Commands().MainWindow().ActiveFrame().GetFileSource(), c.active->GetFileSource());
    }
    window.SelectedPanel = 2;
    EXPECT_THROW(window.ActiveFrame(), std::logic_error);
    EXPECT_THROW(window.ActiveNotebook(), std::logic_error);
    window.SelectedPanel = 0;

    std::vector<TFileView*> visited;
    window.ForEachView([&](TFileView& view) { visited.push_back(&view); });
    EXPECT_EQ(visited, (std::vector<TFileView*>{left, right}));
    rtl::TStringList paths;
    paths.Add("stale");
    window.CollectOpenedPaths(paths);
    EXPECT_EQ(paths.Count(), 2);
    // The default tab shows the local file system at the program's folder.
    for (TFileView* view : {left, right})
    {
        EXPECT_TRUE(view->GetFileSource()->IsClass<filesources::TFileSystemFileSource>());
        EXPECT_EQ(view->GetCurrentPath(), config::ExePath);
    }

    // A view that becomes active makes its panel the selected one.
    right->SetActive(true);
    EXPECT_EQ(window.SelectedPanel, 1);
    left->SetActive(true);
    EXPECT_EQ(window.SelectedPanel, 0);
}

// The file clipboard is the window's: its files are owned by the window, and a paste it cannot read
// goes to the active panel's folder; with the window gone the clipboard has no owner again.
TEST_F(MainWindowGui, TheFileClipboardBelongsToTheWindowAndItsActivePanel)
{
    TestFolder folder;
    WriteFileBytes(folder / "a.txt", "a");
    {
        TfrmMain& window = MakeWindow();
        window.FrameRight()->SetActive(true);
        window.FrameRight()->SetCurrentPath(folder.Path());
        ASSERT_NE(window.FrameRight()->GetCurrentPath(), window.FrameLeft()->GetCurrentPath());
        ASSERT_TRUE(foundation::CopyFilesToClipboard({folder / "a.txt"}));
        EXPECT_EQ(::GetClipboardOwner(), window.Handle());
        const foundation::TFileClipboardHooks hooks = foundation::FileClipboardHooks();
        ASSERT_TRUE(hooks.activePanelFolder);
        EXPECT_EQ(hooks.activePanelFolder(), window.FrameRight()->GetCurrentPath());
        window.FrameLeft()->SetActive(true);
        EXPECT_EQ(hooks.activePanelFolder(), window.FrameLeft()->GetCurrentPath());
    }
    m_window.reset();
    EXPECT_FALSE(foundation::FileClipboardHooks().ownerWindow);
    foundation::ClearClipboard();
}

// The commands' tab helpers work on the window's notebooks and pages.
TEST_F(MainWindowGui, CommandsReachTheNotebooksAndPagesOfBothPanels)
{
    TfrmMain& window = MakeWindow();
    commands::TMainCommands& commands = window.Commands();
    commands::IMainWindow& target = commands.MainWindow();
    commands::IMainNotebook* active = target.ActiveNotebook();
    commands::IMainNotebook* other = target.NotActiveNotebook();
    ASSERT_TRUE(active && other);
    EXPECT_EQ(active->PageCount(), 1);
    EXPECT_EQ(active->ActivePageIndex(), 0);
    EXPECT_EQ(active->GetPage(1), nullptr);
    commands::IMainFileViewPage* page = active->ActivePage();
    ASSERT_TRUE(page && page->FileView());
    EXPECT_EQ(page->FileView()->GetCurrentPath(), config::ExePath);
    EXPECT_EQ(target.ActiveFrame().NotebookPage(), page);

    commands.DoNewTab(*active);
    ASSERT_EQ(window.LeftNotebook->PageCount(), 2);
    EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 1);
    TFileView* clone = window.FrameLeft();
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, window.LeftNotebook->GetFileViewOnPage(0));
    EXPECT_EQ(clone->GetCurrentPath(), config::ExePath);
    // The copy has the window's handlers: activating it selects its panel.
    window.SelectedPanel = 1;
    clone->SetActive(true);
    EXPECT_EQ(window.SelectedPanel, 0);

    commands::IMainFileViewPage* second = active->GetPage(1);
    ASSERT_TRUE(second);
    second->SetPermanentTitle("Mine");
    EXPECT_EQ(second->PermanentTitle(), "Mine");
    EXPECT_EQ(second->CurrentTitle(), "Mine");
    EXPECT_EQ(window.LeftNotebook->GetPage(1)->OwnTitle, "Mine");
    second->SetLockState(commands::TTabLockState::PathLocked);
    EXPECT_EQ(second->LockState(), commands::TTabLockState::PathLocked);
    EXPECT_EQ(second->LockPath(), config::ExePath);

    // The other panel's page takes a copy of the active view.
    TFileView* before = window.FrameRight();
    commands.DoCopyViewIntoNotebook(target.ActiveFrame(), *other);
    EXPECT_EQ(window.RightNotebook->PageCount(), 1);
    ASSERT_TRUE(window.FrameRight());
    EXPECT_NE(window.FrameRight(), before);
    EXPECT_EQ(window.FrameRight()->GetCurrentPath(), config::ExePath);
}

TEST_F(MainWindowGui, PagesWithoutAViewGiveNoFramesAndEmptyPanelsToTheCommands)
{
    makeViews = false;
    TfrmMain& window = MakeWindow();
    EXPECT_EQ(window.LeftNotebook->PageCount(), 1);
    EXPECT_EQ(window.FrameLeft(), nullptr);
    EXPECT_EQ(window.ActiveFrame(), nullptr);
    EXPECT_EQ(window.NotActiveFrame(), nullptr);
    int views = 0;
    window.ForEachView([&](TFileView&) { ++views; });
    EXPECT_EQ(views, 0);
    commands::IMainFileView& active = window.Commands().MainWindow().ActiveFrame();
    EXPECT_FALSE(active.GetFileSource());
    EXPECT_EQ(active.GetCurrentPath(), "");
    EXPECT_EQ(active.CloneActiveFile(), nullptr);
    EXPECT_EQ(active.CloneSelectedOrActiveFiles()->GetCount(), 0);
    EXPECT_FALSE(active.CanFocus());
    active.SetCurrentPath("C:\\");
    active.ChooseFileSource("C:\\");
    EXPECT_EQ(active.NotebookPage(), nullptr);
    commands::IMainNotebook* notebook = window.Commands().MainWindow().ActiveNotebook();
    ASSERT_TRUE(notebook);
    ASSERT_TRUE(notebook->ActivePage());
    EXPECT_EQ(notebook->ActivePage()->FileView(), nullptr);
    window.Commands().DoNewTab(*notebook);
    EXPECT_EQ(window.LeftNotebook->PageCount(), 1);
    window.Show();
    // The after-show step finds no view to focus.
    PumpUntil([] { return false; }, 1);
    window.Hide();
}

TEST_F(MainWindowGui, EveryActionRunsItsCommandThroughTheCommandTable)
{
    TfrmMain& window = MakeWindow();
    TRecordingCommands table;
    window.SetCommandTable(&table);
    ASSERT_EQ(window.actionLst->Actions().size(), commands::MainActions().size());
    EXPECT_EQ(window.actionLst->Actions().size(), 216u);

    Action* copy = window.actionLst->Find("actCopy");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->Enabled());
    copy->Execute();
    EXPECT_EQ(table.ran, (std::vector<std::string>{"cm_Copy"}));

    table.ran.clear();
    std::vector<std::string> expected;
    for (Action* action : window.actionLst->Actions())
    {
        expected.push_back("cm_" + action->Name().substr(3));
        ASSERT_TRUE(action->onExecute) << action->Name();
        action->onExecute(*action);
    }
    EXPECT_EQ(table.ran, expected);

    // The function keys run theirs.
    table.ran.clear();
    window.btnF5->onClick(*window.btnF5);
    window.btnF7->onClick(*window.btnF7);
    EXPECT_EQ(table.ran, (std::vector<std::string>{"cm_Copy", "cm_MakeDir"}));
    EXPECT_EQ(FunctionButtons[2].caption, "Copy");
    EXPECT_EQ(window.btnF5->Caption(), "Copy");

    // Without the recording table the window's own runs the command by name.
    window.SetCommandTable(nullptr);
    EXPECT_EQ(window.Commands().ExecuteCommand("cm_NoSuchCommand", {}), commands::cerNotFound);
}

TEST_F(MainWindowGui, CaptionBaseNamesTheServerAndTheVersionNumber)
{
    const std::string savedVersion = startup::VersionNumber;
    startup::VersionNumber = "1.2.3 beta";
    std::strcpy(startup::CommandLineParams.ServerName, "work");
    TfrmMain& window = MakeWindow();
    EXPECT_EQ(window.MainTitle, "Velmora [work] 1.2.3");
    EXPECT_TRUE(window.Caption().starts_with(window.MainTitle)) << window.Caption();
    m_window.reset();
    startup::CommandLineParams.ServerName[0] = '\0';
    EXPECT_EQ(MakeWindow().MainTitle, "Velmora 1.2.3");
    startup::VersionNumber = savedVersion;
}

TEST_F(MainWindowGui, CloseQuestionAsksForRunningOperationsAndForTheQuitSetting)
{
    struct Case
    {
        bool operation;
        bool confirmQuit;
        const std::string* question; // null: nothing is asked
        filesources::TMyMsgButton answer;
        bool closes;
    };
    const Case cases[] = {
        {true, false, &kOperationsActive, filesources::msmbNo, false},
        {true, true, &kOperationsActive, filesources::msmbNo, false},
        {true, false, &kOperationsActive, filesources::msmbYes, true},
        {false, true, &kQuit, filesources::msmbNo, false},
        {false, true, &kQuit, filesources::msmbYes, true},
        {false, false, nullptr, filesources::msmbNone, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.operation << c.confirmQuit << c.answer);
        settings.confirmQuit = c.confirmQuit;
        TfrmMain& window = MakeWindow();
        if (c.operation)
            AddFakeOperation();
        DialogScript script;
        std::vector<std::string> asked;
        script.Then(
            [&]
            {
                if (TfrmMsg* box = controls::testing_support::OpenForm<TfrmMsg>())
                {
                    asked.push_back(box->lblMsg->Caption());
                    asked.push_back(box->Caption());
                    Answer(*box, c.answer);
                }
                return true;
            });
        if (c.question)
            script.Start();
        bool canClose = !c.closes;
        window.FormCloseQuery(canClose);
        EXPECT_EQ(canClose, c.closes);
        if (c.question)
        {
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[0], *c.question);
            // The quit question has no caption of its own: the box shows the application's title.
            EXPECT_EQ(asked[1], c.operation ? "File operations active" : Application::Instance().Title());
        }
        EXPECT_EQ(m_manager.GetOperationsCount(), c.operation ? 1 : 0);
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(terminations, 0);
        m_manager.StopAll();
        ASSERT_TRUE(PumpUntil([this] { return m_manager.GetOperationsCount() == 0; }));
        m_window.reset();
    }
}

TEST_F(MainWindowGui, CloseWithNothingRunningClosesDuplicateTabsThenSavesAndEnds)
{
    struct Case
    {
        int32_t tabsOptions;
        bool save;
        std::vector<std::string> ran;
        int saves;
    };
    const Case cases[] = {
        {0x800, true, {"cm_CloseDuplicateTabs LeftTabs", "cm_CloseDuplicateTabs RightTabs", "save"}, 1},
        {0xD311, true, {"save"}, 1},
        {0xD311, false, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tabsOptions);
        settings.tabsOptions = c.tabsOptions;
        settings.configurationSave = c.save;
        saves = 0;
        terminations = 0;
        TfrmMain& window = MakeWindow();
        TRecordingCommands table;
        window.SetCommandTable(&table);
        savedInto = &table.ran;
        window.Close();
        savedInto = nullptr;
        EXPECT_EQ(table.ran, c.ran);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(terminations, 1);
        m_window.reset();
    }
}

TEST_F(MainWindowGui, NoToFileOperationsActiveKeepsTheWindowAndTheOperation)
{
    TfrmMain& window = MakeWindow();
    window.Show();
    AddFakeOperation();
    CloseAnswering(kOperationsActive, filesources::msmbNo);
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(m_manager.GetOperationsCount(), 1);
    EXPECT_FALSE(window.WaitingForOperations());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(terminations, 0);
    window.Hide();
}

// A question on screen while the user quits is answered, and its operation ends before the program.
TEST_F(MainWindowGui, YesEndsOperationsWithAQuestionOnScreenBeforeSavingAndEnding)
{
    TfrmMain& window = MakeWindow();
    window.Show();
    AddFakeOperation();
    m_fake->ask = true;
    // The window is closed from inside the operation's question, as a click on its close box would.
    DialogScript script;
    script.OnBox("Go on?", [&window](TfrmMsg&) { ::PostMessageW(window.Handle(), WM_CLOSE, 0, 0); })
        .OnBox(kOperationsActive, [](TfrmMsg& box) { Answer(box, filesources::msmbYes); });
    script.Start();
    ASSERT_TRUE(PumpUntil([this] { return terminations > 0; }, 20));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(m_manager.GetOperationsCount(), 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(operationsWhenSaved, 0);
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(controls::testing_support::OpenForm<TfrmMsg>());
    // A second close while ending asks nothing again.
    bool canClose = true;
    window.FormCloseQuery(canClose);
    window.Hide();
}

class MainWindowQuitGui : public MainWindowGui
{
protected:
    void SetUp() override
    {
        MainWindowGui::SetUp();
        TSlowWrites::writes = 0;
        TSlowWrites::allowed = 0;
        filesources::FileSystemCalls().FileWrite = &TSlowWrites::Write;
        filesources::FileSystemCalls().RenameFile = &TSlowWrites::NoRename;
        // Our own loop of reads and writes, not the system's copy.
        filesources::FileSystemCalls().FileCopy = nullptr;
        ::CreateDirectoryW(::testing_support::Wide(m_source).c_str(), nullptr);
        ::CreateDirectoryW(::testing_support::Wide(m_target).c_str(), nullptr);
    }
    // A file of `size` bytes whose every byte tells where it is.
    static std::string Content(size_t size, char seed)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(seed + i * 7 + i / 4096);
        return bytes;
    }

    copyenginetest::TRestoreCalls m_restore;
    TestFolder m_folder;
    // Made by SetUp.
    const std::string m_source = m_folder / "src\\";
    const std::string m_target = m_folder / "dst\\";
};

TEST_F(MainWindowQuitGui, YesStopsASlowCopyLeavingNoPartialTargetAndTheSourceIntact)
{
    const std::string& source = m_source;
    const std::string& target = m_target;
    const std::string bytes = Content(6 << 20, 'a');
    WriteFileBytes(source + "big.bin", bytes);

    TfrmMain& window = MakeWindow();
    window.Show();
    m_manager.AddOperation(copyenginetest::MakeCopy(source, {"big.bin"}, target), false);
    TSlowWrites::allowed = 2;
    ASSERT_TRUE(PumpUntil([] { return TSlowWrites::writes == 2; }, 20));

    CloseAnswering(kOperationsActive, filesources::msmbNo);
    EXPECT_EQ(m_manager.GetOperationsCount(), 1);
    TSlowWrites::allowed = 4;
    ASSERT_TRUE(PumpUntil([] { return TSlowWrites::writes == 4; }, 20)) << "the copy goes on";
    EXPECT_EQ(terminations, 0);

    // Stopped while the fifth write waits; from then on the writes may run as they come.
    CloseAnswering(kOperationsActive, filesources::msmbYes);
    TSlowWrites::allowed = 1000;
    ASSERT_TRUE(PumpUntil([this] { return terminations > 0; }, 20));
    EXPECT_EQ(m_manager.GetOperationsCount(), 0);
    EXPECT_EQ(operationsWhenSaved, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_LT(TSlowWrites::writes, 12) << "the copy was not stopped";
    EXPECT_EQ(::testing_support::ListFolder(target), std::vector<std::string>{}) << "a partial target is left";
    EXPECT_EQ(ReadFileBytes(source + "big.bin"), bytes);
    window.Hide();
}

TEST_F(MainWindowQuitGui, YesStopsASlowMoveLeavingEverySourceWholeOrCompletelyCopied)
{
    const std::string& source = m_source;
    const std::string& target = m_target;
    const std::vector<std::string> names{"one.bin", "two.bin", "three.bin"};
    std::vector<std::string> contents;
    for (size_t i = 0; i < names.size(); ++i)
    {
        contents.push_back(Content(3 << 19, static_cast<char>('a' + i)));
        WriteFileBytes(source + names[i], contents.back());
    }

    TfrmMain& window = MakeWindow();
    window.Show();
    m_manager.AddOperation(copyenginetest::MakeMove(source, names, target), false);
    // Three writes a file: stopped inside the second one.
    TSlowWrites::allowed = 4;
    ASSERT_TRUE(PumpUntil([] { return TSlowWrites::writes == 4; }, 20));
    CloseAnswering(kOperationsActive, filesources::msmbYes);
    TSlowWrites::allowed = 1000;
    ASSERT_TRUE(PumpUntil([this] { return terminations > 0; }, 20));
    EXPECT_EQ(m_manager.GetOperationsCount(), 0);
    EXPECT_EQ(operationsWhenSaved, 0);

    int moved = 0;
    for (size_t i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        const std::string left = ReadFileBytes(source + names[i]);
        const std::string arrived = ReadFileBytes(target + names[i]);
        if (arrived == "<missing>")
            EXPECT_EQ(left, contents[i]) << "the source is damaged";
        else
        {
            EXPECT_EQ(arrived, contents[i]) << "a partial target is left";
            moved += left == "<missing>";
        }
    }
    EXPECT_EQ(moved, 1) << "stopped in the second file";
    window.Hide();
}

// A log-off while the window waits for the stopped operations asks nothing again; the end of the
// session waits for them.
TEST_F(MainWindowQuitGui, LogOffWhileQuittingIsAllowedAndItsEndWaitsForTheCopy)
{
    const std::string& source = m_source;
    const std::string& target = m_target;
    const std::string bytes = Content(3 << 20, 'x');
    WriteFileBytes(source + "big.bin", bytes);

    TfrmMain& window = MakeWindow();
    window.Show();
    m_manager.AddOperation(copyenginetest::MakeCopy(source, {"big.bin"}, target), false);
    TSlowWrites::allowed = 1;
    ASSERT_TRUE(PumpUntil([] { return TSlowWrites::writes == 1; }, 20));
    // The copy holds on its second write: the window waits.
    CloseAnswering(kOperationsActive, filesources::msmbYes);
    EXPECT_TRUE(window.WaitingForOperations());
    EXPECT_EQ(terminations, 0);

    EXPECT_TRUE(Application::Instance().QueryEndSession());
    EXPECT_FALSE(controls::testing_support::OpenForm<TfrmMsg>());
    std::thread release(
        []
        {
            ::Sleep(300);
            TSlowWrites::allowed = 1000;
        });
    Application::Instance().EndSession();
    release.join();
    EXPECT_EQ(m_manager.GetOperationsCount(), 0);
    EXPECT_EQ(operationsWhenSaved, 0);
    EXPECT_EQ(saves, 1);
    // Once, although the window's own wait ended too.
    PumpUntil([] { return false; }, 1);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(::testing_support::ListFolder(target), std::vector<std::string>{}) << "a partial target is left";
    EXPECT_EQ(ReadFileBytes(source + "big.bin"), bytes);
    window.Hide();
}

// The end of the session does not return before the stopped operations have ended: the process may
// be ended right after.
TEST_F(MainWindowGui, EndOfSessionStopsTheOperationsAndWaitsBeforeSavingAndEnding)
{
    TfrmMain& window = MakeWindow();
    window.Show();
    AddFakeOperation();
    DialogScript script;
    script.OnBox(kOperationsActive, [](TfrmMsg& box) { Answer(box, filesources::msmbNo); });
    script.Start();
    EXPECT_FALSE(Application::Instance().QueryEndSession());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(m_manager.GetOperationsCount(), 1);

    Application::Instance().EndSession();
    EXPECT_EQ(m_manager.GetOperationsCount(), 0);
    EXPECT_EQ(operationsWhenSaved, 0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(terminations, 1);
    window.Hide();
}

} // namespace
} // namespace mainwindow
