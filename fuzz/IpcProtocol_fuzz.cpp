// Headers from a peer and server identifiers: a header decodes only to what encodes back to the same
// bytes, the size rules never let an oversize message through, and no identifier escapes the pipe
// name's own part of the name space.
#include "platform/framework/IpcProtocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace framework;
    if (const auto header = DecodeIpcHeader({data, size}))
    {
        const auto bytes = EncodeIpcHeader(*header);
        if (size != bytes.size() || !std::equal(bytes.begin(), bytes.end(), data))
            std::abort();
        IpcSizeRules rules;
        rules.SetMaxMessageSize(4101);
        rules.SetMessageSize(4101, 4101);
        if (rules.Accepts(*header) && (header->size > 4101 || (header->type == 4101 && header->size != 4101)))
            std::abort();
    }
    const std::string name = IpcPipeName({reinterpret_cast<const char*>(data), size}, 1, "S-1-5");
    constexpr std::string_view kPrefix = "\\\\.\\pipe\\";
    if (!name.empty() && name.find('\\', kPrefix.size()) != std::string::npos)
        std::abort();
    return 0;
}
