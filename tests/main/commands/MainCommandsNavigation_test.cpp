/*
 * Runs navigation and window commands by name through TMainCommands against the fake window, then
 * compares what was recorded with an expected list. Effects show up in three places: the window's
 * shared log for the life, display and focus of views, each view's own `events` for what it was
 * asked to do, and the window's `calls` for actions of the window itself. Run empties only the
 * shared log, so tests that loop over a table clear the other two themselves or rebuild the tabs.
 * Because whole lists are compared, an extra event or a changed order fails a test just as a
 * missing one does.
 */
#include "MainCommandsNavigationFakes.h"
#include "filesources/MultiListFileSource.h"

namespace commands::fakes
{
namespace
{

using Events = std::vector<std::string>;
using TFilePanelSelect::Left;
using TFilePanelSelect::Right;

class NavigationCommandsTest : public ::testing::Test
{
protected:
    NavigationCommandsTest() { ResetTabs(); }
    // One tab a side: "L" on C:\left\, "R" on D:\right\.
    void ResetTabs()
    {
        // Clearing the pages frees their views, which adds "free" entries to the log. Run empties
        // the log before its command, so these entries do not reach the expected lists.
        window.left.pages.clear();
        window.right.pages.clear();
        // Adding a page does not touch the active index, so it is put back to 0 here for the
        // single tab that follows.
        window.left.activeIndex = window.right.activeIndex = 0;
        AddTab(window.left, "L", "C:\\left\\");
        AddTab(window.right, "R", "D:\\right\\");
    }
    TNavView& AddTab(TNavNotebook& notebook, std::string name, std::string path)
    {
        auto view = std::make_unique<TNavView>(std::move(name), window.log);
        view->source = window.local;
        view->path = std::move(path);
        // The reference is good only until the page replaces its view or the tabs are reset.
        return *notebook.AddPage(std::move(view)).shown;
    }
    // Looks the view up anew on each call, so after a command it gives the view that is shown now
    // and not the one that was replaced.
    TNavView& LeftView() { return window.left.ActiveView(); }
    TNavView& RightView() { return window.right.ActiveView(); }
    void Run(const std::string& command, const TCommandParams& params = {})
    {
        // Leaves only the events of this one command in the log, without those from the set-up or
        // an earlier run.
        window.log.events.clear();
        // Success is expected even when the command decides to do nothing; the tests tell the two
        // apart by the recorded lists. A failed ASSERT leaves Run only, and the calling test goes
        // on.
        ASSERT_EQ(commands.ExecuteCommand(command, params), cerSuccess) << command;
    }

