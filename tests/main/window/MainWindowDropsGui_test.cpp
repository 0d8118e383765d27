// Files dropped on a real window whose panels show folders of the disk: each drop effect on a view,
// the drop menu and its parameters, drops from other programs (the temporary folder's files, and a
// real WM_DROPFILES of files from two folders), drops on tabs and on drive buttons, and links. The
// copies and moves a drop starts are recorded, not run.
#include "config/ConfigPaths.h"
#include "filesources/DialogServices.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewDrop.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "foundation/DriveRecord.h"
#include "main/toolbar/LuxToolBar.h"
#include "main/toolbar/ToolItems.h"
#include "main/window/DropsLogic.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"
#include "platform/framework/DragManager.h"
#include "platform/framework/Menus.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using filesources::IFileSourceRef;
using fileviews::TDropParams;
using fileviews::TFileView;

// What one call of the recording function leaves behind. SetUp fills it by position, so the order
// of the fields must match the braces there. The paths are copied as strings and the sources held
// by reference, so a test can compare them after the drop is over.
struct TTransfer
{
    bool move = false;
    IFileSourceRef source;
    IFileSourceRef target;
    std::vector<std::string> files;
    std::string targetPath;
    bool showDialog = false;
    // The tests expect 0 for ordinary drops and -1 for files that another program drops from the
    // temporary folder.
    int32_t queue = 0;
};

// One call of a link form, also filled by position. Here `name` is the full path of the link, such
// as right\a.txt under the root, while `folder` is that path's folder with its closing backslash.
struct TLink
{
    bool symbolic = false;
    std::string target;
    std::string name;
    std::string folder;
};

