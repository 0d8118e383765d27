// The decisions of the main window's layout update as pure functions over the settings: the split of
// the two panels, which drive bars, tools-row parts and tabs show, how the drive-info controls are
// anchored, the function keys' captions and the menus' icon names and sizes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mainwindow
{

// The left panel's spacing toward the right one: 4 when the room left by the middle tool bar is
// even, 3 when it is odd, so that both panels share an even number of pixels.
int PanelSpacing(int size, int extra) noexcept;
// The left panel's size along the split: `percent` (0..100) of what is left after the middle tool
// bar and the spacing; never negative, never beyond that room.
int LeftPanelSize(int size, int extra, int spacing, double percent) noexcept;

struct TDriveBarsLayout
{
    bool barsInPanels = false; // dskLeft/dskRight sit in the panels' inner holders
    bool innerHoldersVisible = false;
    bool leftHalfVisible = false;  // pnlDskLeft
    bool rightHalfVisible = false; // pnlDskRight
    bool stripVisible = false;     // pnlDisk
};
TDriveBarsLayout DriveBarsLayout(bool horizontalPanels, bool driveBar1, bool driveBar2) noexcept;

struct TToolsRowLayout
{
    bool buttonsVisible = false; // drive, root, up, home, hot-list and "equal" buttons
    bool labelVisible = false;
    bool indicatorVisible = false;
    bool rowVisible = false;
};
TToolsRowLayout ToolsRowLayout(bool drivesListButton, bool driveFreeSpace, bool driveBarFreeSpace,
                               bool driveIndicator) noexcept;

// How one drive-info control (the free-space label or the indicator) is anchored in its tools row.
enum class TDriveInfoVertical
{
    CenterOnRow, // alone, with drive buttons
    RowTop,      // alone without drive buttons, or the label of the pair
    BelowLabel,  // the indicator of the pair
};
struct TDriveInfoAnchors
{
    // True: from the drive button's right edge to the hot-list button's left edge; false: across the row.
    bool betweenButtons = false;
    TDriveInfoVertical vertical = TDriveInfoVertical::RowTop;
};
// `isIndicator` chooses which of the two controls is asked about.
TDriveInfoAnchors DriveInfoAnchors(bool withButtons, bool labelShown, bool indicatorShown, bool isIndicator) noexcept;

struct TNotebookOptions
{
    bool showTabs = false;
    bool closeButtons = false;
    bool multiLine = false;
    bool tabsAtBottom = false;
};
TNotebookOptions NotebookOptions(int pageCount, int32_t tabsOptions, int32_t tabsPosition, bool directoryTabs) noexcept;

// The caption a function key shows: its own caption, then the shortcut texts of its command's hot key.
std::string FunctionKeyCaption(std::string_view caption, const std::vector<std::string>& shortcuts);

// The theme icon of an action: "actCopy" gives "cm_copy".
std::string ActionIconName(std::string_view actionName);

// The one resolution a menu image list registers: `size` scaled by the canvas scale factor when that
// is above 1; `scaled` tells whether the list is marked scaled.
struct TMenuIconSizing
{
    int size = 0;
    bool scaled = false;
    int resolution = 0;
};
TMenuIconSizing MenuIconSizing(int size, double scaleFactor) noexcept;

} // namespace mainwindow
