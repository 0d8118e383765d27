/*
 * Steps an index through a binary result; an empty result and a step past either end give -1.
 */
#include "editor/differ/DifferNavigation.h"

#include <algorithm>

namespace editor::differ
{

int BinaryDifferenceIndex(int index, std::size_t count, TDifferMove move) noexcept
{
    if (count == 0)
        return -1;
    const int last = static_cast<int>(count) - 1;
    switch (move)
    {
    case TDifferMove::First:
        return 0;
    case TDifferMove::Last:
        return last;
    case TDifferMove::Next:
        return index >= last ? -1 : index + 1;
    case TDifferMove::Prev:
        // With 5 entries a stale index of 9 becomes 5 and lands on 4.
        return index <= 0 ? -1 : std::min(index, last + 1) - 1;
    }
    return -1;
}

} // namespace editor::differ
