/*
 * Checks the layout calculations through tables of inputs and expected results, without creating a
 * window. Most tests declare a local Case struct, run each row through one LayoutLogic function
 * and stream the inputs into the failure message, because the line of an assertion inside a loop
 * does not tell which row failed. The checks are EXPECT, so a bad row does not hide the rows after
 * it. Rows are filled by position: a field moved or inserted in a Case shifts the meaning of its
 * whole table. The tests share no state, and only the panel split feeds one result into the next
 * call.
 */
#include "main/window/LayoutLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mainwindow
{
namespace
{

// The spacing follows the parity of the room, size minus extra: 4 when even, 3 when odd, so that
// at 50 percent the rest divides into two equal whole widths. With 1001 and 27 the room is 974,
// the spacing 4, and the left panel gets 970 / 2 = 485.
TEST(LayoutLogic, PanelSplitKeepsAnEvenShareAndNeverGoesNegative)
{
    struct Case
    {
        int size;
        int extra;
        // Values outside 0 to 100 are held to the nearer end, so 250 gives the full 1000 - 4 =
        // 996. NaN compares false with every number, so limits made of comparisons alone need not
        // turn it into the 0 expected here.
        double percent;
        int spacing;
        int left;
    };
    // The row with -5 also fixes the parity of a negative room: -5 % 2 is -1 in C++, so comparing
    // the remainder with 1 would give 4 instead of 3.
    const Case cases[] = {
        {1000, 0, 50.0, 4, 498},  // even room: 4, (1000 - 4) / 2
        {1001, 0, 50.0, 3, 499},  // odd room: 3
        {1001, 27, 50.0, 4, 485}, // the middle bar leaves 974: even
        {1000, 27, 50.0, 3, 485}, // 973: odd, (973 - 3) / 2
        {1000, 0, 30.0, 4, 299},  // round(996 * 0.3) = round(298.8)
        {1000, 0, 0.0, 4, 0},
        {1000, 0, 100.0, 4, 996},
        {3, 0, 50.0, 3, 0}, // nothing left beside the spacing
        {2, 0, 50.0, 4, 0}, // less than the spacing: no negative width
        {0, 30, 50.0, 4, 0},
        {-5, 0, 50.0, 3, 0},           // a holder not laid out yet
        {1000, 0, 250.0, 4, 996},      // a split from outside above 100
        {1000, 0, -20.0, 4, 0},        // and below 0
        {1000, 0, std::nan(""), 4, 0}, // and none at all
    };
    for (const Case& c : cases)
    {
        const int spacing = PanelSpacing(c.size, c.extra);
        EXPECT_EQ(spacing, c.spacing) << c.size << " " << c.extra;
        EXPECT_EQ(LeftPanelSize(c.size, c.extra, spacing, c.percent), c.left)
            << c.size << " " << c.extra << " " << c.percent;
    }
}

// The eight rows are all the combinations of the three inputs. The panels hold the bars when all
// three are true; otherwise the first bar alone decides on the strip and its right half, and the
// left half needs both bars side by side.
TEST(LayoutLogic, DriveBarsGoIntoThePanelsOnlyWhenStackedWithBothBars)
{
    struct Case
    {
        bool horizontal, bar1, bar2;
        bool inPanels, leftHalf, rightHalf, strip;
    };
    const Case cases[] = {
        {false, true, true, false, true, true, true},     // side by side: one bar above each panel in the strip
        {false, true, false, false, false, true, true},   // one common bar (dskRight)
        {false, false, true, false, false, false, false}, // the second bar alone shows nothing
        {false, false, false, false, false, false, false},
        {true, true, true, true, false, false, false}, // stacked: each panel gets its own bar
        {true, true, false, false, false, true, true}, // stacked with one bar: the common one
        {true, false, true, false, false, false, false},
        {true, false, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        const TDriveBarsLayout layout = DriveBarsLayout(c.horizontal, c.bar1, c.bar2);
        // A bool prints as 0 or 1 here, so stacked with only the first bar reads 110 in a failure.
        const std::string what = std::to_string(c.horizontal) + std::to_string(c.bar1) + std::to_string(c.bar2);
        EXPECT_EQ(layout.barsInPanels, c.inPanels) << what;
        EXPECT_EQ(layout.innerHoldersVisible, c.inPanels) << what;
        EXPECT_EQ(layout.leftHalfVisible, c.leftHalf) << what;
        EXPECT_EQ(layout.rightHalfVisible, c.rightHalf) << what;
        EXPECT_EQ(layout.stripVisible, c.strip) << what;
    }
}

// The label needs freeSpace, and gives way to barFreeSpace only when there are no buttons. The row
// shows as soon as one of its three parts does.
TEST(LayoutLogic, ToolsRowShowsWhatItsSettingsAsk)
{
    struct Case
    {
        bool listButton, freeSpace, barFreeSpace, indicator;
        bool buttons, label, shownIndicator, row;
    };
    const Case cases[] = {
        {true, true, false, false, true, true, false, true},
        {true, true, true, false, true, true, false, true}, // the buttons keep the label beside the bar's
        {false, true, false, false, false, true, false, true},
        {false, true, true, false, false, false, false, false}, // the bar shows the free space: the row goes
        {false, true, true, true, false, false, true, true},
        {false, false, false, false, false, false, false, false},
        {true, false, false, true, true, false, true, true},
    };
    for (const Case& c : cases)
    {
        const TToolsRowLayout layout = ToolsRowLayout(c.listButton, c.freeSpace, c.barFreeSpace, c.indicator);
        const std::string what = std::to_string(c.listButton) + std::to_string(c.freeSpace) +
                                 std::to_string(c.barFreeSpace) + std::to_string(c.indicator);
        EXPECT_EQ(layout.buttonsVisible, c.buttons) << what;
        EXPECT_EQ(layout.labelVisible, c.label) << what;
        EXPECT_EQ(layout.indicatorVisible, c.shownIndicator) << what;
        EXPECT_EQ(layout.rowVisible, c.row) << what;
    }
}

// The buttons alone decide the horizontal stretch. When label and indicator are both shown, the
// label takes the top and the indicator goes below it; a part on its own is centred with buttons
// and at the top without them.
TEST(LayoutLogic, DriveInfoStretchesBetweenTheButtonsAndStacksLabelOverIndicator)
{
    using V = TDriveInfoVertical;
    struct Case
    {
        // The last flag tells which of the two parts is being placed, so it changes the result
        // only in the rows showing both.
        bool withButtons, label, indicator, isIndicator;
        bool between;
        V vertical;
    };
    const Case cases[] = {
        {true, true, false, false, true, V::CenterOnRow}, {true, false, true, true, true, V::CenterOnRow},
        {false, true, false, false, false, V::RowTop},    {false, false, true, true, false, V::RowTop},
        {true, true, true, false, true, V::RowTop},       {true, true, true, true, true, V::BelowLabel},
        {false, true, true, false, false, V::RowTop},     {false, true, true, true, false, V::BelowLabel},
    };
    for (const Case& c : cases)
    {
        const TDriveInfoAnchors anchors = DriveInfoAnchors(c.withButtons, c.label, c.indicator, c.isIndicator);
        const std::string what = std::to_string(c.withButtons) + std::to_string(c.label) + std::to_string(c.indicator) +
                                 std::to_string(c.isIndicator);
        EXPECT_EQ(anchors.betweenButtons, c.between) << what;
        EXPECT_EQ(anchors.vertical, c.vertical) << what;
    }
}

// Showing tabs needs the directory tabs setting, and then two pages or one page with bit 0x1. Bits
// 0x2 and 0x400 and the position act independently of that.
TEST(LayoutLogic, NotebookOptionsFollowTheTabBitsAndTheDirectoryTabsSetting)
{
    struct Case
    {
        int pages;
        int32_t options;
        int32_t position;
        bool directoryTabs;
        // Filled by position in the order shown tabs, close buttons, multi-line, tabs at the
        // bottom.
        TNotebookOptions expected;
    };
    // The default 54033 is 0xD311: bit 0x1 is set, 0x2 and 0x400 are clear, hence a lone tab that
    // shows without close buttons or extra lines.
    const Case cases[] = {
        {1, 0, 0, true, {false, false, false, false}},    // a single tab hides the row
        {2, 0, 0, true, {true, false, false, false}},     // two show it
        {1, 0x1, 0, true, {true, false, false, false}},   // unless shown always
        {5, 0x1, 0, false, {false, false, false, false}}, // tabs off hide it always
        {0, 0, 0, true, {false, false, false, false}},    // no page at all
        {2, 0x400, 1, true, {true, true, false, true}},   // close buttons, at the bottom
        {2, 0x2, 2, true, {true, false, true, false}},    // multi-line; a position other than 1 is the top
        {1, 0x403, 1, false, {false, true, true, true}},  // the other options hold without tabs too
        {3, 54033, 0, true, {true, false, false, false}}, // the default options
        {1, 54033, 0, true, {true, false, false, false}}, // which show a single tab
    };
    for (const Case& c : cases)
    {
        const TNotebookOptions options = NotebookOptions(c.pages, c.options, c.position, c.directoryTabs);
        const std::string what = std::to_string(c.pages) + " " + std::to_string(c.options) + " " +
                                 std::to_string(c.position) + " " + std::to_string(c.directoryTabs);
        EXPECT_EQ(options.showTabs, c.expected.showTabs) << what;
        EXPECT_EQ(options.closeButtons, c.expected.closeButtons) << what;
        EXPECT_EQ(options.multiLine, c.expected.multiLine) << what;
        EXPECT_EQ(options.tabsAtBottom, c.expected.tabsAtBottom) << what;
    }
}

TEST(LayoutLogic, FunctionKeyCaptionsAddTheShortcutsOfTheHotKey)
{
    EXPECT_EQ(FunctionKeyCaption("View", {"F3"}), "View F3");
    EXPECT_EQ(FunctionKeyCaption("Delete", {"F8", "Del"}), "Delete F8 Del");
    EXPECT_EQ(FunctionKeyCaption("Exit", {}), "Exit");
    // The space comes with each shortcut, not between non-empty parts, so an empty caption leaves
    // a leading one.
    EXPECT_EQ(FunctionKeyCaption("", {"Alt+X"}), " Alt+X");
}

TEST(LayoutLogic, ActionIconsAreNamedAfterTheCommandInLowerCase)
{
    EXPECT_EQ(ActionIconName("actCopy"), "cm_copy");
    EXPECT_EQ(ActionIconName("actShowSysFiles"), "cm_showsysfiles");
    EXPECT_EQ(ActionIconName("act"), "cm_");
    // A name shorter than the three-letter prefix must still give the bare "cm_";
    // std::string::substr(3) on two characters would throw.
    EXPECT_EQ(ActionIconName("ac"), "cm_");
}

// The size is passed through unchanged; only a factor above 1 scales the resolution, as in 20 *
// 1.75 = 35. At 0.5 it stays at the size instead of shrinking to 8.
TEST(LayoutLogic, MenuIconsRegisterOneResolutionScaledByTheCanvas)
{
    struct Case
    {
        int size;
        double factor;
        bool scaled;
        int resolution;
    };
    const Case cases[] = {
        {16, 1.0, false, 16}, {16, 1.5, true, 24},  {16, 2.0, true, 32},
        {24, 1.25, true, 30}, {20, 1.75, true, 35}, {16, 0.5, false, 16},
    };
    for (const Case& c : cases)
    {
        const TMenuIconSizing sizing = MenuIconSizing(c.size, c.factor);
        EXPECT_EQ(sizing.size, c.size);
        EXPECT_EQ(sizing.scaled, c.scaled) << c.size << " " << c.factor;
        EXPECT_EQ(sizing.resolution, c.resolution) << c.size << " " << c.factor;
    }
}

} // namespace
} // namespace mainwindow