// Swaps the program-wide hooks for recorders: SetUp installs them, MakeWindow builds a window on
// top of them, and a test drops files and reads `transfers`, `links` and `asked`. The recorders
// capture this fixture, so TearDown has to take them out again before it goes.
class MainWindowDropsGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowDropsGui()
        : TLocalViewGuiFixture("drops")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        // Outside the temporary folder: files another program drops from there take the usual way.
        m_outside = "C:\\ravlen-drops-" + std::to_string(::GetCurrentProcessId()) + "\\";
        // A folder left by an earlier run with the same process id would bring stale files along.
        // Removing a folder that does not exist is no error.
        std::filesystem::remove_all(m_outside);
        for (const std::string& folder :
             {m_root + "left", m_root + "right", m_root + "other", m_outside + "first", m_outside + "second"})
            std::filesystem::create_directories(folder);
        Write(m_root + "left\\a.txt", "a");
        Write(m_root + "left\\b.txt", "bb");
        Write(m_outside + "first\\one.txt", "1");
        Write(m_outside + "first\\same.txt", "22");
        Write(m_outside + "second\\same.txt", "4444");
        // ExePath is global to the process, so the old value is kept for TearDown to put back.
        m_savedExePath = config::ExePath;
        config::ExePath = m_root;
        // Set before MakeWindow runs, because the window gets the views of its panels through this
        // function.
        SetCreateFileViewFunction([](Control& parent, const IFileSourceRef& source, std::string_view path)
                                  { return &fileviews::CreateColumnsFileView(parent, source, path); });
        // Stands in for the real copy or move. Returning true reports a started operation, and the
        // drop code goes on from there, for example by clearing the selection of a drag inside the
        // program.
        TfrmMain::SetDropTransferFunction(
            [this](TfrmMain&, bool move, const IFileSourceRef& source, const IFileSourceRef& target,
                   const filesources::TFiles& files, const std::string& targetPath, bool showDialog, int32_t queue)
            {
                // The file list stays empty in the braces and is filled by the loop, which takes
                // the full path of each entry.
                TTransfer transfer{move, source, target, {}, targetPath, showDialog, queue};
                for (int i = 0; i < files.GetCount(); ++i)
                    transfer.files.push_back(files[i]->GetFullPath());
                transfers.push_back(std::move(transfer));
                return true;
            });
        // Builds both link recorders from one body. The flag is captured by value, so each form
        // keeps its own: the first argument of SetLinkForms records symbolic links, the second
        // hard ones.
        const auto link = [this](bool symbolic)
        {
            return
                [this, symbolic](Form&, const std::string& target, const std::string& name, const std::string& folder)
            {
                links.push_back({symbolic, target, name, folder});
                return true;
            };
        };
        SetLinkForms(link(true), link(false));
        filesources::TDialogServices dialogs;
        // `asked` grows with each question, while `askedButtons` holds just those of the latest
        // one. `answer` is read at the moment of the question, so a test can change it between two
        // drops.
        dialogs.msgBox = [this](const std::string& message, const std::vector<filesources::TMyMsgButton>& buttons,
                                filesources::TMyMsgButton, filesources::TMyMsgButton,
                                const filesources::TMsgBoxActionHandler&)
        {
            asked.push_back(message);
            askedButtons = buttons;
            return answer;
        };
        filesources::SetDialogServices(std::move(dialogs));
    }
    void TearDown() override
    {
        // The window goes first, while the hooks and the drive it may refer to still exist. Only
        // then are the hooks emptied, and the base class cleans up last.
        m_window.reset();
        filesources::SetDialogServices({});
        SetLinkForms({}, {});
        TfrmMain::SetDropTransferFunction({});
        SetCreateFileViewFunction({});
        config::ExePath = m_savedExePath;
        // With an error code the removal does not throw, so a file still held open cannot keep the
        // base class's TearDown from running.
        std::error_code ignored;
        std::filesystem::remove_all(m_outside, ignored);
        TLocalViewGuiFixture::TearDown();
    }
    static void Write(const std::string& path, const std::string& content)
    {
        // Binary mode writes the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete when this returns.
        std::ofstream(path, std::ios::binary) << content;
    }
    TfrmMain& MakeWindow()
    {
        // Without this the old window would still be alive while the new one is built, since the
        // assignment below destroys it only afterwards. References from an earlier call end here.
        m_window.reset();
        TMainWindowEnvironment environment;
        environment.settings = &m_settings;
        // An empty function, so a request to terminate that reaches it does not end the test
        // program.
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        m_window->Show();
        m_window->FrameLeft()->SetCurrentPath(m_root + "left\\");
        m_window->FrameRight()->SetCurrentPath(m_root + "right\\");
        // The left panel is made active because the tests drag from it to the right one.
        m_window->SetActiveFrame(0);
        return *m_window;
    }
    // Parameters of a drop of `names` from the left panel (or from another program: `internal` off)
    // on the right one, away from its files.
    std::unique_ptr<TDropParams> Drop(const std::vector<std::string>& names, TDropParams::TDropEffect effect,
                                      bool internal = true)
    {
        // Needs a window from MakeWindow. Each call builds new parameters because DropFiles takes
        // ownership of them. A null source view is what marks a drop from another program.
        TFileView& right = *m_window->FrameRight();
        return std::make_unique<TDropParams>(fileviews::CreateDroppedFiles(names), effect, Point{-30000, -30000}, false,
                                             internal ? m_window->FrameLeft() : nullptr, &right, right.GetFileSource(),
                                             right.GetCurrentPath());
    }
    // A drag object from the left panel's list.
    std::unique_ptr<framework::DragObject> DragFromLeft()
    {
        // Null if the left view has no main control, so callers check before they dereference. The
        // drag belongs to the inner list control, not to the view around it.
        auto* view = dynamic_cast<fileviews::TFileViewWithMainCtrl*>(m_window->FrameLeft());
        return view && view->MainControl() ? std::make_unique<framework::DragObject>(*view->MainControl()) : nullptr;
    }
    // Shows `whileOpen` the open menu's window once it is up, then sends the keys into it.
    static void ScriptMenu(std::function<void(HWND menu)> whileOpen, std::vector<WORD> keys)
    {
        // Must be called before the drop: DropFiles does not return while the menu is open, so the
        // script has to be queued already and run in the meantime. The ten seconds count from this
        // call, however often the step is queued again.
        auto deadline = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now() +
                                                                                std::chrono::seconds(10));
        // The step queues itself again, so it needs a handle on itself that is still valid after
        // ScriptMenu has returned.
        auto step = std::make_shared<std::function<void()>>();
        *step = [step, deadline, whileOpen = std::move(whileOpen), keys = std::move(keys)]
        {
            // #32768 is the system's window class for popup menus. Being visible is checked too,
            // since the menu's window can exist before it is shown.
            HWND menu = ::FindWindowW(L"#32768", nullptr);
            if (!menu || !::IsWindowVisible(menu))
            {
                // Not open yet: wait a moment and try again from the queue, which lets the menu
                // come up in between. Past the deadline the test fails and no keys are sent.
                if (std::chrono::steady_clock::now() < *deadline)
                {
                    ::Sleep(5);
                    Application::Instance().QueueAsyncCall(*step);
                }
                else
                    ADD_FAILURE() << "the menu never opened";
                return;
            }
            // Comes before the keys because they close the menu, and its window could then no
            // longer be measured.
            if (whileOpen)
                whileOpen(menu);
            for (WORD key : keys)
            {
                ::PostMessageW(menu, WM_KEYDOWN, key, 1);
                ::PostMessageW(menu, WM_KEYUP, key, 0xC0000001);
            }
        };
        // Queued and not called directly, as the menu opens only with the drop that follows.
        Application::Instance().QueueAsyncCall(*step);
    }

    std::vector<TTransfer> transfers;
    std::vector<TLink> links;
    std::vector<std::string> asked;
    std::vector<filesources::TMyMsgButton> askedButtons;
    // Questions are agreed to unless a test sets another answer before its drop.
    filesources::TMyMsgButton answer = filesources::msmbOK;
    // Outlives the window, whose drive bar may show it.
    foundation::TDrive m_drive;
    // Declared after `m_drive`, so the window is destroyed first even when only the destructor
    // does the work.
    std::unique_ptr<TfrmMain> m_window;
    std::string m_outside;
    std::string m_savedExePath;
};

