#include "MainCommandsPanelsFakes.h"
#include "config/ConfigKeys.h"
#include "config/MainConfig.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

// Answers the name question with `names` in turn ("" cancels).
class TNamingTabsHost : public TFakeTabsHost
{
public:
    using TFakeTabsHost::TFakeTabsHost;
    bool InputQuery(const std::string&, const std::string&, std::string& value) override
    {
        proposals.push_back(value);
        if (names.empty())
            return false;
        const std::string answer = names.front();
        names.pop_front();
        if (answer.empty())
            return false;
        value = answer;
        return true;
    }
    std::deque<std::string> names;
    std::vector<std::string> proposals;
};

// Panels with a real list of favourite tab sets in memory, the options the commands read, and the
// menu and options window recorded.
class TFavoritesWindow : public TPanelsWindow
{
public:
    TFavoritesWindow()
    {
        config::SetDefaultOptions(settings);
        favorites.SetContext({&files, "C:\\cfg\\", &settings, &namingHost});
    }
    config::TFavoriteTabsList* FavoriteTabs() override { return &favorites; }
    config::IFavoriteTabsHost* TabsHost() override { return &namingHost; }
    bool FavoriteTabsOptionSet(TFavoriteTabsOption option) const override { return options.contains(option); }
    bool TreeViewMenuOptionSet(TTreeViewMenuOption option) const override { return treeOptions.contains(option); }
    framework::Point MouseScreenPos() const override { return {7, 8}; }
    void ShowFavoriteTabsMenu(const TMenuPlacement& placement) override
    {
        calls.push_back(std::string(placement.useTreeView ? "tree" : "popup") + " menu at " +
                        std::to_string(placement.point.x) + "," + std::to_string(placement.point.y));
    }
    void ShowFavoriteTabsOptions() override { calls.push_back("options"); }

    config::TMainSettings settings;
    TNamingTabsHost namingHost{left, right, selected, local};
    config::TFavoriteTabsList favorites;
    std::set<TFavoriteTabsOption> options;
    std::set<TTreeViewMenuOption> treeOptions;
};

class FavoriteTabsCommandsTest : public ::testing::Test
{
protected:
    void Tabs(TPanelNotebook& notebook, std::initializer_list<std::string> paths,
              const IFileSourceRef& source = nullptr)
    {
        notebook.pages.clear();
        for (const std::string& path : paths)
            notebook.AddAt(path, source ? source : window.local);
        notebook.activeIndex = 0;
    }
    // Saves the panels' tabs as a set of that name through the command.
    void SaveSet(const std::string& name, std::initializer_list<std::string> left,
                 std::initializer_list<std::string> right = {"D:\\r\\"})
    {
        Tabs(window.left, left);
        Tabs(window.right, right);
        window.namingHost.names.push_back(name);
        commands.ExecuteCommand("cm_SaveFavoriteTabs", {});
        ASSERT_GE(window.favorites.IndexOfName(name), 0) << name;
    }
    std::string LastLoaded() const
    {
        const int index = window.favorites.IndexOfLastLoaded();
        return index < 0 ? "none" : window.favorites.GetFavoriteTabs(static_cast<size_t>(index)).name;
    }
    static std::vector<TTabLockState> Locks(const TPanelNotebook& notebook)
    {
        std::vector<TTabLockState> locks;
        for (const auto& page : notebook.pages)
            locks.push_back(page->lockState);
        return locks;
    }

    TFavoritesWindow window;
    TMainCommands commands{window, nullptr};
};

