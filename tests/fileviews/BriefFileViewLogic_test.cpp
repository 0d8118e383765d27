/*
 * Checks the layout arithmetic of a file panel that fills its columns from top to bottom, using
 * plain numbers and no window. The tests go from the grid and the mapping between index and cell
 * through row height, visible range and column width to cell text, cursor keys and scrolling at
 * the edges. What the system would supply is passed in: Width plays the font, and lambdas play
 * text fitting, the clock, the scroll and the timer. Many expected pixel values rest on Width, so
 * a change to its numbers moves them.
 */
#include "FileViewsTestSupport.h"
#include "fileviews/BriefFileViewLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace fileviewstest;

// A font of our own: "W" 10 pixels, "I" 3, every other character 6.
int Width(std::string_view text)
{
    // Unequal widths make a mixed-up character show in a sum: "txtI" is 6 + 6 + 6 + 3 = 21.
    int width = 0;
    for (const char c : text)
        width += c == 'W' ? 10 : c == 'I' ? 3 : 6;
    return width;
}

TEST(BriefFileViewLogic, FilesRunDownTheColumnsOfAsManyRowsAsTheHeightHolds)
{
    // 45 files in a panel 200 high with rows of 20: 10 rows, 5 columns.
    ASSERT_EQ(BriefColRowCount(200, 0, 20, 45), (TBriefGridLayout{10, 5}));
    // Index and cell are tied by index = column * rows + row, here 2 * 10 + 3 = 23.
    EXPECT_EQ(BriefIndexToCell(23, 10, 45), std::make_pair(2, 3));
    EXPECT_EQ(BriefCellToIndex(2, 3, 5, 10, 45), 23);
    // Column 4 starts at index 40 and ends at 44, so row 5 would be index 45, one past the last
    // file.
    EXPECT_EQ(BriefCellToIndex(4, 5, 5, 10, 45), -1) << "the last column holds five files";
    EXPECT_EQ(BriefCellToIndex(4, 4, 5, 10, 45), 44);
    for (int index = 0; index < 45; ++index)
    {
        const auto [col, row] = BriefIndexToCell(index, 10, 45);
        EXPECT_EQ(BriefCellToIndex(col, row, 5, 10, 45), index);
    }
    // Row and column need their own range checks: {0, 10} would compute to index 10, which is a
    // real file, but at the top of column 1.
    for (const auto& [col, row] : {std::pair{5, 0}, {0, 10}, {-1, 0}, {0, -1}})
        EXPECT_EQ(BriefCellToIndex(col, row, 5, 10, 45), -1) << col << "," << row;
    for (const int index : {-1, 45})
        EXPECT_EQ(BriefIndexToCell(index, 10, 45), std::make_pair(-1, -1)) << index;
    // With 0 rows there is nothing to divide the index by, so the answer is the same (-1, -1) as
    // for an index out of range.
    EXPECT_EQ(BriefIndexToCell(3, 0, 45), std::make_pair(-1, -1)) << "no rows yet";

    struct Case
    {
        const char* what;
        int clientHeight, border, rowHeight, files;
        std::optional<TBriefGridLayout> layout;
    };
    // Rows are the whole rows left after taking the border off twice, and columns are files
    // divided by rows, rounded up. With a border, 201 - 2 = 199 gives 9 rows, and 45 files then
    // fill exactly 5 columns. An empty optional means no layout can be made, which differs from
    // the valid layout of 0 columns for no files.
    const std::vector<Case> cases = {
        {"no files, no columns", 200, 0, 20, 0, TBriefGridLayout{10, 0}},
        {"a part row does not count", 219, 0, 20, 11, TBriefGridLayout{10, 2}},
        {"a border line at the top and the bottom", 201, 1, 20, 45, TBriefGridLayout{9, 5}},
        {"one file", 200, 0, 20, 1, TBriefGridLayout{10, 1}},
        {"below one row the counts stay", 19, 0, 20, 45, std::nullopt},
        {"no height", 0, 0, 20, 45, std::nullopt},
        {"no row height yet", 200, 0, 0, 45, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BriefColRowCount(c.clientHeight, c.border, c.rowHeight, c.files), c.layout) << c.what;
}

TEST(BriefFileViewLogic, RowsAreAsHighAsTheTextOrTheIconWithTheExtraSpan)
{
    // The larger of text and icon height counts, then the extra span is added: max(16, 24) + 2 =
    // 26. With icons off the 24 is ignored, giving 16 + 2 = 18.
    EXPECT_EQ(BriefRowHeight(16, true, 24, 2), 26);
    EXPECT_EQ(BriefRowHeight(16, false, 24, 2), 18);
    EXPECT_EQ(BriefRowHeight(30, true, 24, 0), 30);
}

TEST(BriefFileViewLogic, TheVisibleRangeReachesOneFileBeforeAndAColumnBeyond)
{
    // Columns 2 to 4 of 10 rows show.
    EXPECT_EQ(BriefVisibleRange(2, 3, 10, 100, true), std::make_pair(19, 59));
    // Both ends are clamped to the files. Here the start would be -1 and becomes 0; in the next
    // case columns 8 to 10 plus one more would reach 119, which becomes 99.
    EXPECT_EQ(BriefVisibleRange(0, 3, 10, 100, true), std::make_pair(0, 39));
    EXPECT_EQ(BriefVisibleRange(8, 3, 10, 100, true), std::make_pair(79, 99));
    // A last index below the first is the empty range, so a loop from first to last does nothing.
    EXPECT_EQ(BriefVisibleRange(0, 3, 10, 100, false), std::make_pair(0, -1));
}

TEST(BriefFileViewLogic, ColumnsAreFixedWideASharedPartOrFitTheWidestName)
{
    struct Case
    {
        const char* what;
        TBriefColumnSizing sizing;
        int clientWidth;
        std::optional<int> width;
    };
    // The first number of the sizing picks the mode: 0 takes the second number as the width, 1
    // divides the panel by the third, as in 500 / 3 = 166 with the remainder dropped. The empty
    // optional says that the width has to come from the names instead.
    const std::vector<Case> fixed = {
        {"a fixed width", {0, 100, 2}, 500, 100},
        {"never wider than the panel", {0, 100, 2}, 80, 80},
        {"a fixed count", {1, 100, 3}, 500, 166},
        {"a count of 0 is one column", {1, 100, 0}, 500, 500},
        {"a negative count too", {1, 100, -2}, 500, 500},
        {"any other value is automatic", {2, 100, 2}, 500, std::nullopt},
        {"also 7", {7, 100, 2}, 500, std::nullopt},
    };
    for (const Case& c : fixed)
        EXPECT_EQ(BriefFixedColumnWidth(c.sizing, c.clientWidth), c.width) << c.what;

    EXPECT_EQ(BriefAutoColumnWidth(600, true, 0, true, 16), 200) << "\"..\" alone takes a third";
    EXPECT_EQ(BriefAutoColumnWidth(600, false, 130, true, 16), 130 + 16 + 4) << "the name, WWW and the icon";
    EXPECT_EQ(BriefAutoColumnWidth(600, false, 130, false, 16), 132) << "without icons";
    // The wanted width is 130 + 16 + 4 = 150, more than the 140 there are, so it becomes 140 - 4 =
    // 136. The next case wants the same 150 in a panel of 150 and keeps it, so the cap starts only
    // above the panel's width.
    EXPECT_EQ(BriefAutoColumnWidth(140, false, 130, true, 16), 136) << "capped at the panel less 4";
    EXPECT_EQ(BriefAutoColumnWidth(150, false, 130, true, 16), 150) << "exactly as wide as the panel";
}

TEST(BriefFileViewLogic, NameWidthsAreMeasuredOnceUntilTheFontChanges)
{
    // The vector owns the files while the function under test gets plain pointers to them, so it
    // has to outlive every call. The names measure 12, 30, 24 and 30.
    std::vector<std::unique_ptr<TDisplayFile>> owned;
    for (const char* name : {"ab", "abcde", "abcd", "vwxyz"})
        owned.push_back(MakeDisplayFile(name));
    std::vector<TDisplayFile*> files;
    for (auto& file : owned)
        files.push_back(file.get());
    owned[2]->Tag = 0;
    int measured = 0;
    // Counting the calls is what shows whether a width came from the Tag or was measured again;
    // the returned index would be 1 either way.
    const TTextWidthFunction measure = [&measured](std::string_view text)
    {
        ++measured;
        return Width(text);
    };

    EXPECT_EQ(BriefWidestName(files, false, measure), 1) << "of equal widths the first wins";
    EXPECT_EQ(measured, 4);
    EXPECT_EQ(owned[1]->Tag, 30);
    EXPECT_EQ(owned[2]->Tag, 24) << "0 is not measured yet either";

    measured = 0;
    owned[0]->Tag = kNoTag; // renamed
    EXPECT_EQ(BriefWidestName(files, false, measure), 1);
    EXPECT_EQ(measured, 1) << "only the forgotten width is measured again";

    // A width kept from a smaller font is taken again when the font changed.
    owned[3]->Tag = 5;
    // Without a font change the stale 5 is taken as it stands, so the caller has to report a new
    // font for kept widths to be dropped.
    EXPECT_EQ(BriefWidestName(files, false, measure), 1);
    measured = 0;
    EXPECT_EQ(BriefWidestName(files, true, measure), 1);
    EXPECT_EQ(measured, 4);
    EXPECT_EQ(owned[3]->Tag, 30);

    // With no files there is no index to return, so -1 stands for none.
    EXPECT_EQ(BriefWidestName({}, false, measure), -1);
}

TEST(BriefFileViewLogic, TheExtensionAlignsWithTheColumnsRightEdgeWithoutItsDot)
{
    std::vector<int> fitWidths;
    // Returns the text uncut and records the room it was offered, so the checks see the width
    // calculation apart from any shortening.
    const TFitTextFunction fit = [&fitWidths](std::string_view text, int width)
    {
        fitWidths.push_back(width);
        return std::string(text);
    };
    TBriefCellInput input;
    input.colWidth = 200;
    input.iconsShown = true;
    input.iconSize = 16;
    input.extAligned = true;

    const auto report = MakeFile("report.txt");
    input.displayString = "report.txt";
    TBriefCellText cell = BriefCellText(*report, input, Width, fit);
    EXPECT_EQ(cell.text, "report");
    EXPECT_EQ(cell.textX, 20);
    EXPECT_EQ(cell.extension, "txt");
    EXPECT_EQ(cell.extensionX, 200 - Width("txtI")) << "flush right, an I's width from the edge";
    // One call means that the name alone is fitted; the extension is taken whole and its width is
    // taken off the name's room, 200 - 3 - 20 - 21 = 156.
    ASSERT_EQ(fitWidths.size(), 1u);
    // The column less an I, the icon room and the extension.
    EXPECT_EQ(fitWidths[0], 200 - 3 - 20 - Width("txtI"));

    const auto makefile = MakeFile("Makefile");
    input.displayString = "Makefile";
    cell = BriefCellText(*makefile, input, Width, fit);
    EXPECT_EQ(cell.text, "Makefile") << "a name without extension is drawn as usual";
    EXPECT_EQ(cell.extension, "");
    // Without an extension that room goes back to the name: 177 pixels instead of 156.
    EXPECT_EQ(fitWidths.back(), 200 - 3 - 20);

    input.extAligned = false;
    input.iconsShown = false;
    input.displayString = "report.txt";
    cell = BriefCellText(*report, input, Width, fit);
    EXPECT_EQ(cell.text, "report.txt");
    // With icons the text starts at 16 + 4 = 20, without them at 2.
    EXPECT_EQ(cell.textX, 2);
    EXPECT_EQ(cell.extension, "");
    EXPECT_EQ(fitWidths.back(), 200 - 3 - 2);
}

TEST(BriefFileViewLogic, CursorKeysRunThroughTheColumns)
{
    // 45 files in 10 rows and 5 columns, all rows visible.
    constexpr int kRows = 10, kCols = 5, kVisible = 10, kFiles = 45;
    // A default move leaves the key to the grid's own handling. {true, n} means the key is dealt
    // with and the cursor goes to n, and {true, -1} that it is dealt with but the cursor stays.
    const TBriefKeyMove grid{};
    struct Case
    {
        const char* what;
        BriefKey key;
        int index;
        TBriefKeyMove move;
    };
    // The targets follow from the index: Right from 34 would land on 44, which exists, while from
    // 35 it would land on 45 and is sent to 44. Page Down adds 10 - 1 = 9, so 10 becomes 19, and
    // 40 + 9 = 49 is held at 44.
    const std::vector<Case> cases = {
        {"Down in the last row goes to the top of the next column", BriefKey::Down, 9, {true, 10}},
        {"Down inside a column is the grid's", BriefKey::Down, 5, grid},
        {"Down on the very last file stays", BriefKey::Down, 44, {true, -1}},
        {"Down in the last row of column 3", BriefKey::Down, 39, {true, 40}},
        {"Up in the first row goes to the bottom of the previous column", BriefKey::Up, 10, {true, 9}},
        {"Up at the top of the first column stays", BriefKey::Up, 0, {true, -1}},
        {"Up inside a column is the grid's", BriefKey::Up, 11, grid},
        {"Left in the first column goes to the first file", BriefKey::Left, 3, {true, 0}},
        {"Left elsewhere is the grid's", BriefKey::Left, 13, grid},
        {"Right with a file to the right is the grid's", BriefKey::Right, 34, grid},
        {"Right beside the short last column goes to the last file", BriefKey::Right, 35, {true, 44}},
        {"Right in the last column", BriefKey::Right, 42, {true, 44}},
        {"Page Down moves by the visible rows less one", BriefKey::PageDown, 10, {true, 19}},
        {"Page Down near the end stops on the last file", BriefKey::PageDown, 40, {true, 44}},
        {"Page Up moves back as far", BriefKey::PageUp, 25, {true, 16}},
        {"Page Up near the start stops on the first file", BriefKey::PageUp, 3, {true, 0}},
        {"Home", BriefKey::Home, 27, {true, 0}},
        {"End", BriefKey::End, 3, {true, 44}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BriefKeyMove(c.key, c.index, kRows, kCols, kVisible, kFiles), c.move) << c.what;

    EXPECT_EQ(BriefKeyMove(BriefKey::Down, 49, 10, 5, 10, 50), (TBriefKeyMove{true, -1}))
        << "a full last column: its last row holds the last file";
    // No files or no rows leave no valid target, so even End and Down fall back to the default
    // move.
    EXPECT_EQ(BriefKeyMove(BriefKey::End, -1, kRows, kCols, kVisible, 0), grid) << "no files";
    EXPECT_EQ(BriefKeyMove(BriefKey::Down, 3, 0, 0, 0, kFiles), grid) << "no layout yet";
}

TEST(BriefFileViewLogic, TheEdgesScrollAfter200MsThenAtMostEvery50Ms)
{
    // A clock set by hand makes the delays exact and needs no waiting.
    uint64_t now = 0;
    std::vector<std::string> done;
    const TBriefAutoScroller scroller{[&now] { return now; },
                                      [&](bool right)
                                      {
                                          done.push_back(right ? "right" : "left");
                                          now += 30; // scrolling takes its time
                                      },
                                      [&](bool run) { done.push_back(run ? "timer on" : "timer off"); }};
    // The caller keeps both times and Step changes them through references. 0 means not started,
    // which is why zeroing them later restarts the delay.
    uint64_t start = 0, last = 0;
    struct Step
    {
        int x;
        uint64_t at;
        std::vector<std::string> done;
    };
    // A panel 500 wide: the zones are below 25 and above 475.
    const std::vector<Step> steps = {
        {490, 1000, {}}, // the first step in the zone starts the clock
        {490, 1010, {}}, // the second one the last-scroll time
        {490, 1150, {}}, // not 200 ms yet
        {476, 1201, {"right", "timer on"}},
        {490, 1262, {}}, // 31 ms after the scroll ended (the scroll itself took 30)
        {490, 1282, {"right", "timer on"}},
        {24, 1400, {"left", "timer on"}},
        {25, 1500, {"timer off"}}, // out of both zones
        {475, 1600, {"timer off"}},
    };
    for (const Step& step : steps)
    {
        now = step.at;
        done.clear();
        scroller.Step(step.x, 500, start, last);
        EXPECT_EQ(done, step.done) << "at " << step.at;
    }
    EXPECT_EQ(start, 1000u);
    EXPECT_EQ(last, 1430u) << "the tick after the last scroll";

    // A press resets both times: the delay starts over.
    start = last = 0;
    for (const uint64_t at : {2000u, 2100u, 2150u})
    {
        now = at;
        done.clear();
        scroller.Step(10, 500, start, last);
        EXPECT_TRUE(done.empty()) << "at " << at;
    }
    // This is 201 ms after the start at 2000, so the left edge scrolls.
    now = 2201;
    scroller.Step(10, 500, start, last);
    EXPECT_EQ(done, (std::vector<std::string>{"left", "timer on"}));
}

} // namespace
