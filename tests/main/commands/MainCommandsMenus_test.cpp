/*
 * Checks which menu a command asks for, in which style and at which place, and how the directory
 * hotlist and main menu commands read their parameters. The fake window turns menu requests into
 * text such as "hotlist tree mouse 700,500" and keeps hotlist requests as structures. Run executes
 * a command, insists on success and returns the last menu text. It resets only that text, so tests
 * that look at hotlistActions or calls clear those themselves.
 */
#include "MainCommandsFakes.h"

#include <gtest/gtest.h>

namespace commands
{
namespace
{

using namespace fakes;

std::string Describe(const TMenuPlacement& placement)
{
    // Style, anchor and point in one line: a tree view at the mouse gives "tree mouse 700,500", a
    // popup at the right panel "popup panel 504,40".
    return std::string(placement.useTreeView ? "tree" : "popup") + (placement.atPanel ? " panel " : " mouse ") +
           std::to_string(placement.point.x) + "," + std::to_string(placement.point.y);
}

// The menus the commands ask for, with where they were placed, and the options they read.
class TMenuWindow : public TFakeMainWindow
{
public:
    bool TreeViewMenuOptionSet(TTreeViewMenuOption option) const override { return options.contains(option); }
    // A fixed point that differs from both panel corners, so the coordinates alone show which
    // anchor was used.
    framework::Point MouseScreenPos() const override { return {700, 500}; }
    void ShowDirHotList(const TMenuPlacement& placement) override { shown.push_back("hotlist " + Describe(placement)); }
    void ShowDirHistory(const TMenuPlacement& placement) override { shown.push_back("dirs " + Describe(placement)); }
    void ShowViewHistory(const TMenuPlacement& placement) override { shown.push_back("view " + Describe(placement)); }
    void ShowCommandLineHistory(std::optional<bool> treeView) override
    {
        // value() throws if the optional is empty, so the command must have settled on a style
        // before it calls this.
        shown.push_back(std::string("command line ") + (treeView.value() ? "tree" : "popup"));
    }
    void WorkWithDirectoryHotlist(const THotlistActionRequest& request) override { hotlistActions.push_back(request); }
    TFilePanelSelect SelectedPanel() const override { return selected; }
    bool MainMenuSetting() const override { return mainMenuSetting; }
    void ChooseFromMainMenu(const framework::Rect& bounds) override
    {
        // Logs left, top, width and height, in the form "159,40 682x600".
        shown.push_back("main menu tree " + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + " " +
                        std::to_string(bounds.Width()) + "x" + std::to_string(bounds.Height()));
    }

    std::set<TTreeViewMenuOption> options;
    // The right panel is the default, which is why panel placements in the tables read 504,40.
    TFilePanelSelect selected = TFilePanelSelect::Right;
    bool mainMenuSetting = true;
    std::vector<std::string> shown;
    std::vector<THotlistActionRequest> hotlistActions;
};

class MainCommandsMenusTest : public ::testing::Test
{
protected:
    MainCommandsMenusTest()
    {
        window.active.path = "C:\\work\\";
        window.other.path = "D:\\other\\";
        // The last two numbers are width and height. The panels span 0 to 500 and 504 to 1004,
        // with a gap of 4 between them.
        window.leftBounds = framework::Rect::FromBounds(0, 40, 500, 600);
        window.rightBounds = framework::Rect::FromBounds(504, 40, 500, 600);
    }
    std::string Run(std::string_view command, const TCommandParams& params)
    {
        window.shown.clear();
        // A failed expectation does not stop the test here, so the text is still returned and
        // compared by the caller.
        EXPECT_EQ(commands.ExecuteCommand(command, params), cerSuccess) << command;
        // An empty string means that the command asked for no menu.
        return window.shown.empty() ? std::string() : window.shown.back();
    }