TEST_F(FavoriteTabsCommandsTest, SetAllTabsOptionsLockTheTabsOfTheChosenSet)
{
    constexpr TTabLockState N = TTabLockState::Normal;
    constexpr TTabLockState L = TTabLockState::PathLocked;
    constexpr TTabLockState R = TTabLockState::PathResets;
    constexpr TTabLockState D = TTabLockState::DirsInNewTab;
    const struct
    {
        const char* command;
        std::vector<std::string> params;
        int selected;
        std::vector<TTabLockState> left, right;
    } cases[] = {
        {"cm_SetAllTabsOptionPathLocked", {"BothTabs"}, 0, {L, L}, {L, L, L}},
        {"cm_SetAllTabsOptionPathLocked", {"side=inactive"}, 0, {N, N}, {L, L, L}},
        {"cm_SetAllTabsOptionPathLocked", {"InactiveTabs"}, 1, {L, L}, {N, N, N}},
        {"cm_SetAllTabsOptionPathResets", {"NoSuchWord"}, 1, {N, N}, {R, R, R}},
        {"cm_SetAllTabsOptionPathResets", {}, 0, {R, R}, {N, N, N}},
        {"cm_SetAllTabsOptionDirsInNewTab", {"side=right", "side=left"}, 1, {D, D}, {N, N, N}},
        {"cm_SetAllTabsOptionDirsInNewTab", {"RightTabs"}, 0, {N, N}, {D, D, D}},
    };
    for (const auto& c : cases)
    {
        const std::string label = c.command + ::testing::PrintToString(c.params);
        Tabs(window.left, {"C:\\1\\", "C:\\2\\"});
        Tabs(window.right, {"D:\\1\\", "D:\\2\\", "D:\\3\\"});
        window.selected = c.selected;
        window.calls.clear();
        commands.ExecuteCommand(c.command, c.params);
        EXPECT_EQ(Locks(window.left), c.left) << label;
        EXPECT_EQ(Locks(window.right), c.right) << label;
        EXPECT_EQ(window.calls, std::vector<std::string>{"select " + std::to_string(c.selected)}) << label;
    }
    // Normal unlocks what the others locked.
    commands.ExecuteCommand("cm_SetAllTabsOptionNormal", {"side=both"});
    EXPECT_EQ(Locks(window.left), (std::vector<TTabLockState>{N, N}));
    EXPECT_EQ(Locks(window.right), (std::vector<TTabLockState>{N, N, N}));
}

TEST_F(FavoriteTabsCommandsTest, CopyAllTabsToOppositeCopiesOnlyThePagesFromBeforeTheRun)
{
    const struct
    {
        std::vector<std::string> params;
        std::vector<std::string> left, right;
    } cases[] = {
        {{"side=both"},
         {"C:\\1\\", "C:\\2\\", "D:\\1\\", "D:\\2\\", "D:\\3\\"},
         {"D:\\1\\", "D:\\2\\", "D:\\3\\", "C:\\1\\", "C:\\2\\"}},
        {{"side=left"}, {"C:\\1\\", "C:\\2\\"}, {"D:\\1\\", "D:\\2\\", "D:\\3\\", "C:\\1\\", "C:\\2\\"}},
        {{"InactiveTabs"}, {"C:\\1\\", "C:\\2\\", "D:\\1\\", "D:\\2\\", "D:\\3\\"}, {"D:\\1\\", "D:\\2\\", "D:\\3\\"}},
    };
    for (const auto& c : cases)
    {
        const std::string label = ::testing::PrintToString(c.params);
        Tabs(window.left, {"C:\\1\\", "C:\\2\\"});
        Tabs(window.right, {"D:\\1\\", "D:\\2\\", "D:\\3\\"});
        commands.ExecuteCommand("cm_CopyAllTabsToOpposite", c.params);
        EXPECT_EQ(window.left.Paths(), c.left) << label;
        EXPECT_EQ(window.right.Paths(), c.right) << label;
        EXPECT_EQ(window.left.activeIndex, 0) << label << ": the copies open in the background";
        EXPECT_EQ(window.right.activeIndex, 0) << label;
    }
}

TEST_F(FavoriteTabsCommandsTest, CopiedSearchResultsShowTheRealFolder)
{
    const IFileSourceRef results = new TFakeSource("multilist", {});
    Tabs(window.left, {"C:\\found\\"}, results);
    window.left.AddAt("C:\\plain\\", window.local);
    Tabs(window.right, {"D:\\1\\"});
    commands.ExecuteCommand("cm_CopyAllTabsToOpposite", {"LeftTabs"});
    ASSERT_EQ(window.right.PageCount(), 3);
    EXPECT_EQ(window.right.Page(1)->view->events, std::vector<std::string>{"local C:\\found\\"});
    EXPECT_EQ(window.right.Page(2)->view->events, std::vector<std::string>{"path C:\\plain\\"});
}

