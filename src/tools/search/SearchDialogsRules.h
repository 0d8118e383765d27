// What the attribute editor and the duplicate-selection dialog decide, apart from their windows: the
// pattern the attribute boxes spell, and which file of each duplicate group stays unselected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace search
{

enum class TAttributeBoxState
{
    Unchecked,
    Checked,
    Undetermined,
};

// One box of the attribute editor: its token and its state.
struct TAttributeBox
{
    char token = 0;
    TAttributeBoxState state = TAttributeBoxState::Undetermined;
};

// Each checked box gives its token and "+", each unchecked one its token and "-", in the boxes' order.
std::string AttributesPatternText(const std::vector<TAttributeBox>& boxes);

// The methods of the duplicate-selection dialog, in its lists' order.
enum TDuplicateMethod : int
{
    dmNewest = 0,
    dmOldest = 1,
    dmLargest = 2,
    dmSmallest = 3,
    dmFirstInGroup = 4,
    dmLastInGroup = 5,
};
const std::vector<std::string>& DuplicateMethodNames();

// A sort key of the panel: file function 128 (the group), 7 (modification time) or 2 (size).
struct TDuplicateSortKey
{
    int function = 0;
    bool descending = false;
    bool operator==(const TDuplicateSortKey&) const = default;
};
// The group, then method 1's key, then method 2's when `second` is not negative.
std::vector<TDuplicateSortKey> DuplicateSortKeys(int first, int second);

struct TDuplicateEntry
{
    int32_t group = 0;
    bool selected = false;
    bool parent = false; // ".."
    double modificationTime = 0;
    int64_t size = 0;
};
// The positions of the entries in the order of the keys (DuplicateSortKeys); equal entries keep their
// order, ".." stays first.
std::vector<size_t> DuplicateOrder(const std::vector<TDuplicateEntry>& entries, int first, int second);
// In the order the keys sorted the panel: the position of the one file to unselect in each run of
// equal groups whose files are all selected (its last with "Last in group", else its first).
std::vector<size_t> DuplicatesToLeaveUnselected(const std::vector<TDuplicateEntry>& entries, int first);

} // namespace search
