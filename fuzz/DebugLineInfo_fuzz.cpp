// Line information comes from files beside the program that anyone can replace: the executable readers,
// the companion form and the line programs must take any bytes.
#include "foundation/DebugLineInfo.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace foundation;
    MemoryByteSource source(data, size);
    DebugLineData lines;
    std::string reason;
    LoadDebugLine(source, lines, reason);
    ReadCompressedLineData(source, 0, lines, reason);
    // The input read as line data itself, with its first bytes as the line strings too.
    DebugLineData raw;
    raw.line.assign(data, data + size);
    raw.lineStrings.assign(data, data + std::min<size_t>(size, 64));
    for (std::uint64_t address : {std::uint64_t{0}, std::uint64_t{0x1000}, std::uint64_t{0x140001000}})
    {
        SearchLineInfo(raw, address, AddressKind::Return);
        SearchLineInfo(raw, address, AddressKind::Instruction);
    }
    return 0;
}
