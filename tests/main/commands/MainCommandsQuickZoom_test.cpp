/*
 * Runs the quick view and main font zoom commands against a fake window that keeps its quick view
 * flag and font size in memory. The commands read and change that state through the window's
 * overrides, so a test seeds a field, runs a command and compares the field afterwards. Side
 * effects show up in the window's call log and in the "relist" events of the two panel views. One
 * window serves all the rows of a table, so each row resets what it checks.
 */
#include "MainCommandsPanelsFakes.h"

#include <gtest/gtest.h>

namespace commands::fakes
{
namespace
{

class TQuickZoomWindow : public TPanelsWindow
{
public:
    bool IsQuickViewShown() const override { return quickViewShown; }
    void QuickViewShow() override
    {
        quickViewShown = true;
        calls.push_back("show quick view");
    }
    void QuickViewClose() override
    {
        quickViewShown = false;
        calls.push_back("close quick view");
    }
    TFontSizeRange MainFontSize() const override { return font; }
    // Only the size is replaced. The limits stay as they are, so the next zoom step is still held
    // to the same range.
    void StoreMainFontSize(int size) override { font.size = size; }

    bool quickViewShown = false;
    // The table of zoom steps sets only the size, so it relies on the default limits being 6 and
    // 200.
    TFontSizeRange font;
};

class QuickZoomCommandsTest : public ::testing::Test
{
protected:
    // Filters out whatever else the view logged, so the zoom test counts refreshes alone.
    std::vector<std::string> Relists(TPanelNotebook& notebook)
    {
        std::vector<std::string> relists;
        for (const std::string& event : window.ViewOf(notebook).events)
            if (event == "relist")
                relists.push_back(event);
        return relists;
    }

    TQuickZoomWindow window;
    // Has to stay below window: members are initialised in the order of declaration, and the
    // commands are built on it.
    TMainCommands commands{window, nullptr};
};

TEST_F(QuickZoomCommandsTest, QuickViewTogglesAndCloseNeverOpens)
{
    const struct
    {
        bool shown;
        // "Close" only closes, so it does nothing on a closed view. An unknown word such as
        // "other" toggles as if no parameter was given.
        TCommandParams params;
        const char* call; // null: nothing happens
    } cases[] = {
        {false, {}, "show quick view"},        {true, {}, "close quick view"},        {false, {"Close"}, nullptr},
        {true, {"Close"}, "close quick view"}, {false, {"other"}, "show quick view"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.shown ? "shown" : "closed") + " " + (c.params.empty() ? "" : c.params[0]));
        window.quickViewShown = c.shown;
        window.calls.clear();
        commands.ExecuteCommand("cm_QuickView", c.params);
        if (c.call == nullptr)
            EXPECT_TRUE(window.calls.empty());
        else
            EXPECT_EQ(window.calls, std::vector<std::string>{c.call});
        // An expected call means the flag has flipped: shown with "Close" ends as false, while
        // closed with "Close" stays false.
        EXPECT_EQ(window.quickViewShown, c.call != nullptr ? !c.shown : c.shown);
    }
}

TEST_F(QuickZoomCommandsTest, ZoomStepsOnePointWithinTheLimitsAndRefreshesBothPanelsOnChange)
{
    const struct
    {
        bool zoomIn;
        int size;
        // A size outside the limits still ends inside them: 5 zoomed in gives 6 and 201 zoomed out
        // gives 200. At a limit nothing moves, so 200 zoomed in stays 200 and must report no
        // change.
        int expected;
    } cases[] = {
        {true, 10, 11}, {false, 10, 9}, {true, 199, 200}, {true, 200, 200},
        {false, 7, 6},  {false, 6, 6},  {true, 5, 6},     {false, 201, 200},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.zoomIn ? "in from " : "out from ") + std::to_string(c.size));
        window.font.size = c.size;
        window.ViewOf(window.left).events.clear();
        window.ViewOf(window.right).events.clear();
        const bool changed = c.zoomIn ? commands.DoMainFontZoomIn() : commands.DoMainFontZoomOut();
        EXPECT_EQ(window.font.size, c.expected);
        EXPECT_EQ(changed, c.expected != c.size);
        // A step that changes nothing must not relist the panels, and a real one relists each
        // panel exactly once.
        const size_t refreshes = changed ? 1 : 0;
        EXPECT_EQ(Relists(window.left).size(), refreshes);
        EXPECT_EQ(Relists(window.right).size(), refreshes);
    }
}

TEST_F(QuickZoomCommandsTest, ZoomCommandsRunByName)
{
    // The values are size, minimum and maximum. The size goes 12, 13, 14 and back to 13.
    window.font = {12, 6, 200};
    commands.ExecuteCommand("cm_MainFontZoomIn", {});
    commands.ExecuteCommand("cm_MainFontZoomIn", {});
    commands.ExecuteCommand("cm_MainFontZoomOut", {});
    EXPECT_EQ(window.font.size, 13);
    EXPECT_TRUE(IsMainCommandBuilt("cm_QuickView"));
}

} // namespace
} // namespace commands::fakes
