// Any entry names a packer lists, one a line: what is kept, and every folder it implies, has no
// empty, "." or ".." component, so a panel never meets a way out of the archive.
#include "filesources/archives/WcxArchiveFileSource.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckComponents(std::string_view path)
{
    Check(!path.empty());
    size_t start = 0;
    for (;;)
    {
        const size_t end = path.find('\\', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        Check(!part.empty() && part != "." && part != ".." && part.find('/') == std::string_view::npos);
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string cleaned;
        if (filesources::CleanArchiveEntryName(text.substr(start, end - start), cleaned))
        {
            CheckComponents(cleaned);
            for (std::string_view folder = filesources::ArchiveEntryFolder(cleaned); !folder.empty();
                 folder = filesources::ArchiveEntryFolder(folder))
                CheckComponents(folder);
        }
        else
            Check(cleaned.empty());
        start = end + 1;
    }
    return 0;
}
