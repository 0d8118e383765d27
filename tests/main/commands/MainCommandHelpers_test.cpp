/*
 * Calls the methods of TMainCommands directly against a window made of fakes. A test sets fields
 * on the window, its views, pages or command line, calls a method and compares what the fakes
 * recorded, such as window.calls, window.messages, a view's events or a notebook's log. These logs
 * grow in call order, so an expected vector also fixes the order of the steps. They add up over
 * several calls, so tests that compare them case by case clear them or take a fresh notebook
 * first. The statistics test goes further and runs an operation object whose listener is a method
 * of the commands.
 */
#include "MainCommandsFakes.h"
#include "filesources/FileSourceOperationKinds.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

namespace commands
{
namespace
{

using namespace filesources;
using namespace fakes;
using fileviews::sdAscending;
using fileviews::sdDescending;
using fileviews::TFileSortings;

// The panels of the main commands' fixture, the active one on a page of the active notebook.
class MainCommandHelpersTest : public MainCommandsTest
{
protected:
    // Links page and view in both directions: the commands get from a page to its view through
    // page.view and from a view to its page through active.page. window.other gets no page here,
    // so it stands for a view outside any notebook.
    MainCommandHelpersTest()
    {
        TFakePage& page = window.activeNotebook.AddPage("active view");
        page.view = &window.active;
        window.active.page = &page;
    }
    // Relies on the constructor's page staying at the front. Pages added later go behind it, and
    // the notebook holds pointers, so the reference stays good while the list grows.
    TFakePage& ActivePage() { return *window.activeNotebook.pages.front(); }
};

TEST_F(MainCommandHelpersTest, CloseTabAllowsLockedPagesAfterTheirQuestionThenFocusesTheActiveView)
{
    // The log line shows what is handed on: page 2, locked pages allowed (locked=1), no further
    // confirmation and no closing of all. The page leaves the other notebook, yet the focus goes
    // to the active view.
    commands.DoCloseTab(window.otherNotebook, 2);
    EXPECT_EQ(window.calls, std::vector<std::string>{"remove other 2 locked=1 confirm=0 all=0"});
    EXPECT_EQ(window.active.events, std::vector<std::string>{"focus"});
}

TEST_F(MainCommandHelpersTest, NewTabClonesTheActiveViewIntoANewActivePage)
{
    // The second page makes the expected index telling: pages 0 and 1 exist, so the clone is added
    // as page 2 and becomes the active one. The view cloned is that of the first page, since
    // "second" holds none.
    window.activeNotebook.AddPage("second");
    commands.DoNewTab(window.activeNotebook);
    EXPECT_EQ(window.activeNotebook.log,
              (std::vector<std::string>{"new page cloning C:\\dir\\", "clone of C:\\dir\\ active"}));
    EXPECT_EQ(window.activeNotebook.activeIndex, 2);

    // A notebook whose active page holds no view gets no page.
    TFakeNotebook empty;
    empty.AddPage("no view");
    commands.DoNewTab(empty);
    EXPECT_EQ(empty.PageCount(), 1);
}

TEST_F(MainCommandHelpersTest, RenameTabProposesTheShownTitleAndStoresAChangedOne)
{
    const struct
    {
        // When this is empty the tab shows its path title, so the first case proposes "dir"; a
        // title that is set is proposed itself.
        const char* permanent;
        // std::nullopt is an input box left without an answer. An empty string is an answer and
        // gets stored.
        std::optional<std::string> answer;
        const char* asked;
        // Empty where nothing may be stored: the same title was given back, or there was no
        // answer.
        std::vector<std::string> log;
    } cases[] = {
        {"", "work", "input Rename tab|New tab name:|dir", {"active view title work"}},
        {"mine", "other", "input Rename tab|New tab name:|mine", {"active view title other"}},
        {"mine", "mine", "input Rename tab|New tab name:|mine", {}},
        {"mine", std::nullopt, "input Rename tab|New tab name:|mine", {}},
        // An emptied title gives the tab back the title of its path.
        {"mine", "", "input Rename tab|New tab name:|mine", {"active view title "}},
    };
    for (const auto& c : cases)
    {
        // A new notebook per case keeps its log to one rename. window.messages is shared by the
        // cases and has to be cleared instead.
        TFakeNotebook notebook;
        TFakePage& page = notebook.AddPage("active view");
        page.permanentTitle = c.permanent;
        page.pathTitle = "dir";
        window.inputAnswer = c.answer;
        window.messages.clear();
        commands.DoRenameTab(page);
        EXPECT_EQ(window.messages, std::vector<std::string>{c.asked}) << c.permanent;
        EXPECT_EQ(notebook.log, c.log) << c.permanent;
    }
}

TEST_F(MainCommandHelpersTest, CopyViewIntoNotebookFollowsTheActivePagesLock)
{
    const struct
    {
        TTabLockState lock;
        std::vector<std::string> log;
        // Counts the page the notebook starts with: 1 means it was reused or left alone, 2 that a
        // page was added for the clone.
        int pages;
    } cases[] = {
        {TTabLockState::Normal, {"right view now clones D:\\other\\"}, 1},
        {TTabLockState::PathResets, {"right view now clones D:\\other\\"}, 1},
        {TTabLockState::PathLocked, {}, 1},
        {TTabLockState::DirsInNewTab,
         {"new page cloning D:\\other\\", "clone of D:\\other\\ active", "clone of D:\\other\\ lock 0"},
         2},
    };
    for (const auto& c : cases)
    {
        TFakeNotebook notebook;
        notebook.AddPage("right view").lockState = c.lock;
        // The lock of the notebook's active page picks one of three outcomes: its view is
        // replaced, nothing happens, or the clone goes to a new page that becomes active.
        commands.DoCopyViewIntoNotebook(window.other, notebook);
        EXPECT_EQ(notebook.log, c.log) << static_cast<int>(c.lock);
        EXPECT_EQ(notebook.PageCount(), c.pages) << static_cast<int>(c.lock);
        // The lock belongs to the page and not to the view it holds. With DirsInNewTab the old
        // page stays as it was, and only the new page has its lock state set.
        EXPECT_EQ(notebook.pages.front()->lockState, c.lock) << "the page copied into keeps its lock";
    }
}

TEST_F(MainCommandHelpersTest, ChangeDirToRootOrToTheLockedPathOfAResettingPage)
{
    window.active.path = "C:\\dir\\sub\\";
    // Set for all cases, though only PathResets may use it. That case is logged as "choose", a
    // different call on the view than the "path" of the others.
    ActivePage().lockPath = "C:\\locked\\";
    const struct
    {
        TTabLockState lock;
        const char* event;
    } cases[] = {
        {TTabLockState::Normal, "path C:\\"},
        {TTabLockState::PathLocked, "path C:\\"},
        {TTabLockState::PathResets, "choose C:\\locked\\"},
        {TTabLockState::DirsInNewTab, "path C:\\"},
    };
    for (const auto& c : cases)
    {
        ActivePage().lockState = c.lock;
        window.active.events.clear();
        commands.DoChangeDirToRoot(window.active);
        EXPECT_EQ(window.active.events, std::vector<std::string>{c.event}) << static_cast<int>(c.lock);
    }
    // A view outside any notebook goes to its root.
    window.other.path = "D:\\other\\deep\\";
    commands.DoChangeDirToRoot(window.other);
    EXPECT_EQ(window.other.events, std::vector<std::string>{"path D:\\"});
}

TEST_F(MainCommandHelpersTest, SortByFunctionsReversesAUsedFunctionAndElseSortsSizesAndTimesDescending)
{
    // Fills the list through AddSorting in the order given, so current and expected sortings are
    // built the same way and can be compared as a whole.
    const auto sorted = [](std::initializer_list<std::pair<TFileFunction, fileviews::TSortDirection>> entries)
    {
        TFileSortings sortings;
        for (const auto& [function, direction] : entries)
            fileviews::AddSorting(sortings, function, direction);
        return sortings;
    };
    const struct
    {
        TFileSortings current;
        fileviews::TFileFunctions functions;
        TFileSortings expected;
    } cases[] = {
        {sorted({{fsfSize, sdAscending}}), {fsfSize}, sorted({{fsfSize, sdDescending}})},
        {sorted({{fsfSize, sdDescending}}), {fsfSize}, sorted({{fsfSize, sdAscending}})},
        {sorted({{fsfName, sdAscending}}), {fsfModificationTime}, sorted({{fsfModificationTime, sdDescending}})},
        {sorted({{fsfName, sdAscending}}), {fsfCreationTime}, sorted({{fsfCreationTime, sdDescending}})},
        {sorted({{fsfName, sdAscending}}), {fsfLastAccessTime}, sorted({{fsfLastAccessTime, sdDescending}})},
        {sorted({{fsfName, sdAscending}}), {fsfExtension}, sorted({{fsfExtension, sdAscending}})},
        {sorted({{fsfName, sdDescending}}), {fsfName}, sorted({{fsfName, sdAscending}})},
        {{}, {fsfAttr}, sorted({{fsfAttr, sdAscending}})},
        // The first function the sorting already uses decides, but the view sorts by the first function
        // alone; a second sorting of the view goes.
        {sorted({{fsfName, sdAscending}, {fsfSize, sdDescending}}),
         {fsfExtension, fsfSize},
         sorted({{fsfExtension, sdAscending}})},
        {sorted({{fsfName, sdDescending}, {fsfSize, sdAscending}}),
         {fsfSize, fsfName},
         sorted({{fsfSize, sdDescending}})},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        window.active.sortings = cases[i].current;
        // In the last case fsfSize comes first among the functions and is in use ascending, so the
        // view gets fsfSize descending. Had fsfName decided, its descending order would have
        // turned into ascending. Among functions not yet in use, the three times start descending,
        // extension and attributes ascending.
        commands.SortViewByFunctions(window.active, cases[i].functions);
        EXPECT_EQ(window.active.sortings, cases[i].expected) << "case " << i;
    }
    // No functions: the view's sorting stays.
    window.active.sortings = sorted({{fsfName, sdDescending}, {fsfSize, sdAscending}});
    commands.SortViewByFunctions(window.active, {});
    EXPECT_EQ(window.active.sortings, sorted({{fsfName, sdDescending}, {fsfSize, sdAscending}}));
}

TEST_F(MainCommandHelpersTest, MainMenuShownStoresTheSettingAndAttachesOrDetaches)
{
    const struct
    {
        bool visible;
        bool attached;
        std::vector<std::string> calls;
    } cases[] = {
        {true, false, {"store menu 1", "attach menu 1"}},
        {true, true, {"store menu 1", "attach menu 1"}},
        {false, true, {"store menu 0", "attach menu 0", "repaint"}},
        {false, false, {"store menu 0"}},
    };
    for (const auto& c : cases)
    {
        window.calls.clear();
        window.menuAttached = c.attached;
        // Attaching is repeated even for a menu already attached, while only an attached menu is
        // detached, with a repaint after it. The setting is stored first, also when nothing else
        // has to change.
        commands.SetMainMenuShown(c.visible);
        EXPECT_EQ(window.calls, c.calls) << c.visible << c.attached;
    }
}

TEST_F(MainCommandHelpersTest, CommandLineHistoryStepsWithinItsItemsOnlyWhileTheEditTakesInput)
{
    const struct
    {
        bool enabled;
        THistoryStep step;
        int count;
        int index;
        int expected;
    } cases[] = {
        {true, THistoryStep::Up, 3, 2, 1},     {true, THistoryStep::Up, 3, 0, 0},
        {true, THistoryStep::Up, 3, -1, -1},   {true, THistoryStep::Down, 3, 1, 2},
        {true, THistoryStep::Down, 3, 2, 2},   {true, THistoryStep::Down, 3, -1, 0},
        {true, THistoryStep::Down, 0, -1, -1}, {false, THistoryStep::Down, 3, 0, 0},
    };
    for (const auto& c : cases)
    {
        TFakeCommandLine& line = window.commandLine;
        line.enabled = c.enabled;
        // Cleared so that the check below sees this step's own focusing: an enabled edit gets the
        // focus even when the index stays where it is, a disabled one gets neither focus nor step.
        line.focused = false;
        line.historyCount = c.count;
        line.historyIndex = c.index;
        // Index -1 means that no item is chosen: Down enters the list at 0, Up stays at -1. At the
        // ends the index holds, so with 3 items Down at 2 gives 2 and Up at 0 gives 0. With 0
        // items Down has nowhere to go.
        commands.StepCommandLineHistory(c.step);
        EXPECT_EQ(line.historyIndex, c.expected) << c.enabled << " " << c.count << " " << c.index;
        EXPECT_EQ(line.focused, c.enabled);
    }
}

TEST_F(MainCommandHelpersTest, SplitterPercentOutside0To100ChangesNothing)
{
    // Both ends of the range are allowed, so -1 and 101 are the nearest refused values. They must
    // leave no call at all, not even a relayout.
    for (const int percent : {-1, 101, 1000})
        commands.DoPanelsSplitterPerPos(percent);
    EXPECT_TRUE(window.calls.empty());
    for (const int percent : {0, 100, 37})
        commands.DoPanelsSplitterPerPos(percent);
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"split 0", "relayout", "split 100", "relayout", "split 37", "relayout"}));
}

