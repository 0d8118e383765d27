#include "fileviews/OrderedFileViewLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace fileviews;

// A visible list of names; a trailing "\" marks a directory.
class FakeList final : public IOrderedFileList
{
public:
    explicit FakeList(std::vector<std::string> names, int active = 0)
        : m_names(std::move(names))
        , m_selected(m_names.size(), false)
        , m_active(m_names.empty() ? -1 : active)
    {
    }
    int Count() const override { return static_cast<int>(m_names.size()); }
    std::string FileName(int index) const override
    {
        std::string name = m_names.at(index);
        if (!name.empty() && name.back() == '\\')
            name.pop_back();
        return name;
    }
    bool IsDirectory(int index) const override { return m_names.at(index).ends_with('\\'); }
    bool IsSelected(int index) const override { return m_selected.at(index); }
    void MarkFile(int index, bool select) override { m_selected.at(index) = select; }
    void MarkFiles(int fromIndex, int toIndex, bool select) override
    {
        for (int i = fromIndex; i <= toIndex; ++i)
            MarkFile(i, select);
    }
    int ActiveIndex() const override { return m_active; }
    void SetActiveIndex(int index) override { m_active = index; }

    // The selection as a string of '+' and '-'.
    std::string Selection() const
    {
        std::string text;
        for (const bool selected : m_selected)
            text += selected ? '+' : '-';
        return text;
    }

private:
    std::vector<std::string> m_names;
    std::vector<bool> m_selected;
    int m_active;
};

std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("f" + std::to_string(i));
    return names;
}

// A control's Shift+key while the key is held: the range step, then the cursor move, the anchor kept.
void ShiftKey(FakeList& files, TRangeSelection& range, uint16_t key, int newIndex)
{
    range.SelectRangeByKey(files, key, newIndex);
    range.selecting = true;
    files.SetActiveIndex(newIndex);
    range.CursorMoved(files, newIndex);
    range.selecting = false;
}

TEST(RangeSelection, KeysExtendAndShrinkTheRangeFromTheAnchor)
{
    struct Case
    {
        const char* what;
        int from;
        std::vector<std::pair<uint16_t, int>> keys;
        const char* selection;
    };
    const std::vector<Case> cases = {
        {"Shift+Down takes the file left behind", 3, {{rkDown, 4}}, "---+------"},
        {"two downs", 3, {{rkDown, 4}, {rkDown, 5}}, "---++-----"},
        {"then up shrinks", 3, {{rkDown, 4}, {rkDown, 5}, {rkUp, 4}}, "---+------"},
        {"up past the anchor", 3, {{rkDown, 4}, {rkUp, 3}, {rkUp, 2}, {rkUp, 1}}, "--++------"},
        {"up at the top takes the first file", 1, {{rkUp, 0}}, "++--------"},
        {"down at the bottom takes the last file", 8, {{rkDown, 9}}, "--------++"},
        {"Home takes everything up to the anchor", 4, {{rkHome, 0}}, "+++++-----"},
        {"End takes everything from the anchor", 6, {{rkEnd, 9}}, "------++++"},
        {"page down leaves the landing file", 2, {{rkPageDown, 6}}, "--++++----"},
        {"page up leaves the landing file", 7, {{rkPageUp, 3}}, "----++++--"},
        {"Home then End swings over the anchor", 4, {{rkHome, 0}, {rkEnd, 9}}, "----++++++"},
        {"other keys do nothing", 4, {{0x41, 5}}, "----------"},
    };
    for (const Case& c : cases)
    {
        FakeList files(Numbered(10), c.from);
        TRangeSelection range;
        range.CursorMoved(files, c.from);
        for (const auto& [key, index] : c.keys)
            ShiftKey(files, range, key, index);
        EXPECT_EQ(files.Selection(), c.selection) << c.what;
    }
}

TEST(RangeSelection, StartingOnASelectedFileUnselects)
{
    FakeList files(Numbered(6), 1);
    files.MarkFiles(0, 5, true);
    TRangeSelection range;
    range.CursorMoved(files, 1);
    EXPECT_FALSE(range.state);
    ShiftKey(files, range, rkDown, 2);
    ShiftKey(files, range, rkDown, 3);
    EXPECT_EQ(files.Selection(), "+--+++");
}

TEST(RangeSelection, ASelectionChangeElsewhereMovesTheAnchorToTheCursor)
{
    FakeList files(Numbered(6), 2);
    TRangeSelection range;
    range.CursorMoved(files, 2);
    ShiftKey(files, range, rkDown, 3);
    ShiftKey(files, range, rkDown, 4); // range 2..3
    files.MarkFile(0, true);
    range.UpdateState(files); // anchor != end: a fresh start at the cursor
    EXPECT_EQ(range.start, 4);
    EXPECT_EQ(range.end, 4);
}

TSearchFilterOptions Direction(TQuickSearchDirection direction, TQuickSearchItems items = qsiFilesAndDirectories)
{
    TSearchFilterOptions options;
    options.Match = {}; // "*text*"
    options.Direction = direction;
    options.Items = items;
    return options;
}

