// Natively there are no system colours to look up.
#include "foundation/ColorUtils.h"

namespace foundation
{

TColor ColorToRgbValue(TColor color)
{
    return (color & 0xFF000000) != 0 ? 0 : color;
}

} // namespace foundation
