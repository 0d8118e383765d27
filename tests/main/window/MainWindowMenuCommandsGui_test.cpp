// The hot-list and history commands on a real window under Wine: a real Ctrl+H opens the folder
// history and the folder chosen in it opens; the hot list pops up or, as its option says, covers the
// active panel as the tree-view menu; the path label's hook opens it at the mouse.
#include "config/ConfigPaths.h"
#include "config/DirectoryHotlist.h"
#include "config/Histories.h"
#include "controls/HotkeysForDialogs.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewHeader.h"
#include "foundation/PathUtils.h"
#include "foundation/TestFolder.h"
#include "main/commands/IFormCommands.h"
#include "main/window/MainWindow.h"
#include "main/window/TreeViewMenu.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using fileviews::TFileView;
using ::testing_support::TestFolder;

// A trailing delimiter makes no difference: "C:\one\" and "C:\one" count as the same folder.
bool SamePath(const std::string& a, const std::string& b)
{
    return foundation::FileNamesEqual(foundation::StripTrailingDelimiter(a), foundation::StripTrailingDelimiter(b));
}

// Sends one half of a key stroke to the foreground window, so the window under test must be in
// front.
void SendKey(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(INPUT));
}

// Ctrl+`letter` after a while, then the keys one by one, as the system delivers them.
std::thread PressLater(WORD letter, std::vector<WORD> keys)
{
    // The keys come from a second thread because the caller is busy serving messages, or is inside
    // a popup, when they must arrive. Both values are copied, as the parameters are gone by the
    // time the thread wakes. The caller has to join the thread before its std::thread is
    // destroyed, otherwise the process is terminated.
    return std::thread(
        [letter, keys]
        {
            ::Sleep(700);
            // A letter of 0 leaves out the shortcut and sends just the keys, for a menu that the
            // test opens by a command. After a shortcut there is a second pause, in which the menu
            // can open.
            if (letter)
            {
                SendKey(VK_CONTROL, false);
                SendKey(letter, false);
                SendKey(letter, true);
                SendKey(VK_CONTROL, true);
                ::Sleep(700);
            }
            for (WORD key : keys)
            {
                SendKey(key, false);
                SendKey(key, true);
                ::Sleep(150);
            }
        });
}

class MenuCommandsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        // The path is a global of the configuration, so it is kept here and put back in TearDown
        // for the tests that follow.
        m_savedExePath = config::ExePath;
        config::ExePath = "C:\\";
        SetCreateFileViewFunction([](Control& parent, const filesources::IFileSourceRef& source, std::string_view path)
                                  { return &fileviews::CreateColumnsFileView(parent, source, path); });
        for (const char* name : {"one", "two", "three"})
            ASSERT_TRUE(::CreateDirectoryW(rtl::Utf8ToWide(m_folder / name).c_str(), nullptr)) << name;
    }
    void TearDown() override
    {
        // The hook's lambda holds references to locals of the test body, which are gone by now. It
        // is cleared before the window is taken down, so nothing can call it in between.
        TreeViewMenuShownHook() = nullptr;
        // The window holds pointers to the fixture's settings, lists and operations, so it goes
        // while they are still there and before the base class takes its own part down.
        m_window.reset();
        Settle();
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        GuiTestFixture::TearDown();
    }

    TfrmMain& MakeWindow()
    {
        // The environment gets plain pointers to members of the fixture, so tests can change
        // settings, history and hot list after the window exists. Those members are declared
        // before m_window and so outlive it.
        TMainWindowEnvironment environment;
        environment.settings = &settings;
        environment.histories = &histories;
        environment.operations = &m_manager;
        environment.terminate = [] {};
        environment.hotlist = &hotlist;
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->SetBounds(0, 0, 1000, 650);
        m_window->Show();
        ::SetForegroundWindow(m_window->Handle());
        Settle();
        return *m_window;
    }

    // Serves the window until the active panel shows `path` or a few seconds have passed.
    bool ActivePanelReaches(const std::string& path)
    {
        // Messages must be served here, because the keys sent by the other thread are handled on
        // this one. The wait of up to 10 ms ends early when input arrives and keeps the loop from
        // spinning. The view is asked for again each round and may be null.
        const auto deadline = ::GetTickCount64() + 6000;
        while (::GetTickCount64() < deadline)
        {
            if (TFileView* view = m_window->ActiveFrame(); view && SamePath(view->GetCurrentPath(), path))
                return true;
            Application::Instance().ProcessMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return false;
    }

    void AddHotDir(const std::string& path)
    {
        // The name equals the path, which lets the tree-view test find an entry by comparing its
        // caption with the folder's path. The list takes over the entry.
        auto entry = std::make_unique<config::THotDir>();
        entry->kind = config::hdkChangePath;
        entry->name = path;
        entry->path = path;
        hotlist.Add(std::move(entry));
    }

    config::TMainSettings settings;
    config::THistories histories;
    config::TDirectoryHotlist hotlist;
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
    TestFolder m_folder;
};