TEST_F(MainCommandHelpersTest, VirtualRootIsEnteredAtItsRootOrSaidToBeNotAvailableYet)
{
    // No virtualRoot is set yet, so the command only warns and the view stays where it is.
    commands.EnterVirtualRoot(window.other);
    EXPECT_EQ(window.messages, std::vector<std::string>{"warning not available yet"});
    EXPECT_TRUE(window.other.events.empty());

    window.virtualRoot = new TFakeSource("vfs", {});
    commands.EnterVirtualRoot(window.other);
    EXPECT_EQ(window.other.events, std::vector<std::string>{"add vfs \\"});
    // One focus event after two calls: the refused call left the focus alone. The focus goes to
    // the active view although the other one entered the root.
    EXPECT_EQ(window.active.events, std::vector<std::string>{"focus"});
}

TEST_F(MainCommandHelpersTest, ContextMenuOfRealLocalFilesIsTheShellsWithTheCurrentFolderForNoFile)
{
    window.active.path = "C:\\dir\\sub\\";
    const framework::Point point{120, 340};
    // Nothing selected, cursor on "..": the current folder.
    window.active.active = MakeFile("..", kDirectory, "C:\\dir\\sub\\");
    // fspDirectAccess is the property that leads to the shell's menu; sources without it get the
    // program's own further down.
    IFileSourceRef local = new TFakeSource("local", {fsoDelete}, {fspDirectAccess});
    window.active.source = local;
    commands.DoContextMenu(window.active, point, false, false);
    // The selection; the background flag and the action-menu wish go on as given.
    window.active.selection.push_back(MakeFile("a.txt", kArchive, "C:\\dir\\sub\\"));
    window.active.selection.push_back(MakeFile("b", kDirectory, "C:\\dir\\sub\\"));
    commands.DoContextMenu(window.active, point, false, true);
    // The background means the current folder even with a selection.
    commands.DoContextMenu(window.active, point, true, false);
    // A root stands for itself.
    window.active.selection.clear();
    window.active.path = "C:\\";
    commands.DoContextMenu(window.active, point, true, false);
    EXPECT_EQ(window.calls, (std::vector<std::string>{
                                "shell menu at 120,340 background=0 actions=0 [C:\\dir\\|sub|dir]",
                                "shell menu at 120,340 background=0 actions=1 [C:\\dir\\sub\\|a.txt] "
                                "[C:\\dir\\sub\\|b|dir]",
                                "shell menu at 120,340 background=1 actions=0 [C:\\dir\\|sub|dir]",
                                "shell menu at 120,340 background=1 actions=0 [C:\\||dir]",
                            }));
}