    // Declared before commands, which is constructed on it.
    TMenuWindow window;
    TMainCommands commands{window, nullptr};
};

TEST_F(MainCommandsMenusTest, MenusShowWhereParametersAndOptionsSay)
{
    using O = TTreeViewMenuOption;
    // The menutype parameter is stronger than any option: popup wins over a set option, and
    // treeview needs none. Without it an option decides, and for the hotlist which one depends on
    // the position. With DirectoryHotlistFromCommand set, no position gives a tree at 504,40, but
    // position=cursor gives a popup at 700,500.
    const struct
    {
        const char* command;
        TCommandParams params;
        std::set<O> options;
        const char* shown;
    } cases[] = {
        // Forced by the parameters, at the mouse even with both options off.
        {"cm_DirHotList", {"menutype=treeview", "position=cursor"}, {}, "hotlist tree mouse 700,500"},
        {"cm_DirHotList", {}, {}, "hotlist popup panel 504,40"},
        // The command's option covers the active panel; at the cursor the double click's decides.
        {"cm_DirHotList", {}, {O::DirectoryHotlistFromCommand}, "hotlist tree panel 504,40"},
        {"cm_DirHotList", {"position=cursor"}, {O::DirectoryHotlistFromCommand}, "hotlist popup mouse 700,500"},
        {"cm_DirHotList", {"position=cursor"}, {O::DirectoryHotlistFromDoubleClick}, "hotlist tree mouse 700,500"},
        {"cm_DirHotList", {}, {O::DirectoryHotlistFromDoubleClick}, "hotlist popup panel 504,40"},
        {"cm_DirHotList", {"menutype=popup"}, {O::DirectoryHotlistFromCommand}, "hotlist popup panel 504,40"},
        // Each history has one option for both ways in; other menus' options do not count.
        {"cm_DirHistory", {"position=cursor"}, {O::DirHistory}, "dirs tree mouse 700,500"},
        {"cm_DirHistory", {}, {O::ViewHistory}, "dirs popup panel 504,40"},
        {"cm_ViewHistory", {"position=cursor"}, {O::ViewHistory}, "view tree mouse 700,500"},
        {"cm_ViewHistory", {}, {O::DirHistory, O::DirectoryHotlistFromCommand}, "view popup panel 504,40"},
        {"cm_ShowCmdLineHistory", {}, {O::CommandLineHistory}, "command line tree"},
        {"cm_ShowCmdLineHistory", {"menutype=combobox"}, {O::CommandLineHistory}, "command line popup"},
        {"cm_ShowCmdLineHistory", {"menutype=treeview"}, {}, "command line tree"},
    };
    for (const auto& c : cases)
    {
        window.options = c.options;
        EXPECT_EQ(Run(c.command, c.params), c.shown) << c.command << " " << ::testing::PrintToString(c.params);
    }
    // The point is the selected panel's corner.
    window.selected = TFilePanelSelect::Left;
    // Without options the style falls back to the popup, so the x of 0 instead of 504 is what this
    // last check is about.
    window.options.clear();
    EXPECT_EQ(Run("cm_ViewHistory", {}), "view popup panel 0,40");
}

TEST_F(MainCommandsMenusTest, HotlistActionsTakeTheirParametersOrThePanelsPaths)
{
    // No action word gives 5. The words map to add 1, addboth 3, config 4, addsel 6 and
    // directconfig 7. "bogus" is passed over, so the directconfig after it counts, and an index
    // that is no number becomes 0.
    const struct
    {
        TCommandParams params;
        int action;
        const char* source;
        const char* target;
        int index;
    } cases[] = {
        {{}, 5, "C:\\work\\", "D:\\other\\", 0},
        // The first action word counts, an unknown one is no action.
        {{"action=add", "action=show"}, 1, "C:\\work\\", "D:\\other\\", 0},
        {{"action=bogus", "action=directconfig", "index=3"}, 7, "C:\\work\\", "D:\\other\\", 3},
        {{"action=addsel", "index=x"}, 6, "C:\\work\\", "D:\\other\\", 0},
        // A pattern or an empty value keeps the panel's path; quotes go.
        {{"action=addboth", "source=C:\\*.txt", "target=E:\\a?"}, 3, "C:\\work\\", "D:\\other\\", 0},
        {{"action=config", "source=\"E:\\with space\\\"", "target= \"\" "}, 4, "E:\\with space\\", "D:\\other\\", 0},
        {{"source=F:\\x\\", "target=G:\\y\\"}, 5, "F:\\x\\", "G:\\y\\", 0},
    };
    for (const auto& c : cases)
    {
        window.hotlistActions.clear();
        Run("cm_WorkWithDirectoryHotlist", c.params);
        // Stops the test before front() would read an empty vector, and also proves that one
        // command makes one request.
        ASSERT_EQ(window.hotlistActions.size(), 1u);
        const THotlistActionRequest& request = window.hotlistActions.front();
        const std::string what = ::testing::PrintToString(c.params);
        EXPECT_EQ(request.action, c.action) << what;
        EXPECT_EQ(request.sourcePath, c.source) << what;
        EXPECT_EQ(request.targetPath, c.target) << what;
        EXPECT_EQ(request.index, c.index) << what;
    }

    // The configuration asks for the entry of the panels' locations, whatever they hold.
    window.hotlistActions.clear();
    // A space and a stray quote in the paths must arrive unchanged, unlike source= and target=
    // values, which lose their quotes. The action is 4, the same as for action=config.
    window.active.path = "C:\\a b\\";
    window.other.path = "D:\\\"odd\\";
    Run("cm_ConfigDirHotList", {});
    ASSERT_EQ(window.hotlistActions.size(), 1u);
    EXPECT_EQ(window.hotlistActions[0].action, 4);
    EXPECT_EQ(window.hotlistActions[0].sourcePath, "C:\\a b\\");
    EXPECT_EQ(window.hotlistActions[0].targetPath, "D:\\\"odd\\");
}

TEST_F(MainCommandsMenusTest, MainMenuIsShownHiddenToggledOrOfferedAsTreeView)
{
    // Hiding ends with a repaint, while the rows that show the bar expect only the store and
    // attach steps.
    const std::vector<std::string> kHidden{"store menu 0", "attach menu 0", "repaint"};
    // Two bare words toggle twice and cancel out, so no call is made, just as when menu=on meets a
    // bar already shown. "menu=maybe" acts like no parameter and toggles. The tree spans 159 to
    // 841, which leaves 159 on both sides of the two panel widths added together, 1000.
    const struct
    {
        bool setting;
        TCommandParams params;
        std::vector<std::string> calls;
        const char* shown;
    } cases[] = {
        {true, {}, kHidden, ""},
        {false, {}, {"store menu 1", "attach menu 1"}, ""},
        {true, {"menu=false"}, kHidden, ""},
        {true, {"menu=on"}, {}, ""},
        // A bare word toggles, each one.
        {true, {"now"}, kHidden, ""},
        {true, {"now", "again"}, {}, ""},
        {false, {"menu=maybe"}, {"store menu 1", "attach menu 1"}, ""},
        // The tree view leaves the bar as it is.
        {true, {"treeview=true", "menu=false"}, {}, "main menu tree 159,40 682x600"},
        {true, {"treeview=no", "menu=no"}, kHidden, ""},
    };
    for (const auto& c : cases)
    {
        // Run does not reset this log, so the calls of the previous row have to go here.
        window.calls.clear();
        // The stored setting and the attached state start out equal, so a row begins with a
        // consistent menu bar.
        window.mainMenuSetting = c.setting;
        window.menuAttached = c.setting;
        EXPECT_EQ(Run("cm_ShowMainMenu", c.params), c.shown) << ::testing::PrintToString(c.params);
        EXPECT_EQ(window.calls, c.calls) << ::testing::PrintToString(c.params);
    }
}

} // namespace
} // namespace commands
