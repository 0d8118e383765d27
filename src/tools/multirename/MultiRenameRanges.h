// What the multi-rename tool's small dialogs compute, apart from their windows: the range token of a
// selection in a sample name, the folder tokens of chosen folders of a sample path, and the order of a
// list after sorting or dropping dragged items. The tokens evaluate, through the mask language, back to
// what was selected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace multirename
{

// The choices of the text-range dialog.
struct TTextRangeChoice
{
    bool firstLength = false;  // rbDescriptionFirstLength, else [First:Last]
    bool firstFromEnd = false; // rbFirstFromEnd
    bool lastFromEnd = false;  // rbLastFromEnd; unused with First,Length
};

// 1-based character positions of a selection, First..Last; Last < First when nothing is selected.
struct TCharacterSelection
{
    int64_t first = 1;
    int64_t last = 0;
};

// The edit counts UTF-16 units: its selection in characters of `text`. A character that the selection
// covers only in part counts as selected.
TCharacterSelection Utf16SelectionToCharacters(std::string_view text, int64_t selStart, int64_t selLength);

// "[" + prefix + range + "]", or an empty text for an empty selection or sample. `whole` is the
// number of characters of the sample.
std::string TextRangeToken(std::string_view prefix, TCharacterSelection selection, int64_t whole,
                           const TTextRangeChoice& choice);

// The folders a path lists: the path, trimmed of blanks and control characters at both ends, split at
// every "\", without what follows the final separator. "C:\a\b\c\" lists "C:", "a", "b", "c".
std::vector<std::string> PathRangeItems(std::string_view path);

// The tokens of the selected items (indexes into a list of `itemCount`), in list order, joined by
// the separator: "[P1]" counting from the start, "[P-3]" counting from the end.
std::string PathRangeTokens(std::string_view prefix, size_t itemCount, const std::vector<int>& selected, bool fromEnd,
                            std::string_view separator);

struct TSortItems
{
    std::vector<std::string> items;
    std::vector<bool> selected;
};

// The selected items dropped onto item `target`: taken out in their order and put back as a block just
// after the target when they came from above it, just before it otherwise (at the end past the list).
// Nothing changes for a target that is no item.
void DropSortItems(TSortItems& list, int target);

// Alphabetical without regard to letter case, equal items kept in their order; the first is selected.
void SortItemsIgnoringCase(TSortItems& list);

} // namespace multirename