// Runs a table of effects against a single window. Each row gives the number of transfers and
// links it should record, and the last two rows expect neither.
TEST_F(MainWindowDropsGui, EachDropEffectIsCarriedOutOnTheTargetView)
{
    TfrmMain& window = MakeWindow();
    TFileView& left = *window.FrameLeft();
    TFileView& right = *window.FrameRight();
    const std::vector<std::string> names{m_root + "left\\a.txt", m_root + "left\\b.txt"};
    struct Case
    {
        TDropParams::TDropEffect effect;
        size_t transfers;
        // Compared only in rows that expect a transfer.
        bool move;
        size_t links;
    };
    const Case cases[] = {
        {TDropParams::deCopy, 1, false, 0},
        {TDropParams::deMove, 1, true, 0},
        {TDropParams::deLink, 0, false, 1},
        {TDropParams::deNone, 0, false, 0},
        {static_cast<TDropParams::TDropEffect>(9), 0, false, 0},
    };
    for (const Case& c : cases)
    {
        // The records start empty for each row, so the counts below belong to that row alone.
        transfers.clear();
        links.clear();
        // Marked anew for each row, because a started operation clears the selection. Marking a
        // list that is still empty selects nothing, so it is repeated until a file is there.
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                left.MarkFiles(true);
                return left.HasSelectedFiles();
            }));
        window.DropFiles(Drop(names, c.effect));
        // An assertion that ends the test, since the checks below index the first record.
        ASSERT_EQ(transfers.size(), c.transfers) << c.effect;
        ASSERT_EQ(links.size(), c.links) << c.effect;
        // Whatever the effect, the window must not keep the parameters once the drop is done.
        EXPECT_EQ(window.DropParams, nullptr);
        if (c.transfers)
        {
            const TTransfer& transfer = transfers[0];
            EXPECT_EQ(transfer.move, c.move);
            // Compares the objects themselves: the transfer must carry the panels' own file
            // sources, not equal ones.
            EXPECT_EQ(transfer.source.Get(), left.GetFileSource().Get());
            EXPECT_EQ(transfer.target.Get(), right.GetFileSource().Get());
            EXPECT_EQ(transfer.files, names);
            EXPECT_EQ(transfer.targetPath, m_root + "right\\");
            EXPECT_TRUE(transfer.showDialog);
            EXPECT_EQ(transfer.queue, 0);
            // A drag inside the program that started an operation leaves no selection behind.
            EXPECT_FALSE(left.HasSelectedFiles());
        }
        if (c.links)
        {
            // Only the first file is linked, by the symbolic-link dialog.
            EXPECT_TRUE(links[0].symbolic);
            EXPECT_EQ(links[0].target, names[0]);
            EXPECT_EQ(links[0].name, m_root + "right\\a.txt");
            EXPECT_EQ(links[0].folder, m_root + "right\\");
        }
    }
    // Without the dialog setting the copy goes without it; an empty list goes nowhere.
    transfers.clear();
    // Changed after the window was built, so the drop has to read the setting at the time it
    // happens.
    m_settings.fileOperationsShowDialogOnDragDrop = false;
    window.DropFiles(Drop(names, TDropParams::deCopy));
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_FALSE(transfers[0].showDialog);
    window.DropFiles(Drop({}, TDropParams::deCopy));
    EXPECT_EQ(transfers.size(), 1u);
    // The views hand their drops to the window through their services.
    ASSERT_TRUE(fileviews::FileViewServices().dropFiles);
    fileviews::FileViewServices().dropFiles(Drop(names, TDropParams::deMove));
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_TRUE(transfers[1].move);
}

