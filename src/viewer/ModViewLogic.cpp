/*
 * Stateless arithmetic for the dialog: a typed side is scaled in double, so the product cannot
 * overflow int before the division.
 */
#include "viewer/ModViewLogic.h"

#include <cmath>

namespace viewer
{

std::optional<int> ProportionalSide(int typed, int initialOther, int initialSame)
{
    if (initialSame == 0)
        return std::nullopt;
    return static_cast<int>(std::lround(static_cast<double>(typed) * initialOther / initialSame));
}

int CopyMoveRowOfKey(char key)
{
    return key >= '1' && key <= '5' ? key - '0' : 0;
}

} // namespace viewer
