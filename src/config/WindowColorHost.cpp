// Without a system to ask, the window colour counts as light.
#include "config/WindowColor.h"

namespace config
{

bool SystemWindowColorIsDark()
{
    return false;
}

} // namespace config
