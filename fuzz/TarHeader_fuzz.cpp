// Any entry name, link name and size (the size in the first eight bytes, then the two names split at
// the first NUL): the header blocks the tar writer builds are read back by our packer's tar reader
// to the same name (without its folder slash) and size.
#include "filesources/archives/TarHeader.h"
#include "filesources/archives/zipfamily/Tar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    uint64_t fileSize = 0;
    std::memcpy(&fileSize, data, 8);
    const std::string_view text(reinterpret_cast<const char*>(data) + 8, size - 8);
    const size_t nul = text.find('\0');
    std::string name(text.substr(0, nul));
    const std::string link = nul == std::string_view::npos ? std::string() : std::string(text.substr(nul + 1));
    // The writer is given what a listing gives: names without NULs, '/'-separated, none empty.
    if (name.empty() || name.find('\\') != std::string::npos || link.find('\0') != std::string::npos ||
        name.front() == '/' || name.find("//") != std::string::npos || name == "/" || name.size() > 4000)
        return 0;
    for (size_t start = 0; start < name.size();)
    {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = std::string_view(name).substr(start, end - start);
        if (part == "." || part == "..")
            return 0;
        start = end + 1;
    }
    // Names the reader refuses for the reader's own reasons (a drive or a stream, a back slash) are left out.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == ':')
            return 0;
    const bool directory = name.back() == '/';
    filesources::TTarEntry entry;
    entry.name = name;
    entry.linkName = link;
    // A link carries its target and no data, as the writer gives it.
    const bool isLink = !link.empty();
    entry.size = directory || isLink ? 0 : fileSize;
    entry.type = isLink ? '2' : directory ? '5' : '0';
    entry.directory = directory;
    std::string blocks;
    filesources::AppendTarHeader(entry, blocks);
    Check(blocks.size() % filesources::kTarBlockSize == 0);
    blocks.append(1024, '\0');
    zipfamily::TMemoryStream in(blocks.data(), blocks.size());
    zipfamily::TTarReader reader(in);
    zipfamily::TEntry read;
    try
    {
        Check(reader.Next(read));
    }
    catch (...)
    {
        std::abort();
    }
    std::string expected = name;
    if (directory)
        expected.pop_back();
    for (char& c : expected)
        if (c == '/')
            c = '\\';
    Check(read.name == expected);
    Check(read.size == entry.size);
    return 0;
}