TEST_F(MainCommandHelpersTest, ContextMenuMapsFilesOfSourcesThatLinkToLocalFiles)
{
    auto* source = new TFakeSource("results", {}, {fspDirectAccess, fspLinksToLocalFiles});
    // Only one of the two names is mapped. found.txt is passed on with its real place E:\real\,
    // while unmapped.txt has no local name and keeps the path it has in the view.
    source->localNames["found.txt"] = "E:\\real\\found.txt";
    window.active.source = source;
    window.active.selection.push_back(MakeFile("found.txt"));
    window.active.selection.push_back(MakeFile("unmapped.txt"));
    commands.DoContextMenu(window.active, {1, 2}, false, false);
    EXPECT_EQ(window.calls, std::vector<std::string>{"shell menu at 1,2 background=0 actions=0 "
                                                     "[E:\\real\\|found.txt] [C:\\dir\\|unmapped.txt]"});
}

TEST_F(MainCommandHelpersTest, ContextMenuOfOtherSourcesIsTheProgramsOwnWithItsItemsByCapability)
{
    const struct
    {
        TFileSourceOperationTypes operations;
        const char* popup;
    } cases[] = {
        {{}, "own menu at 5,6 delete=0 rename=0"},
        {{fsoDelete}, "own menu at 5,6 delete=1 rename=0"},
        {{fsoSetFileProperty}, "own menu at 5,6 delete=0 rename=1"},
        {{fsoDelete, fsoSetFileProperty, fsoCopyOut}, "own menu at 5,6 delete=1 rename=1"},
    };
    window.active.selection.push_back(MakeFile("entry"));
    for (const auto& c : cases)
    {
        window.calls.clear();
        // None of these sources has fspDirectAccess. fsoDelete turns on the delete item and
        // fsoSetFileProperty the rename item, each on its own; fsoCopyOut changes nothing.
        window.active.source = new TFakeSource("archive", c.operations);
        commands.DoContextMenu(window.active, {5, 6}, false, false);
        EXPECT_EQ(window.calls, std::vector<std::string>{c.popup});
        // No menu for the background of such a source.
        window.calls.clear();
        commands.DoContextMenu(window.active, {5, 6}, true, false);
        EXPECT_TRUE(window.calls.empty());
    }
}

