// The main window's tab, panel, view-mode and sorting commands run through its command table on a
// real window whose panels show folders of the disk; each is judged by the window's notebooks and
// views afterwards.
#include "config/ConfigPaths.h"
#include "config/Histories.h"
#include "controls/DialogScript.h"
#include "filesources/OperationsManager.h"
#include "fileviews/BriefFileView.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/ColumnsFileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/LocalViewGuiFixture.h"
#include "fileviews/ThumbFileView.h"
#include "main/commands/IFormCommands.h"
#include "main/commands/MainCommands.h"
#include "main/window/MainWindow.h"
#include "platform/framework/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mainwindow
{
namespace
{

using namespace framework;
using filesources::IFileSourceRef;
using fileviews::TColumnsFileView;
using fileviews::TFileView;
using fileviews::TFileViewNotebook;

// The names of the files of the view, in the order shown, without folders.
std::vector<std::string> FileNames(const TFileView& view)
{
    // The view's order is kept because the sorting test compares it. Entries without a file behind
    // them are passed over.
    std::vector<std::string> names;
    for (int i = 0; i < view.Files().Count(); ++i)
        if (const filesources::TFile* file = view.Files()[i]->FSFile(); file && !file->IsDirectory())
            names.push_back(file->GetName());
    return names;
}

// One window at a time lives in m_window, and MakeWindow replaces it. The settings, histories and
// operations manager are handed over by address and stay the same across those windows, so what
// one window changes in them is still there for the next.
class MainWindowCommandsGui : public fileviewstest::TLocalViewGuiFixture
{
protected:
    MainWindowCommandsGui()
        : TLocalViewGuiFixture("maincmds")
    {
    }
    void SetUp() override
    {
        TLocalViewGuiFixture::SetUp();
        controls::InstallDialogs();
        // The tree the checks count on: the root holds small.txt with 1 byte and big.txt with 500,
        // a holds inner.txt, and b stays empty. That makes two files in the root and three with
        // the sub-folders.
        for (const char* folder : {"a", "b"})
            std::filesystem::create_directories(m_root + folder);
        std::ofstream(m_root + "small.txt") << "1";
        std::ofstream(m_root + "big.txt") << std::string(500, 'x');
        std::ofstream(m_root + "a\\inner.txt") << "in a";
        m_savedExePath = config::ExePath;
        config::ExePath = m_root;
        // Like the two creators below, this outlives the test unless TearDown clears it, and it
        // must be set before a window is made.
        fileviews::SetInitialBackupViewClass(fileviews::TFileViewClass::Of<TColumnsFileView>());
        SetCreateFileViewFunction([](Control& parent, const IFileSourceRef& source, std::string_view path)
                                  { return &fileviews::CreateColumnsFileView(parent, source, path); });
        // The kind asked for is ignored, so each view built from a configuration through this
        // function is a columns view. The delayLoad argument is carried over as the vfDelayLoad
        // flag.
        SetCreateFileViewFromConfigFunction(
            [](TFileViewKind, Control& parent, foundation::TXmlConfig& config, xml::Element* node, bool delayLoad)
            {
                fileviews::TFileViewFlags flags;
                if (delayLoad)
                    flags.Include(fileviews::vfDelayLoad);
                return &TFileView::CreateFromConfig<TColumnsFileView>(parent, config, node, flags);
            });
        // The list of column sets is shared by the process and takes over ownership of this one.
        // TearDown must take it out again, or later tests would find a set named "Mine".
        auto mine = std::make_unique<fileviews::TPanelColumnsClass>();
        mine->Add("Name", "[DC().GETFILENAME{}]", 100, 0);
        mine->Name = "Mine";
        fileviews::ColumnSetList().Add(std::move(mine));
    }
    void TearDown() override
    {
        // The window is destroyed and the queue run dry before the creators are cleared, so that
        // work still waiting in the queue finds the set-up it was made under.
        m_window.reset();
        PumpAWhile();
        SetCreateFileViewFunction({});
        SetCreateFileViewFromConfigFunction({});
        fileviews::SetInitialBackupViewClass({});
        fileviews::TPanelColumnsList& sets = fileviews::ColumnSetList();
        // Runs from the end because Delete moves the later entries down: going forward, the entry
        // after a deleted one would be skipped.
        for (int i = sets.Count() - 1; i >= 0; --i)
            if (sets.NameAt(i) == "Mine")
                sets.Delete(i);
        config::ExePath = m_savedExePath;
        TLocalViewGuiFixture::TearDown();
    }

    // The window is not shown here, so a case that needs it on the screen calls Show itself, as
    // the one for cm_Minimize does.
    TfrmMain& MakeWindow()
    {
        m_window.reset();
        TMainWindowEnvironment environment;
        environment.settings = &m_settings;
        environment.histories = &m_histories;
        environment.operations = &m_manager;
        environment.terminate = [] {};
        m_window = std::make_unique<TfrmMain>(std::move(environment));
        // Exceptions that reach the application are counted and not shown, so the tests can demand
        // zero. The handler refers to this fixture.
        Application::Instance().onException = [this](std::exception_ptr) { ++m_exceptions; };
        return *m_window;
    }

    // Replaced views are freed from the message queue.
    static void PumpAWhile()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        // The condition turns true after 200 ms, so messages are handled for that long whatever
        // they are.
        PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    }

    config::THistories m_histories;
    filesources::TOperationsManager m_manager;
    std::unique_ptr<TfrmMain> m_window;
    std::string m_savedExePath;
};

using TSteps = std::vector<std::pair<std::string, commands::TCommandParams>>;

// A table of cases. Each gets a window of its own, then its prepare function if it has one, then
// its steps, all of which must return cerSuccess, and at last its check. Further commands run
// inside a check are judged by their effect, as their result is not looked at.
TEST_F(MainWindowCommandsGui, CommandsThroughTheCommandTableChangeTheWindowsTabsPanelsAndViews)
{
    // The closing backslash matters, since the paths are compared as text with what GetCurrentPath
    // returns.
    const std::string a = m_root + "a\\";
    const std::string b = m_root + "b\\";
    struct Case
    {
        const char* name;
        // Run on the fresh window before the steps; the left panel is the selected one.
        std::function<void(TfrmMain&)> prepare;
        TSteps steps;
        std::function<void(TfrmMain&)> check;
    };
    // Gives the panels different folders, so that a check can tell which side a folder came from.
    // The paths are captured by reference and must live as long as the cases.
    const auto leftAtAndRightAt = [&](TfrmMain& window)
    {
        window.FrameLeft()->SetCurrentPath(a);
        window.FrameRight()->SetCurrentPath(b);
    };
    const Case cases[] = {
        {"cm_NewTab opens a copy of the active tab and turns to it",
         {},
         {{"cm_NewTab", {}}},
         [&](TfrmMain& window)
         {
             // A failed ASSERT leaves just this lambda; the loop still goes on to clean up and run
             // the later cases.
             ASSERT_EQ(window.LeftNotebook->PageCount(), 2);
             EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 1);
             // The copy is a view of its own and not the first tab's view shown twice.
             EXPECT_NE(window.FrameLeft(), window.LeftNotebook->GetFileViewOnPage(0));
             EXPECT_EQ(window.FrameLeft()->GetCurrentPath(), m_root);
             EXPECT_EQ(window.RightNotebook->PageCount(), 1);
         }},
        {"cm_CloseTab closes the active tab and keeps the last one",
         {},
         {{"cm_NewTab", {}}, {"cm_CloseTab", {}}, {"cm_CloseTab", {}}},
         [&](TfrmMain& window)
         {
             // Two tabs and two closings: the first leaves one tab, the second leaves it alone and
             // still reports success.
             EXPECT_EQ(window.LeftNotebook->PageCount(), 1);
             ASSERT_TRUE(window.FrameLeft());
         }},
        {"cm_NextTab and cm_PrevTab turn round at the ends",
         {},
         {{"cm_NewTab", {}}, {"cm_NewTab", {}}, {"cm_NextTab", {}}},
         [&](TfrmMain& window)
         {
             // The two new tabs make three, with the last one, index 2, active. Next wraps to 0,
             // and Prev from there wraps back to 2.
             EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 0);
             window.CommandTable().ExecuteCommand("cm_PrevTab", {});
             EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 2);
         }},
        {"cm_MoveTabRight moves the active tab one place on",
         [](TfrmMain& window) { window.LeftNotebook->GetPage(0)->SetOwnTitle("first"); },
         {{"cm_NewTab", {}}, {"cm_ActivateTabByIndex", {"index=1"}}, {"cm_MoveTabRight", {}}},
         [&](TfrmMain& window)
         {
             // The titled tab starts at index 0, is activated by "index=1" and moves to index 1.
             // It stays active, and the untitled copy takes place 0.
             EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 1);
             EXPECT_EQ(window.LeftNotebook->GetPage(1)->OwnTitle, "first");
             EXPECT_EQ(window.LeftNotebook->GetPage(0)->OwnTitle, "");
         }},
        {"cm_ActivateTabByIndex counts from one, -1 is the last tab, the side names the notebook",
         [](TfrmMain& window) { window.RightNotebook->NewPage(window.FrameRight()); },
         {{"cm_NewTab", {}}, {"cm_NewTab", {}}, {"cm_ActivateTabByIndex", {"index=1"}}},
         [&](TfrmMain& window)
         {
             // With three tabs on the left, "index=1" gives page 0 and "index=-1" page 2. On the
             // right, "index=2" gives page 1 of its two, and the left notebook must not move.
             EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 0);
             window.CommandTable().ExecuteCommand("cm_ActivateTabByIndex", {"index=-1"});
             EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 2);
             window.CommandTable().ExecuteCommand("cm_ActivateTabByIndex", {"index=2", "side=right"});
             EXPECT_EQ(window.RightNotebook->ActivePageIndex(), 1);
             EXPECT_EQ(window.LeftNotebook->ActivePageIndex(), 2);
         }},
        {"cm_Exchange swaps the panels' folders with views that answer the window",
         leftAtAndRightAt,
         {{"cm_Exchange", {}}},
         [&](TfrmMain& window)
         {
             ASSERT_TRUE(window.FrameLeft() && window.FrameRight());
             EXPECT_EQ(window.FrameLeft()->GetCurrentPath(), b);
             EXPECT_EQ(window.FrameRight()->GetCurrentPath(), a);
             EXPECT_EQ(window.LeftNotebook->PageCount(), 1);
             EXPECT_EQ(window.RightNotebook->PageCount(), 1);
             // Activating a view has to set the window's SelectedPanel, 0 for left and 1 for
             // right. This shows that each view reports to the window for the side it now stands
             // on.
             window.FrameRight()->SetActive(true);
             EXPECT_EQ(window.SelectedPanel, 1);
             window.FrameLeft()->SetActive(true);
             EXPECT_EQ(window.SelectedPanel, 0);
         }},
        {"cm_Exchange opens the folder in a new tab of a panel that opens folders in new tabs",
         [&](TfrmMain& window)
         {
             // The lock is set after the folders, so that moving the right panel to b happens in
             // its first tab.
             leftAtAndRightAt(window);
             window.RightNotebook->GetPage(0)->SetLockState(fileviews::tlsDirsInNewTab);
         },
         {{"cm_Exchange", {}}},
         [&](TfrmMain& window)
         {
             // The left tab is not locked and takes b in place. The right one keeps b and its lock
             // state on page 0, while a opens on a new page 1 with the normal state.
             EXPECT_EQ(window.FrameLeft()->GetCurrentPath(), b);
             ASSERT_EQ(window.RightNotebook->PageCount(), 2);
             EXPECT_EQ(window.RightNotebook->ActivePageIndex(), 1);
             EXPECT_EQ(window.FrameRight()->GetCurrentPath(), a);
             EXPECT_EQ(window.RightNotebook->GetPage(1)->LockState, fileviews::tlsNormal);
             EXPECT_EQ(window.RightNotebook->GetFileViewOnPage(0)->GetCurrentPath(), b);
             EXPECT_EQ(window.RightNotebook->GetPage(0)->LockState, fileviews::tlsDirsInNewTab);
         }},
        {"cm_TargetEqualSource shows the active folder in the other panel",
         leftAtAndRightAt,
         {{"cm_TargetEqualSource", {}}},
         [&](TfrmMain& window)
         {
             // The left panel is the selected one in a fresh window, so its folder a is the source
             // and the right panel's b gives way.
             EXPECT_EQ(window.FrameLeft()->GetCurrentPath(), a);
             EXPECT_EQ(window.FrameRight()->GetCurrentPath(), a);
         }},
        {"cm_TransferLeft from the inactive right panel shows its folder on the left",
         leftAtAndRightAt,
         {{"cm_TransferLeft", {}}},
         [&](TfrmMain& window)
         {
             // The source is the right panel although the left is selected: the command's
             // direction decides, not the active side.
             EXPECT_EQ(window.FrameLeft()->GetCurrentPath(), b);
             EXPECT_EQ(window.FrameRight()->GetCurrentPath(), b);
         }},
        {"cm_BriefView makes a brief view of the folder, and cm_ColumnsView a columns view again",
         [&](TfrmMain& window) { window.FrameLeft()->SetCurrentPath(a); },
         {{"cm_BriefView", {}}},
         [&](TfrmMain& window)
         {
             // The command puts a new view in the tab, so the view is fetched here, after it. The
             // pointer is good until cm_ColumnsView replaces the view again.
             TFileView* made = window.FrameLeft();
             ASSERT_TRUE(dynamic_cast<fileviews::TBriefFileView*>(made));
             EXPECT_EQ(made->GetCurrentPath(), a);
             EXPECT_EQ(FileNames(*made), std::vector<std::string>{"inner.txt"});
             // Set to the wrong side on purpose. The left panel is already selected, so without
             // this the check for 0 would pass even if the new view never told the window
             // anything.
             window.SelectedPanel = 1;
             made->SetActive(true);
             EXPECT_EQ(window.SelectedPanel, 0);
             // The check marks are brought up to date by this call, so it comes before each
             // reading of them.
             window.UpdateViewTypeActions();
             EXPECT_TRUE(window.actionLst->Find("actBriefView")->Checked());
             EXPECT_FALSE(window.actionLst->Find("actColumnsView")->Checked());
             window.CommandTable().ExecuteCommand("cm_ColumnsView", {});
             ASSERT_TRUE(dynamic_cast<TColumnsFileView*>(window.FrameLeft()));
             EXPECT_EQ(window.FrameLeft()->GetCurrentPath(), a);
             window.UpdateViewTypeActions();
             EXPECT_FALSE(window.actionLst->Find("actBriefView")->Checked());
         }},
        {"cm_ColumnsView with a column set switches the columns view's set in place",
         {},
         {{"cm_ColumnsView", {"columnset=Mine"}}},
         [&](TfrmMain& window)
         {
             const auto* columns = dynamic_cast<TColumnsFileView*>(window.FrameLeft());
             ASSERT_TRUE(columns);
             EXPECT_EQ(columns->ColumnSetName(), "Mine");
             // An unknown set name must change nothing: the set stays "Mine" and the view remains
             // the same object, which is why the old pointer can be compared.
             window.CommandTable().ExecuteCommand("cm_ColumnsView", {"columnset=NoSuchSet"});
             EXPECT_EQ(columns->ColumnSetName(), "Mine");
             EXPECT_EQ(window.FrameLeft(), columns);
         }},
        {"cm_ThumbnailsView shows thumbnails and again goes back to the columns view with its set",
         {},
         {{"cm_ColumnsView", {"columnset=Mine"}}, {"cm_ThumbnailsView", {}}},
         [&](TfrmMain& window)
         {
             TFileView* thumbnails = window.FrameLeft();
             ASSERT_TRUE(dynamic_cast<fileviews::TThumbFileView*>(thumbnails));
             EXPECT_EQ(thumbnails->GetCurrentPath(), m_root);
             window.UpdateViewTypeActions();
             EXPECT_TRUE(window.actionLst->Find("actThumbnailsView")->Checked());
             EXPECT_FALSE(window.actionLst->Find("actColumnsView")->Checked());
             // The same command a second time goes back. The set name "Mine" has to survive the
             // thumbnails view in between, although the columns view is made anew.
             window.CommandTable().ExecuteCommand("cm_ThumbnailsView", {});
             const auto* columns = dynamic_cast<TColumnsFileView*>(window.FrameLeft());
             ASSERT_TRUE(columns);
             EXPECT_EQ(columns->ColumnSetName(), "Mine");
             EXPECT_EQ(columns->GetCurrentPath(), m_root);
             window.UpdateViewTypeActions();
             EXPECT_TRUE(window.actionLst->Find("actColumnsView")->Checked());
             EXPECT_FALSE(window.actionLst->Find("actThumbnailsView")->Checked());
         }},
        {"cm_FlatView lists the files of the sub-folders too, and again turns it off",
         {},
         {{"cm_FlatView", {}}},
         [&](TfrmMain& window)
         {
             // Flat view is switched on the existing view, so one reference serves for both
             // commands.
             TFileView& view = *window.FrameLeft();
             EXPECT_TRUE(view.FlatView());
             // The file list may change after the command has returned, so it is waited for:
             // small.txt, big.txt and inner.txt make three, and two are left once flat view is
             // off.
             EXPECT_TRUE(PumpUntil([&] { return FileNames(view).size() == 3; }));
             window.CommandTable().ExecuteCommand("cm_FlatView", {});
             EXPECT_FALSE(view.FlatView());
             EXPECT_TRUE(PumpUntil([&] { return FileNames(view).size() == 2; }));
         }},
        {"cm_Minimize minimises the window",
         [](TfrmMain& window) { window.Show(); },
         {{"cm_Minimize", {}}},
         [&](TfrmMain& window) { EXPECT_EQ(window.GetWindowState(), WindowState::Minimized); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Tabs, folders and views start afresh for each case, which lets the cases stand in any
        // order as far as the window goes.
        TfrmMain& window = MakeWindow();
        if (c.prepare)
            c.prepare(window);
        for (const auto& [command, params] : c.steps)
            EXPECT_EQ(window.CommandTable().ExecuteCommand(command, params), commands::cerSuccess) << command;
        c.check(window);
        // Nothing of a replaced view may run once it is freed.
        PumpAWhile();
        // The count is not set back between cases, so after one exception the later cases fail
        // here too; the first case reported is the one to look at.
        EXPECT_EQ(m_exceptions, 0);
    }
}

