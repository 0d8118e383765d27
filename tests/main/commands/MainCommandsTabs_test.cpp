/*
 * Runs the tab commands by name on two fake notebooks, left and right, and compares the pages, the
 * active index and the logged calls with what is expected. A test first builds the notebooks, then
 * sets locks, titles, options or prepared answers, and only then runs the command. Tab files live
 * in an in-memory file map and questions are answered from fields of the window, so no test needs
 * a real disk or dialog. Several commands end by selecting the active panel again, which is why
 * "select 0" or "select 1" closes many expected logs.
 */
#include "MainCommandsPanelsFakes.h"
#include "filesources/FileSourceUtil.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

class TabCommandsTest : public PanelsCommandsTest
{
protected:
    // Notebooks of the given paths, the first page active.
    void Tabs(TPanelNotebook& notebook, std::initializer_list<const char*> paths, int active = 0)
    {
        // Starting from no pages drops the locks, titles and view events of an earlier row, so a
        // table can call this once per row.
        notebook.pages.clear();
        for (const char* path : paths)
            notebook.AddAt(path, window.local);
        // Set last and directly, when the pages it refers to exist.
        notebook.activeIndex = active;
    }
    void Lock(TPanelNotebook& notebook, int index) { notebook.Page(index)->lockState = TTabLockState::PathLocked; }
};

TEST_F(TabCommandsTest, ActivateTabByIndexCountsFromOneAndTakesTheLastForMinusOneAndZero)
{
    const struct
    {
        // The index counts from 1, so "index=2" gives position 1. A value that is no number acts
        // as 1, and with only a side given the last tab is taken. With four tabs, -2 and 5 are out
        // of range and leave the active tab alone. Of two indexes the later one wins.
        std::vector<std::string> params;
        int leftActive;
        int rightActive;
    } cases[] = {
        {{}, 2, 0},
        {{"index=2"}, 1, 0},
        {{"index=x"}, 0, 0},
        {{"index=0"}, 3, 0},
        {{"index=-1"}, 3, 0},
        {{"index=-2"}, 2, 0},
        {{"index=5"}, 2, 0},
        {{"index=4"}, 3, 0},
        {{"side=left"}, 3, 0},
        {{"side=right"}, 2, 2},
        {{"index=2", "side=inactive"}, 2, 1},
        {{"side=right", "index=1", "index=3"}, 2, 2},
    };
    for (const auto& c : cases)
    {
        const std::string label = ::testing::PrintToString(c.params);
        // The left notebook starts on position 2, neither the first nor the last, so an ignored
        // command can be told from a jump to either end.
        Tabs(window.left, {"C:\\1\\", "C:\\2\\", "C:\\3\\", "C:\\4\\"}, 2);
        Tabs(window.right, {"D:\\1\\", "D:\\2\\", "D:\\3\\"}, 0);
        commands.ExecuteCommand("cm_ActivateTabByIndex", c.params);
        EXPECT_EQ(window.left.activeIndex, c.leftActive) << label;
        EXPECT_EQ(window.right.activeIndex, c.rightActive) << label;
    }
}

TEST_F(TabCommandsTest, StepsWrapAroundAndMovesStopAtTheEnds)
{
    Tabs(window.left, {"C:\\1\\", "C:\\2\\", "C:\\3\\"}, 2);
    commands.ExecuteCommand("cm_NextTab", {});
    EXPECT_EQ(window.left.activeIndex, 0);
    commands.ExecuteCommand("cm_PrevTab", {});
    EXPECT_EQ(window.left.activeIndex, 2);
    commands.ExecuteCommand("cm_PrevTab", {});
    EXPECT_EQ(window.left.activeIndex, 1);

    commands.ExecuteCommand("cm_MoveTabRight", {});
    EXPECT_EQ(window.left.Paths(), (std::vector<std::string>{"C:\\1\\", "C:\\3\\", "C:\\2\\"}));
    commands.ExecuteCommand("cm_MoveTabRight", {});
    commands.ExecuteCommand("cm_MoveTabLeft", {});
    commands.ExecuteCommand("cm_MoveTabLeft", {});
    commands.ExecuteCommand("cm_MoveTabLeft", {});
    // Five moves were asked for but three are logged: the second move right and the third move
    // left find the tab already at the end and do nothing.
    EXPECT_EQ(window.left.log, (std::vector<std::string>{"move 1 to 2", "move 2 to 1", "move 1 to 0"}));
    EXPECT_EQ(window.left.Paths(), (std::vector<std::string>{"C:\\2\\", "C:\\1\\", "C:\\3\\"}));
    // The active index follows the moved tab instead of staying at its old position.
    EXPECT_EQ(window.left.activeIndex, 0);
    EXPECT_EQ(window.right.PageCount(), 1);
}