TEST_F(MainCommandHelpersTest, ASourceWithItsOwnMenuShowsItForTheSelectionOrLeavesItToTheProgram)
{
    auto* source = new TFakeSource("plugin", {fsoDelete}, {fspOwnContextMenu});
    window.active.source = source;
    window.active.selection.push_back(MakeFile("one"));
    window.active.selection.push_back(MakeFile("two"));
    // The source answers that it showed its menu, so the program adds none. With false, the same
    // request falls through to the program's menu, with the items the source's operations allow.
    source->showsOwnMenu = true;
    commands.DoContextMenu(window.active, {7, 8}, false, false);
    EXPECT_TRUE(window.calls.empty());
    source->showsOwnMenu = false;
    commands.DoContextMenu(window.active, {7, 8}, false, false);
    // The source is asked first both times, with both selected files and the point.
    EXPECT_EQ(source->ownMenus, (std::vector<std::string>{"2 at 7,8", "2 at 7,8"}));
    EXPECT_EQ(window.calls, std::vector<std::string>{"own menu at 7,8 delete=1 rename=0"});
}

TEST_F(MainCommandHelpersTest, TreeViewMenuCoversTwoThirdsOfBothPanelsCentredOverThem)
{
    // Takes left, top, width and height, not edges: 100, 50, 400, 600 ends at 500, where the right
    // panel begins.
    constexpr auto Bounds = framework::Rect::FromBounds;
    const struct
    {
        // Panels may lie left of the zero point, as in the last case: 1920 * 68 / 100 gives 1305,
        // and -1920 + (1920 - 1305) / 2 gives -1613.
        framework::Rect left, right, expected;
    } cases[] = {
        {Bounds(100, 50, 400, 600), Bounds(500, 50, 400, 600), Bounds(228, 50, 544, 600)},
        // The splitter between the panels counts for the width but not for the centring; the
        // arithmetic is integer.
        {Bounds(0, 10, 333, 700), Bounds(338, 12, 333, 690), Bounds(105, 10, 456, 700)},
        {Bounds(-1920, 0, 960, 1000), Bounds(-960, 0, 960, 1000), Bounds(-1613, 0, 1305, 1000)},
    };
    for (const auto& c : cases)
    {
        window.leftBounds = c.left;
        window.rightBounds = c.right;
        // The width is 68 percent of the span from the left panel's left edge to the right panel's
        // right edge. In the second case the span is 671, and 671 * 68 / 100 gives 456. The margin
        // comes from the panel widths alone: (333 + 333 - 456) / 2 = 105. Top and height are the
        // left panel's, 10 and 700 against 12 and 690 on the right.
        const framework::Rect bounds = commands.GetTreeViewMenuBounds();
        EXPECT_EQ(bounds, c.expected) << bounds.left << "," << bounds.top << " " << bounds.Width() << "x"
                                      << bounds.Height();
    }
}

