/*
 * Checks rules behind the search dialogs as plain functions, without opening a window: the
 * attribute pattern spelled by a set of boxes, and the order and selection of duplicate files. The
 * duplicate tests build entries by hand and compare positions in that list, so the order in which
 * entries are written down is part of each expectation.
 */
#include "tools/search/SearchDialogsRules.h"

#include <gtest/gtest.h>

namespace search
{
namespace
{

using S = TAttributeBoxState;

// A checked box adds its letter with "+", an unchecked one with "-", and an undetermined one adds
// nothing.
TEST(SearchDialogsRulesTest, AttributeBoxesSpellThePattern)
{
    // Directory, Symlink, Archive, Read only, Hidden, in the editor's order.
    EXPECT_EQ(AttributesPatternText({{'d', S::Undetermined}, {'l', S::Undetermined}, {'a', S::Undetermined}}), "");
    EXPECT_EQ(AttributesPatternText({{'d', S::Checked},
                                     {'l', S::Undetermined},
                                     {'a', S::Checked},
                                     {'r', S::Undetermined},
                                     {'h', S::Unchecked}}),
              "d+a+h-");
}

// The bool marks a descending key, as for newest and largest. First and last in group go by
// position and add no key, and -1 means there is no second method.
TEST(SearchDialogsRulesTest, SortKeysFollowTheMethods)
{
    using K = std::vector<TDuplicateSortKey>;
    EXPECT_EQ(DuplicateSortKeys(dmNewest, dmLargest), (K{{128, false}, {7, true}, {2, true}}));
    EXPECT_EQ(DuplicateSortKeys(dmOldest, -1), (K{{128, false}, {7, false}}));
    EXPECT_EQ(DuplicateSortKeys(dmLastInGroup, -1), (K{{128, false}}));
    EXPECT_EQ(DuplicateSortKeys(dmSmallest, dmOldest), (K{{128, false}, {2, false}, {7, false}}));
}

TEST(SearchDialogsRulesTest, OrderIsGroupThenTheMethodsKeys)
{
    // "..", then three files of group 2 and two of group 1, in the view's order.
    std::vector<TDuplicateEntry> entries(6);
    entries[0].parent = true;
    const struct
    {
        int32_t group;
        double time;
        int64_t size;
    } files[] = {{2, 10, 5}, {2, 30, 5}, {1, 20, 9}, {2, 20, 7}, {1, 20, 3}};
    for (size_t i = 0; i < std::size(files); ++i)
    {
        entries[i + 1].group = files[i].group;
        entries[i + 1].modificationTime = files[i].time;
        entries[i + 1].size = files[i].size;
    }
    using O = std::vector<size_t>;
    // Group 1 comes first: entries 3 and 5 have the same time, so the larger size, 9 against 3,
    // decides. Group 2 follows by falling time: 30, 20, 10.
    EXPECT_EQ(DuplicateOrder(entries, dmNewest, dmLargest), (O{0, 3, 5, 2, 4, 1}));
    EXPECT_EQ(DuplicateOrder(entries, dmOldest, dmSmallest), (O{0, 5, 3, 1, 4, 2}));
    // Without a key beyond the group, the entries of a group keep the order of the view.
    EXPECT_EQ(DuplicateOrder(entries, dmFirstInGroup, -1), (O{0, 3, 5, 1, 2, 4}));
}

TEST(SearchDialogsRulesTest, EachFullySelectedGroupKeepsOneFile)
{
    // Sorted by group: ".." first, group 1 of three, group 2 of two with one unselected, group 3 of two.
    const std::vector<TDuplicateEntry> entries{{0, false, true}, {1, true},  {1, true}, {1, true},
                                               {2, true},        {2, false}, {3, true}, {3, true}};
    // The first entry of a group is the one to keep, as the list is taken to be sorted by the
    // method already. Group 2 has an unselected file at 5 and needs no other.
    EXPECT_EQ(DuplicatesToLeaveUnselected(entries, dmNewest), (std::vector<size_t>{1, 6}));
    EXPECT_EQ(DuplicatesToLeaveUnselected(entries, dmFirstInGroup), (std::vector<size_t>{1, 6}));
    EXPECT_EQ(DuplicatesToLeaveUnselected(entries, dmLastInGroup), (std::vector<size_t>{3, 7}));
    // Nothing selected: no group is touched.
    std::vector<TDuplicateEntry> none = entries;
    for (TDuplicateEntry& entry : none)
        entry.selected = false;
    EXPECT_TRUE(DuplicatesToLeaveUnselected(none, dmNewest).empty());
    EXPECT_TRUE(DuplicatesToLeaveUnselected({}, dmNewest).empty());
}

} // namespace
} // namespace search