// The counts of transfers add up over the whole test: none after Escape and Cancel, one after
// "Move...", two after the click by hand.
TEST_F(MainWindowDropsGui, TheDropMenuHoldsTheParametersUntilAnItemOrItsClosingTakesThem)
{
    TfrmMain& window = MakeWindow();
    std::vector<std::string> captions;
    for (MenuItem* item : window.pmDropMenu->Items().Items())
        captions.push_back(item->Caption());
    // The key scripts below pick items by position, so they depend on this order: two steps down
    // reach "Move...", three reach "Create link...".
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Copy...", "Move...", "Create link...", "Create symlink...", "-", "Cancel"}));
    const std::vector<std::string> names{m_root + "left\\a.txt"};
    // When the menu closes without a choice the parameters may be released only by a later
    // message, so messages are pumped until they are gone.
    const auto settled = [&] { return PumpUntil([&] { return window.DropParams == nullptr; }, 2); };

    // Closed without a choice: shown at the drop point, holding the parameters while open.
    bool heldWhileOpen = false;
    RECT shown{};
    std::unique_ptr<TDropParams> params = Drop(names, TDropParams::deAsk);
    // Replaces the far-off point from Drop with a real one in the right panel, so the menu's
    // corner can be compared with it exactly.
    params->ScreenDropPoint = window.FrameRight()->ClientToScreen({20, 30});
    // Copied now, since the parameters are moved into DropFiles below.
    const Point dropPoint = params->ScreenDropPoint;
    ScriptMenu(
        [&](HWND menu)
        {
            heldWhileOpen = window.DropParams != nullptr;
            ::GetWindowRect(menu, &shown);
        },
        {VK_ESCAPE});
    window.DropFiles(std::move(params));
    EXPECT_TRUE(heldWhileOpen);
    EXPECT_EQ(shown.left, dropPoint.x);
    EXPECT_EQ(shown.top, dropPoint.y);
    EXPECT_TRUE(settled());
    EXPECT_TRUE(transfers.empty());

    // "Cancel", the last item.
    ScriptMenu({}, {VK_UP, VK_RETURN});
    // With nothing selected yet, one step up wraps around to the last item.
    window.DropFiles(Drop(names, TDropParams::deAsk));
    EXPECT_TRUE(settled());
    EXPECT_TRUE(transfers.empty());
    EXPECT_TRUE(links.empty());

    // "Move...": the click comes after the menu reported its close and still finds the parameters.
    ScriptMenu({}, {VK_DOWN, VK_DOWN, VK_RETURN});
    window.DropFiles(Drop(names, TDropParams::deAsk));
    // Checked without pumping: the click must have been handled by the time DropFiles returns.
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_TRUE(transfers[0].move);
    EXPECT_EQ(transfers[0].files, names);
    EXPECT_EQ(window.DropParams, nullptr);

    // "Create link..." is the hard link.
    ScriptMenu({}, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    window.DropFiles(Drop(names, TDropParams::deAsk));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_FALSE(links[0].symbolic);

    // In the framework's order by hand: the close, then the click of an item.
    window.DropParams = Drop(names, TDropParams::deAsk);
    window.pmDropMenu->onClose(*window.pmDropMenu);
    window.pmDropMenu->Items().Items()[0]->Click();
    ASSERT_EQ(transfers.size(), 2u);
    // Item 0 is "Copy...", so this second record is no move.
    EXPECT_FALSE(transfers[1].move);
}

// The names lie below the temporary folder and the drop has no source view; both together lead to
// the question.
TEST_F(MainWindowDropsGui, FilesFromTheTemporaryFolderOfAnotherProgramAreCopiedModallyAfterAQuestion)
{
    TfrmMain& window = MakeWindow();
    const std::vector<std::string> names{m_root + "left\\a.txt", m_root + "left\\b.txt"};
    answer = filesources::msmbCancel;
    window.DropFiles(Drop(names, TDropParams::deCopy, false));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(askedButtons, (std::vector<filesources::TMyMsgButton>{filesources::msmbOK, filesources::msmbCancel}));
    // Cancel stops the drop before a transfer starts.
    EXPECT_TRUE(transfers.empty());

    answer = filesources::msmbOK;
    window.DropFiles(Drop(names, TDropParams::deMove, false));
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_EQ(transfers.size(), 1u);
    const TTransfer& transfer = transfers[0];
    EXPECT_TRUE(transfer.move);
    // There is no source panel to ask, so the shared file system source stands for the origin of
    // the files.
    EXPECT_EQ(transfer.source.Get(), filesources::TFileSystemFileSource::GetSharedInstance().Get());
    EXPECT_EQ(transfer.files, names);
    EXPECT_EQ(transfer.targetPath, m_root + "right\\");
    // The question has already been answered, so the operation does not bring up its own dialog as
    // well.
    EXPECT_FALSE(transfer.showDialog);
    EXPECT_EQ(transfer.queue, -1);

    // Without the dialog setting nothing is asked; from elsewhere the usual dialog and free queue.
    m_settings.fileOperationsShowDialogOnDragDrop = false;
    window.DropFiles(Drop(names, TDropParams::deCopy, false));
    // Switched back on so that the next drop, from outside the temporary folder, can show that it
    // uses the dialog.
    m_settings.fileOperationsShowDialogOnDragDrop = true;
    window.DropFiles(Drop({m_outside + "first\\one.txt"}, TDropParams::deCopy, false));
    // Still the two questions from before: neither of the last two drops asked one.
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_EQ(transfers.size(), 3u);
    EXPECT_EQ(transfers[1].queue, -1);
    EXPECT_FALSE(transfers[1].showDialog);
    EXPECT_EQ(transfers[2].queue, 0);
    EXPECT_TRUE(transfers[2].showDialog);
    EXPECT_EQ(transfers[2].source.Get(), filesources::TFileSystemFileSource::GetSharedInstance().Get());
}

// Sends one real message built by hand, then calls the form's handler directly for the cases in
// which nothing may start.
TEST_F(MainWindowDropsGui, AWmDropFilesOfTwoFoldersCopiesEachFileFromItsOwnFolder)
{
    TfrmMain& window = MakeWindow();
    EXPECT_NE(::GetWindowLongPtrW(window.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    const std::vector<std::string> names{m_outside + "first\\one.txt", m_outside + "second\\same.txt"};
    // A DROPFILES block as another program's drop brings it: wide names, each ended, the list ended.
    std::wstring list;
    // Widening character by character is enough because these paths are plain ASCII. The null is
    // appended as a character of its own, so two names give: first, null, second, null, and one
    // more null.
    for (const std::string& name : names)
        list += std::wstring(name.begin(), name.end()) + L'\0';
    list += L'\0';
    const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    // GHND gives movable memory filled with zeros, so the header fields not set below, the drop
    // point among them, are zero.
    HGLOBAL drop = ::GlobalAlloc(GHND, bytes);
    ASSERT_NE(drop, nullptr);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(drop));
    // An offset in bytes from the start of the block: the names follow directly after the header.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(drop);

    TFileView& right = *window.FrameRight();
    // The panel is found by the mouse position, not by the header's point, so the cursor has to be
    // over the right panel when the message arrives.
    const Point centre = right.ClientToScreen({right.Width() / 2, right.Height() / 2});
    ASSERT_TRUE(::SetCursorPos(centre.x, centre.y));
    ::SendMessageW(window.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    // SendMessage returns only after the window has handled the message, so the record can be read
    // at once.
    ASSERT_EQ(transfers.size(), 1u);
    const TTransfer& transfer = transfers[0];
    EXPECT_FALSE(transfer.move);
    // Both folders go into a single transfer, and the full paths tell them apart.
    EXPECT_EQ(transfer.files, names);
    EXPECT_EQ(transfer.source.Get(), filesources::TFileSystemFileSource::GetSharedInstance().Get());
    EXPECT_EQ(transfer.target.Get(), right.GetFileSource().Get());
    EXPECT_EQ(transfer.targetPath, m_root + "right\\");
    EXPECT_TRUE(transfer.showDialog);
    EXPECT_EQ(transfer.queue, 0);

    // Dropped away from both panels, or only gone files: nothing.
    const Point corner = window.ClientToScreen({2, 2});
    ::SetCursorPos(corner.x, corner.y);
    window.FormDropFiles(window, names);
    ::SetCursorPos(centre.x, centre.y);
    // The cursor is back over the panel, so it is the empty names and not the position that stop
    // this drop.
    window.FormDropFiles(window, {"", ""});
    EXPECT_EQ(transfers.size(), 1u);
    EXPECT_TRUE(asked.empty());
    // A name that is gone by now: an error box with OK, and no drop.
    window.FormDropFiles(window, {names[0], m_outside + "second\\gone.txt"});
    // One missing name stops the whole drop, although the first file still exists.
    EXPECT_EQ(transfers.size(), 1u);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("gone.txt"), std::string::npos) << asked[0];
    EXPECT_EQ(askedButtons, std::vector<filesources::TMyMsgButton>{filesources::msmbOK});
}

// Asks several tabs whether they take the same drag, then drops on one. Tab 1 of each notebook
// shows the folder `other`, and the drag comes from tab 0 on the left.
TEST_F(MainWindowDropsGui, ATabTakesFilesFromAnotherViewUnlessLockedAwayFromItsPath)
{
    TfrmMain& window = MakeWindow();
    window.OpenPathInNewTab(*window.RightNotebook, m_root + "other\\");
    window.OpenPathInNewTab(*window.LeftNotebook, m_root + "other\\");
    // The drag must come from the view on the folder `left`, which is the first tab.
    window.LeftNotebook->ActivateTabByIndex(0);
    window.SetActiveFrame(0);
    window.UpdateWindowView();
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            window.FrameLeft()->MarkFiles(true);
            return window.FrameLeft()->HasSelectedFiles();
        }));
    std::unique_ptr<framework::DragObject> drag = DragFromLeft();
    ASSERT_NE(drag, nullptr);
    const auto tabCentre = [](fileviews::TFileViewNotebook& notebook, int index)
    {
        // For a tab from 10 to 50 across, the middle is 30.
        const Rect tab = notebook.TabRect(index);
        return Point{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    };
    const auto accepts = [&](fileviews::TFileViewNotebook& notebook, Point point)
    {
        // Through the notebook's own drag handling, as the drag manager asks it.
        bool accept = true;
        // `accept` goes in as true, so a refusal can come only from the handler.
        notebook.DragOver(*drag, point, DragState::Move, accept);
        return accept;
    };
    fileviews::TFileViewPage& otherTab = *window.RightNotebook->GetPage(1);
    // An empty rectangle would put the middle on no tab, and the checks below would mean nothing.
    ASSERT_FALSE(window.RightNotebook->TabRect(1).IsEmpty());
    EXPECT_TRUE(accepts(*window.RightNotebook, tabCentre(*window.RightNotebook, 1)));
    // The same notebook is fine as long as it is another tab than the one dragged from.
    EXPECT_TRUE(accepts(*window.LeftNotebook, tabCentre(*window.LeftNotebook, 1)));
    // The drag's own tab, and no tab at all.
    EXPECT_FALSE(accepts(*window.LeftNotebook, tabCentre(*window.LeftNotebook, 0)));
    EXPECT_FALSE(accepts(*window.RightNotebook, {-5, -5}));
    // A locked tab away from its locked path, and on it.
    otherTab.LockState = fileviews::tlsPathLocked;
    // The tab shows `other` but is locked to `right`, so it refuses; with the lock on `other` the
    // same point accepts again.
    otherTab.LockPath = m_root + "right\\";
    EXPECT_FALSE(accepts(*window.RightNotebook, tabCentre(*window.RightNotebook, 1)));
    otherTab.LockPath = m_root + "other\\";
    EXPECT_TRUE(accepts(*window.RightNotebook, tabCentre(*window.RightNotebook, 1)));
    // A drag that does not come from a view.
    framework::DragObject fromButton(*window.btnLeftHome);
    bool accept = true;
    // This tab has just accepted the drag from the view, so the refusal is due to the button as
    // source.
    window.RightNotebook->DragOver(fromButton, tabCentre(*window.RightNotebook, 1), DragState::Move, accept);
    EXPECT_FALSE(accept);

    // The drop copies the active panel's selection into the tab's folder, in the free queue.
    window.RightNotebook->DragDrop(*drag, tabCentre(*window.RightNotebook, 1));
    // Exactly one record: asking with DragOver started nothing, only the drop did.
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_FALSE(transfers[0].move);
    EXPECT_EQ(transfers[0].source.Get(), window.FrameLeft()->GetFileSource().Get());
    EXPECT_EQ(transfers[0].targetPath, m_root + "other\\");
    EXPECT_EQ(transfers[0].files, (std::vector<std::string>{m_root + "left\\a.txt", m_root + "left\\b.txt"}));
    EXPECT_EQ(transfers[0].queue, 0);
    EXPECT_TRUE(transfers[0].showDialog);
}

