// The change records come from the system, but a damaged or truncated buffer must never make the
// watcher read outside it: every record is checked against the bytes before it is read.
#include "filesources/WatcherBuffer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace filesources;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string oldName;
    const std::vector<TWatcherChange> changes = ParseChangeBuffer(bytes, oldName);
    // Every change needs at least one record header, except the one unknown change of a cut-off record.
    if (changes.size() > size / 12 + 1)
        std::abort();
    for (const TWatcherChange& change : changes)
        if (change.EventType != fweRenamed && !change.NewFileName.empty())
            std::abort();
    return 0;
}