// The first direction is taken as found and not assumed. The later checks compare with it, so the
// test holds whichever way sorting by size begins.
TEST_F(MainWindowCommandsGui, SortingBySizeTwiceTurnsTheOrderRoundAndReverseOrderTurnsItBack)
{
    TfrmMain& window = MakeWindow();
    TFileView& view = *window.FrameLeft();
    commands::IFormCommands& table = window.CommandTable();
    // Reads the view's sortings anew at each call, so it gives the direction after the latest
    // command.
    const auto sizeDirection = [&] { return fileviews::GetSortDirection(view.Sortings(), filesources::fsfSize); };

    table.ExecuteCommand("cm_SortBySize", {});
    const fileviews::TSortDirection first = sizeDirection();
    // With no direction at all, the comparisons below would have nothing to turn round, so the
    // test stops here.
    ASSERT_NE(first, fileviews::sdNone);
    const std::vector<std::string> ascending{"small.txt", "big.txt"};
    const std::vector<std::string> descending{"big.txt", "small.txt"};
    // Ascending puts the 1-byte small.txt before the 500-byte big.txt. The names are checked
    // besides the direction, to show that the list was really sorted and not just marked so.
    EXPECT_EQ(FileNames(view), first == fileviews::sdAscending ? ascending : descending);

    table.ExecuteCommand("cm_SortBySize", {});
    EXPECT_EQ(sizeDirection(), fileviews::ReverseSortDirection(first));
    EXPECT_EQ(FileNames(view), first == fileviews::sdAscending ? descending : ascending);

    // The second sorting left the opposite of the first direction, so one more reversal must bring
    // back both the first direction and its order.
    table.ExecuteCommand("cm_ReverseOrder", {});
    EXPECT_EQ(sizeDirection(), first);
    EXPECT_EQ(FileNames(view), first == fileviews::sdAscending ? ascending : descending);
}

