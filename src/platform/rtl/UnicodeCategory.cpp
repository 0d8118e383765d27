#include "platform/rtl/UnicodeCategory.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace rtl
{

namespace
{

struct CategoryRun
{
    uint32_t first;
    uint32_t last;
    uint8_t category;
};

#include "platform/rtl/UnicodeCategoryTable.inc"

} // namespace

TUnicodeCategory GetUnicodeCategory(char32_t codePoint) noexcept
{
    const auto* run = std::upper_bound(std::begin(kCategoryRuns), std::end(kCategoryRuns), codePoint,
                                       [](char32_t value, const CategoryRun& item) { return value < item.first; });
    if (run == std::begin(kCategoryRuns))
        return ucUnassigned;
    --run;
    return codePoint <= run->last ? static_cast<TUnicodeCategory>(run->category) : ucUnassigned;
}

} // namespace rtl