TEST_F(TabCommandsTest, TabsListDropsTheAsteriskOfLockedTabsOnlyWithItsOption)
{
    Tabs(window.right, {"D:\\1\\", "D:\\2\\"}, 1);
    Lock(window.right, 1);
    // Asterisks that belong to a title must survive in both rounds. Only the one put before a
    // locked tab depends on the option.
    window.right.Page(0)->title = "*stars*";
    // The round without the option has to come first, because the option is inserted and not
    // removed again.
    for (const bool option : {false, true})
    {
        window.calls.clear();
        if (option)
            window.tabOptions.insert(TTabOption::LockedTabsWithAsterisk);
        commands.ExecuteCommand("cm_ShowTabsList", {"side=right"});
        // At the left bottom corner of the active tab's header.
        EXPECT_EQ(window.calls, std::vector<std::string>{option ? "tabs menu at 100,30 [0 *stars*] [1 D:\\2\\]"
                                                                : "tabs menu at 100,30 [0 *stars*] [1 *D:\\2\\]"});
    }
    // The menu answers for the notebook it was filled for, whichever panel is active now.
    commands.TabsMenuItemClick(0);
    EXPECT_EQ(window.right.activeIndex, 0);
    // The menu held two items, so 7 matches no tab and the active one stays.
    commands.TabsMenuItemClick(7);
    EXPECT_EQ(window.right.activeIndex, 0);
    EXPECT_EQ(window.left.activeIndex, 0);
}

TEST_F(TabCommandsTest, LockOptionsNewRenameAndCloseActOnTheActiveTab)
{
    // Makes the right panel the active one, so the commands below must leave the left notebook
    // alone.
    window.selected = 1;
    // Each command replaces the state set by the one before. Normal comes last, so the tab is
    // unlocked again for the steps that follow.
    const std::pair<const char*, TTabLockState> locks[] = {
        {"cm_SetTabOptionPathLocked", TTabLockState::PathLocked},
        {"cm_SetTabOptionPathResets", TTabLockState::PathResets},
        {"cm_SetTabOptionDirsInNewTab", TTabLockState::DirsInNewTab},
        {"cm_SetTabOptionNormal", TTabLockState::Normal},
    };
    for (const auto& [command, state] : locks)
    {
        commands.ExecuteCommand(command, {});
        EXPECT_EQ(window.right.Page(0)->lockState, state) << command;
    }
    commands.ExecuteCommand("cm_NewTab", {});
    EXPECT_EQ(window.right.Paths(), (std::vector<std::string>{"D:\\right\\", "D:\\right\\"}));
    // The new tab copies the folder of the active one and becomes active itself, so the rename and
    // the close below both hit page 1.
    EXPECT_EQ(window.right.activeIndex, 1);
    window.inputAnswer = "Mine";
    commands.ExecuteCommand("cm_RenameTab", {});
    EXPECT_EQ(window.right.Page(1)->title, "Mine");
    commands.ExecuteCommand("cm_CloseTab", {});
    EXPECT_EQ(window.right.PageCount(), 1);
    EXPECT_EQ(window.left.PageCount(), 1);
}