    TNavWindow window;
    // Built from `window`, so it has to be declared after it.
    TMainCommands commands{window, nullptr};
};

TEST_F(NavigationCommandsTest, ForwardedCommandsRunOnTheActiveViewWithNoParametersOrTheirOwn)
{
    struct Case
    {
        const char* command;
        TCommandParams params;
        const char* forwarded;
    };
    // The six cm_GoTo commands drop whatever parameters they are given: "a=1" does not show up in
    // the forwarded text. The other commands pass theirs on unchanged and in the same order.
    const Case cases[] = {
        {"cm_GoToFirstEntry", {"a=1"}, "run cm_GoToFirstEntry"},
        {"cm_GoToLastEntry", {}, "run cm_GoToLastEntry"},
        {"cm_GoToFirstFile", {"x", "y=2"}, "run cm_GoToFirstFile"},
        {"cm_GoToLastFile", {"x"}, "run cm_GoToLastFile"},
        {"cm_GoToNextEntry", {"x"}, "run cm_GoToNextEntry"},
        {"cm_GoToPrevEntry", {"x"}, "run cm_GoToPrevEntry"},
        {"cm_QuickSearch", {"search=on", "direction=first"}, "run cm_QuickSearch search=on direction=first"},
        {"cm_QuickFilter", {"filter=toggle"}, "run cm_QuickFilter filter=toggle"},
        {"cm_QuickFilter", {}, "run cm_QuickFilter"},
        {"cm_ContextMenu", {"x=1", "bare"}, "run cm_ContextMenu x=1 bare"},
        {"cm_RenameOnly", {"x=1"}, "run cm_RenameOnly x=1"},
        {"cm_Open", {}, "run cm_Open"},
    };
    // Left is the window's default, so selecting Right shows that the command follows the
    // selection.
    window.selected = Right;
    for (const Case& c : cases)
    {
        // The same view serves all the rows, so its earlier events have to go first.
        RightView().events.clear();
        Run(c.command, c.params);
        EXPECT_EQ(RightView().events, Events{c.forwarded}) << c.command;
        EXPECT_TRUE(LeftView().events.empty()) << c.command;
    }
}

// One row of the transfer table: the state of both panels before the command, and the events
// expected in the panel that receives the location.
struct TransferCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // characters allowed in a test name.
    const char* what;
    const char* command;
    TFilePanelSelect selected;
    const char* source;     // of the panel on the command's side: "local", "archive", "multi"
    // The cursor fields describe the file in the source panel; with a null name the attributes and
    // the path are not used.
    const char* cursorName; // null for no file under the cursor
    uint32_t cursorAttributes;
    const char* cursorPath;
    const char* targetPath;
    // The target's answer when it is asked to open a file, which is recorded as an "open?" event.
    bool targetOpensFile;
    Events targetEvents;
};

class TransferTest
    : public NavigationCommandsTest
    , public ::testing::WithParamInterface<TransferCase>
{
};

TEST_P(TransferTest, ShowsTheCursorTargetOrTheLocationOfThePanelOnTheCommandsSide)
{
    const TransferCase& c = GetParam();
    // The command names the receiving side: cm_TransferLeft reads from the right panel and changes
    // the left one, whichever is selected.
    const bool toLeft = std::string_view(c.command) == "cm_TransferLeft";
    TNavView& source = toLeft ? RightView() : LeftView();
    TNavView& target = toLeft ? LeftView() : RightView();
    const std::string_view kind = c.source;
    if (kind == "archive")
    {
        // The last argument is where the archive lies on disk. Its folder, C:\arc\, is what the
        // target is expected to go to before it enters the archive.
        source.source = new TFakeSource("archive", {}, {}, "C:\\arc\\pack.zip");
        source.path = "\\docs\\";
    }
    else if (kind == "multi")
    {
        source.source = new TMultiListFileSource();
        source.path = "\\";
    }
    // Without a name the source keeps no file under the cursor, and the target is expected to
    // receive no events.
    if (c.cursorName != nullptr)
        source.active = MakeFile(c.cursorName, c.cursorAttributes, c.cursorPath);
    target.path = c.targetPath;
    target.opensFiles = c.targetOpensFile;
    window.selected = c.selected;

    Run(c.command);
    EXPECT_EQ(target.events, c.targetEvents);
    // The source panel is only read from: a transfer must not move it or its cursor.
    EXPECT_TRUE(source.events.empty());
}

// The selected side decides what is shown. With the receiving panel selected, the source's
// location is used and its cursor ignored: the cursor is on "sub", yet the target gets D:\right\.
// With the source panel selected, the cursor counts: "sub" gives D:\right\sub and ".." gives D:\.
// The target refuses to open files in these rows, so after "open?" it shows the file's folder and
// puts the cursor on the file. An archive first needs the target in C:\arc\; the
// ArchiveParentEntry row starts there, so it has no "local" event.
INSTANTIATE_TEST_SUITE_P(
    NavigationCommands, TransferTest,
    ::testing::Values(
        TransferCase{"FromTheOtherSideTheLocation",
                     "cm_TransferLeft",
                     Left,
                     "local",
                     "sub",
                     kDirectory,
                     "D:\\right\\",
                     "C:\\left\\",
                     false,
                     {"add local D:\\right\\"}},
        TransferCase{"FromTheOtherSideTheArchiveAsItIs",
                     "cm_TransferRight",
                     Right,
                     "archive",
                     "x.txt",
                     kArchive,
                     "\\docs\\",
                     "D:\\right\\",
                     false,
                     {"add archive \\docs\\"}},
        TransferCase{"Subdirectory",
                     "cm_TransferLeft",
                     Right,
                     "local",
                     "sub",
                     kDirectory,
                     "D:\\right\\",
                     "C:\\left\\",
                     false,
                     {"choose D:\\right\\sub"}},
        TransferCase{"ParentEntry",
                     "cm_TransferLeft",
                     Right,
                     "local",
                     "..",
                     kDirectory,
                     "D:\\right\\",
                     "C:\\left\\",
                     false,
                     {"choose D:\\"}},
        TransferCase{"FileShowsItsFolderWithTheCursorOnIt",
                     "cm_TransferLeft",
                     Right,
                     "local",
                     "a.txt",
                     kArchive,
                     "D:\\right\\",
                     "C:\\left\\",
                     false,
                     {"open? local D:\\right\\a.txt", "add local D:\\right\\", "cursor a.txt"}},
        TransferCase{"ArchiveEntry",
                     "cm_TransferRight",
                     Left,
                     "archive",
                     "x.txt",
                     kArchive,
                     "\\docs\\",
                     "D:\\right\\",
                     false,
                     {"open? archive \\docs\\x.txt", "local C:\\arc\\", "add archive \\docs\\", "cursor x.txt"}},
        // An archive's folder is entered in the archive, not looked for on a local drive.
        TransferCase{"ArchiveSubdirectory",
                     "cm_TransferRight",
                     Left,
                     "archive",
                     "img",
                     kDirectory,
                     "\\docs\\",
                     "D:\\right\\",
                     false,
                     {"local C:\\arc\\", "add archive \\docs\\img\\"}},
        TransferCase{"ArchiveParentEntry",
                     "cm_TransferLeft",
                     Right,
                     "archive",
                     "..",
                     kDirectory,
                     "\\docs\\",
                     "C:\\arc\\",
                     false,
                     {"add archive \\"}},
        TransferCase{"SearchResultDirectoryByItsOwnPath",
                     "cm_TransferRight",
                     Left,
                     "multi",
                     "deep",
                     kDirectory,
                     "E:\\found\\",
                     "D:\\right\\",
                     false,
                     {"choose E:\\found\\deep"}},
        TransferCase{
            "SearchResultFile",
            "cm_TransferLeft",
            Right,
            "multi",
            "f.txt",
            kArchive,
            "E:\\found\\",
            "C:\\left\\",
            false,
            {"open? TMultiListFileSource E:\\found\\f.txt", "add TMultiListFileSource E:\\found\\", "cursor f.txt"}},
        TransferCase{
            "NoFileUnderTheCursor", "cm_TransferRight", Left, "local", nullptr, 0, "", "D:\\right\\", false, {}}),
    [](const ::testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.what); });

