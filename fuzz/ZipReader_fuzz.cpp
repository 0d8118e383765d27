// Any bytes as a ZIP archive: the directory is read or refused with EArchiveError, every entry it
// lists has a safe name or is marked unsafe, no two entries' data overlap, and testing every entry
// ends with its data checked or an EArchiveError.
#include "filesources/archives/zipfamily/Zip.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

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
    // Local header to the end of the data, in the archive's order: never overlapping.
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    for (const zipfamily::TEntry& entry : entries)
    {
        Check(entry.dataOffset > entry.localHeaderOffset && entry.dataOffset + entry.packedSize <= size);
        spans.emplace_back(entry.localHeaderOffset, entry.dataOffset + entry.packedSize);
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        Check(spans[i].first >= spans[i - 1].second);
    zipfamily::TZipExtractor extractor;
    for (const zipfamily::TEntry& entry : entries)
    {
        Check(entry.name.find('/') == std::string::npos);
        const std::string wrapped = "\\" + entry.name + "\\";
        if (!entry.unsafe)
            Check(!entry.name.empty() && entry.name.find(':') == std::string::npos && entry.name[0] != '\\' &&
                  wrapped.find("\\..\\") == std::string::npos && wrapped.find("\\.\\") == std::string::npos);
        TCountingSink sink;
        try
        {
            extractor.Extract(source, entry, &sink);
            Check(entry.directory || sink.bytes == entry.size);
        }
        catch (const zipfamily::EArchiveError&)
        {
        }
    }
    return 0;
}
