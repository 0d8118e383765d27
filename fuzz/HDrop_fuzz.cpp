// A file-list block as another program may fill the clipboard: any header, any offset, wide or ANSI
// names with or without their nulls. The reader must stay inside the block (the sanitizers watch)
// and every name it gives must come from bytes after the list offset.
#include "foundation/DragDropBlocks.h"
#include "foundation/UnicodeUtils.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the end is past the allocation.
    const std::vector<uint8_t> block(data, data + size);
    const std::vector<std::string> names = foundation::TFileDropTarget::FileNamesFromHDrop(block);
    if (names.empty())
        return 0;
    const size_t offset = static_cast<size_t>(block[0]) | static_cast<size_t>(block[1]) << 8 |
                          static_cast<size_t>(block[2]) << 16 | static_cast<size_t>(block[3]) << 24;
    const bool wide = (block[16] | block[17] | block[18] | block[19]) != 0;
    if (offset > size)
        std::abort();
    size_t units = 0;
    for (const std::string& name : names)
    {
        if (wide && name.empty())
            std::abort();
        units += wide ? foundation::EncodeUtf16LEBytes(name).size() / 2 : 1;
    }
    // A wide name gives at most one UTF-16 unit a unit read (U+FFFD for a bad one, a pair stays a pair).
    if (wide && units * 2 > size - offset)
        std::abort();
    if (names.size() > size - offset)
        std::abort();
    return 0;
}
