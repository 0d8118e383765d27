/*
 * Does the arithmetic behind range tokens, path folder tokens and list reordering, without
 * touching any window. An edit's selection is first converted from UTF-16 units to character
 * positions, and those positions are then formatted as a token. For paths, the split gives the
 * items whose indexes the token builder later takes. The list functions change items and selection
 * flags together, so that both vectors end with the same length.
 */
#include "tools/multirename/MultiRenameRanges.h"

#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <numeric>

namespace multirename
{

// For "a", a character above U+FFFF and "b", the units are 1, 2 and 1. Start 2 with length 1
// covers half of the middle character and gives 2..2. An empty selection gives `last` one below
// `first`.
TCharacterSelection Utf16SelectionToCharacters(std::string_view text, int64_t selStart, int64_t selLength)
{
    const int64_t selEnd = selStart + std::max<int64_t>(selLength, 0);
    TCharacterSelection result;
    int64_t unit = 0;
    int64_t before = 0;  // characters that end at or before the selection's start
    int64_t touched = 0; // characters that start before its end
    size_t at = 0;
    while (at < text.size())
    {
        const rtl::DecodedCodePoint decoded = rtl::DecodeUtf8(text.substr(at));
        // Code points above U+FFFF take a surrogate pair in UTF-16; an invalid sequence counts as
        // one unit.
        const int64_t units = decoded.valid && decoded.codePoint > 0xFFFF ? 2 : 1;
        if (unit + units <= selStart)
            ++before;
        if (unit < selEnd)
            ++touched;
        unit += units;
        at += decoded.length;
    }
    result.first = before + 1;
    result.last = selLength > 0 ? touched : before;
    return result;
}

std::string TextRangeToken(std::string_view prefix, TCharacterSelection selection, int64_t whole,
                           const TTextRangeChoice& choice)
{
    const int64_t first = selection.first;
    const int64_t last = selection.last;
    if (last < first || whole < 1)
        return {};
    // Counting from the end is 1-based as well. With 10 characters and a selection of 3..5, these
    // are 8, 6 and 3, which gives "3:5", "-8:5", "-8:-6", "3,3" or "-6,3" depending on the choice.
    const int64_t firstFromEnd = whole - first + 1;
    const int64_t lastFromEnd = whole - last + 1;
    const int64_t length = last - first + 1;
    const std::string f = std::to_string(first);
    const std::string l = std::to_string(last);
    std::string range;
    // A single character needs one position, so the length and last-from-end choices have no
    // effect.
    if (first == last)
        range = choice.firstFromEnd ? "-" + std::to_string(firstFromEnd) : f;
    else if (choice.firstLength)
        // A negative start counts its length backwards, so it names the last character from the end.
        range = (choice.firstFromEnd ? "-" + std::to_string(lastFromEnd) : f) + "," + std::to_string(length);
    else
        range = (choice.firstFromEnd ? "-" + std::to_string(firstFromEnd) : f) + ":" +
                (choice.lastFromEnd ? "-" + std::to_string(lastFromEnd) : l);
    return "[" + std::string(prefix) + range + "]";
}

std::vector<std::string> PathRangeItems(std::string_view path)
{
    // The cast keeps UTF-8 bytes above 127 from comparing as negative and being trimmed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!path.empty() && blank(path.front()))
        path.remove_prefix(1);
    while (!path.empty() && blank(path.back()))
        path.remove_suffix(1);
    std::vector<std::string> items;
    size_t from = 0;
    // Text after the last separator is never added: "C:\a\b" lists "C:" and "a". Adjacent
    // separators give an empty item, so the indexes still match the positions in the path.
    for (size_t separator = path.find('\\'); separator != std::string_view::npos; separator = path.find('\\', from))
    {
        items.emplace_back(path.substr(from, separator - from));
        from = separator + 1;
    }
    return items;
}

std::string PathRangeTokens(std::string_view prefix, size_t itemCount, const std::vector<int>& selected, bool fromEnd,
                            std::string_view separator)
{
    std::vector<int> order = selected;
    std::sort(order.begin(), order.end());
    std::string result;
    // Tracks whether a token was written, because a skipped index must not leave a separator
    // behind.
    bool any = false;
    for (const int index : order)
    {
        if (index < 0 || static_cast<size_t>(index) >= itemCount)
            continue;
        if (any)
            result.append(separator);
        any = true;
        // From the start the index is used 0-based, from the end it is 1-based: of 4 items, index
        // 1 gives "1" or "-3".
        const std::string number =
            fromEnd ? "-" + std::to_string(itemCount - static_cast<size_t>(index)) : std::to_string(index);
        result.append("[").append(prefix).append(number).append("]");
    }
    return result;
}

void DropSortItems(TSortItems& list, int target)
{
    const int count = static_cast<int>(list.items.size());
    // Flags missing from a shorter vector count as unselected, which makes the indexing below
    // valid.
    list.selected.resize(list.items.size(), false);
    if (target < 0 || target >= count)
        return;
    const auto firstSelected = std::find(list.selected.begin(), list.selected.end(), true);
    if (firstSelected == list.selected.end())
        return;
    const auto firstSel = static_cast<int>(firstSelected - list.selected.begin());
    // Selected items above the target leave the list, so the target moves up by this many places.
    const auto before = static_cast<int>(std::count(list.selected.begin(), list.selected.begin() + target, true));
    std::vector<std::string> taken;
    std::vector<std::string> rest;
    for (int i = 0; i < count; ++i)
        (list.selected[static_cast<size_t>(i)] ? taken : rest).push_back(std::move(list.items[static_cast<size_t>(i)]));
    // Dropping B and D of A, B, C, D, E onto C: one selected item is above, so the position is 2 +
    // 1 - 1 = 2 in A, C, E, giving A, C, B, D, E. With none above, the index needs no correction.
    if (firstSel < target)
        target = target + 1 - before;
    const size_t at = target < static_cast<int>(rest.size()) ? static_cast<size_t>(target) : rest.size();
    list.items = std::move(rest);
    list.items.insert(list.items.begin() + static_cast<long>(at), std::make_move_iterator(taken.begin()),
                      std::make_move_iterator(taken.end()));
    list.selected.assign(list.items.size(), false);
    // `taken` still has its size here, since only its strings were moved out.
    std::fill(list.selected.begin() + static_cast<long>(at),
              list.selected.begin() + static_cast<long>(at + taken.size()), true);
}

void SortItemsIgnoringCase(TSortItems& list)
{
    std::stable_sort(list.items.begin(), list.items.end(),
                     [](const std::string& a, const std::string& b) { return rtl::CompareText(a, b) < 0; });
    // The old flags belonged to positions that sorting has changed, so they are rebuilt; an empty
    // list gets none.
    list.selected.assign(list.items.size(), false);
    if (!list.selected.empty())
        list.selected[0] = true;
}

} // namespace multirename
