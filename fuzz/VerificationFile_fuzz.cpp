// A damaged or hostile verification file (it may come by mail): any bytes give a name, a size and a
// CRC or an error, never a crash; what is read writes back and reads the same, and a name that counts
// as plain holds no way out of its folder.
#include "filesources/filesystem/SplitFileNames.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace filesources;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TVerificationFileContents contents;
    std::string error;
    if (!ParseVerificationFile(text, contents, error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (contents.Size && *contents.Size < 0)
        std::abort();
    if (contents.Name && IsPlainFileName(*contents.Name))
    {
        const std::string& name = *contents.Name;
        if (name.find_first_of("\\/:") != std::string::npos || name == "..")
            std::abort();
    }
    // A name without line breaks survives a write and a read unchanged.
    if (contents.Name && contents.Name->find_first_of("\r\n") == std::string::npos)
    {
        const std::string written =
            FormatVerificationFile(*contents.Name, *contents.Name, static_cast<uint64_t>(contents.Size.value_or(0)),
                                   contents.Crc32.value_or(0));
        TVerificationFileContents again;
        if (!ParseVerificationFile(written, again, error) || again.Name != contents.Name || again.NameIsAnsi ||
            again.Size != contents.Size.value_or(0) || again.Crc32 != contents.Crc32.value_or(0))
            std::abort();
    }
    return 0;
}
