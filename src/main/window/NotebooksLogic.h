// The decisions of the panels' notebooks, the panels splitter and the tray that need no window: the
// tab menu's items and what each does, where a click on a tab leaves the focus, the tab row's double
// click, the splitter's drag stop, its percentage and hint, and the steps of the window's state changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mainwindow
{

// --- Tab menu ---

// One entry of the tab menu, top to bottom. `name` empty is a separator; `submenu` entries belong to
// the "Tab options" item, which has no action.
struct TTabMenuEntry
{
    std::string_view name;
    std::string_view action;
    bool submenu = false;
    // The item acts on the clicked tab itself (mnuTabMenuClick) rather than on the active one.
    bool onClickedTab = false;
};
extern const std::array<TTabMenuEntry, 29> kTabMenuEntries;
inline constexpr std::string_view kTabOptionsSubmenu = "miTabOptions";

// "actNewTab" runs "cm_NewTab".
std::string TabMenuCommandName(std::string_view actionName);
// The single-tab lock item of a lock state (0-3); anything else is the normal one.
std::string_view TabLockStateItem(int32_t lockState) noexcept;

enum class TTabMenuAction
{
    CloseTab,
    RenameTab,
    SetLockState,
    RunCommand,
};
struct TTabMenuChoice
{
    TTabMenuAction action = TTabMenuAction::RunCommand;
    int32_t lockState = 0;
};
TTabMenuChoice TabMenuChoice(std::string_view itemName) noexcept;

// --- Clicks on the tab row ---

enum class TTabClickFocus
{
    // The clicked notebook is the selected panel's: its view keeps or takes the focus.
    FocusClickedPanel,
    // It becomes the selected panel.
    ActivateClickedPanel,
    // The focus goes back to the selected panel's view.
    FocusSelectedPanel,
};
TTabClickFocus TabClickFocus(int32_t notebookSide, int32_t selectedPanel, int32_t tabsOptions) noexcept;

enum class TTabDoubleClick
{
    Nothing,
    NewTab,
    CloseTab,
    FavoriteTabs,
    TabMenu,
};
// `tabIndex` -1: between the tabs. `action` is Tabs/ActionOnDoubleClick.
TTabDoubleClick TabDoubleClick(int tabIndex, int32_t action) noexcept;

// --- Panels splitter ---

// The splitter's new position along the panels (left or top edge) while it is dragged: `mouse` is the
// mouse in the splitter's coordinates, `grab` where it was pressed. None when the splitter would come
// within one splitter width of either edge of the holder.
std::optional<int> SplitterDragPosition(int mouse, int grab, int splitterPosition, int splitterSize,
                                        int holderSize) noexcept;
// The left (or top) panel's share in percent: the splitter's position of the room the panels have.
// None when they have no room at all.
std::optional<double> SplitterPercent(int splitterPosition, int holderSize, int splitterSize,
                                      int middleBarSize) noexcept;
// "37.5%": one decimal in fixed notation.
std::string SplitterHintText(double percent);

struct TSplitterPercentItem
{
    std::string_view caption;
    int percent;
};
extern const std::array<TSplitterPercentItem, 7> kSplitterPercentItems;

// --- Tray and window state ---

enum class TTrayClick
{
    Ignore,
    Restore,
    MinimizeToTray,
};
TTrayClick TrayClick(bool restoringFromTray, bool minimized) noexcept;

struct TWindowStateChange
{
    bool rebuildDriveList = false;
    bool clearHiddenToTray = false;
    bool hideToTray = false;
    // Not minimised: the state to come back to.
    bool rememberState = false;
};
TWindowStateChange WindowStateChange(bool minimized, bool hiddenToTray, bool drivesChangedWhileMinimized,
                                     bool minimizeToTray, bool alwaysShowTrayIcon) noexcept;

} // namespace mainwindow
