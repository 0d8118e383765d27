/*
 * Answers whether every path can be watched, stopping at the first that cannot.
 */
#include "filesources/FileSourceWatcher.h"

namespace filesources
{

bool TFileSourceWatcher::CanWatchAll(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        if (!CanWatch(path))
            return false;
    return true;
}

} // namespace filesources