TEST_F(MainWindowCommandsGui, SavedTabsComeBackIntoBothPanelsFromTheFile)
{
    const std::string a = m_root + "a\\";
    const std::string b = m_root + "b\\";
    const std::string file = m_root + "both.tab";
    TfrmMain& window = MakeWindow();
    commands::IFormCommands& table = window.CommandTable();
    // The left notebook now has the root on page 0 and, after the next line, a on page 1. The
    // different folders let the test check the order of the tabs too.
    table.ExecuteCommand("cm_NewTab", {});
    window.FrameLeft()->SetCurrentPath(a);
    window.FrameRight()->SetCurrentPath(b);
    EXPECT_EQ(table.ExecuteCommand("cm_SaveTabs", {"filename=" + file}), commands::cerSuccess);
    ASSERT_TRUE(std::filesystem::exists(file));

    // Both panels are moved away from what was saved, the left by losing its tab and the right by
    // changing its folder. Loading must then really restore them.
    table.ExecuteCommand("cm_CloseTab", {});
    window.FrameRight()->SetCurrentPath(m_root);
    ASSERT_EQ(window.LeftNotebook->PageCount(), 1);

    EXPECT_EQ(table.ExecuteCommand("cm_LoadTabs", {"filename=" + file}), commands::cerSuccess);
    // Two pages, not three: the loaded tabs take the place of the tab that was open and are not
    // added to it.
    ASSERT_EQ(window.LeftNotebook->PageCount(), 2);
    EXPECT_EQ(window.LeftNotebook->GetFileViewOnPage(0)->GetCurrentPath(), m_root);
    EXPECT_EQ(window.LeftNotebook->GetFileViewOnPage(1)->GetCurrentPath(), a);
    ASSERT_EQ(window.RightNotebook->PageCount(), 1);
    EXPECT_EQ(window.FrameRight()->GetCurrentPath(), b);
    // Loading tabs for both sides must leave the left panel selected.
    EXPECT_EQ(window.SelectedPanel, 0);
    EXPECT_EQ(m_exceptions, 0);
}

} // namespace
} // namespace mainwindow
