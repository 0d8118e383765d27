/*
 * Turns settings and sizes into layout values without touching a control or keeping state, so a
 * result depends on the arguments alone. PanelSpacing and LeftPanelSize belong together: the first
 * gives the spacing that the second takes off the room before splitting it.
 */
#include "main/window/LayoutLogic.h"

#include "config/ConfigKeys.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace mainwindow
{

namespace
{

// The "Tabs/Position" of tabs below the pages.
constexpr int32_t kTabsPositionBottom = 1;

} // namespace

int PanelSpacing(int size, int extra) noexcept
{
    // The rest of a negative room (a holder not laid out yet) counts as odd or even all the same.
    const int rest = ((size - extra) % 2 + 2) % 2;
    // A size of 1000 with extra 4 leaves 996, so the spacing is 4 and 992 is shared; 1001 leaves
    // 997, so it is 3 and 994 is shared.
    return 4 - rest;
}

int LeftPanelSize(int size, int extra, int spacing, double percent) noexcept
{
    const int room = std::max(0, size - extra - spacing);
    // A split read from outside may be anything; it is a share of the room, whatever it says.
    if (!(percent >= 0.0))
        percent = 0.0;
    // The negated test above also turns NaN into 0, which a plain "less than 0" would let through.
    percent = std::min(percent, 100.0);
    // Rounded to the nearest pixel: 33.3 percent of 992 is 330.3, giving 330.
    return static_cast<int>(std::lround(room * percent / 100.0));
}

TDriveBarsLayout DriveBarsLayout(bool horizontalPanels, bool driveBar1, bool driveBar2) noexcept
{
    TDriveBarsLayout layout;
    layout.barsInPanels = horizontalPanels && driveBar1 && driveBar2;
    layout.innerHoldersVisible = layout.barsInPanels;
    layout.leftHalfVisible = !horizontalPanels && driveBar1 && driveBar2;
    // A lone first bar uses the right half in either orientation. Without driveBar1 nothing shows,
    // whatever driveBar2 says.
    layout.rightHalfVisible = driveBar1 && !(horizontalPanels && driveBar2);
    layout.stripVisible = layout.leftHalfVisible || layout.rightHalfVisible;
    return layout;
}

TToolsRowLayout ToolsRowLayout(bool drivesListButton, bool driveFreeSpace, bool driveBarFreeSpace,
                               bool driveIndicator) noexcept
{
    TToolsRowLayout layout;
    layout.buttonsVisible = drivesListButton;
    // The drive bar shows the free space itself unless the drive buttons carry it.
    layout.labelVisible = driveFreeSpace && (!driveBarFreeSpace || drivesListButton);
    layout.indicatorVisible = driveIndicator;
    // Reads labelVisible, so it has to come after that is set; a row with nothing in it is hidden.
    layout.rowVisible = drivesListButton || driveIndicator || layout.labelVisible;
    return layout;
}

TDriveInfoAnchors DriveInfoAnchors(bool withButtons, bool labelShown, bool indicatorShown, bool isIndicator) noexcept
{
    TDriveInfoAnchors anchors;
    anchors.betweenButtons = withButtons;
    // Only when both controls show are they stacked, the label above the indicator.
    if (labelShown && indicatorShown)
        anchors.vertical = isIndicator ? TDriveInfoVertical::BelowLabel : TDriveInfoVertical::RowTop;
    else
        anchors.vertical = withButtons ? TDriveInfoVertical::CenterOnRow : TDriveInfoVertical::RowTop;
    return anchors;
}

TNotebookOptions NotebookOptions(int pageCount, int32_t tabsOptions, int32_t tabsPosition, bool directoryTabs) noexcept
{
    TNotebookOptions options;
    // A single page shows its tab only with kTabsShowAlways; directoryTabs switched off hides the
    // tabs in every case.
    options.showTabs = (pageCount > 1 || (tabsOptions & config::kTabsShowAlways) != 0) && directoryTabs;
    options.closeButtons = (tabsOptions & config::kTabsCloseButtons) != 0;
    options.multiLine = (tabsOptions & config::kTabsMultiLine) != 0;
    options.tabsAtBottom = tabsPosition == kTabsPositionBottom;
    return options;
}

std::string FunctionKeyCaption(std::string_view caption, const std::vector<std::string>& shortcuts)
{
    std::string text(caption);
    if (shortcuts.empty())
        return text;
    // "Copy" with the shortcuts F5 and Ctrl+C becomes "Copy F5 Ctrl+C"; without shortcuts no space
    // is left at the end.
    text += ' ';
    for (size_t i = 0; i < shortcuts.size(); ++i)
    {
        if (i > 0)
            text += ' ';
        text += shortcuts[i];
    }
    return text;
}

std::string ActionIconName(std::string_view actionName)
{
    std::string name = "cm_";
    // The first three characters are dropped unchecked. The minimum keeps substr from throwing on
    // a shorter name, and the unsigned cast keeps tolower defined for bytes above 127.
    for (char c : actionName.substr(std::min<size_t>(3, actionName.size())))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

TMenuIconSizing MenuIconSizing(int size, double scaleFactor) noexcept
{
    TMenuIconSizing sizing;
    sizing.size = size;
    sizing.scaled = scaleFactor > 1.0;
    // Size 16 at a factor of 1.5 gives 24; a factor of 1 or below leaves it at 16.
    sizing.resolution = sizing.scaled ? static_cast<int>(std::lround(size * scaleFactor)) : size;
    return sizing;
}

} // namespace mainwindow