TEST_F(FavoriteTabsCommandsTest, SavedSetsReloadResaveAndStepInTheirOrder)
{
    window.left.Page(0)->title = "work";
    window.namingHost.names = {""};
    commands.ExecuteCommand("cm_SaveFavoriteTabs", {});
    EXPECT_EQ(window.namingHost.proposals, std::vector<std::string>{"Work"}) << "the active tab's title";
    EXPECT_EQ(window.favorites.Count(), 0u) << "cancelled";

    SaveSet("A", {"C:\\a\\"});
    SaveSet("B", {"C:\\b1\\", "C:\\b2\\"});
    SaveSet("C", {"C:\\c\\"});
    EXPECT_EQ(LastLoaded(), "C");
    EXPECT_TRUE(window.calls.empty()) << "no options page without its setting";

    Tabs(window.left, {"C:\\elsewhere\\"});
    commands.ExecuteCommand("cm_ReloadFavoriteTabs", {});
    EXPECT_EQ(window.left.Paths(), std::vector<std::string>{"C:\\c\\"});

    commands.ExecuteCommand("cm_PreviousFavoriteTabs", {});
    EXPECT_EQ(window.left.Paths(), (std::vector<std::string>{"C:\\b1\\", "C:\\b2\\"}));
    commands.ExecuteCommand("cm_PreviousFavoriteTabs", {});
    commands.ExecuteCommand("cm_PreviousFavoriteTabs", {});
    EXPECT_EQ(LastLoaded(), "A") << "no step before the first set";
    EXPECT_EQ(window.left.Paths(), std::vector<std::string>{"C:\\a\\"});

    // Re-saving overwrites the last loaded set with the tabs of now.
    Tabs(window.left, {"C:\\a2\\"});
    commands.ExecuteCommand("cm_ResaveFavoriteTabs", {});
    commands.ExecuteCommand("cm_NextFavoriteTabs", {});
    EXPECT_EQ(LastLoaded(), "B");
    commands.ExecuteCommand("cm_PreviousFavoriteTabs", {});
    EXPECT_EQ(window.left.Paths(), std::vector<std::string>{"C:\\a2\\"});
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(window.messages.empty());
}

TEST_F(FavoriteTabsCommandsTest, SteppingResavesTheLastLoadedSetOnlyWhenItKeepsItsHistory)
{
    for (const bool keepsHistory : {false, true})
    {
        window.favorites.Clear();
        window.files.files.clear();
        window.settings.defaultSaveDirHistory = keepsHistory;
        SaveSet("A", {"C:\\a\\"});
        SaveSet("B", {"C:\\b\\"});
        Tabs(window.left, {"C:\\changed\\"});
        commands.ExecuteCommand("cm_PreviousFavoriteTabs", {});
        commands.ExecuteCommand("cm_NextFavoriteTabs", {});
        EXPECT_EQ(window.left.Paths(), std::vector<std::string>{keepsHistory ? "C:\\changed\\" : "C:\\b\\"})
            << keepsHistory;
    }
}

TEST_F(FavoriteTabsCommandsTest, TheOptionsPageFollowsASaveOrResaveOnlyWithItsSetting)
{
    const struct
    {
        TFavoriteTabsOption option;
        std::vector<std::string> afterSave, afterResave;
    } cases[] = {
        {TFavoriteTabsOption::GotoConfigAfterSave, {"options"}, {"options"}},
        {TFavoriteTabsOption::GotoConfigAfterResave, {}, {"options"}},
    };
    for (const auto& c : cases)
    {
        window.calls.clear();
        window.options = {c.option};
        SaveSet("Set" + std::to_string(static_cast<int>(c.option)), {"C:\\x\\"});
        EXPECT_EQ(window.calls, c.afterSave) << static_cast<int>(c.option);
        commands.ExecuteCommand("cm_ResaveFavoriteTabs", {});
        EXPECT_EQ(window.calls, c.afterResave) << static_cast<int>(c.option);
    }
    // Nothing is loaded: nothing to re-save, no options page.
    window.calls.clear();
    commands.ExecuteCommand("cm_LoadFavoriteTabs", {"setup="});
    commands.ExecuteCommand("cm_ResaveFavoriteTabs", {});
    commands.ExecuteCommand("cm_ConfigFavoriteTabs", {});
    EXPECT_EQ(window.calls, std::vector<std::string>{"options"});
}

