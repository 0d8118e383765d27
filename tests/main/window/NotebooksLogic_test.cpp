/*
 * Checks the rules behind the tabs, the panel splitter, the tray icon and the window state as
 * plain functions, with no window built. The tests share no state; the usual form is a table of
 * rows, inputs beside the expected answer, with a label streamed into the assertion so that a
 * failure names its row. The rows also pin numeric codes, such as 0 to 3 for a tab's lock state. A
 * change to a code, a menu's order or a boundary in the logic therefore needs the matching row
 * changed here.
 */
#include "config/ConfigKeys.h"
#include "main/window/NotebooksLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

// The menu is plain data, so this pins three things at once: the order of the entries on both
// levels, the action each entry carries and which entries are marked as acting on the clicked tab.
// Adding or moving an entry in kTabMenuEntries needs the same change in the lists below.
TEST(NotebooksLogic, TabMenuListsItsItemsInOrderWithTheirActions)
{
    // Top level, then the "Tab options" submenu; "-" is a separator.
    const std::vector<std::string> topLevel{"miNewTab",
                                            "miRenameTab",
                                            "miOpenDirInNewTab",
                                            "-",
                                            "miCloseTab",
                                            "miCloseAllTabs",
                                            "miCloseDuplicateTabs",
                                            "-",
                                            "miTabOptions",
                                            "-",
                                            "miNextTab",
                                            "miPrevTab",
                                            "-",
                                            "miSaveTabs",
                                            "miLoadTabs",
                                            "miSaveFavoriteTabs",
                                            "miLoadFavoriteTabs",
                                            "-",
                                            "miConfigFolderTabs",
                                            "miConfigFavoriteTabs"};
    const std::vector<std::string> submenu{"miTabOptionNormal",
                                           "miTabOptionPathLocked",
                                           "miTabOptionPathResets",
                                           "miTabOptionDirsInNewTab",
                                           "-",
                                           "miSetAllTabsOptionNormal",
                                           "miSetAllTabsOptionPathLocked",
                                           "miSetAllTabsOptionPathResets",
                                           "miSetAllTabsOptionDirsInNewTab"};
    std::vector<std::string> top, sub, onClickedTab;
    // One pass splits the flat table into its two levels. Each list keeps the table's order, so
    // the comparisons after the loop check the order as well as the content.
    for (const TTabMenuEntry& entry : kTabMenuEntries)
    {
        const std::string name = entry.name.empty() ? "-" : std::string(entry.name);
        (entry.submenu ? sub : top).push_back(name);
        if (entry.onClickedTab)
            onClickedTab.push_back(name);
        // Separators and the submenu's own entry run nothing. This case has to come first:
        // "miTabOptions" also starts with "miTabOption", so the prefix test below would expect an
        // action for it. For the rest the action follows from the name without its "mi":
        // "miNewTab" gives "actNewTab", while "miTabOptionNormal" gives "actSetTabOptionNormal".
        if (entry.name.empty() || entry.name == kTabOptionsSubmenu)
            EXPECT_TRUE(entry.action.empty()) << name;
        else if (name.rfind("miTabOption", 0) == 0)
            EXPECT_EQ(entry.action, "actSet" + name.substr(2)) << name;
        else
            EXPECT_EQ(entry.action, "act" + name.substr(2)) << name;
    }
    EXPECT_EQ(top, topLevel);
    EXPECT_EQ(sub, submenu);
    // The "miSetAllTabs..." items are not marked, since they concern more than the clicked tab,
    // yet "miCloseAllTabs" and "miNewTab" are.
    EXPECT_EQ(onClickedTab, (std::vector<std::string>{"miNewTab", "miRenameTab", "miOpenDirInNewTab", "miCloseTab",
                                                      "miCloseAllTabs", "miTabOptionNormal", "miTabOptionPathLocked",
                                                      "miTabOptionPathResets", "miTabOptionDirsInNewTab"}));
}

