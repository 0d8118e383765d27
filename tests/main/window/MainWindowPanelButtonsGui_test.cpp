// The panels' buttons and the folder tree under Wine, driven by real mouse input: a middle click on a
// drive button opens the drive in a new tab and leaves the old one, the tools-row buttons move their
// panel, the drive bars stay equally wide beside the middle tool bar, and the folder tree follows the
// active panel, sorts and hides folders as the panels' settings say, and opens the folder clicked.
#include "config/ConfigKeys.h"
#include "config/ConfigPaths.h"
#include "config/DirectoryHotlist.h"
#include "config/Histories.h"
#include "controls/ShowMsg.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/OperationsManager.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "foundation/PathUtils.h"
#include "foundation/TestFolder.h"
#include "foundation/UserFolders.h"
#include "main/commands/MainWindowServices.h"
#include "main/drives/DrivesList.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/window/MainWindow.h"
#include "platform/framework/GuiTestFixture.h"
#include "platform/framework/Menus.h"
#include "platform/framework/ShellTreeView.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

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

// Both sides lose their trailing delimiter first, so a folder written "a\" equals one written "a".
// Views report their path with the delimiter, while the tests build theirs without it.
bool SamePath(const std::string& a, const std::string& b)
{
    return foundation::FileNamesEqual(foundation::StripTrailingDelimiter(a), foundation::StripTrailingDelimiter(b));
}

// CreateDirectoryW makes the last level only and fails if the folder is there already, so the
// parent must exist and the name must be new. A failing ASSERT leaves this helper, not the test
// that called it.
void MakeFolder(const std::string& path, bool hidden = false)
{
    const std::wstring wide = rtl::Utf8ToWide(path);
    ASSERT_TRUE(::CreateDirectoryW(wide.c_str(), nullptr)) << path;
    if (hidden)
    {
        ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    }
}

// The cursor moves to the point, then the button goes down and up, as the system delivers it.
void SendClick(Point screen, DWORD downFlag, DWORD upFlag)
{
    ::SetCursorPos(screen.x, screen.y);
    // Press and release go in one call, so no other input falls between them. Nothing is pumped
    // here: the click takes effect when the caller runs Settle.
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = downFlag;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = upFlag;
    ::SendInput(2, inputs, sizeof(INPUT));
}

// Gives screen coordinates, as SendClick needs them. It is worked out at the time of the call, so
// it has to be asked for again after a layout change.
Point CentreOf(const Control& control)
{
    return control.ClientToScreen({control.Width() / 2, control.Height() / 2});
}

// Lists the direct children in the order of the tree. Callers expand the node first, so that its
// children have been read.
std::vector<std::string> ChildNames(const TreeNode& node)
{
    std::vector<std::string> names;
    for (int i = 0; i < node.Count(); ++i)
        names.push_back(node.Item(i).Text());
    return names;
}

// Fixture for a real window with settings, a hot list and an operations manager of its own. Tests
// change the settings or the hot list before MakeWindow when the window has to start with them.
class PanelButtonsGui : public framework::testing_support::GuiTestFixture
{
protected:
    void SetUp() override
    {
        GuiTestFixture::SetUp();
        controls::InstallDialogs();
        // The path and the two view hooks set below are process-wide, so TearDown restores the one
        // and clears the others.
        m_savedExePath = config::ExePath;
        config::ExePath = "C:\\";
        // Columns views, which a new tab can copy.
        fileviews::SetInitialBackupViewClass(fileviews::TFileViewClass::Of<fileviews::TColumnsFileView>());
        SetCreateFileViewFunction([](Control& parent, const filesources::IFileSourceRef& source, std::string_view path)
                                  { return &fileviews::CreateColumnsFileView(parent, source, path); });
    }
    void TearDown() override
    {
        // The window is destroyed before the hooks are cleared, and the Settle after it lets run
        // what its destruction has left in the queue.
        m_window.reset();
        Settle();
        SetCreateFileViewFunction({});
        fileviews::SetInitialBackupViewClass({});
        config::ExePath = m_savedExePath;
        GuiTestFixture::TearDown();
    }

