// Natively there are no windows of another program to find.
#include "config/ForeignManager.h"

namespace config
{

bool IsForeignManagerRunning()
{
    return false;
}

} // namespace config