TEST_F(TabCommandsTest, SaveTabsWritesBothPanelsToTheNamedFileWithoutADialog)
{
    Tabs(window.left, {"C:\\1\\", "C:\\2\\"});
    // A parameter without a key is taken as the file name.
    commands.ExecuteCommand("cm_SaveTabs", {"C:\\cfg\\set.tab"});
    ASSERT_TRUE(window.files.files.contains("C:\\cfg\\set.tab"));
    // The sides are numbered 0 for left and 1 for right, and both are saved whichever panel is
    // active.
    EXPECT_EQ(window.tabsHost.calls, (std::vector<std::string>{"save 0 history=0", "save 1 history=0"}));
    EXPECT_TRUE(window.calls.empty()) << "no dialog";
    EXPECT_TRUE(window.messages.empty());

    window.tabsHost.calls.clear();
    // With the setting on, history=0 below shows that the parameter overrides it.
    window.saveDirHistory = true;
    commands.ExecuteCommand("cm_SaveTabs", {"filename=C:\\cfg\\other.tab", "savedirhistory=off"});
    EXPECT_TRUE(window.files.files.contains("C:\\cfg\\other.tab"));
    EXPECT_EQ(window.tabsHost.calls, (std::vector<std::string>{"save 0 history=0", "save 1 history=0"}));

    // Without a name the dialog asks; Cancel writes nothing.
    window.tabsHost.calls.clear();
    commands.ExecuteCommand("cm_SaveTabs", {});
    // No file name was prepared for the dialog yet, which counts as Cancel.
    EXPECT_EQ(window.calls, std::vector<std::string>{"save dialog at ''"});
    EXPECT_TRUE(window.tabsHost.calls.empty());
    window.dialogFileName = "C:\\cfg\\asked.tab";
    commands.ExecuteCommand("cm_SaveTabs", {"savedirhistory=yes"});
    EXPECT_TRUE(window.files.files.contains("C:\\cfg\\asked.tab"));
    EXPECT_EQ(window.tabsHost.calls, (std::vector<std::string>{"save 0 history=1", "save 1 history=1"}));
}

TEST_F(TabCommandsTest, ATabFileThatCannotBeWrittenIsReportedWithTheReason)
{
    // An existing file lets the last check show that a failed write leaves the old content in
    // place.
    window.files.files["C:\\cfg\\set.tab"] = "old";
    window.files.failWrites = true;
    commands.ExecuteCommand("cm_SaveTabs", {"C:\\cfg\\set.tab"});
    EXPECT_EQ(window.messages,
              std::vector<std::string>{"error Error writing to file \"C:\\cfg\\set.tab\":\nAccess denied."});
    EXPECT_EQ(window.files.files.at("C:\\cfg\\set.tab"), "old");
}