TEST_F(MenuCommandsGui, CtrlHOpensTheFolderHistoryAndTheFolderChosenOpens)
{
    controls::testing_support::DefaultHotkeysInstalled hotkeys;
    hotkeys.manager.Load("C:\\config\\shortcuts.scf");
    settings.dirHistoryCount = 30;
    TfrmMain& window = MakeWindow();
    // Set after the start, which enters the panels' folders.
    config::THistoryList& folders = histories[config::HistoryKind::Navigation];
    // Removes the folders the start put in, so the positions in the menu are known: one, two,
    // three.
    folders.clear();
    for (const char* name : {"one", "two", "three"})
        folders.push_back({m_folder / name});
    TFileView* active = window.ActiveFrame();
    ASSERT_TRUE(active);
    active->SetFocus();
    Settle();

    // The first Down selects "one", the second "two", and Enter opens it.
    std::thread typing = PressLater('H', {VK_DOWN, VK_DOWN, VK_RETURN});
    const bool opened = ActivePanelReaches(m_folder / "two");
    // Joined before any assertion that could leave the test, since a thread still joinable at that
    // point would end the process.
    typing.join();
    Settle();
    EXPECT_TRUE(opened) << window.ActiveFrame()->GetCurrentPath();
    ASSERT_EQ(window.pmDirHistory->Items().Items().size(), 3u);
}

TEST_F(MenuCommandsGui, TheHotListPopsUpOrCoversTheActivePanelAndTheLabelOpensItAtTheMouse)
{
    AddHotDir(m_folder / "one");
    AddHotDir(m_folder / "two");
    TfrmMain& window = MakeWindow();
    TFileView* active = window.ActiveFrame();
    ASSERT_TRUE(active);

    // The popup: the first entry.
    std::thread typing = PressLater(0, {VK_DOWN, VK_RETURN});
    window.CommandTable().ExecuteCommand("cm_DirHotList", {});
    const bool popupOpened = ActivePanelReaches(m_folder / "one");
    typing.join();
    EXPECT_TRUE(popupOpened) << window.ActiveFrame()->GetCurrentPath();

    // The tree view over the active panel, the entry chosen by its caption.
    Rect bounds;
    std::string choose;
    // `choose` and `bounds` are captured by reference, so one hook serves both calls below: the
    // test sets the caption before each and reads the bounds afterwards. The hook makes the choice
    // itself, so no keys are needed.
    TreeViewMenuShownHook() = [&](TfrmTreeViewMenu& form)
    {
        bounds = form.GetBounds();
        for (const TreeRow& row : form.tvMainMenu->Items().Rows())
            if (row.node->Text() == choose)
                form.tvMainMenu->SetSelected(row.node);
        form.AttemptToExitWithCurrentSelection();
    };
    settings.treeViewMenuUseTVMDirectoryHotlistFMC = true;
    choose = m_folder / "two";
    window.CommandTable().ExecuteCommand("cm_DirHotList", {});
    // Asked again after the command, as opening a folder may have put another view in the panel.
    active = window.ActiveFrame();
    ASSERT_TRUE(active);
    EXPECT_TRUE(SamePath(active->GetCurrentPath(), m_folder / "two")) << active->GetCurrentPath();
    const Point corner = active->ClientToScreen({0, 0});
    // The menu must lie exactly over the panel: its corner in screen coordinates, with the panel's
    // width and height.
    EXPECT_EQ(bounds, Rect::FromBounds(corner.x, corner.y, active->Width(), active->Height()));

    // A double click on the path label asks for it at the mouse, where the double click's option
    // decides the tree view.
    settings.treeViewMenuUseTVMDirectoryHotlistFDC = true;
    ::SetCursorPos(300, 200);
    choose = m_folder / "one";
    // Emptied, so the position checks below cannot pass with the bounds from the menu before.
    bounds = {};
    const auto& hook = fileviews::FileViewHeaderHooks().dirHotList;
    ASSERT_TRUE(hook);
    hook(*active);
    active = window.ActiveFrame();
    EXPECT_TRUE(SamePath(active->GetCurrentPath(), m_folder / "one")) << active->GetCurrentPath();
    EXPECT_EQ(bounds.left, 300);
    EXPECT_EQ(bounds.top, 200);
}

} // namespace
} // namespace mainwindow
