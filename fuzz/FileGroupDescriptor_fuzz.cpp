// Any bytes as a dropped file group descriptor, in both forms: entries only from inside the block,
// and each name made safe for the temporary folder or refused.
#include "filesources/shell/DropData.h"

#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> block(data, size);
    std::set<std::string> taken;
    for (bool wide : {true, false})
    {
        const size_t descriptor =
            wide ? filesources::shell::kFileDescriptorWSize : filesources::shell::kFileDescriptorASize;
        const auto entries = filesources::shell::ParseFileGroupDescriptor(block, wide);
        if (size < 4 ? !entries.empty() : entries.size() > (size - 4) / descriptor)
            std::abort();
        for (const auto& entry : entries)
            if (const auto safe = filesources::shell::SafeDroppedFileName(entry.name))
            {
                if (safe->empty() || safe->find_first_of("\\/:*?\"<>|") != std::string::npos || *safe == "..")
                    std::abort();
                filesources::shell::UniqueDroppedName(*safe, taken, static_cast<int>(size % 3));
            }
    }
    return 0;
}