TEST_F(NavigationCommandsTest, CopyingAViewReplacesTheTargetTabAndFocusesItOnlyOnTheSelectedSide)
{
    struct Case
    {
        const char* command;
        TFilePanelSelect selected;
        // Set on the left tab only; the right tab stays Normal throughout.
        TTabLockState leftLock;
        Events log;
    };
    // The page frees its old view before it clones, so "free L" comes before "left0 shows copy of
    // R". Focus follows only if the receiving side is the selected one. In the last row the tab
    // keeps L, so nothing is freed: the copy goes to a new tab, which is made active and then
    // given its own lock state.
    const Case cases[] = {
        {"cm_TargetEqualSource", Left, TTabLockState::Normal, {"free R", "right0 shows copy of L"}},
        {"cm_TargetEqualSource", Right, TTabLockState::Normal, {"free L", "left0 shows copy of R"}},
        {"cm_LeftEqualRight", Left, TTabLockState::Normal, {"free L", "left0 shows copy of R", "focus copy of R"}},
        {"cm_LeftEqualRight", Right, TTabLockState::Normal, {"free L", "left0 shows copy of R"}},
        {"cm_RightEqualLeft", Right, TTabLockState::Normal, {"free R", "right0 shows copy of L", "focus copy of L"}},
        {"cm_RightEqualLeft", Left, TTabLockState::Normal, {"free R", "right0 shows copy of L"}},
        // A path-locked tab keeps its view; the selected side is focused all the same.
        {"cm_LeftEqualRight", Left, TTabLockState::PathLocked, {"focus L"}},
        {"cm_LeftEqualRight", Right, TTabLockState::PathLocked, {}},
        {"cm_LeftEqualRight",
         Right,
         TTabLockState::DirsInNewTab,
         {"left1 new with copy of R", "left1 active", "left1 lock 0"}},
    };
    for (const Case& c : cases)
    {
        // A run leaves copies behind, so without fresh tabs the next row would see names such as
        // "copy of copy of L".
        ResetTabs();
        // Has to follow the reset, which replaces the page and its lock state with it.
        window.left.Active().lockState = c.leftLock;
        window.selected = c.selected;
        Run(c.command);
        EXPECT_EQ(window.log.events, c.log) << c.command << " " << TNavWindow::Side(c.selected);
    }
}