TEST_F(MainCommandHelpersTest, RefreshAfterOptionChangeListsTheViewAnew)
{
    // A static method, so it works on nothing but the view passed in.
    TMainCommands::RefreshViewAfterOptionChange(window.other);
    EXPECT_EQ(window.other.events, std::vector<std::string>{"relist"});
}

// Counts like a statistics operation of a source; `abort` stops it half way.
class TCountingOperation : public TFileSourceCalcStatisticsOperation
{
public:
    // The base class wants files to count. An empty list is enough, because MainExecute() takes
    // its numbers from the totals.
    TCountingOperation(const IFileSourceRef& source, TFileSourceCalcStatisticsOperationStatistics totals, bool abort)
        : TFileSourceCalcStatisticsOperation(source, std::make_unique<TFiles>("C:\\dir\\"))
        , m_totals(totals)
        , m_abort(abort)
    {
    }
    const char* ClassName() const noexcept override { return "TCountingOperation"; }
    // The totals are published before the stop, so a stopped run has numbers that could be shown.
    // That no message appears then proves that the handler goes by how the operation ended and not
    // by its counts.
    void MainExecute() override
    {
        UpdateStatistics(m_totals);
        if (m_abort)
        {
            Stop();
            CheckOperationState();
        }
    }

private:
    TFileSourceCalcStatisticsOperationStatistics m_totals;
    bool m_abort;
};

