// The main window's view-event steps without a window: the folder history, the widths of a
// plug-in's default columns, synchronous navigation's step and the caption.
#include "main/window/ViewEventsLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

std::vector<std::string> Texts(const config::THistoryList& history)
{
    std::vector<std::string> texts;
    for (const config::THistoryItem& item : history)
        texts.push_back(item.text);
    return texts;
}

TEST(ViewEventsLogic, TheFolderHistoryPutsEachVisitFirstAndMovesARevisitUp)
{
    config::THistoryList history;
    for (const char* path : {"C:\\a\\", "C:\\b\\", "C:\\c\\"})
        AddToDirectoryHistory(history, path);
    EXPECT_EQ(Texts(history), (std::vector<std::string>{"C:\\c\\", "C:\\b\\", "C:\\a\\"}));
    // Letter case aside, a folder is in the list once; the old spelling moves up.
    AddToDirectoryHistory(history, "c:\\A\\");
    EXPECT_EQ(Texts(history), (std::vector<std::string>{"C:\\a\\", "C:\\c\\", "C:\\b\\"}));
    AddToDirectoryHistory(history, "C:\\a\\");
    EXPECT_EQ(Texts(history), (std::vector<std::string>{"C:\\a\\", "C:\\c\\", "C:\\b\\"}));
}

TEST(ViewEventsLogic, TheFolderHistoryNeverPasses256)
{
    config::THistoryList history;
    for (int i = 0; i < 300; ++i)
        AddToDirectoryHistory(history, "C:\\f" + std::to_string(i) + "\\");
    ASSERT_EQ(history.size(), kDirectoryHistoryLimit);
    EXPECT_EQ(history.front().text, "C:\\f299\\");
    EXPECT_EQ(history.back().text, "C:\\f44\\");
    // A full list makes room before it looks: a revisit of a kept folder leaves 255.
    AddToDirectoryHistory(history, "C:\\f100\\");
    EXPECT_EQ(history.size(), kDirectoryHistoryLimit - 1);
    EXPECT_EQ(history.front().text, "C:\\f100\\");
    EXPECT_EQ(history.back().text, "C:\\f45\\");
}

TEST(ViewEventsLogic, DefaultColumnsNarrowerThanThePanelWidenInProportion)
{
    struct Case
    {
        std::vector<int32_t> widths;
        int32_t clientWidth;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{100, 50, 50}, 400, {200, 100, 100}},
        // Rounded down: 3 × 100 / 7 and 4 × 100 / 7.
        {{3, 4}, 100, {42, 57}},
        // As wide as the panel or wider: kept.
        {{200, 200}, 400, {200, 200}},
        {{300, 300}, 400, {300, 300}},
        // Nothing to scale by: the widths stay, with no division by zero.
        {{0, 0}, 400, {0, 0}},
        {{-10, 5}, 400, {-10, 5}},
        {{}, 400, {}},
        // A negative width among positive ones scales like the others, rounded down.
        {{-1, 3}, 7, {-4, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleDefaultViewWidths(c.widths, c.clientWidth), c.expected) << c.clientWidth;
}

TEST(ViewEventsLogic, SynchronousNavigationFollowsOneStepDownOrUpAndStopsOtherwise)
{
    using Step = TSyncNavigationStep;
    struct Case
    {
        const char* base;
        const char* path;
        Step::TAction action;
        bool up;
        const char* child;
    };
    const Case cases[] = {
        {"C:\\work", "C:\\work\\sub", Step::snEnterChild, false, "sub"},
        {"C:", "C:\\work", Step::snEnterChild, false, "work"},
        {"C:\\work\\sub", "C:\\work", Step::snGoToParent, true, ""},
        {"C:\\work", "C:", Step::snGoToParent, true, ""},
        // Two levels down, sideways, another drive: the panels diverge.
        {"C:\\work", "C:\\work\\sub\\deeper", Step::snStop, false, ""},
        {"C:\\work\\a", "C:\\work\\b", Step::snStop, true, ""},
        {"C:\\work", "D:\\work", Step::snStop, true, ""},
        {"", "C:\\work", Step::snStop, false, ""},
    };
    for (const Case& c : cases)
    {
        const Step step = SyncNavigationStep(c.base, c.path);
        EXPECT_EQ(step.action, c.action) << c.base << " -> " << c.path;
        EXPECT_EQ(step.up, c.up) << c.base << " -> " << c.path;
        EXPECT_EQ(step.child, c.child) << c.base << " -> " << c.path;
    }
}

TEST(ViewEventsLogic, PathsLoseOneTrailingDelimiterAndTheCaptionNamesTheFolder)
{
    EXPECT_EQ(ExcludeTrailingDelimiter("C:\\a\\"), "C:\\a");
    EXPECT_EQ(ExcludeTrailingDelimiter("C:\\"), "C:");
    EXPECT_EQ(ExcludeTrailingDelimiter("C:\\a"), "C:\\a");
    EXPECT_EQ(ParentFolderWithoutDelimiter("C:\\a\\b\\"), "C:\\a");
    EXPECT_EQ(ParentFolderWithoutDelimiter("C:\\a"), "C:");

    EXPECT_EQ(MainCaption("Ravlen 1.0", true, "C:\\work\\sub\\"), "sub (C:\\work\\sub\\) - Ravlen 1.0");
    EXPECT_EQ(MainCaption("Ravlen 1.0", true, "C:\\"), "C: (C:\\) - Ravlen 1.0");
    EXPECT_EQ(MainCaption("Ravlen 1.0", false, "C:\\work\\"), "Ravlen 1.0");
}

} // namespace
} // namespace mainwindow