TEST_F(MainWindowDropsGui, ADriveButtonDropGoesIntoTheDrivesPathWithABackslash)
{
    TfrmMain& window = MakeWindow();
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            window.FrameLeft()->MarkFiles(true);
            return window.FrameLeft()->HasSelectedFiles();
        }));
    m_drive.DisplayName = "R";
    // Given without a closing backslash on purpose; the target path checked below must end in one.
    m_drive.Path = m_outside + "first";
    auto item = std::make_unique<toolbar::TLUXDriveItem>();
    // The item keeps a plain pointer, which is why the drive is a member of the fixture and not a
    // local variable.
    item->Drive = &m_drive;
    toolbar::TLUXToolButton* button = window.dskLeft->AddButton(std::move(item));
    ASSERT_NE(button, nullptr);
    std::unique_ptr<framework::DragObject> drag = DragFromLeft();
    ASSERT_NE(drag, nullptr);

    // Starts as false, so the handler has to set it to true. The second call then finds it true
    // and has to set it back.
    bool accept = false;
    button->DragOver(*drag, {1, 1}, DragState::Move, accept);
    EXPECT_TRUE(accept);
    framework::DragObject fromButton(*window.btnLeftHome);
    button->DragOver(fromButton, {1, 1}, DragState::Move, accept);
    EXPECT_FALSE(accept);

    button->DragDrop(*drag, {1, 1});
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_FALSE(transfers[0].move);
    EXPECT_EQ(transfers[0].targetPath, m_outside + "first\\");
    // A drive button has no view of its own to supply a target, so the shared file system source
    // is expected.
    EXPECT_EQ(transfers[0].target.Get(), filesources::TFileSystemFileSource::GetSharedInstance().Get());
    EXPECT_EQ(transfers[0].source.Get(), window.FrameLeft()->GetFileSource().Get());
    EXPECT_EQ(transfers[0].files, (std::vector<std::string>{m_root + "left\\a.txt", m_root + "left\\b.txt"}));
    EXPECT_EQ(transfers[0].queue, 0);
}