TEST_F(TabCommandsTest, LoadTabsSwapsOrKeepsTheSidesAsTheParametersSay)
{
    Tabs(window.left, {"C:\\a\\", "C:\\b\\"});
    Tabs(window.right, {"D:\\c\\"});
    commands.ExecuteCommand("cm_SaveTabs", {"C:\\cfg\\set.tab"});

    // The file holds a and b for the left side and c for the right, so the crossed targets
    // exchange them. Nothing is kept, so the loaded tabs replace those present.
    commands.ExecuteCommand("cm_LoadTabs", {"filename=C:\\cfg\\set.tab", "loadleftto=right", "loadrightto=left"});
    EXPECT_EQ(window.left.Paths(), std::vector<std::string>{"D:\\c\\"});
    EXPECT_EQ(window.right.Paths(), (std::vector<std::string>{"C:\\a\\", "C:\\b\\"}));

    // With "keep=both" the loaded tabs are added behind the present ones. The unknown target
    // "nowhere" is ignored, so the left tabs go to the left as usual.
    commands.ExecuteCommand("cm_LoadTabs", {"filename=C:\\cfg\\set.tab", "keep=both", "loadleftto=nowhere"});
    EXPECT_EQ(window.left.Paths(), (std::vector<std::string>{"D:\\c\\", "C:\\a\\", "C:\\b\\"}));
    EXPECT_EQ(window.right.Paths(), (std::vector<std::string>{"C:\\a\\", "C:\\b\\", "D:\\c\\"}));

    // With only a file name each side returns to its own notebook and replaces its tabs. The panel
    // that was active is then selected and its view gets the focus.
    window.selected = 1;
    window.calls.clear();
    commands.ExecuteCommand("cm_LoadTabs", {"C:\\cfg\\set.tab"});
    EXPECT_EQ(window.left.Paths(), (std::vector<std::string>{"C:\\a\\", "C:\\b\\"}));
    EXPECT_EQ(window.right.Paths(), std::vector<std::string>{"D:\\c\\"});
    EXPECT_EQ(window.calls, std::vector<std::string>{"select 1"});
    EXPECT_EQ(window.ViewOf(window.right).events, std::vector<std::string>{"focus"});
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(TabCommandsTest, ATabFileThatIsMissingOrUnreadableIsReportedAndNoTabChanges)
{
    Tabs(window.left, {"C:\\a\\", "C:\\b\\"});
    Tabs(window.right, {"D:\\c\\"});
    // This file exists and its content is well formed. It fails only because it is also listed as
    // unreadable, which keeps this case apart from the broken markup below.
    window.files.files["C:\\cfg\\locked.tab"] = "<ravlen/>";
    window.files.unreadable.insert("C:\\cfg\\locked.tab");
    window.files.files["C:\\cfg\\broken.tab"] = "<ravlen><Tabs>";
    window.files.files["C:\\cfg\\empty.tab"] = "";
    const struct
    {
        const char* file;
        // Only the start of the message is compared, since the reason after the line break can
        // differ. For the empty file the compared text ends at the closing quote, so no reason is
        // demanded there.
        const char* message;
    } cases[] = {
        {"C:\\cfg\\missing.tab", "error File \"C:\\cfg\\missing.tab\" not found."},
        {"C:\\cfg\\locked.tab", "error Error reading from file \"C:\\cfg\\locked.tab\":\n"},
        {"C:\\cfg\\broken.tab", "error Error reading from file \"C:\\cfg\\broken.tab\":\n"},
        {"C:\\cfg\\empty.tab", "error Error reading from file \"C:\\cfg\\empty.tab\""},
    };
    for (const auto& c : cases)
    {
        window.messages.clear();
        window.calls.clear();
        commands.ExecuteCommand("cm_LoadTabs", {c.file});
        // Must stop the test on failure, because the next line reads the first message.
        ASSERT_EQ(window.messages.size(), 1u) << c.file;
        EXPECT_TRUE(window.messages[0].starts_with(c.message)) << window.messages[0];
        EXPECT_EQ(window.left.Paths(), (std::vector<std::string>{"C:\\a\\", "C:\\b\\"})) << c.file;
        EXPECT_EQ(window.right.Paths(), std::vector<std::string>{"D:\\c\\"}) << c.file;
        EXPECT_TRUE(window.tabsHost.calls.empty()) << c.file;
        // The panel is selected again even when loading failed.
        EXPECT_EQ(window.calls, std::vector<std::string>{"select 0"}) << c.file;
    }
    // The system's reason is there when it gave one.
    commands.ExecuteCommand("cm_LoadTabs", {"C:\\cfg\\locked.tab"});
    // The message must be longer than its fixed part, which proves that some reason follows
    // without tying the test to its wording.
    EXPECT_GT(window.messages.back().size(),
              std::string("error Error reading from file \"C:\\cfg\\locked.tab\":\n").size());
}

TEST_F(TabCommandsTest, LoadTabsWithoutANameAsksAndCancelOnlyReselectsThePanel)
{
    window.selected = 1;
    // "keep=both" is a known key and not a file name, so the dialog still has to ask.
    commands.ExecuteCommand("cm_LoadTabs", {"keep=both"});
    EXPECT_EQ(window.calls, (std::vector<std::string>{"open dialog at ''", "select 1"}));
    EXPECT_TRUE(window.tabsHost.calls.empty());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(TabCommandsTest, OpenDirInNewTabOpensWhatTheCursorIsOn)
{
    // Only names ending in .zip are claimed by an archiver, which is why pack.rar is treated as a
    // plain file in the table.
    RegisterArchiveBackEnd({nullptr, [](std::string_view name) { return name.ends_with(".zip"); }, {}, {}, {}});
    // The registered back ends are shared beyond this test. Clearing them in a destructor also
    // works when ASSERT_EQ leaves the function early.
    struct TBackEndsCleared
    {
        ~TBackEndsCleared() { ClearArchiveBackEnds(); }
    } cleared;
    IFileSourceRef searchResults = new TFakeSource("multilist", {});
    auto link = MakeFile("jump", kDirectory | 0x400);
    link->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    link->GetLinkProperty()->SetIsLinkToDirectory(true);
    // This one has no directory attribute. Only the link property says that it leads to a folder,
    // and that is enough to open it as one.
    auto fileLink = MakeFile("shortcut", 0x400);
    fileLink->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    fileLink->GetLinkProperty()->SetIsLinkToDirectory(true);
    const struct
    {
        std::unique_ptr<TFile> cursor;
        IFileSourceRef source;
        std::vector<std::string> events;
    } cases[] = {
        {nullptr, window.local, {"path C:\\dir\\"}},
        {MakeFile("..", kDirectory), window.local, {"up leaving source"}},
        {MakeFile("sub", kDirectory), window.local, {"path C:\\dir\\sub"}},
        {std::move(link), window.local, {"path C:\\dir\\jump"}},
        {std::move(fileLink), window.local, {"path C:\\dir\\shortcut"}},
        {MakeFile("pack.zip"), window.local, {"archive C:\\dir\\pack.zip"}},
        // What no archiver takes by its name is a file.
        {MakeFile("pack.rar"), window.local, {"path C:\\dir\\", "cursor pack.rar"}},
        {MakeFile("note.txt"), window.local, {"path C:\\dir\\", "cursor note.txt"}},
        {MakeFile("found.txt", kArchive, "E:\\real\\folder\\"),
         searchResults,
         {"local E:\\real\\folder\\", "cursor found.txt"}},
        {MakeFile("sub", kDirectory, "E:\\real\\"), searchResults, {"local E:\\real\\sub"}},
    };
    for (const auto& c : cases)
    {
        const std::string label = c.cursor ? c.cursor->GetName() : "no file";
        // Must come before the source and the cursor file are set, because it replaces the view
        // that holds them.
        Tabs(window.left, {"C:\\dir\\"});
        window.ActiveView().source = c.source;
        // The table is const and its pointers are unique, so the view gets a copy of its own.
        window.ActiveView().active = c.cursor ? c.cursor->Clone() : nullptr;
        commands.ExecuteCommand("cm_OpenDirInNewTab", {});
        ASSERT_EQ(window.left.PageCount(), 2) << label;
        EXPECT_EQ(window.left.Page(1)->view->events, c.events) << label;
        EXPECT_TRUE(window.left.Page(0)->view->events.empty()) << label;
        // Without the foreground option the new tab opens behind the active one.
        EXPECT_EQ(window.left.activeIndex, 0) << label;
    }
}

TEST_F(TabCommandsTest, OpenDirInNewTabGoesToTheNewTabOnlyWithItsOption)
{
    // The same command as above, but with the option the new tab at position 1 becomes active.
    window.tabOptions.insert(TTabOption::NewTabInForeground);
    window.ActiveView().active = MakeFile("sub", kDirectory);
    commands.ExecuteCommand("cm_OpenDirInNewTab", {});
    EXPECT_EQ(window.left.activeIndex, 1);
}

TEST_F(TabCommandsTest, ReadTabSetParamsTakesKeysOrTheOlderWords)
{
    const struct
    {
        // The older words count only in first place and with exact case: "bothtabs" is ignored, as
        // is "LeftTabs" after a key. When "BothTabs" comes first, a later "side=left" has no
        // effect. An unknown value keeps what an earlier key set, so "dolocked=1" survives
        // "dolocked=maybe".
        std::vector<std::string> params;
        TTabSet side;
        bool doLocked;
        TLockedTabConfirm confirm;
    } cases[] = {
        {{}, TTabSet::Active, false, TLockedTabConfirm::BySetting},
        {{"LeftTabs"}, TTabSet::Left, false, TLockedTabConfirm::BySetting},
        {{"RightTabs"}, TTabSet::Right, false, TLockedTabConfirm::BySetting},
        {{"ActiveTabs"}, TTabSet::Active, false, TLockedTabConfirm::BySetting},
        {{"InactiveTabs"}, TTabSet::Inactive, false, TLockedTabConfirm::BySetting},
        {{"BothTabs", "side=left"}, TTabSet::Both, false, TLockedTabConfirm::BySetting},
        {{"bothtabs"}, TTabSet::Active, false, TLockedTabConfirm::BySetting},
        {{"side=inactive", "dolocked=yes"}, TTabSet::Inactive, true, TLockedTabConfirm::BySetting},
        {{"side=both", "side=sideways", "confirmlocked=off"}, TTabSet::Both, false, TLockedTabConfirm::Never},
        {{"dolocked=1", "confirmlocked=TRUE", "dolocked=maybe"}, TTabSet::Active, true, TLockedTabConfirm::Always},
        {{"side=right", "LeftTabs"}, TTabSet::Right, false, TLockedTabConfirm::BySetting},
    };
    for (const auto& c : cases)
    {
        // All three start with values other than the defaults, so a row that expects defaults
        // fails if the function leaves an output unset.
        TTabSet side = TTabSet::Left;
        bool doLocked = true;
        TLockedTabConfirm confirm = TLockedTabConfirm::Never;
        TMainCommands::ReadTabSetParams(c.params, side, doLocked, confirm);
        const std::string label = ::testing::PrintToString(c.params);
        EXPECT_EQ(side, c.side) << label;
        EXPECT_EQ(doLocked, c.doLocked) << label;
        EXPECT_EQ(confirm, c.confirm) << label;
    }
}

TEST_F(TabCommandsTest, CloseAllTabsKeepsTheActiveTabAndAsksOnlyWithItsOption)
{
    Tabs(window.left, {"C:\\1\\", "C:\\2\\", "C:\\3\\"}, 1);
    commands.ExecuteCommand("cm_CloseAllTabs", {});
    // Without the confirm option the inactive tabs close with no question.
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.left.Paths(), std::vector<std::string>{"C:\\2\\"});

    window.tabOptions.insert(TTabOption::ConfirmCloseAll);
    Tabs(window.left, {"C:\\1\\", "C:\\2\\"});
    window.answer = TMsgAnswer::No;
    commands.ExecuteCommand("cm_CloseAllTabs", {});
    EXPECT_EQ(window.messages, std::vector<std::string>{"yes? Remove all inactive tabs?"});
    // No keeps both tabs, so the run with Yes below starts from the same notebook.
    EXPECT_EQ(window.left.PageCount(), 2);
    window.answer = TMsgAnswer::Yes;
    commands.ExecuteCommand("cm_CloseAllTabs", {"side=left"});
    EXPECT_EQ(window.left.Paths(), std::vector<std::string>{"C:\\1\\"});
    EXPECT_EQ(window.calls.back(), "select 0");
}

TEST_F(TabCommandsTest, CancelOnALockedTabStopsTheRunForBothNotebooks)
{
    Tabs(window.left, {"C:\\1\\", "C:\\2\\", "C:\\3\\", "C:\\4\\"});
    Tabs(window.right, {"D:\\1\\", "D:\\2\\"});
    Lock(window.left, 2);
    // The answer given when the run meets its first locked tab.
    window.lockedAnswers = {TRemovePageResult::Cancelled};
    commands.ExecuteCommand("cm_CloseAllTabs", {"side=both", "dolocked=true"});
    // Tabs are closed from the last to the first. L3 is unlocked and goes, L2 asks and is
    // cancelled, and so L1 and the whole right notebook are never reached. Four tabs less one
    // leaves three.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"close L3", "ask L2 with All", "select 0"}));
    EXPECT_EQ(window.left.PageCount(), 3);
    EXPECT_EQ(window.right.PageCount(), 2);
}

TEST_F(TabCommandsTest, AllOnALockedTabClosesTheOtherLockedTabsWithoutAsking)
{
    Tabs(window.left, {"C:\\1\\", "C:\\2\\", "C:\\3\\"});
    Tabs(window.right, {"D:\\1\\", "D:\\2\\"});
    Lock(window.left, 1);
    Lock(window.left, 2);
    Lock(window.right, 1);
    window.lockedAnswers = {TRemovePageResult::ClosedWithAll};
    commands.ExecuteCommand("cm_CloseAllTabs", {"BothTabs"});
    EXPECT_EQ(window.calls, std::vector<std::string>{"select 0"}) << "locked tabs stay without \"dolocked\"";
    commands.ExecuteCommand("cm_CloseAllTabs", {"side=both", "dolocked=on"});
    // The log was not cleared, so the first "select 0" belongs to the run before. L2 asks once,
    // and the answer for all then closes L1 and also R1 in the other notebook without a question.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"select 0", "ask L2 with All", "close L2", "close L1", "close R1",
                                                      "select 0"}));
}