TEST_F(NavigationCommandsTest, ExchangeKeepsBothViewsUntilBothClonesExist)
{
    window.quickView = true;
    Run("cm_Exchange");
    // The left page lets go of L but the command holds on to it, so L is still alive when the
    // right page clones it. Both originals are freed only after the second clone is shown. Focus
    // then goes to the new view on the selected side, and the drive buttons are updated for the
    // other side.
    EXPECT_EQ(window.log.events,
              (Events{"close quick view", "left0 lets go L", "left0 shows copy of R", "right0 lets go R",
                      "right0 shows copy of L", "free L", "free R", "focus copy of R", "drive buttons right"}));
    // The names only show that copies were made; the paths show that each copy brought its
    // location to the other side.
    EXPECT_EQ(LeftView().path, "D:\\right\\");
    EXPECT_EQ(RightView().path, "C:\\left\\");

    // The second run starts from the copies with the right side active, so the right page now goes
    // first. The quick view was closed by the first run, so no entry for it is expected.
    window.selected = Right;
    Run("cm_Exchange");
    EXPECT_EQ(window.log.events, (Events{"right0 lets go copy of L", "right0 shows copy of copy of R",
                                         "left0 lets go copy of R", "left0 shows copy of copy of L", "free copy of L",
                                         "free copy of R", "focus copy of copy of R", "drive buttons left"}));
}

TEST_F(NavigationCommandsTest, ExchangeWithAPathLockedTabOnEitherSideDoesNothing)
{
    for (TNavNotebook* locked : {&window.left, &window.right})
    {
        // Both tabs are unlocked first, so that each round has exactly one locked tab and tests
        // one side alone.
        window.left.Active().lockState = window.right.Active().lockState = TTabLockState::Normal;
        locked->Active().lockState = TTabLockState::PathLocked;
        // An empty log then also shows that the lock is checked before the quick view is closed.
        window.quickView = true;
        Run("cm_Exchange");
        EXPECT_TRUE(window.log.events.empty()) << locked->side;
        EXPECT_EQ(LeftView().name, "L");
        EXPECT_EQ(RightView().name, "R");
    }
}

TEST_F(NavigationCommandsTest, ExchangeWithDirectoriesInNewTabOpensANewTabThereAndKeepsTheOld)
{
    struct Case
    {
        // A pointer to a member, so a row can name a notebook without being tied to a particular
        // window.
        TNavNotebook TNavWindow::*side;
        Events log;
    };
    // On the side that opens a new tab, the old page neither lets go of its view nor frees it. The
    // first row therefore ends with "free R" alone and the second with "free L" alone. The left
    // panel is selected in both, so "copy of R" gets the focus, in left1 or in left0.
    const Case cases[] = {
        {&TNavWindow::left,
         {"left1 new with copy of R", "left1 active", "left1 lock 0", "right0 lets go R", "right0 shows copy of L",
          "free R", "focus copy of R", "drive buttons right"}},
        {&TNavWindow::right,
         {"left0 lets go L", "left0 shows copy of R", "right1 new with copy of L", "right1 active", "right1 lock 0",
          "free L", "focus copy of R", "drive buttons right"}},
    };
    for (const Case& c : cases)
    {
        ResetTabs();
        // Stays valid across resets, which empty the notebook's pages but leave the notebook
        // itself in place.
        TNavNotebook& newTabSide = window.*c.side;
        newTabSide.Active().lockState = TTabLockState::DirsInNewTab;
        Run("cm_Exchange");
        EXPECT_EQ(window.log.events, c.log) << newTabSide.side;
        // Stops here if no tab was added, because the checks below tell the old tab at index 0
        // from the new one at index 1.
        ASSERT_EQ(newTabSide.PageCount(), 2);
        EXPECT_EQ(newTabSide.activeIndex, 1);
        EXPECT_EQ(newTabSide.pages[0]->shown->name, &newTabSide == &window.left ? "L" : "R");
        // The old tab keeps its lock state; "lock 0" in the log belongs to the new tab.
        EXPECT_EQ(newTabSide.pages[0]->lockState, TTabLockState::DirsInNewTab);
    }
}