TEST(QuickSearchFiles, MovesTheCursorByDirection)
{
    const std::vector<std::string> names = {"..\\", "apple", "banana", "cherry\\", "apricot", "date"};
    struct Case
    {
        const char* what;
        int active;
        const char* text;
        TSearchFilterOptions options;
        int expected;
    };
    const std::vector<Case> cases = {
        {"none tests the current file first", 1, "ap", Direction(qsdNone), 1},
        {"none goes forward", 2, "ap", Direction(qsdNone), 4},
        {"next skips the current file", 1, "ap", Direction(qsdNext), 4},
        {"next on the last match wraps", 4, "ap", Direction(qsdNext), 1},
        {"next on the last file wraps to the first", 5, "an", Direction(qsdNext), 2},
        {"previous wraps backwards", 1, "ap", Direction(qsdPrevious), 4},
        {"first", 5, "ap", Direction(qsdFirst), 1},
        {"last", 0, "ap", Direction(qsdLast), 4},
        {"no match keeps the cursor", 2, "zzz", Direction(qsdNext), 2},
        {"files only skip directories", 0, "ch", Direction(qsdNone, qsiFiles), 0},
        {"directories only", 0, "ch", Direction(qsdNone, qsiDirectories), 3},
        {"a mask split at ';'", 0, "zzz;dat", Direction(qsdNone), 5},
        {"a mask split at ','", 0, "zzz,ban", Direction(qsdNone), 2},
        {"without a cursor the search starts at the top", -1, "ch", Direction(qsdNone), 3},
    };
    for (const Case& c : cases)
    {
        FakeList files(names, c.active);
        QuickSearchFiles(files, c.text, c.options, false);
        EXPECT_EQ(files.ActiveIndex(), c.expected) << c.what;
        EXPECT_EQ(files.Selection(), "------") << c.what;
    }
}

TEST(QuickSearchFiles, SmallLists)
{
    FakeList empty({});
    QuickSearchFiles(empty, "a", Direction(qsdNext), true);
    EXPECT_EQ(empty.ActiveIndex(), -1);

    FakeList one({"alpha"});
    QuickSearchFiles(one, "al", Direction(qsdNext), false);
    EXPECT_EQ(one.ActiveIndex(), 0);
    QuickSearchFiles(one, "zz", Direction(qsdPrevious), false);
    EXPECT_EQ(one.ActiveIndex(), 0);
}

TEST(QuickSearchFiles, SelectingInvertsTheCursorFileAndWithFirstOrLastTheMatchesUpToIt)
{
    const std::vector<std::string> names = {"a1", "b1", "a2", "a3", "b2", "a4", "a5"};
    {
        FakeList files(names, 3);
        QuickSearchFiles(files, "a", Direction(qsdNext), true);
        EXPECT_EQ(files.Selection(), "---+---");
        EXPECT_EQ(files.ActiveIndex(), 5);
    }
    {
        // From a5 to the first match: every further match up to the start gets the state; the match the
        // cursor lands on is left as it is.
        FakeList files(names, 6);
        QuickSearchFiles(files, "a", Direction(qsdFirst), true);
        EXPECT_EQ(files.ActiveIndex(), 0);
        EXPECT_EQ(files.Selection(), "--++-++");
    }
    {
        FakeList files(names, 0);
        QuickSearchFiles(files, "a", Direction(qsdLast), true);
        EXPECT_EQ(files.ActiveIndex(), 6);
        EXPECT_EQ(files.Selection(), "+-++-+-");
    }
    {
        // The first match is the start itself: nothing more is selected.
        FakeList files(names, 0);
        QuickSearchFiles(files, "a", Direction(qsdFirst), true);
        EXPECT_EQ(files.ActiveIndex(), 0);
        EXPECT_EQ(files.Selection(), "+------");
    }
}

TEST(FallbackActiveIndex, OnlyAVanishedRequestedFileKeepsTheIndex)
{
    TMissingActiveFile base;
    base.name = "gone.txt";
    base.lastActiveIndex = 4;
    base.lastActiveFileName = "C:\\dir\\gone.txt";
    base.location = "C:\\dir\\";
    base.currentPath = "C:\\dir\\";
    struct Case
    {
        const char* what;
        TMissingActiveFile request;
        int count;
        int expected;
    };
    std::vector<Case> cases;
    cases.push_back({"the vanished file keeps its index", base, 10, 4});
    cases.push_back({"a shorter list takes the last index", base, 3, 2});
    TMissingActiveFile other = base;
    other.name = "other.txt";
    cases.push_back({"another name fails", other, 10, -1});
    TMissingActiveFile caseless = base;
    caseless.name = "GONE.TXT";
    cases.push_back({"names compare without case", caseless, 10, 4});
    TMissingActiveFile absolute = base;
    absolute.name = "C:\\dir\\gone.txt";
    absolute.nameIsAbsolute = true;
    cases.push_back({"an absolute name", absolute, 10, 4});
    TMissingActiveFile elsewhere = base;
    elsewhere.location = "C:\\other\\";
    cases.push_back({"the last file was elsewhere", elsewhere, 10, -1});
    TMissingActiveFile flat = elsewhere;
    flat.name = "x";
    flat.flatView = true;
    cases.push_back({"flat view always keeps the index", flat, 10, 4});
    TMissingActiveFile none = base;
    none.lastActiveIndex = -1;
    cases.push_back({"no file was active", none, 10, -1});
    for (const Case& c : cases)
        EXPECT_EQ(FallbackActiveIndex(c.request, c.count), c.expected) << c.what;
}

} // namespace
