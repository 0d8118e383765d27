/*
 * Checks how the history, hot list and drive bar logic turns plain data into menu items, steps and
 * widths. Menu results are flattened into short strings by the Describe overloads, so an expected
 * menu reads as one line. The view history tests also feed the position carried by a "..." item
 * back into ViewHistoryMenuItems to open the neighbouring page. History tags pack a position into
 * one number, and Describe checks that each position item carries the tag that fits it.
 */
#include "main/window/HistoryMenusLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainwindow
{
namespace
{

using Kind = TViewHistoryItemKind;

TEST(HistoryMenusLogic, HistoryTagsPackSourceAboveAndPathBelow)
{
    struct Case
    {
        int source;
        int path;
        int32_t tag;
    };
    // The source is shifted up by 16 bits and the path fills the lower 16: source 3 and path 7
    // give 3 * 65536 + 7 = 196615, or 0x30007. Both parts must therefore stay within 0 to 0xFFFF.
    // Splitting -1 must give back 0xFFFF for the source, which a sign-keeping shift would turn
    // into -1.
    const Case cases[] = {
        {0, 0, 0},
        {0, 49, 49},
        {1, 0, 0x10000},
        {3, 7, 0x30007},
        {0x7FFF, 0xFFFF, 0x7FFFFFFF},
        {0xFFFF, 0xFFFF, -1}, // the upper bit is the source's, not a sign
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(MakeHistoryTag(c.source, c.path), c.tag) << c.source << "," << c.path;
        // Both start at a value that no case expects, so an output left unwritten is noticed.
        int source = -5;
        int path = -5;
        SplitHistoryTag(c.tag, source, path);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(path, c.path);
    }
}

// A history of sources with these path counts; paths read "s/p" ("&" in source 1's, to see it
// doubled), addresses "A&s".
TViewHistoryShape Shape(std::vector<int> counts, THistoryPosition current)
{
    TViewHistoryShape shape;
    shape.pathCounts = std::move(counts);
    shape.current = current;
    // Path 17 of source 1 reads "1&17" here and "1&&17" in a caption, because a single "&" in a
    // menu caption marks the shortcut letter.
    shape.path = [](int s, int p) { return std::to_string(s) + (s == 1 ? "&" : "/") + std::to_string(p); };
    shape.address = [](int s) { return "A&" + std::to_string(s); };
    return shape;
}

// The menu as one line: "<" and ">" for the "..." items, "|" for a separator, "[addr]" for an
// address, "*" after the checked position.
std::string Describe(const std::vector<TViewHistoryItem>& items)
{
    std::string text;
    for (const TViewHistoryItem& item : items)
    {
        if (!text.empty())
            text += ' ';
        switch (item.kind)
        {
        case Kind::Earlier:
            EXPECT_EQ(item.caption, "...");
            text += "<";
            break;
        case Kind::Later:
            EXPECT_EQ(item.caption, "...");
            text += ">";
            break;
        case Kind::Separator:
            text += "|";
            break;
        case Kind::Address:
            // The checks inside this helper do not stop it, so a wrong item is reported and the
            // line is still built. An address is a heading and must be disabled; a position can be
            // chosen and must be enabled.
            EXPECT_FALSE(item.enabled);
            text += "[" + item.caption + "]";
            break;
        case Kind::Position:
            EXPECT_TRUE(item.enabled);
            EXPECT_EQ(item.tag, MakeHistoryTag(item.position.fileSource, item.position.path));
            text += item.caption + (item.checked ? "*" : "");
            break;
        }
    }
    return text;
}

// Counts the positions alone, since separators, addresses and "..." items do not use up the page's
// 21 places.
int Positions(const std::vector<TViewHistoryItem>& items)
{
    int count = 0;
    for (const TViewHistoryItem& item : items)
        count += item.kind == Kind::Position;
    return count;
}

TEST(HistoryMenusLogic, ViewHistoryPageAroundTheCurrentPosition)
{
    // A default-made position means that no page was asked for, so the menu is built around the
    // current one.
    const THistoryPosition none{};
    struct Case
    {
        std::vector<int> counts;
        THistoryPosition current;
        int positions;
        bool earlier;
        bool later;
        std::string firstPath;
        std::string lastPath;
    };
    // A page has up to 21 positions: the current one and 10 on each side. At 15 of 30 that is 5 to
    // 25. At 27 just two follow, so 18 come before and the page starts at 9. With 3 and 40 paths
    // and the current one at 1/5, eight come before, which leaves 12 after it and ends the page at
    // 1/17.
    const Case cases[] = {
        {{5}, {0, 2}, 5, false, false, "0/0", "0/4"},
        {{30}, {0, 15}, 21, true, true, "0/5", "0/25"},
        // Near the end the back side takes what the forward side lacked, and the reverse.
        {{30}, {0, 27}, 21, true, false, "0/9", "0/29"},
        {{30}, {0, 3}, 21, false, true, "0/0", "0/20"},
        {{30}, {0, 29}, 21, true, false, "0/9", "0/29"},
        {{21}, {0, 10}, 21, false, false, "0/0", "0/20"},
        {{22}, {0, 0}, 21, false, true, "0/0", "0/20"},
        // Across file sources: a step goes to the next source's first path.
        {{3, 40}, {1, 5}, 21, false, true, "0/0", "1&&17"},
    };
    for (const Case& c : cases)
    {
        const std::vector<TViewHistoryItem> items = ViewHistoryMenuItems(Shape(c.counts, c.current), none, none);
        SCOPED_TRACE(Describe(items));
        EXPECT_EQ(Positions(items), c.positions);
        // The calls to front and back below need at least one item, so an empty menu must end the
        // test here.
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.front().kind == Kind::Earlier, c.earlier);
        EXPECT_EQ(items.back().kind == Kind::Later, c.later);
        std::vector<std::string> paths;
        int checked = 0;
        for (const TViewHistoryItem& item : items)
            if (item.kind == Kind::Position)
            {
                paths.push_back(item.caption);
                checked += item.checked;
                if (item.checked)
                {
                    EXPECT_EQ(item.position, c.current);
                }
            }
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(paths.front(), c.firstPath);
        EXPECT_EQ(paths.back(), c.lastPath);
    }
}

TEST(HistoryMenusLogic, ViewHistoryShowsEachFurtherFileSourceUnderItsAddress)
{
    // The first source has no heading; each further one gets a separator and its address. The star
    // marks the current position, path 0 of source 1.
    const std::vector<TViewHistoryItem> items = ViewHistoryMenuItems(Shape({2, 1, 2}, {1, 0}), {}, {});
    EXPECT_EQ(Describe(items), "0/0 0/1 | [- A&&1 -] 1&&0* | [- A&&2 -] 2/0 2/1");

    // A page that starts inside a source has no separator before its first position.
    const std::vector<TViewHistoryItem> later = ViewHistoryMenuItems(Shape({25, 2}, {0, 0}), {0, 20}, {});
    EXPECT_EQ(Describe(later), "< 0/21 0/22 0/23 0/24 | [- A&&1 -] 1&&0 1&&1");
}

TEST(HistoryMenusLogic, ViewHistoryMoreItemsOpenTheNeighbouringPages)
{
    // The page around 30 runs from 20 to 40, and its "..." items carry those edge positions. The
    // neighbouring pages leave the edge out, so nothing is shown twice: 41 to 59 are 19 positions,
    // 0 to 19 are 20.
    const TViewHistoryShape shape = Shape({60}, {0, 30});
    const std::vector<TViewHistoryItem> around = ViewHistoryMenuItems(shape, {}, {});
    ASSERT_EQ(around.front().kind, Kind::Earlier);
    ASSERT_EQ(around.back().kind, Kind::Later);
    EXPECT_EQ(around.front().position, (THistoryPosition{0, 20}));
    EXPECT_EQ(around.back().position, (THistoryPosition{0, 40}));
    EXPECT_EQ(around.back().tag, MakeHistoryTag(0, 40));

    // The later page starts right after the last shown position and takes up to 21.
    const std::vector<TViewHistoryItem> later = ViewHistoryMenuItems(shape, around.back().position, {});
    EXPECT_EQ(Positions(later), 19);
    // Index 0 is the "..." item that leads back.
    EXPECT_EQ(later[1].caption, "0/41");
    EXPECT_EQ(later.back().caption, "0/59"); // the end: no "..." after it
    // The earlier page ends right before the first shown position.
    const std::vector<TViewHistoryItem> earlier = ViewHistoryMenuItems(shape, {}, around.front().position);
    EXPECT_EQ(Positions(earlier), 20);
    EXPECT_EQ(earlier.front().caption, "0/0"); // the very first: no "..." before it
    EXPECT_EQ(earlier[earlier.size() - 2].caption, "0/19");
    EXPECT_EQ(earlier.back().kind, Kind::Later);

    // With a page start given, the current position has no say: the page runs from 11 to 31
    // although the current path is 0.
    const std::vector<TViewHistoryItem> middle = ViewHistoryMenuItems(Shape({100}, {0, 0}), {0, 10}, {});
    EXPECT_EQ(Positions(middle), 21);
    EXPECT_EQ(middle[1].caption, "0/11");
    EXPECT_EQ(middle[21].caption, "0/31");
}

TEST(HistoryMenusLogic, ViewHistoryOfAnEmptyViewHasNoItems)
{
    EXPECT_TRUE(ViewHistoryMenuItems(Shape({}, {-1, -1}), {}, {}).empty());
    // Path 5 does not exist in a source of three paths, and a current position outside the history
    // gives no menu at all.
    EXPECT_TRUE(ViewHistoryMenuItems(Shape({3}, {0, 5}), {}, {}).empty());
}

std::string Describe(const std::vector<TDirHistoryItem>& items)
{
    std::string text;
    // A "..." item prints the index that its page starts from, so "...4" opens the page beginning
    // at 4.
    for (const TDirHistoryItem& item : items)
        text +=
            (text.empty() ? "" : " ") + (item.more ? "..." + std::to_string(item.index) : std::to_string(item.index));
    return text;
}

TEST(HistoryMenusLogic, DirectoryHistoryPages)
{
    struct Case
    {
        int count;
        bool showAll;
        int start;
        int pageSize;
        const char* items;
    };
    // A page shows the start and pageSize more, so a size of 3 lists four entries. The next page
    // starts right after the last one shown. The previous one starts pageSize + 1 earlier but not
    // below 0: from 8 it is 4, from 3 it is 0. With showAll the list runs from the start to the
    // end without "..." items, even when it begins at 7.
    const Case cases[] = {
        {3, false, 0, 5, "0 1 2"},
        {10, false, 0, 3, "0 1 2 3 ...4"},
        {10, false, 4, 3, "...0 4 5 6 7 ...8"},
        {10, false, 8, 3, "...4 8 9"},
        {10, false, 3, 3, "...0 3 4 5 6 ...7"}, // the page size is not below the start
        {10, false, 2, 3, "...0 2 3 4 5 ...6"},
        {10, true, 0, 3, "0 1 2 3 4 5 6 7 8 9"},
        {10, true, 7, 3, "7 8 9"},
        {0, false, 0, 3, ""},
        {4, false, 0, 3, "0 1 2 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(DirHistoryMenuItems(c.count, c.showAll, c.start, c.pageSize)), c.items)
            << c.count << " " << c.showAll << " " << c.start << " " << c.pageSize;
}

// Sets just the fields that the steps are made from; leaving out the target gives an entry for the
// active panel alone.
config::THotDir Entry(config::THotDirKind kind, std::string path, int32_t pathSort, std::string target = {},
                      int32_t targetSort = 0)
{
    config::THotDir entry;
    entry.kind = kind;
    entry.path = std::move(path);
    entry.pathSort = pathSort;
    entry.target = std::move(target);
    entry.targetSort = targetSort;
    return entry;
}

std::string Describe(const std::vector<THotDirStep>& steps)
{
    std::string text;
    for (const THotDirStep& step : steps)
    {
        text += text.empty() ? "" : "; ";
        switch (step.kind)
        {
        case THotDirStep::Kind::Sort:
            text += step.command;
            break;
        case THotDirStep::Kind::ChangePath:
            text += std::string(step.activePanel ? "active=" : "other=") + step.path;
            break;
        case THotDirStep::Kind::Command:
            text += "run " + step.command;
            break;
        }
        // Runs after the switch, so parameters are printed for whatever kind of step carries them,
        // and a stray one would show up in the comparison.
        for (const std::string& parameter : step.parameters)
            text += " " + parameter;
    }
    return text;
}

TEST(HistoryMenusLogic, HotListEntriesSortAndChangeTheirPanels)
{
    using config::hdkChangePath;
    using config::hdkCommand;
    struct Case
    {
        config::THotDir entry;
        bool ctrl;
        const char* steps;
    };
    // A panel's sort step comes before its path change, and a panel with an empty path gets
    // neither. Sort numbers 0 and 9 give no sort step. The direction does not follow from odd or
    // even: 1 is name ascending, but 5 is size descending and 6 ascending. A variable such as
    // %$HOME% stays unexpanded in the step. For a command, the extra space before its parameter is
    // dropped, and Ctrl does not hold it back.
    const Case cases[] = {
        {Entry(hdkChangePath, "C:\\a", 0), false, "active=C:\\a"},
        {Entry(hdkChangePath, "C:\\a", 5), false,
         "cm_UniversalSingleDirectSort panel=active column=size order=descending; active=C:\\a"},
        {Entry(hdkChangePath, "C:\\a", 1, "D:\\b", 8), false,
         "cm_UniversalSingleDirectSort panel=active column=name order=ascending; active=C:\\a; "
         "cm_UniversalSingleDirectSort panel=inactive column=datetime order=ascending; other=D:\\b"},
        // Ctrl leaves the other panel alone.
        {Entry(hdkChangePath, "C:\\a", 2, "D:\\b", 3), true,
         "cm_UniversalSingleDirectSort panel=active column=name order=descending; active=C:\\a"},
        {Entry(hdkChangePath, "%$HOME%\\x", 9, "D:\\b", 4), false,
         "active=%$HOME%\\x; cm_UniversalSingleDirectSort panel=inactive column=ext order=descending; other=D:\\b"},
        {Entry(hdkChangePath, "", 1, "D:\\b", 6), false,
         "cm_UniversalSingleDirectSort panel=inactive column=size order=ascending; other=D:\\b"},
        {Entry(hdkChangePath, "C:\\a", 7, "", 1), false,
         "cm_UniversalSingleDirectSort panel=active column=datetime order=descending; active=C:\\a"},
        {Entry(hdkCommand, "cm_SrcOpenDrives", 0), false, "run cm_SrcOpenDrives"},
        {Entry(hdkCommand, "cm_ChangeDir  C:\\x two", 0), true, "run cm_ChangeDir C:\\x two"},
        {Entry(hdkCommand, "", 0), false, ""},
        {Entry(config::hdkSeparator, "C:\\a", 1), false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(HotDirSteps(c.entry, c.ctrl)), c.steps) << c.entry.path;
}

TEST(HistoryMenusLogic, HotListActionsNameTheirWordAndBothPanels)
{
    EXPECT_EQ(HotDirActionParameters(1, "C:\\a b\\", "D:\\c\\"),
              (std::vector<std::string>{"action=add", "source=\"C:\\a b\\\"", "target=\"D:\\c\\\"", "index=0"}));
    EXPECT_EQ(HotDirActionParameters(7, "C:\\a\\", "D:\\c d\\"),
              (std::vector<std::string>{"action=directconfig", "source=C:\\a\\", "target=\"D:\\c d\\\"", "index=0"}));
    // The order matters: the word for a tag stands at tag - 1. Tags outside 1 to 7 give an empty
    // list, so a caller must not read its first element unchecked.
    const char* words[] = {"add", "addsrconly", "addboth", "config", "show", "addsel", "directconfig"};
    for (int tag = 1; tag <= 7; ++tag)
        EXPECT_EQ(HotDirActionParameters(tag, "x", "y").front(), std::string("action=") + words[tag - 1]);
    EXPECT_TRUE(HotDirActionParameters(0, "x", "y").empty());
    EXPECT_TRUE(HotDirActionParameters(8, "x", "y").empty());
}

TEST(HistoryMenusLogic, DriveBarsShareTheStripEqually)
{
    struct Case
    {
        TDriveStrip strip;
        int width;
    };
    // Two bars side by side share what the splitter and the middle bar leave: (1000 - 4) / 2 is
    // 498, and (1000 - 4 - 28) / 2 is 484. With the first flag off, one bar takes the full 1000. A
    // strip of 20 is narrower than the 32 taken off, and the width is then 0 instead of negative.
    const Case cases[] = {
        {{1000, true, true, 4, false, 28}, 498},
        {{1000, true, true, 4, true, 28}, 484}, // the middle bar's width is taken off first
        {{1001, true, true, 4, true, 27}, 485},
        {{1000, true, false, 4, true, 28}, 500}, // stacked panels: neither splitter nor middle bar
        {{1000, false, true, 4, true, 28}, 1000},
        {{20, true, true, 4, true, 28}, 0},
        {{-3, false, true, 4, false, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveBarPanelWidth(c.strip), c.width) << c.strip.clientWidth;
}

} // namespace
} // namespace mainwindow