    TfrmMain& MakeWindow()
    {
        TMainWindowEnvironment environment;
        // These members are passed by address and have to outlive the window. A setting changed
        // later reaches it, in some cases after an update call such as UpdateShellTree.
        environment.settings = &settings;
        environment.operations = &m_manager;
        environment.terminate = [] {};
        environment.hotlist = &hotlist;
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->SetBounds(0, 0, 1000, 650);
        m_window->Show();
        ::SetForegroundWindow(m_window->Handle());
        // Lets the window be drawn and come to the front before a test sends input, which goes to
        // whatever window lies under the cursor.
        Settle();
        return *m_window;
    }

    static void Navigate(TFileView& view, const std::string& path)
    {
        filesources::ChooseFileSystemFileSource(view, path);
        // The path is checked without pumping, so the change must be complete when the call
        // returns. On a failure the message shows where the view really is.
        ASSERT_TRUE(SamePath(view.GetCurrentPath(), path)) << view.GetCurrentPath();
    }

    config::TMainSettings settings;
    config::TDirectoryHotlist hotlist;
    filesources::TOperationsManager m_manager;
    // Declared after the settings, the hot list and the manager, so it is also destroyed before
    // them if TearDown has not already done it.
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
    TestFolder m_folder;
};

TEST_F(PanelButtonsGui, AMiddleClickOnADriveButtonOpensTheDriveInANewTab)
{
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(window.DrivesList);
    // Stays at -1 when no such drive is listed, and the ASSERT below then stops the test before
    // the index is used on a bar.
    int z = -1;
    for (int i = 0; i < window.DrivesList->GetCount(); ++i)
        if (window.DrivesList->GetItem(i)->Path == "z:\\")
            z = i;
    ASSERT_GE(z, 0);
    for (bool left : {true, false})
    {
        SCOPED_TRACE(left ? "left bar" : "right bar");
        fileviews::TFileViewNotebook& notebook = left ? *window.LeftNotebook : *window.RightNotebook;
        // Kept to show that the middle click leaves this view alone: it must differ from the one
        // opened and still show its folder at the end.
        TFileView* old = left ? window.FrameLeft() : window.FrameRight();
        ASSERT_TRUE(old);
        Navigate(*old, m_folder.Path());
        const int pages = notebook.PageCount();
        toolbar::TLUXToolBar& bar = left ? *window.dskLeft : *window.dskRight;
        // The index found in the drives list is used for the bar as well, since the drive buttons
        // stand first and in the order of the list.
        ASSERT_GT(bar.ButtonCount(), z);
        SendClick(CentreOf(*bar.GetButton(z)), MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
        Settle();

        ASSERT_EQ(notebook.PageCount(), pages + 1);
        // With one tab before the click, pages is 1: the count becomes 2 and the new tab, which is
        // also the active one, has index 1.
        EXPECT_EQ(notebook.ActivePageIndex(), pages);
        TFileView* opened = left ? window.FrameLeft() : window.FrameRight();
        ASSERT_TRUE(opened);
        EXPECT_NE(opened, old);
        // Compares the root alone, as the new tab may open in some folder of the drive and not at
        // its top.
        EXPECT_TRUE(foundation::FileNamesEqual(foundation::DriveRootOf(opened->GetCurrentPath()), "Z:\\"))
            << opened->GetCurrentPath();
        EXPECT_TRUE(SamePath(old->GetCurrentPath(), m_folder.Path())) << old->GetCurrentPath();
    }
}

// Pixels of that colour on the screen inside the control.
int ScreenPixelsOf(const Control& control, COLORREF colour)
{
    const Point origin = control.ClientToScreen({0, 0});
    // A device context for the whole screen, so what counts is what can really be seen. A window
    // lying over the control would change the result, and the window has to be painted before.
    HDC screen = ::GetDC(nullptr);
    int count = 0;
    // Asks the screen for each pixel singly: a button of 24 by 24 takes 576 calls, which is
    // bearable for small controls.
    for (int y = 0; y < control.Height(); ++y)
        for (int x = 0; x < control.Width(); ++x)
            count += ::GetPixel(screen, origin.x + x, origin.y + y) == colour;
    ::ReleaseDC(nullptr, screen);
    return count;
}

// A mapped network drive's icon is asked of the shell off the main thread, since its server may be slow:
// the buttons show it once it has come, through the main thread; one that comes after the window has
// gone goes nowhere.
TEST_F(PanelButtonsGui, ANetworkDrivesOwnIconReachesItsButtonsFromTheLoader)
{
    // Adds a single network drive to the list without any real mapping. It is mounted and has its
    // medium, and its name "N" is what the buttons are found by below.
    drives::SetPortableDevicesLister(
        [](bool)
        {
            std::vector<std::unique_ptr<foundation::TDrive>> list;
            auto drive = std::make_unique<foundation::TDrive>();
            drive->DriveType = foundation::dtNetwork;
            drive->Path = "N:\\";
            drive->DisplayName = "N";
            drive->Mounted = drive->MediaPresent = true;
            list.push_back(std::move(drive));
            return list;
        });
    // One recorded question to the loader. Nothing is answered while it is being asked, so the
    // test decides when the icon comes and whether the window still exists then.
    struct Request
    {
        std::string path;
        int size;
        TfrmMain::TNetworkDriveIconDelivery deliver;
        const void* owner;
    };
    std::vector<Request> requests;
    // Must be in place before the window is made, which asks for the icon while it starts. It
    // writes to a local vector and so has to be removed before the test ends.
    TfrmMain::SetNetworkDriveIconLoader(
        [&requests](const foundation::TDrive& drive, int size, Color, TfrmMain::TNetworkDriveIconDelivery deliver,
                    const void* owner) {
            requests.push_back({drive.Path, size, std::move(deliver), owner});
        });
    // The icon arrives from a thread of its own, as the shell's answer does.
    const auto deliverFromAThread = [](Request& request, bool& onMainThread)
    {
        // The thread is joined at once, which keeps the references it captures valid. On return
        // the delivery is only queued; it runs in the next Settle.
        std::thread(
            [&request, &onMainThread]
            {
                auto icon = std::make_unique<Bitmap>(request.size, request.size);
                // A plain red, so that the icon can be told from the rest of the button by
                // counting pixels.
                icon->Clear(RGB(255, 0, 0));
                foundation::TDrive drive;
                drive.Path = request.path;
                // Holding the bitmap in a shared_ptr keeps the lambda copyable, which a captured
                // unique_ptr would not.
                rtl::Queue(
                    [&request, &onMainThread, drive, icon = std::shared_ptr<Bitmap>(std::move(icon))]() mutable
                    {
                        // Noted inside the queued call, since the thread that runs it is what the
                        // test wants to know.
                        onMainThread = rtl::IsMainThread();
                        // The bitmap is moved out of the shared one, so this call can deliver it
                        // once.
                        request.deliver(drive, std::make_unique<Bitmap>(std::move(*icon)));
                    },
                    request.owner);
            })
            .join();
    };

    settings.layoutDriveBar2 = true;
    TfrmMain& window = MakeWindow();
    // One question for one drive, although two bars show it: the answer has to reach both.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "N:\\");
    toolbar::TLUXToolBar* bars[] = {window.dskLeft, window.dskRight};
    std::vector<toolbar::TLUXToolButton*> buttons;
    for (toolbar::TLUXToolBar* bar : bars)
        for (int i = 0; i < bar->ButtonCount(); ++i)
            if (bar->GetButton(i)->Caption() == "N")
                buttons.push_back(bar->GetButton(i));
    // One button on each bar. A missing one would otherwise go unnoticed in the loops below.
    ASSERT_EQ(buttons.size(), 2u);
    // Checked before the delivery, so that red found later can only have come with the icon.
    for (toolbar::TLUXToolButton* button : buttons)
        EXPECT_EQ(ScreenPixelsOf(*button, RGB(255, 0, 0)), 0);

    bool onMainThread = false;
    deliverFromAThread(requests[0], onMainThread);
    // Runs the queued delivery and then the repainting of the buttons, whose pixels are read next.
    Settle();
    EXPECT_TRUE(onMainThread);
    // Half of the icon's area is enough: for a size of 16 that is 128 of 256 pixels, which leaves
    // room for a different drawing at the edges. Both buttons must have it.
    for (toolbar::TLUXToolButton* button : buttons)
        EXPECT_GE(ScreenPixelsOf(*button, RGB(255, 0, 0)), requests[0].size * requests[0].size / 2);

    // A rebuilt list asks again; its answer after the window has gone reaches no freed window.
    window.UpdateDriveList();
    // Counts the first question too. The buttons collected above are not used after this, as the
    // rebuilt list may bring new ones.
    ASSERT_EQ(requests.size(), 2u);
    // Destroyed between the question and its answer. The delivery is queued under the request's
    // owner, and the Settle after it would run one that had not been dropped.
    m_window.reset();
    deliverFromAThread(requests[1], onMainThread);
    Settle();
    // Taken away because the loader refers to the local vector of requests.
    TfrmMain::SetNetworkDriveIconLoader({});
    drives::SetPortableDevicesLister({});
}

TEST_F(PanelButtonsGui, ToolsRowButtonsMoveTheirPanel)
{
    MakeFolder(m_folder / "inner");
    TfrmMain& window = MakeWindow();
    TFileView* right = window.FrameRight();
    ASSERT_TRUE(right);
    // One level below the test folder, so that "up" has a known place to arrive at.
    Navigate(*right, m_folder / "inner");

    SendClick(CentreOf(*window.btnRightUp), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_TRUE(SamePath(right->GetCurrentPath(), m_folder.Path())) << right->GetCurrentPath();
    // Option 0x200 (set by default) makes the clicked panel the active one.
    EXPECT_EQ(window.SelectedPanel, 1);

    SendClick(CentreOf(*window.btnRightRoot), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    Settle();
    // The expected root is derived from the test folder, so it holds on whatever drive the folder
    // lies.
    EXPECT_TRUE(SamePath(right->GetCurrentPath(), foundation::DriveRootOf(m_folder.Path()))) << right->GetCurrentPath();

    TFileView* left = window.FrameLeft();
    ASSERT_TRUE(left);
    SendClick(CentreOf(*window.btnLeftHome), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_TRUE(SamePath(left->GetCurrentPath(), foundation::GetUserHomeDir())) << left->GetCurrentPath();
    // The click on the left row has brought the selection back from the right panel, where the two
    // clicks before had put it.
    EXPECT_EQ(window.SelectedPanel, 0);
}

TEST_F(PanelButtonsGui, WithoutToolsRowsTheDriveBarsCarryTheirButtons)
{
    MakeFolder(m_folder / "inner");
    // Turned off before the window is made, so that it starts without the tools rows and puts
    // their buttons on the drive bars.
    settings.layoutDrivesListButtonEnabled = false;
    TfrmMain& window = MakeWindow();
    for (bool left : {true, false})
    {
        SCOPED_TRACE(left ? "left bar" : "right bar");
        TFileView* view = left ? window.FrameLeft() : window.FrameRight();
        ASSERT_TRUE(view);
        Navigate(*view, m_folder / "inner");
        toolbar::TLUXToolBar& bar = left ? *window.dskLeft : *window.dskRight;
        // Searched by its caption, since its index depends on how many drives the bar shows.
        toolbar::TLUXToolButton* up = nullptr;
        for (int i = 0; i < bar.ButtonCount(); ++i)
            if (bar.GetButton(i)->Caption() == "..")
                up = bar.GetButton(i);
        ASSERT_TRUE(up);
        SendClick(CentreOf(*up), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        Settle();
        EXPECT_TRUE(SamePath(view->GetCurrentPath(), m_folder.Path())) << view->GetCurrentPath();
        // A button on a drive bar also makes its own panel the active one, so the expected number
        // changes with the side.
        EXPECT_EQ(window.SelectedPanel, left ? 0 : 1);
    }
}

TEST_F(PanelButtonsGui, TheDriveBarsStayEquallyWideBesideTheMiddleBar)
{
    settings.layoutMiddleBarEnabled = true;
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(window.MiddleToolBar->Visible());
    // Grows and shrinks the window, with odd widths among the values, so that a pixel left over by
    // the division is covered too.
    for (int width : {1000, 1237, 801})
    {
        window.SetBounds(0, 0, width, 650);
        Settle();
        // What the splitter and the middle bar leave is halved in integers. With 1237, 4 and 100
        // pixels, for example, 1133 / 2 gives 566 for both sides and one pixel stays over.
        const int expected =
            (window.pnlDisk->ClientWidth() - window.MainSplitter->Width() - window.MiddleToolBar->Width()) / 2;
        // Without this, two panels squeezed to nothing could agree with a formula that had come to
        // zero.
        EXPECT_GT(expected, 0);
        EXPECT_EQ(window.pnlDskLeft->Width(), expected) << width;
        EXPECT_EQ(window.pnlDskRight->Width(), expected) << width;
    }
}

TEST_F(PanelButtonsGui, TheFolderTreeFollowsTheActivePanelAndOpensTheFolderClicked)
{
    // Made in an order and with a mix of cases that differ from the order expected in the tree, so
    // the result has to come from sorting.
    for (const char* name : {"f10", "f9", "F2"})
        MakeFolder(m_folder / name);
    MakeFolder(m_folder / "secret", true);
    ::testing_support::WriteFileBytes(m_folder / "file.txt", "not a folder");
    settings.layoutSeparateTree = true;
    settings.filesViewsSortingNaturalSorting = true;
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(window.ShellTreeView);
    ShellTreeView& tree = *window.ShellTreeView;
    EXPECT_TRUE(window.TreePanel->Visible());

    TFileView* left = window.FrameLeft();
    TFileView* right = window.FrameRight();
    ASSERT_TRUE(left && right);
    Navigate(*left, m_folder.Path());
    Settle();
    EXPECT_TRUE(SamePath(tree.Path(), m_folder.Path())) << tree.Path();
    // The right panel is not the active one, so its move must leave the tree where it is. The tree
    // catches up when SetActiveFrame makes that panel active.
    Navigate(*right, m_folder / "f9");
    EXPECT_TRUE(SamePath(tree.Path(), m_folder.Path())) << "the inactive panel moved the tree: " << tree.Path();
    window.SetActiveFrame(1);
    EXPECT_TRUE(SamePath(tree.Path(), m_folder / "f9")) << tree.Path();
    window.SetActiveFrame(0);
    ASSERT_TRUE(SamePath(tree.Path(), m_folder.Path())) << tree.Path();

    // Folders only (no file), in the panels' natural order, the hidden one not shown.
    TreeNode* folder = tree.Selected();
    ASSERT_TRUE(folder);
    tree.ExpandNode(*folder);
    // Numbers are compared by value and the case of the letter does not count: 2, 9, 10. Comparing
    // character by character would put f10 before f9.
    EXPECT_EQ(ChildNames(*folder), (std::vector<std::string>{"F2", "f9", "f10"}));
    settings.showSystemFiles = true;
    // The changed setting reaches the tree through this call. The selected node is fetched anew
    // afterwards, because the old pointer may belong to a node that has been replaced.
    window.UpdateTreeHiddenFiles();
    folder = tree.Selected();
    ASSERT_TRUE(folder);
    tree.ExpandNode(*folder);
    EXPECT_EQ(ChildNames(*folder), (std::vector<std::string>{"F2", "f9", "f10", "secret"}));

    // A click on a folder opens it in the active panel, and the tree stays on it.
    TreeNode& f10 = folder->Item(2);
    // Item 2 is f10, after F2 and f9. It has to be scrolled into view before its rectangle is
    // asked for, or there would be nothing to click on.
    tree.MakeVisible(f10);
    Settle();
    const Rect text = tree.TextRect(f10);
    ASSERT_FALSE(text.IsEmpty());
    SendClick(tree.ClientToScreen({text.left + text.Width() / 2, text.top + text.Height() / 2}), MOUSEEVENTF_LEFTDOWN,
              MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_TRUE(SamePath(left->GetCurrentPath(), m_folder / "f10")) << left->GetCurrentPath();
    EXPECT_TRUE(SamePath(tree.Path(), m_folder / "f10")) << tree.Path();
    EXPECT_TRUE(SamePath(right->GetCurrentPath(), m_folder / "f9")) << right->GetCurrentPath();

    // Enter opens the selected folder too.
    tree.SetPath(m_folder / "F2");
    tree.SetFocus();
    // The key handler is called directly, so this part does not depend on the system delivering a
    // key press.
    std::uint16_t key = VK_RETURN;
    tree.onKeyDown(tree, key, 0);
    EXPECT_TRUE(SamePath(left->GetCurrentPath(), m_folder / "F2")) << left->GetCurrentPath();

    settings.layoutSeparateTree = false;
    // Changing the setting alone leaves the panel as it is; this call applies it.
    window.UpdateShellTree();
    EXPECT_FALSE(window.TreePanel->Visible());
}

void AddHotDir(config::TDirectoryHotlist& list, std::string path, int32_t pathSort, std::string target,
               int32_t targetSort)
{
    auto entry = std::make_unique<config::THotDir>();
    entry->kind = config::hdkChangePath;
    // The path serves as the entry's name too. It is copied here before the next line moves it
    // away, so these two lines must keep their order.
    entry->name = path;
    entry->path = std::move(path);
    entry->pathSort = pathSort;
    entry->target = std::move(target);
    entry->targetSort = targetSort;
    list.Add(std::move(entry));
}

TEST_F(PanelButtonsGui, HotListEntriesChangeTheActivePanelAndWithoutCtrlTheOther)
{
    for (const char* name : {"a", "b", "c"})
        MakeFolder(m_folder / name);
    // Entry 0 sends the active panel to a, with sort choice 5, and the other one to b. Entry 1 has
    // c and, for the other panel, a with choice 8.
    AddHotDir(hotlist, m_folder / "a", 5, m_folder / "b", 0);
    AddHotDir(hotlist, m_folder / "c", 0, m_folder / "a", 8);
    TfrmMain& window = MakeWindow();
    TFileView* left = window.FrameLeft();
    TFileView* right = window.FrameRight();
    ASSERT_TRUE(left && right);
    // Both panels start in the same folder, which is none of the entries' folders, so each change
    // below is seen.
    Navigate(*left, m_folder.Path());
    Navigate(*right, m_folder.Path());
    window.SetActiveFrame(0);

    window.HotDirSelected(0);
    EXPECT_TRUE(SamePath(left->GetCurrentPath(), m_folder / "a")) << left->GetCurrentPath();
    EXPECT_TRUE(SamePath(right->GetCurrentPath(), m_folder / "b")) << right->GetCurrentPath();
    // Sort choice 5: by size, largest first.
    EXPECT_EQ(fileviews::GetSortDirection(left->Sortings(), filesources::fsfSize), fileviews::sdDescending);

    // With Ctrl held the other panel stays.
    INPUT ctrl = {};
    // A real key press, since the window looks at the state of the keyboard. The Settle after it
    // lets the press be processed before the entry is chosen.
    ctrl.type = INPUT_KEYBOARD;
    ctrl.ki.wVk = VK_CONTROL;
    ::SendInput(1, &ctrl, sizeof(INPUT));
    Settle();
    window.HotDirSelected(1);
    // The same record is sent again as a release. Without it Ctrl would stay down for the whole
    // session and change what later tests do.
    ctrl.ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(1, &ctrl, sizeof(INPUT));
    Settle();
    EXPECT_TRUE(SamePath(left->GetCurrentPath(), m_folder / "c")) << left->GetCurrentPath();
    // Still b from the first entry, and not the a of the second.
    EXPECT_TRUE(SamePath(right->GetCurrentPath(), m_folder / "b")) << right->GetCurrentPath();
    // The second entry's sort choice for the other panel is left out together with its folder.
    EXPECT_EQ(fileviews::GetSortDirection(right->Sortings(), filesources::fsfModificationTime), fileviews::sdNone);

    // An index past the list does nothing.
    window.HotDirSelected(7);
    EXPECT_TRUE(SamePath(left->GetCurrentPath(), m_folder / "c"));
}

// Keys typed into a menu while it is up: the menu's loop holds the main thread, so another thread types.
std::thread TypeLater(std::vector<WORD> keys)
{
    // The keys are captured by copy, as the parameter is gone before the thread wakes up. The
    // caller has to join the thread returned.
    return std::thread(
        [keys]
        {
            ::Sleep(700);
            for (WORD key : keys)
            {
                INPUT input[2] = {};
                // Press and release of one key in one call. With 700 ms before the first and 150
                // ms after each, two keys take about a second.
                input[0].type = input[1].type = INPUT_KEYBOARD;
                input[0].ki.wVk = input[1].ki.wVk = key;
                input[1].ki.dwFlags = KEYEVENTF_KEYUP;
                ::SendInput(2, input, sizeof(INPUT));
                ::Sleep(150);
            }
        });
}

TEST_F(PanelButtonsGui, TheHotListButtonShowsTheListAndOpensTheEntryChosen)
{
    MakeFolder(m_folder / "a");
    AddHotDir(hotlist, m_folder / "a", 0, {}, 0);
    TfrmMain& window = MakeWindow();
    TFileView* right = window.FrameRight();
    ASSERT_TRUE(right);
    Navigate(*right, m_folder.Path());
    // The left panel is made active so that the click on the right one's button has something to
    // switch.
    window.SetActiveFrame(0);

    // Started before the click, because the menu may hold the main thread until it is closed.
    std::thread typing = TypeLater({VK_DOWN, VK_RETURN});
    SendClick(CentreOf(*window.btnRightDirectoryHotlist), MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    // An upper bound of five seconds. The loop ends as soon as the folder has changed, so a
    // passing test does not wait that long.
    const auto deadline = ::GetTickCount64() + 5000;
    while (!SamePath(right->GetCurrentPath(), m_folder / "a") && ::GetTickCount64() < deadline)
        Settle();
    // Joined ahead of the ASSERTs: one that returned early with the thread unjoined would end the
    // whole process.
    typing.join();
    Settle();
    ASSERT_GT(window.pmHotList->Items().Count(), 0u);
    // The caption is the entry's name, which AddHotDir has made equal to its path.
    EXPECT_EQ(window.pmHotList->Items().Items()[0]->Caption(), m_folder / "a");
    // The button made its panel the active one, and the entry opened there.
    EXPECT_EQ(window.SelectedPanel, 1);
    EXPECT_TRUE(SamePath(right->GetCurrentPath(), m_folder / "a")) << right->GetCurrentPath();
}

TEST_F(PanelButtonsGui, TheViewHistoryMenuChecksWhereTheViewIsAndGoesWhereChosen)
{
    TfrmMain& window = MakeWindow();
    TFileView* left = window.FrameLeft();
    ASSERT_TRUE(left);
    for (const char* name : {"one", "two", "three"})
    {
        MakeFolder(m_folder / name);
        Navigate(*left, m_folder / name);
    }
    window.SetActiveFrame(0);
    const int positions = left->History().PathsCount(0);
    // There may be more than three positions, as the folder shown at the start can count too. The
    // checks below therefore reckon from the end.
    ASSERT_GE(positions, 3);

    // Up from the menu's end: the last item, then the one before it.
    std::thread typing = TypeLater({VK_UP, VK_UP, VK_RETURN});
    // Returns once the menu has closed, so the typing thread must already be running. The first Up
    // goes from no selection to the last item, the second to the one before.
    window.ShowViewHistoryMenu({});
    typing.join();
    Settle();
    const std::vector<MenuItem*>& items = window.pmDirHistory->Items().Items();
    ASSERT_EQ(static_cast<int>(items.size()), positions);
    EXPECT_TRUE(SamePath(items.back()->Caption(), m_folder / "three")) << items.back()->Caption();
    // The mark was set when the menu was filled, with the view still in "three", and the choice
    // made since has not moved it.
    EXPECT_TRUE(items.back()->Checked());
    EXPECT_FALSE(items[items.size() - 2]->Checked());
    EXPECT_TRUE(SamePath(left->GetCurrentPath(), m_folder / "two")) << left->GetCurrentPath();
    // The view has stepped back within its history and has not added a new entry: with 4 positions
    // the index is now 2.
    EXPECT_EQ(left->History().CurrentPathIndex(), positions - 2);
}

TEST_F(PanelButtonsGui, TheDirectoryHistoryMenuPagesThroughTheFoldersVisited)
{
    // With a count of 2, a page starting at index 0 reaches to index 2, so three folders show
    // before the row of dots.
    settings.dirHistoryCount = 2;
    config::THistories histories;
    for (const char* name : {"one", "t&wo", "three", "four"})
        MakeFolder(m_folder / name);
    // Built by hand because MakeWindow passes no histories, and without them this menu would have
    // no list of the test's own to show.
    TMainWindowEnvironment environment;
    environment.settings = &settings;
    environment.histories = &histories;
    environment.operations = &m_manager;
    environment.terminate = [] {};
    m_window = std::make_unique<TfrmMain>(std::move(environment));
    TfrmMain& window = *m_window;
    // Set after the start, which enters the panels' folders.
    config::THistoryList& folders = histories[config::HistoryKind::Navigation];
    // Emptied first, so that the indexes used below count from "one" at 0 to "four" at 3.
    folders.clear();
    for (const char* name : {"one", "t&wo", "three", "four"})
        folders.push_back({m_folder / name});

    // Reads the menu anew at each call, since each ShowDirHistoryMenu fills it again.
    const auto captions = [&]
    {
        std::vector<std::string> texts;
        for (MenuItem* item : window.pmDirHistory->Items().Items())
            texts.push_back(item->Caption());
        return texts;
    };
    window.ShowDirHistoryMenu(false, 0);
    // The ampersand is doubled in the caption, as a single one would mark the next letter as the
    // access key and not be drawn. The last row stands for the folders after index 2.
    EXPECT_EQ(captions(), (std::vector<std::string>{m_folder / "one", m_folder / "t&&wo", m_folder / "three", "..."}));
    window.ShowDirHistoryMenu(false, 3);
    // From index 3 on there is one folder left, with the dots above it for those before.
    EXPECT_EQ(captions(), (std::vector<std::string>{"...", m_folder / "four"}));
    window.ShowDirHistoryMenu(true, 1);
    EXPECT_EQ(captions().size(), 3u);

    window.ShowDirHistoryMenu(false, 0);
    // Item 1 is the folder with the ampersand. The view must arrive at the real name with a single
    // one, so the caption's doubled form is not what gets opened.
    window.pmDirHistory->Items().Items()[1]->Click();
    TFileView* active = window.ActiveFrame();
    ASSERT_TRUE(active);
    EXPECT_TRUE(SamePath(active->GetCurrentPath(), m_folder / "t&wo")) << active->GetCurrentPath();
}

} // namespace
} // namespace mainwindow
