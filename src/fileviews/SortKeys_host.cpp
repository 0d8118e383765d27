// Native builds have no collation of the system: the text comparison falls back to code points there,
// and so do the keys.
#include "fileviews/SortKeys.h"

namespace fileviews
{

bool HaveSystemSortKeys() noexcept
{
    return false;
}

bool AppendSystemSortKey(std::string_view, foundation::CollationOptions, std::string&)
{
    return false;
}

bool AppendSortKeyFromSystem(std::string_view, foundation::CollationOptions, std::string&)
{
    return false;
}

} // namespace fileviews
