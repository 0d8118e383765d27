// Hosts without a locale-aware collation or GUID service of ours: the portable fallbacks answer.
#include "foundation/TextCompare.h"
#include "foundation/TextUtils.h"

namespace foundation
{

std::optional<int> SystemLocaleCompare(std::string_view, std::string_view, CollationOptions)
{
    return std::nullopt;
}

bool SystemNewGuid(Guid&) noexcept
{
    return false;
}

} // namespace foundation