TEST(NotebooksLogic, TabMenuItemsActOnTheClickedTabOrRunTheirCommand)
{
    struct Case
    {
        const char* item;
        TTabMenuAction action;
        // Compared in the SetLockState rows alone; the 0 in the other rows is a filler.
        int32_t lockState;
    };
    for (const Case& c : {Case{"miCloseTab", TTabMenuAction::CloseTab, 0},
                          {"miRenameTab", TTabMenuAction::RenameTab, 0},
                          {"miTabOptionNormal", TTabMenuAction::SetLockState, 0},
                          {"miTabOptionPathLocked", TTabMenuAction::SetLockState, 1},
                          {"miTabOptionPathResets", TTabMenuAction::SetLockState, 2},
                          {"miTabOptionDirsInNewTab", TTabMenuAction::SetLockState, 3},
                          {"miNewTab", TTabMenuAction::RunCommand, 0},
                          {"miOpenDirInNewTab", TTabMenuAction::RunCommand, 0},
                          {"miCloseAllTabs", TTabMenuAction::RunCommand, 0}})
    {
        const TTabMenuChoice choice = TabMenuChoice(c.item);
        EXPECT_EQ(choice.action, c.action) << c.item;
        // Item and lock state must map both ways: "miTabOptionPathResets" gives 2, and 2 gives
        // that item again. If the two directions drifted apart, the menu would check a different
        // item from the one chosen.
        if (c.action == TTabMenuAction::SetLockState)
        {
            EXPECT_EQ(choice.lockState, c.lockState) << c.item;
            // The check mark goes back to the same item.
            EXPECT_EQ(TabLockStateItem(c.lockState), c.item);
        }
    }
    // A state outside 0 to 3 still needs an item to check, and falls back to the normal one at
    // either end of the range.
    EXPECT_EQ(TabLockStateItem(7), "miTabOptionNormal");
    EXPECT_EQ(TabLockStateItem(-1), "miTabOptionNormal");
    // The command name is the action name with "act" exchanged for "cm_".
    EXPECT_EQ(TabMenuCommandName("actNewTab"), "cm_NewTab");
    EXPECT_EQ(TabMenuCommandName("actCloseAllTabs"), "cm_CloseAllTabs");
}

TEST(NotebooksLogic, ClickOnATabSettlesTheFocusByTheActivateOption)
{
    constexpr int32_t on = config::kTabsActivateOnClick;
    struct Case
    {
        int32_t side, selected, options;
        TTabClickFocus focus;
    };
    // When the clicked side is already the selected one, the option makes no difference. When the
    // sides differ, the option's bit decides: set, the clicked panel becomes active; clear, the
    // focus returns to the selected panel. The rows with another bit added and with ~on, every bit
    // except this one, prove that the bit is tested by itself and not the whole value.
    for (const Case& c : {Case{0, 0, 0, TTabClickFocus::FocusClickedPanel},
                          {1, 1, on, TTabClickFocus::FocusClickedPanel},
                          {1, 0, on, TTabClickFocus::ActivateClickedPanel},
                          {0, 1, on | config::kTabsShowAlways, TTabClickFocus::ActivateClickedPanel},
                          {1, 0, 0, TTabClickFocus::FocusSelectedPanel},
                          {0, 1, ~on, TTabClickFocus::FocusSelectedPanel}})
        EXPECT_EQ(TabClickFocus(c.side, c.selected, c.options), c.focus) << c.side << c.selected << c.options;
}

TEST(NotebooksLogic, DoubleClickBetweenTabsOpensOneElseFollowsTheSetting)
{
    struct Case
    {
        int tab;
        int32_t action;
        TTabDoubleClick result;
    };
    // Tab -1 means the click hit no tab, and a new tab opens whatever the setting says. On a tab
    // the setting decides: 0 nothing, 1 close, 2 favourite tabs, 3 the tab's menu. An unknown code
    // such as 9 does nothing.
    for (const Case& c : {Case{-1, 0, TTabDoubleClick::NewTab},
                          {-1, 1, TTabDoubleClick::NewTab},
                          {-1, 3, TTabDoubleClick::NewTab},
                          {0, 0, TTabDoubleClick::Nothing},
                          {2, 1, TTabDoubleClick::CloseTab},
                          {1, 2, TTabDoubleClick::FavoriteTabs},
                          {0, 3, TTabDoubleClick::TabMenu},
                          {0, 9, TTabDoubleClick::Nothing}})
        EXPECT_EQ(TabDoubleClick(c.tab, c.action), c.result) << c.tab << " " << c.action;
}

TEST(NotebooksLogic, SplitterStopsOneSplitterWidthBeforeEitherEdge)
{
    // A holder of 1000 pixels and a splitter of 3 pressed 1 pixel into it.
    struct Case
    {
        int mouse, splitterAt;
        std::optional<int> moved;
    };
    // The limits apply to the splitter's place plus the mouse, before the pressed pixel is taken
    // off, and both limits are themselves refused. Mouse -496 gives 500 - 496 = 4, just inside,
    // and moves the splitter to 4 - 1 = 3; mouse -497 gives 3 and is refused. On the right, 996
    // passes and becomes 995, while 997 = 1000 - 3 does not. A refused drag returns no position
    // rather than the nearest allowed one.
    for (const Case& c : {Case{50, 500, 549},
                          {-497, 500, std::nullopt}, // at 3: one width from the left edge
                          {-496, 500, 3},
                          {496, 500, 995},
                          {497, 500, std::nullopt}, // at 997: one width from the right edge
                          {-600, 500, std::nullopt},
                          {900, 500, std::nullopt}})
        EXPECT_EQ(SplitterDragPosition(c.mouse, 1, c.splitterAt, 3, 1000), c.moved) << c.mouse;
}

