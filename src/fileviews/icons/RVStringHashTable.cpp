/*
 * Hashes a name with wrapping 32-bit arithmetic; the remainder keeps buckets below 8192, and an
 * empty name gives 0.
 */
#include "fileviews/icons/RVStringHashTable.h"

namespace fileviews::icons
{

uint32_t RSHashBucket(std::string_view name) noexcept
{
    uint32_t h = 0;
    uint32_t a = 63689;
    for (unsigned char c : name)
    {
        h = h * a + c;
        a *= 378551;
    }
    return (h & 0x7FFFFFFF) % kHashTableBuckets;
}

} // namespace fileviews::icons
