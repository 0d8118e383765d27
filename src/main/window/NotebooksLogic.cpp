/*
 * Decides what the tab menu, clicks on tabs, the panel splitter, the tray icon and a change of
 * window state should lead to, without touching a window. The functions work only from their
 * arguments and the constant tables here, and the caller carries out what they return. The
 * lock-state table is read in both directions, from number to menu item and back, so one order
 * serves both.
 */
#include "main/window/NotebooksLogic.h"

#include "config/ConfigKeys.h"

#include <cstdio>

namespace mainwindow
{

// Rows appear in menu order, and empty ones part the groups. The row without an action opens the
// submenu, and the rows after it with true in third place belong there. Keep the array size equal
// to the number of rows: a larger size would add empty entries at the end.
const std::array<TTabMenuEntry, 29> kTabMenuEntries{{
    {"miNewTab", "actNewTab", false, true},
    {"miRenameTab", "actRenameTab", false, true},
    {"miOpenDirInNewTab", "actOpenDirInNewTab", false, true},
    {},
    {"miCloseTab", "actCloseTab", false, true},
    {"miCloseAllTabs", "actCloseAllTabs", false, true},
    {"miCloseDuplicateTabs", "actCloseDuplicateTabs"},
    {},
    {kTabOptionsSubmenu, {}},
    {"miTabOptionNormal", "actSetTabOptionNormal", true, true},
    {"miTabOptionPathLocked", "actSetTabOptionPathLocked", true, true},
    {"miTabOptionPathResets", "actSetTabOptionPathResets", true, true},
    {"miTabOptionDirsInNewTab", "actSetTabOptionDirsInNewTab", true, true},
    {{}, {}, true},
    {"miSetAllTabsOptionNormal", "actSetAllTabsOptionNormal", true},
    {"miSetAllTabsOptionPathLocked", "actSetAllTabsOptionPathLocked", true},
    {"miSetAllTabsOptionPathResets", "actSetAllTabsOptionPathResets", true},
    {"miSetAllTabsOptionDirsInNewTab", "actSetAllTabsOptionDirsInNewTab", true},
    {},
    {"miNextTab", "actNextTab"},
    {"miPrevTab", "actPrevTab"},
    {},
    {"miSaveTabs", "actSaveTabs"},
    {"miLoadTabs", "actLoadTabs"},
    {"miSaveFavoriteTabs", "actSaveFavoriteTabs"},
    {"miLoadFavoriteTabs", "actLoadFavoriteTabs"},
    {},
    {"miConfigFolderTabs", "actConfigFolderTabs"},
    {"miConfigFavoriteTabs", "actConfigFavoriteTabs"},
}};

namespace
{

// The position is the lock state's number, so reordering this list would change what a stored
// state means.
constexpr std::array<std::string_view, 4> kLockStateItems{"miTabOptionNormal", "miTabOptionPathLocked",
                                                          "miTabOptionPathResets", "miTabOptionDirsInNewTab"};

} // namespace

// The first three characters are cut off: "actNewTab" gives "cm_NewTab". A name of three
// characters or fewer gives just "cm_".
std::string TabMenuCommandName(std::string_view actionName)
{
    return "cm_" + std::string(actionName.size() > 3 ? actionName.substr(3) : std::string_view());
}

// 2 gives "miTabOptionPathResets"; numbers outside 0 to 3, such as -1 or 4, fall back to the
// normal item.
std::string_view TabLockStateItem(int32_t lockState) noexcept
{
    return lockState >= 0 && lockState < 4 ? kLockStateItems[static_cast<size_t>(lockState)] : kLockStateItems[0];
}

TTabMenuChoice TabMenuChoice(std::string_view itemName) noexcept
{
    if (itemName == "miCloseTab")
        return {TTabMenuAction::CloseTab};
    if (itemName == "miRenameTab")
        return {TTabMenuAction::RenameTab};
    for (size_t i = 0; i < kLockStateItems.size(); ++i)
        if (itemName == kLockStateItems[i])
            return {TTabMenuAction::SetLockState, static_cast<int32_t>(i)};
    // Every other name, known or not, is left to the command route.
    return {TTabMenuAction::RunCommand};
}

TTabClickFocus TabClickFocus(int32_t notebookSide, int32_t selectedPanel, int32_t tabsOptions) noexcept
{
    if (notebookSide == selectedPanel)
        return TTabClickFocus::FocusClickedPanel;
    if (tabsOptions & config::kTabsActivateOnClick)
        return TTabClickFocus::ActivateClickedPanel;
    return TTabClickFocus::FocusSelectedPanel;
}

TTabDoubleClick TabDoubleClick(int tabIndex, int32_t action) noexcept
{
    // A double click beside the tabs opens a new one, whatever action is set for tabs.
    if (tabIndex < 0)
        return TTabDoubleClick::NewTab;
    switch (action)
    {
    case 1:
        return TTabDoubleClick::CloseTab;
    case 2:
        return TTabDoubleClick::FavoriteTabs;
    case 3:
        return TTabDoubleClick::TabMenu;
    default:
        return TTabDoubleClick::Nothing;
    }
}

std::optional<int> SplitterDragPosition(int mouse, int grab, int splitterPosition, int splitterSize,
                                        int holderSize) noexcept
{
    // The mouse is measured from the splitter, so its position is added to get a place in the
    // holder. With the splitter at 400, mouse 23 and grab 3, the mouse is at 423 and the splitter
    // goes to 420.
    const int at = mouse + splitterPosition;
    if (at <= splitterSize || at >= holderSize - splitterSize)
        return std::nullopt;
    return at - grab;
}

std::optional<double> SplitterPercent(int splitterPosition, int holderSize, int splitterSize,
                                      int middleBarSize) noexcept
{
    // A holder squeezed to nothing would give an infinite share, which the split then stores.
    const int room = holderSize - splitterSize - middleBarSize;
    if (room <= 0)
        return std::nullopt;
    // Only the space the panels share counts: position 400 in a holder of 1025 with a splitter of
    // 5 and a middle bar of 20 gives 400 of 1000, or 40 percent.
    return splitterPosition * 100.0 / room;
}

std::string SplitterHintText(double percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", percent);
    return text;
}

const std::array<TSplitterPercentItem, 7> kSplitterPercentItems{{
    {"&20/80", 20},
    {"&30/70", 30},
    {"&40/60", 40},
    {"&50/50", 50},
    {"&60/40", 60},
    {"&70/30", 70},
    {"&80/20", 80},
}};

TTrayClick TrayClick(bool restoringFromTray, bool minimized) noexcept
{
    // Tested first, so the rest of a double click cannot hide the window again while it is being
    // restored.
    if (restoringFromTray)
        return TTrayClick::Ignore;
    return minimized ? TTrayClick::Restore : TTrayClick::MinimizeToTray;
}

TWindowStateChange WindowStateChange(bool minimized, bool hiddenToTray, bool drivesChangedWhileMinimized,
                                     bool minimizeToTray, bool alwaysShowTrayIcon) noexcept
{
    TWindowStateChange change;
    // The drive list waits until the window is no longer minimised.
    change.rebuildDriveList = drivesChangedWhileMinimized && !minimized;
    if (minimized)
    {
        // Hidden to the tray before the window went down: the minimising was the tray's own.
        change.clearHiddenToTray = hiddenToTray;
        // An icon that is always shown also sends the window to the tray, even with minimizeToTray
        // off.
        change.hideToTray = !hiddenToTray && (minimizeToTray || alwaysShowTrayIcon);
    }
    else
    {
        // Only states other than minimised are remembered, so there is always a real state to
        // return to.
        change.rememberState = true;
        change.clearHiddenToTray = true;
    }
    return change;
}

} // namespace mainwindow