TEST(NotebooksLogic, SplitterPercentAndItsHint)
{
    struct Case
    {
        int position, holder, splitter, middleBar;
        const char* hint;
    };
    // The share is taken of the room left for the two panels, not of the whole holder: 375 of 1031
    // - 3 - 28 = 1000 is 37.5%. The row with 200 of 600 shows the hint rounded to one decimal.
    for (const Case& c : {Case{300, 1003, 3, 0, "30.0%"},
                          {375, 1031, 3, 28, "37.5%"},
                          {1, 303, 3, 0, "0.3%"},
                          {200, 603, 3, 0, "33.3%"},
                          {0, 100, 3, 0, "0.0%"},
                          {1000, 1003, 3, 0, "100.0%"}})
    {
        const std::optional<double> percent = SplitterPercent(c.position, c.holder, c.splitter, c.middleBar);
        // ASSERT ends the test here if there is no value, so the dereference below never meets an
        // empty optional.
        ASSERT_TRUE(percent) << c.hint;
        EXPECT_EQ(SplitterHintText(*percent), c.hint);
    }
    // No room for the panels: no share, rather than an infinite one.
    EXPECT_FALSE(SplitterPercent(10, 3, 3, 0));
    // The room can also come out negative, here 20 - 3 - 28 = -11, so a check for zero alone would
    // not do.
    EXPECT_FALSE(SplitterPercent(10, 20, 3, 28));
}

TEST(NotebooksLogic, SplitterPercentMenuGivesItsItemsShare)
{
    std::vector<std::string> captions;
    for (const TSplitterPercentItem& item : kSplitterPercentItems)
    {
        // substr(1) drops the "&" and stoi stops at the slash, so "&30/70" is read as 30. The
        // caption and the stored percent thus cannot drift apart unnoticed.
        captions.emplace_back(item.caption);
        // "&30/70" gives the left panel 30 percent.
        EXPECT_EQ(item.percent, std::stoi(std::string(item.caption.substr(1)))) << item.caption;
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"&20/80", "&30/70", "&40/60", "&50/50", "&60/40", "&70/30", "&80/20"}));
}

TEST(NotebooksLogic, TrayClickRestoresOrHidesAndIsIgnoredWhileRestoring)
{
    // The first argument says that a restore is under way and overrides the second; the second
    // picks between restoring and hiding.
    EXPECT_EQ(TrayClick(false, true), TTrayClick::Restore);
    EXPECT_EQ(TrayClick(false, false), TTrayClick::MinimizeToTray);
    EXPECT_EQ(TrayClick(true, true), TTrayClick::Ignore);
    EXPECT_EQ(TrayClick(true, false), TTrayClick::Ignore);
}

TEST(NotebooksLogic, WindowStateChangeStepsBySettings)
{
    struct Case
    {
        const char* name;
        bool minimized, hidden, drivesChanged, toTray, alwaysIcon;
        bool rebuild, clearHidden, hide, remember;
    };
    // The rows fix four independent answers. Drives are listed again only when a change is pending
    // and the window is not minimised. Hiding needs a minimised window that is not hidden yet,
    // plus either tray setting. The hidden mark is cleared when it was set or when the window is
    // not minimised, and the state is remembered only when it is not minimised, so a minimised
    // state is not the one kept.
    for (const Case& c : {
             Case{"minimised, no tray settings: stays on the task bar", true, false, false, false, false, false, false,
                  false, false},
             {"minimised to the tray", true, false, false, true, false, false, false, true, false},
             {"minimised with the icon always shown", true, false, false, false, true, false, false, true, false},
             {"minimised after hiding to the tray", true, true, false, true, true, false, true, false, false},
             {"drives wait while minimised", true, false, true, false, false, false, false, false, false},
             {"restored: drives listed again", false, true, true, true, false, true, true, false, true},
             {"maximised", false, false, false, false, false, false, true, false, true},
         })
    {
        const TWindowStateChange change =
            WindowStateChange(c.minimized, c.hidden, c.drivesChanged, c.toTray, c.alwaysIcon);
        EXPECT_EQ(change.rebuildDriveList, c.rebuild) << c.name;
        EXPECT_EQ(change.clearHiddenToTray, c.clearHidden) << c.name;
        EXPECT_EQ(change.hideToTray, c.hide) << c.name;
        EXPECT_EQ(change.rememberState, c.remember) << c.name;
    }
}

} // namespace
} // namespace mainwindow
