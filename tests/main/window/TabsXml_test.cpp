/*
 * Tests how the open tabs of the two sides are stored in the configuration and read back, and how
 * a load of saved tabs is planned. The storage tests go through a fixture that wraps XML for the
 * sides in a full document, reads one side and returns its tabs, its active tab and the log lines
 * for skipped entries. The plan tests need no document: they replay the calls of one load, which
 * share a record of the sides already emptied.
 */
#include "main/window/TabsXml.h"

#include <gtest/gtest.h>

#include <set>

namespace mainwindow
{
namespace
{

// A document as another run, another version or a hand edit may have left it.
struct StoredTabsTest : testing::Test
{
    foundation::TXmlConfig config;
    // The folders that exist for these tests. The transparent comparison std::less<> lets the
    // callback look up a string_view without building a string.
    std::set<std::string, std::less<>> folders{"C:\\", "C:\\Work\\"};

    void Load(const std::string& sides)
    {
        config.LoadFromString("<?xml version=\"1.0\"?><Ravlen><Tabs><OpenedTabs>" + sides +
                              "</OpenedTabs></Tabs></Ravlen>");
    }
    // The false asks LocateNode not to create a missing side, so a null node may reach
    // ReadStoredSide, which then reports the side as not found. The view nodes in the result point
    // into config, so they must not be used after the next Load.
    TStoredSide Read(std::string_view side)
    {
        xml::Element* node =
            config.LocateNode(config.GetRootNode(), std::string(kOpenedTabsBranch) + "/" + std::string(side), false);
        return ReadStoredSide(config, node, [this](std::string_view path) { return folders.contains(path); });
    }
};

TEST_F(StoredTabsTest, WrittenSideReadsBackWithItsActiveTab)
{
    xml::Element* branch = config.LocateNode(config.GetRootNode(), kOpenedTabsBranch, true);
    // Side 0 is read back below as "Left", and the 1 is its active tab.
    xml::Element* side = BeginStoredSide(config, branch, 0, 1);
    TStoredTab plain;
    TStoredTab locked;
    locked.lockState = 1;
    locked.lockPath = "C:\\Work\\";
    locked.title = "Work";
    // AppendStoredTab returns the node for the view's own settings, and the caller writes the type
    // there. Without the type the tab would be skipped when read.
    for (const TStoredTab* tab : {&plain, &locked, &plain})
        config.WriteAttr(AppendStoredTab(config, side, *tab), "Type", "columns");
    // A second save replaces the side instead of adding to it.
    xml::Element* again = BeginStoredSide(config, branch, 0, 1);
    // The same element is reused, so the pointer in side stays good for the second round. If the
    // old tabs were kept, the count below would be 6 instead of 3.
    ASSERT_EQ(again, side);
    for (const TStoredTab* tab : {&plain, &locked, &plain})
        config.WriteAttr(AppendStoredTab(config, side, *tab), "Type", "columns");
    // Passing through text checks what a file would hold, not just the tree in memory.
    config.LoadFromString(config.SaveToString());

    const TStoredSide stored = Read("Left");
    ASSERT_TRUE(stored.found);
    ASSERT_EQ(stored.tabs.size(), 3u);
    EXPECT_EQ(ActivePageIndex(stored.activeTab, 3), 1);
    EXPECT_EQ(stored.tabs[1].lockState, 1);
    EXPECT_EQ(stored.tabs[1].lockPath, "C:\\Work\\");
    EXPECT_EQ(stored.tabs[1].title, "Work");
    EXPECT_EQ(stored.tabs[1].viewType, "columns");
    ASSERT_NE(stored.tabs[1].viewNode, nullptr);
    EXPECT_EQ(stored.tabs[1].viewNode->Name(), "FileView");
    EXPECT_EQ(stored.tabs[0].lockState, 0);
    EXPECT_TRUE(stored.tabs[0].lockPath.empty());
    EXPECT_TRUE(stored.tabs[0].title.empty());
    // Keys at their defaults are not written.
    EXPECT_EQ(config.SaveToString().find("<Options>0<"), std::string::npos);
    EXPECT_FALSE(Read("Right").found);
}

TEST_F(StoredTabsTest, ActiveTabOutsideThePagesChoosesNone)
{
    // An index counts only from 0 to the page count less one: 2 of 3 is kept, 3 of 3 gives -1.
    // With no pages even 0 gives -1.
    for (const auto& [activeTab, pageCount, expected] :
         {std::tuple{7, 3, -1}, {-1, 3, -1}, {-2, 3, -1}, {3, 3, -1}, {2, 3, 2}, {0, 1, 0}, {0, 0, -1}})
        EXPECT_EQ(ActivePageIndex(activeTab, pageCount), expected) << activeTab << " of " << pageCount;
    // The stored number is kept as read; it is tested against the page count only later, by
    // ActivePageIndex, once the count of pages is known.
    Load("<Left><ActiveTab>7</ActiveTab><Tab><FileView Type=\"columns\"/></Tab></Left>"
         "<Right><ActiveTab>-2</ActiveTab><Tab><FileView Type=\"columns\"/></Tab></Right>");
    EXPECT_EQ(ActivePageIndex(Read("Left").activeTab, 1), -1);
    EXPECT_EQ(ActivePageIndex(Read("Right").activeTab, 1), -1);
    // A side without the key opens its first page.
    Load("<Left><Tab><FileView Type=\"columns\"/></Tab><Tab><FileView Type=\"brief\"/></Tab></Left>");
    EXPECT_EQ(Read("Left").activeTab, 0);
    EXPECT_EQ(ActivePageIndex(Read("Left").activeTab, 2), 0);
}

// An empty type makes the columns view the window builds for it; the tab is never taken for one of
// the older form, which names a folder.
TEST_F(StoredTabsTest, AnEmptyViewTypeReadsAsColumns)
{
    Load("<Left><Tab><Title>Empty</Title><FileView Type=\"\"/></Tab></Left>");
    const TStoredSide stored = Read("Left");
    ASSERT_EQ(stored.tabs.size(), 1u);
    EXPECT_EQ(stored.tabs[0].viewType, "columns");
    EXPECT_TRUE(stored.tabs[0].path.empty());
    ASSERT_NE(stored.tabs[0].viewNode, nullptr);
    EXPECT_EQ(stored.tabs[0].viewNode->Name(), "FileView");
    EXPECT_EQ(stored.tabs[0].title, "Empty");
    EXPECT_TRUE(stored.skipped.empty());
}

TEST_F(StoredTabsTest, MalformedEntriesAreSkippedWithTheirLogLines)
{
    // Of the five entries two survive. The tab without a view type and the tab with neither view
    // nor path leave a log line each, in document order. The element that is no Tab is passed over
    // without one, and an unfamiliar type such as "thumbnails" is kept as it stands.
    Load("<Left>"
         "<Tab><FileView Type=\"columns\"/></Tab>"
         "<Tab><Title>No type</Title><FileView/></Tab>"
         "<Tab><Title>Neither</Title></Tab>"
         "<Other><FileView Type=\"columns\"/></Other>"
         "<Tab><FileView Type=\"thumbnails\"/></Tab>"
         "</Left>");
    const TStoredSide stored = Read("Left");
    ASSERT_EQ(stored.tabs.size(), 2u);
    EXPECT_EQ(stored.tabs[0].viewType, "columns");
    EXPECT_EQ(stored.tabs[1].viewType, "thumbnails");
    EXPECT_EQ(stored.skipped, (std::vector<std::string>{
                                  "File view type not specified in configuration: Tabs/OpenedTabs/Left/Tab/FileView.",
                                  "Invalid entry in configuration: Tabs/OpenedTabs/Left/Tab."}));
}

TEST_F(StoredTabsTest, OlderPathTabOpensItsDeepestExistingFolder)
{
    // This form has a Path in the Tab itself and no FileView. The second path climbs from Deeper
    // to Gone to Work, the first folder that exists.
    Load("<Left>"
         "<Tab><Path>C:\\Work\\</Path><Options>1</Options></Tab>"
         "<Tab><Path>C:\\Work\\Gone\\Deeper\\</Path></Tab>"
         "<Tab><Path>Q:\\Nothing\\</Path></Tab>"
         "</Left>");
    const TStoredSide stored = Read("Left");
    ASSERT_EQ(stored.tabs.size(), 2u);
    EXPECT_EQ(stored.tabs[0].path, "C:\\Work\\");
    EXPECT_EQ(stored.tabs[0].lockState, 1);
    EXPECT_EQ(stored.tabs[1].path, "C:\\Work\\");
    // An empty view type together with a path marks the older form; its settings lie in the Tab
    // element, so that is the view node.
    EXPECT_TRUE(stored.tabs[1].viewType.empty());
    ASSERT_NE(stored.tabs[1].viewNode, nullptr);
    EXPECT_EQ(stored.tabs[1].viewNode->Name(), "Tab");
    // A folder gone with all its parents is no tab, and no malformed entry either.
    EXPECT_TRUE(stored.skipped.empty());
}

TEST_F(StoredTabsTest, LockStateOutsideTheFourReadsAsNormal)
{
    // Besides numbers just past either end, the rows cover the largest 32-bit value, a number in
    // hexadecimal notation and a word. A bad lock state costs the tab its lock, not its place in
    // the list.
    for (const auto& [text, expected] : {std::pair{"0", 0},
                                         {"1", 1},
                                         {"2", 2},
                                         {"3", 3},
                                         {"4", 0},
                                         {"-1", 0},
                                         {"99", 0},
                                         {"2147483647", 0},
                                         {"0x8001", 0},
                                         {"locked", 0}})
    {
        Load(std::string("<Left><Tab><Options>") + text + "</Options><FileView Type=\"columns\"/></Tab></Left>");
        const TStoredSide stored = Read("Left");
        ASSERT_EQ(stored.tabs.size(), 1u) << text;
        EXPECT_EQ(stored.tabs[0].lockState, expected) << text;
    }
}

TEST(TabsLoadPlan, KeepAndClearedAcrossTheCallsOfOneLoad)
{
    struct Call
    {
        // Destination and keep share their codes: 0 left, 1 right, 2 the active panel, 3 the
        // inactive one, 4 both, 5 none. Codes 2 and 3 are resolved through selectedPanel, where 0
        // is the left panel.
        int32_t destination;
        int32_t keep;
        bool found;
        const char* step; // load and clear, left then right: "L", "l" (load without clearing), "-"
    };
    struct Case
    {
        const char* name;
        int selectedPanel;
        std::vector<Call> calls;
    };
    // A side is emptied at most once in a load, so tabs added by an earlier call survive a later
    // one: "keep none" gives "L R" and then "l l". The record is kept per side, as emptying the
    // left does not spare the right. A side missing from the file leaves the record alone, so the
    // next call still empties.
    const std::vector<Case> cases{
        {"keep both appends to both", 0, {{4, 4, true, "l l"}, {4, 4, true, "l l"}}},
        {"keep none empties both once", 0, {{4, 5, true, "L R"}, {4, 5, true, "l l"}}},
        {"keep none, sides into their own panels", 0, {{0, 5, true, "L -"}, {1, 5, true, "- R"}}},
        {"keep left", 0, {{4, 0, true, "l R"}}},
        {"active is the right panel", 1, {{2, 5, true, "- R"}, {3, 2, true, "L -"}}},
        {"keep the inactive", 0, {{4, 3, true, "L l"}}},
        {"destination none", 0, {{5, 5, true, "- -"}}},
        {"unknown keep code closes", 0, {{0, 9, true, "L -"}}},
        {"a missing side changes nothing", 0, {{1, 5, false, "- -"}, {4, 5, true, "L R"}}},
    };
    for (const Case& item : cases)
    {
        // Must start at 0 for each load and then be passed to all of its calls, because
        // PlanTabsLoad updates it.
        config::TTabsCleared cleared = 0;
        for (const Call& call : item.calls)
        {
            const TTabsLoadStep step =
                PlanTabsLoad(call.destination, call.keep, item.selectedPanel, call.found, cleared);
            // Clearing is looked at first, as a cleared side is loaded too. The right side also
            // uses "l" for a load that clears nothing.
            const std::string left = step.clearLeft ? "L" : step.loadLeft ? "l" : "-";
            const std::string right = step.clearRight ? "R" : step.loadRight ? "l" : "-";
            EXPECT_EQ(left + " " + right, call.step) << item.name;
            // Emptying a panel without loading into it would leave it with no tabs.
            EXPECT_FALSE(step.clearLeft && !step.loadLeft) << item.name;
            EXPECT_FALSE(step.clearRight && !step.loadRight) << item.name;
        }
    }
}

} // namespace
} // namespace mainwindow
