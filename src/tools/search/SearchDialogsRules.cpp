/*
 * Holds the rules behind the attribute editor and the duplicate selection as plain functions over
 * values, with no window involved. For duplicates, two chosen methods become sort keys, the keys
 * give an order of entry indexes, and the sorted entries are then scanned group by group for the
 * one to leave unselected. That scan relies on the order: each group must be contiguous and a
 * parent entry must come first.
 */
#include "tools/search/SearchDialogsRules.h"

#include <algorithm>
#include <numeric>

namespace search
{

// Undetermined boxes are skipped, so 'd' checked, 'l' undetermined and 'h' unchecked gives "d+h-".
// All undetermined gives an empty text.
std::string AttributesPatternText(const std::vector<TAttributeBox>& boxes)
{
    std::string text;
    for (const TAttributeBox& box : boxes)
    {
        if (box.state == TAttributeBoxState::Undetermined)
            continue;
        text += box.token;
        text += box.state == TAttributeBoxState::Checked ? '+' : '-';
    }
    return text;
}

const std::vector<std::string>& DuplicateMethodNames()
{
    static const std::vector<std::string> names{"Newest",   "Oldest",         "Largest",
                                                "Smallest", "First in group", "Last in group"};
    return names;
}

// The group key always leads, which keeps each group together. Newest then Largest gives group
// ascending, time descending, size descending. "First in group", "Last in group" and -1 add no
// key.
std::vector<TDuplicateSortKey> DuplicateSortKeys(int first, int second)
{
    // DuplicateOrder compares against these same numbers as literals, so both places must change
    // together.
    constexpr int kModificationTime = 7;
    constexpr int kSize = 2;
    constexpr int kGroup = 128;
    std::vector<TDuplicateSortKey> keys{{kGroup, false}};
    for (const int method : {first, second})
    {
        switch (method)
        {
        case dmNewest:
            keys.push_back({kModificationTime, true});
            break;
        case dmOldest:
            keys.push_back({kModificationTime, false});
            break;
        case dmLargest:
            keys.push_back({kSize, true});
            break;
        case dmSmallest:
            keys.push_back({kSize, false});
            break;
        default:
            break;
        }
    }
    return keys;
}

std::vector<size_t> DuplicateOrder(const std::vector<TDuplicateEntry>& entries, int first, int second)
{
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const std::vector<TDuplicateSortKey> keys = DuplicateSortKeys(first, second);
    const auto less = [&entries, &keys](size_t left, size_t right)
    {
        const TDuplicateEntry& a = entries[left];
        const TDuplicateEntry& b = entries[right];
        // The parent entry goes ahead of every group, whatever the keys say.
        if (a.parent != b.parent)
            return a.parent;
        for (const TDuplicateSortKey& key : keys)
        {
            int compared = 0;
            if (key.function == 128)
                compared = a.group < b.group ? -1 : a.group > b.group ? 1 : 0;
            else if (key.function == 7)
                compared = a.modificationTime < b.modificationTime   ? -1
                           : a.modificationTime > b.modificationTime ? 1
                                                                     : 0;
            else if (key.function == 2)
                compared = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
            if (compared != 0)
                return key.descending ? compared > 0 : compared < 0;
        }
        return false;
    };
    // Stability matters: entries equal in all keys keep their given order, which is what "First in
    // group" and "Last in group" go by. Times 5, 9, 9 in one group under Newest give {1, 2, 0}.
    std::stable_sort(order.begin(), order.end(), less);
    return order;
}

std::vector<size_t> DuplicatesToLeaveUnselected(const std::vector<TDuplicateEntry>& entries, int first)
{
    std::vector<size_t> unselect;
    size_t start = !entries.empty() && entries[0].parent ? 1 : 0;
    while (start < entries.size())
    {
        size_t end = start;
        bool allSelected = true;
        while (end < entries.size() && entries[end].group == entries[start].group)
        {
            allSelected = allSelected && entries[end].selected;
            ++end;
        }
        // A group with any unselected entry already meets the rule and is left alone. With groups
        // 1, 1, 2 fully selected the result is {0, 2}, or {1, 2} for "Last in group"; a group of
        // one loses its only mark.
        if (allSelected)
            unselect.push_back(first == dmLastInGroup ? end - 1 : start);
        start = end;
    }
    return unselect;
}

} // namespace search