TEST_F(TabCommandsTest, CloseDuplicateTabsPrefersPlainAndUntitledVictims)
{
    const auto plain = [](TPanelPage&) {};
    const auto locked = [](TPanelPage& page) { page.lockState = TTabLockState::PathLocked; };
    const auto titled = [](TPanelPage& page) { page.title = "Kept"; };
    const struct
    {
        const char* label;
        // The three lambdas have different types, so std::function is needed to keep them in one
        // table.
        std::function<void(TPanelPage&)> first, second;
        std::vector<std::string> params;
        // Of two equal tabs the later one goes, unless the earlier is plain and the later is
        // locked or titled. Two locked tabs both stay unless "dolocked" is given, and then the
        // later one asks first.
        std::vector<std::string> closed;
    } cases[] = {
        {"two plain", plain, plain, {}, {"close L1"}},
        {"plain then locked", plain, locked, {}, {"close L0"}},
        {"locked then plain", locked, plain, {}, {"close L1"}},
        {"two locked", locked, locked, {}, {}},
        {"two locked, dolocked", locked, locked, {"dolocked=true"}, {"ask L1 with All", "close L1"}},
        {"titled then plain", titled, plain, {}, {"close L1"}},
        {"plain then titled", plain, titled, {}, {"close L0"}},
    };
    for (const auto& c : cases)
    {
        window.calls.clear();
        // The paths differ only in case, so every row also depends on them being compared without
        // regard to it.
        Tabs(window.left, {"C:\\same\\", "C:\\SAME\\"});
        c.first(*window.left.Page(0));
        c.second(*window.left.Page(1));
        commands.ExecuteCommand("cm_CloseDuplicateTabs", c.params);
        std::vector<std::string> expected = c.closed;
        // The panel is selected again in each row, even when no tab was closed.
        expected.push_back("select 0");
        EXPECT_EQ(window.calls, expected) << c.label;
    }
}

TEST_F(TabCommandsTest, CloseDuplicateTabsWalksEveryPairAndKeepsTheActivePath)
{
    // The locked tab at 2 outlasts its plain twins at 0 and 4, and of the two b tabs the earlier
    // one at 1 stays. What remains is 1 and 2, which gives b and then a.
    Tabs(window.left, {"C:\\a\\", "C:\\b\\", "C:\\a\\", "C:\\b\\", "C:\\a\\"}, 4);
    Lock(window.left, 2);
    commands.ExecuteCommand("cm_CloseDuplicateTabs", {});
    EXPECT_EQ(window.left.Paths(), (std::vector<std::string>{"C:\\b\\", "C:\\a\\"}));
    EXPECT_EQ(window.left.Page(1)->lockState, TTabLockState::PathLocked);
    // The active tab at 4 was itself closed, so its surviving twin, now at position 1, takes over.
    EXPECT_EQ(window.left.activeIndex, 1) << "the active tab's folder stays shown";
}

} // namespace
} // namespace commands::fakes