// Calls the form's key handlers by hand during a drag and reads the cursor on the right panel's
// list, which is not the source of the drag.
TEST_F(MainWindowDropsGui, TheFormsKeysTurnBothPanelsDragCursorsWhileADragRuns)
{
    TfrmMain& window = MakeWindow();
    auto* left = dynamic_cast<fileviews::TFileViewWithMainCtrl*>(window.FrameLeft());
    auto* right = dynamic_cast<fileviews::TFileViewWithMainCtrl*>(window.FrameRight());
    ASSERT_TRUE(left && left->MainControl() && right && right->MainControl());
    Control& source = *left->MainControl();
    DragManager& drags = DragManager::Instance();
    // An immediate start needs no mouse movement first; the check below makes sure that the drag
    // really runs.
    drags.BeginDragAt(source, DragStart::Immediate, source.ClientToScreen({5, 5}));
    ASSERT_TRUE(drags.IsDragging());
    std::uint16_t key = VK_SHIFT;
    // The panel that is not focused hears of the keys only through the form.
    window.onKeyDown(window, key, ShiftShift);
    // Shift alone gives the sizing cursor, Shift with Ctrl the hand, and no keys the plain drag
    // cursor.
    EXPECT_EQ(right->MainControl()->DragCursor(), kCursorSizeAll);
    key = VK_CONTROL;
    window.onKeyDown(window, key, ShiftShift | ShiftCtrl);
    EXPECT_EQ(right->MainControl()->DragCursor(), kCursorHand);
    window.onKeyUp(window, key, ShiftNone);
    EXPECT_EQ(right->MainControl()->DragCursor(), kCursorDrag);
    EXPECT_EQ(left->MainControl()->DragCursor(), kCursorDrag);
    drags.CancelDrag();
    // With the drag cancelled, a further key event must not bring a drag cursor back.
    window.onKeyUp(window, key, ShiftNone);
    EXPECT_EQ(right->MainControl()->DragCursor(), kCursorNo);
}

} // namespace
} // namespace mainwindow