TEST_F(FavoriteTabsCommandsTest, LoadBySetupNameReportsAMissingSetOnlyWithItsSetting)
{
    SaveSet("Home", {"C:\\home\\"});
    SaveSet("Work", {"C:\\work\\"});
    const struct
    {
        std::vector<std::string> params;
        bool report;
        std::vector<std::string> left;
        std::vector<std::string> messages;
    } cases[] = {
        {{"setup=Home"}, false, {"C:\\home\\"}, {}},
        {{"menutype=popup", "setup=Work"}, true, {"C:\\work\\"}, {}},
        {{"setup=Nowhere"}, false, {"C:\\now\\"}, {}},
        {{"setup=Nowhere"}, true, {"C:\\now\\"}, {"error No setup named \"Nowhere\""}},
        {{"setup=home"}, true, {"C:\\now\\"}, {"error No setup named \"home\""}},
    };
    for (const auto& c : cases)
    {
        const std::string label = ::testing::PrintToString(c.params) + (c.report ? " reporting" : "");
        Tabs(window.left, {"C:\\now\\"});
        window.messages.clear();
        window.calls.clear();
        window.options.clear();
        if (c.report)
            window.options.insert(TFavoriteTabsOption::ReportErrorWithCommands);
        commands.ExecuteCommand("cm_LoadFavoriteTabs", c.params);
        EXPECT_EQ(window.left.Paths(), c.left) << label;
        EXPECT_EQ(window.messages, c.messages) << label;
        EXPECT_TRUE(window.calls.empty()) << label << ": no menu";
    }

    // An empty setup forgets the last loaded set, so that reloading does nothing.
    EXPECT_EQ(LastLoaded(), "Work");
    commands.ExecuteCommand("cm_LoadFavoriteTabs", {"setup="});
    EXPECT_EQ(LastLoaded(), "none");
    Tabs(window.left, {"C:\\now\\"});
    commands.ExecuteCommand("cm_ReloadFavoriteTabs", {});
    EXPECT_EQ(window.left.Paths(), std::vector<std::string>{"C:\\now\\"});
}

TEST_F(FavoriteTabsCommandsTest, LoadWithoutSetupOffersTheMenuWhereTheParametersAndOptionsSay)
{
    window.rightBounds = framework::Rect::FromBounds(500, 40, 900, 600);
    window.selected = 1;
    const struct
    {
        std::vector<std::string> params;
        std::set<TTreeViewMenuOption> options;
        const char* shown;
    } cases[] = {
        {{}, {}, "popup menu at 500,40"},
        {{}, {TTreeViewMenuOption::FavoriteTabsFromCommand}, "tree menu at 500,40"},
        {{"position=cursor"}, {TTreeViewMenuOption::FavoriteTabsFromCommand}, "popup menu at 7,8"},
        {{"position=cursor"}, {TTreeViewMenuOption::FavoriteTabsFromDoubleClick}, "tree menu at 7,8"},
        {{"menutype=treeview"}, {}, "tree menu at 500,40"},
        {{"position=cursor", "menutype=popup"},
         {TTreeViewMenuOption::FavoriteTabsFromDoubleClick},
         "popup menu at 7,8"},
    };
    for (const auto& c : cases)
    {
        window.calls.clear();
        window.treeOptions = c.options;
        commands.ExecuteCommand("cm_LoadFavoriteTabs", c.params);
        EXPECT_EQ(window.calls, std::vector<std::string>{c.shown}) << ::testing::PrintToString(c.params);
    }
}

TEST_F(FavoriteTabsCommandsTest, MenuEntriesLoadOrResaveBySetTag)
{
    SaveSet("A", {"C:\\a\\"});
    SaveSet("B", {"C:\\b\\"});
    window.options = {TFavoriteTabsOption::GotoConfigAfterResave};
    const int base = config::kFavoriteTabsResaveTagBase;
    const struct
    {
        int tag;
        std::vector<std::string> leftAfter; // the left tabs once set A is loaded again
        const char* lastLoaded;
        std::vector<std::string> calls;
    } cases[] = {
        {-1, {"C:\\a\\"}, "B", {}},
        {0, {"C:\\a\\"}, "A", {}},
        {1, {"C:\\a\\"}, "B", {}},
        {2, {"C:\\a\\"}, "B", {}},
        {base, {"C:\\now\\"}, "A", {"options"}},
        {base + 2, {"C:\\a\\"}, "B", {}},
        {2 * base, {"C:\\a\\"}, "B", {}},
    };
    for (const auto& c : cases)
    {
        commands.FavoriteTabsMenuItemClick(1);
        window.calls.clear();
        Tabs(window.left, {"C:\\now\\"});
        commands.FavoriteTabsMenuItemClick(c.tag);
        EXPECT_EQ(LastLoaded(), c.lastLoaded) << c.tag;
        EXPECT_EQ(window.calls, c.calls) << c.tag;
        // Set A shows whether the click re-saved it.
        window.favorites.LoadTabsIntoPanels(0);
        EXPECT_EQ(window.left.Paths(), c.leftAfter) << c.tag;
        Tabs(window.left, {"C:\\a\\"});
        window.favorites.ResaveEntry(0);
    }
}

} // namespace
} // namespace commands::fakes
