// The GTK icon cache validator and its listings over any bytes: a damaged cache is refused, never read
// past its end or walked for ever.
#include "fileviews/icons/IconCache.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto cache = fileviews::icons::TIconCache::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (cache)
        for (const char* folder : {"16x16/places", "48x48/devices", "scalable/apps", ""})
            cache->GetDirectoryIcons(folder, 3);
    return 0;
}