TEST_F(MainCommandHelpersTest, StatisticsAreShownWhenTheOperationFinishedNotWhenItWasStopped)
{
    // The operation runs here, so its listeners are called at once.
    rtl::SetMainThread();
    const struct
    {
        int64_t files, directories, size;
        bool abort;
        std::vector<std::string> messages;
    } cases[] = {
        {3, 1, 1536, false, {"ok Files: 3, Dirs: 1, Size: 1.5 K (1,536 bytes)"}},
        {1200, 0, 0, false, {"ok Files: 1200, Dirs: 0, Size: 0 (0 bytes)"}},
        {2, 5, -1, false, {"ok Files: 2, Dirs: 5, Size: ??? (??? bytes)"}},
        {3, 1, 1536, true, {}},
    };
    for (const auto& c : cases)
    {
        window.messages.clear();
        TFileSourceCalcStatisticsOperationStatistics totals;
        totals.Files = c.files;
        totals.Directories = c.directories;
        totals.Size = c.size;
        TCountingOperation operation(window.local, totals, c.abort);
        // A completed run reaches fsosStopped too, so that state alone does not mean the operation
        // was broken off. The listener has to be added before Execute(), because the whole run is
        // over when that call returns.
        operation.AddStateChangedListener(
            {fsosStopped},
            TFileSourceOperationStateChangedNotify::Bind<&TMainCommands::OnCalcStatisticsFinished>(&commands));
        operation.Execute();
        EXPECT_EQ(window.messages, c.messages) << c.files << " " << c.abort;
    }
}

TEST(MainCommandParams, StatisticsMessageGroupsTheBytesAndMarksAnUnknownSize)
{
    // 1234567890 / 1024^3 is about 1.15 and is shown as 1.1 G, with the exact bytes grouped by
    // thousands behind it. The file and directory counts are not grouped, as the 1200 files in the
    // test above show.
    EXPECT_EQ(FormatStatisticsMessage(1, 2, 1234567890), "Files: 1, Dirs: 2, Size: 1.1 G (1,234,567,890 bytes)");
    // Not just -1 is taken as unknown: -5 gives the same marks.
    EXPECT_EQ(FormatStatisticsMessage(0, 0, -5), "Files: 0, Dirs: 0, Size: ??? (??? bytes)");
}

} // namespace
} // namespace commands
