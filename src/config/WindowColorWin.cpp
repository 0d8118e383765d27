// The system's window colour.
#include "config/WindowColor.h"

#include <windows.h>

namespace config
{

bool SystemWindowColorIsDark()
{
    return IsRgbDark(::GetSysColor(COLOR_WINDOW));
}

} // namespace config