TEST_F(NavigationCommandsTest, ExchangeNeedsTheActivePageToLetItsViewGo)
{
    // Left is selected, so this is the active page. If it refuses, the command must stop before it
    // changes either side.
    window.left.Active().canLetGo = false;
    Run("cm_Exchange");
    EXPECT_TRUE(window.log.events.empty());

    // The other view is cloned before its page replaces it, so it may go with the replacement.
    window.left.Active().canLetGo = true;
    window.right.Active().canLetGo = false;
    Run("cm_Exchange");
    // The right page refuses, so there is no "right0 lets go R" and its own replacement frees R.
    // That happens after the left page has cloned R and before "right0 shows copy of L"; L is
    // still held by the command until then.
    EXPECT_EQ(window.log.events, (Events{"left0 lets go L", "left0 shows copy of R", "free R", "right0 shows copy of L",
                                         "free L", "focus copy of R", "drive buttons right"}));
}

TEST_F(NavigationCommandsTest, DrivesListsAndTheWindowsState)
{
    struct Case
    {
        const char* command;
        TFilePanelSelect selected;
        const char* call;
    };
    // For the commands that name a side, the opposite panel is selected, so a result that merely
    // followed the selection would fail.
    const Case cases[] = {
        {"cm_SrcOpenDrives", Left, "drives left"},   {"cm_SrcOpenDrives", Right, "drives right"},
        {"cm_LeftOpenDrives", Right, "drives left"}, {"cm_RightOpenDrives", Left, "drives right"},
        {"cm_Minimize", Left, "minimize"},           {"cm_Exit", Right, "close"},
    };
    for (const Case& c : cases)
    {
        window.calls.clear();
        window.selected = c.selected;
        // The parameter must have no effect: with Right selected, cm_SrcOpenDrives still opens the
        // right list despite "side=left".
        Run(c.command, {"side=left"});
        EXPECT_EQ(window.calls, Events{c.call}) << c.command;
    }
}

