// The rules of the viewer's small dialog for a new size, the JPEG quality and the copy or move target:
// the proportional side and the row that a digit key picks.
#pragma once

#include <optional>

namespace viewer
{

// The other side for a typed one: typed × initial other / initial same, rounded; none while the
// initial same side is 0.
std::optional<int> ProportionalSide(int typed, int initialOther, int initialSame);

// The target row (1 to 5) of a digit key; 0 for any other key.
int CopyMoveRowOfKey(char key);

} // namespace viewer
