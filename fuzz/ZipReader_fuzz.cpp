// Any bytes as a ZIP archive: the directory is read or refused with EArchiveError, every entry it
// lists has a safe name, and testing every entry ends with its data checked or an EArchiveError.
#include "filesources/archives/zipfamily/Zip.h"

#include <cstdlib>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Counts without keeping: a declared size may be large.
class TCountingSink : public zipfamily::TSink
{
public:
    void Write(const void*, size_t count) override { bytes += count; }
    uint64_t bytes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zipfamily::TMemorySource source(data, size);
    std::vector<zipfamily::TEntry> entries;
    try
    {
        entries = zipfamily::ReadZipDirectory(source);
    }
    catch (const zipfamily::EArchiveError&)
    {
        return 0;
    }
    for (const zipfamily::TEntry& entry : entries)
    {
        Check(!entry.name.empty() && entry.name.find(':') == std::string::npos && entry.name[0] != '\\' &&
              entry.name.find('/') == std::string::npos);
        const std::string wrapped = "\\" + entry.name + "\\";
        Check(wrapped.find("\\..\\") == std::string::npos && wrapped.find("\\.\\") == std::string::npos);
        TCountingSink sink;
        try
        {
            zipfamily::ExtractZipEntry(source, entry, &sink);
            Check(entry.directory || sink.bytes == entry.size);
        }
        catch (const zipfamily::EArchiveError&)
        {
        }
    }
    return 0;
}