TEST_F(NavigationCommandsTest, ShowButtonMenuParameterRows)
{
    // Never dereferenced: the fake window only compares them with what it is handed back.
    alignas(std::max_align_t) static char entry[1], item[1];
    const TToolBarChoice menuEntry{TToolBarChoiceKind::MenuEntry, reinterpret_cast<framework::MenuItem*>(entry)};
    const TToolBarChoice toolItem{TToolBarChoiceKind::ToolItem, nullptr,
                                  reinterpret_cast<toolbar::TLUXToolItem*>(item)};
    struct Case
    {
        // Whether the toolbar is visible before the command, which decides which way a toggle
        // goes.
        bool shown;
        TCommandParams params;
        TToolBarChoice choice;
        Events calls;
    };
    // The two panels span x from 100 to 900, which is 800 wide. The menu takes 68 percent of that,
    // 544, and starts at 100 + (800 - 544) / 2 = 228, so it is centred. The top of 50 and the
    // height of 600 are those of the panels.
    const std::string menu = "tree menu at 228,50 544x600";
    // No parameter toggles the toolbar, and so does a single one that is not understood, such as
    // "other". Two parameters with an unknown one among them do nothing, even if the other is
    // "toolbar=false". A request for the state the toolbar already has stores nothing. Of repeated
    // names the last counts: "toolbar=off" followed by "toolbar=yes" leaves a visible toolbar
    // alone. A true treeview opens the menu and leaves the toolbar as it is, while a later
    // "treeview=false" cancels the menu and lets "toolbar=false" work.
    const Case cases[] = {
        {true, {}, {}, {"store toolbar 0", "layout"}},
        {false, {}, {}, {"store toolbar 1", "layout"}},
        {true, {"toolbar=false"}, {}, {"store toolbar 0", "layout"}},
        {false, {"toolbar=ON"}, {}, {"store toolbar 1", "layout"}},
        {true, {"toolbar=true"}, {}, {}},
        {true, {"toolbar=off", "toolbar=yes"}, {}, {}},
        {true, {"other"}, {}, {"store toolbar 0", "layout"}},
        {false, {"other"}, {}, {"store toolbar 1", "layout"}},
        {true, {"other", "x=1"}, {}, {}},
        {true, {"toolbar=maybe"}, {}, {"store toolbar 0", "layout"}},
        {true, {"treeview=maybe"}, {}, {"store toolbar 0", "layout"}},
        {true, {"Toolbar=false"}, {}, {"store toolbar 0", "layout"}},
        {true, {"toolbar=false", "other"}, {}, {}},
        {true, {"treeview=true", "toolbar=false"}, {}, {menu}},
        {true, {"treeview=yes"}, menuEntry, {menu, "click the chosen entry"}},
        {false, {"treeview=1"}, toolItem, {menu, "run the chosen item"}},
        {true, {"treeview=true", "treeview=false", "toolbar=false"}, toolItem, {"store toolbar 0", "layout"}},
    };
    window.leftBounds = {100, 50, 500, 650};
    window.rightBounds = {500, 50, 900, 650};
    for (const Case& c : cases)
    {
        window.calls.clear();
        // Set for every row, because storing the state in one row would otherwise change the start
        // of the next.
        window.toolBarShown = c.shown;
        window.choice = c.choice;
        Run("cm_ShowButtonMenu", c.params);
        EXPECT_EQ(window.calls, c.calls) << ::testing::PrintToString(c.params);
    }

    // Hidden by "toolbar=false", shown again by a call without parameters.
    window.calls.clear();
    window.toolBarShown = true;
    Run("cm_ShowButtonMenu", {"toolbar=false"});
    Run("cm_ShowButtonMenu");
    // The second call toggles from the state the first one stored: shown, then 0, then 1. No
    // clearing is done between the two runs, so both appear in one list.
    EXPECT_EQ(window.calls, (Events{"store toolbar 0", "layout", "store toolbar 1", "layout"}));
    EXPECT_TRUE(window.toolBarShown);
}

TEST_F(NavigationCommandsTest, ExecuteToolbarItemParameterRows)
{
    struct Case
    {
        TCommandParams params;
        Events calls;
    };
    // Without a ToolItemID nothing is clicked, and the name must match in case: "toolitemid" does
    // not count. Without a ToolBarID the main toolbar is used. A ToolBarID that is empty, unknown
    // or in another case stops the click instead of falling back to the main toolbar. The two
    // parameters may come in either order, and of two ToolItemIDs the last is used, here {C}.
    const Case cases[] = {
        {{}, {}},
        {{"ToolBarID=TfrmOptionsToolbarMiddle"}, {}},
        {{"toolitemid={A}"}, {}},
        {{"ToolItemID={A}"}, {"click main {A}"}},
        {{"ToolItemID={A}", "ToolBarID=TfrmOptionsToolbar"}, {"click main {A}"}},
        {{"ToolBarID=TfrmOptionsToolbarMiddle", "ToolItemID={B}"}, {"click middle {B}"}},
        {{"ToolItemID={A}", "ToolBarID=tfrmoptionstoolbarmiddle"}, {}},
        {{"ToolItemID={A}", "ToolBarID=Other"}, {}},
        {{"ToolItemID={A}", "ToolBarID="}, {}},
        {{"ToolItemID={A}", "ToolItemID={C}"}, {"click main {C}"}},
    };
    for (const Case& c : cases)
    {
        window.calls.clear();
        Run("cm_ExecuteToolbarItem", c.params);
        EXPECT_EQ(window.calls, c.calls) << ::testing::PrintToString(c.params);
    }
}

} // namespace
} // namespace commands::fakes
