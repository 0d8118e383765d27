// Any bytes as a tar archive, plain or gzipped (the first byte picks): every entry comes with a safe
// name (or is marked unsafe) and its data, or the reader stops with EArchiveError; it never reads past the input.
#include "filesources/archives/zipfamily/Gzip.h"
#include "filesources/archives/zipfamily/Tar.h"

#include <cstdlib>
#include <memory>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class TCountingSink : public zipfamily::TSink
{
public:
    void Write(const void*, size_t count) override { bytes += count; }
    uint64_t bytes = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool gzipped = (data[0] & 1) != 0;
    zipfamily::TMemoryStream raw(data + 1, size - 1);
    std::unique_ptr<zipfamily::TGzipInputStream> gzip;
    zipfamily::TInputStream* in = &raw;
    try
    {
        if (gzipped)
        {
            gzip = std::make_unique<zipfamily::TGzipInputStream>(raw);
            in = gzip.get();
        }
        zipfamily::TTarReader reader(*in);
        zipfamily::TEntry entry;
        for (int count = 0; count < 10000 && reader.Next(entry); ++count)
        {
            Check(entry.unsafe ||
                  (!entry.name.empty() && entry.name.find(':') == std::string::npos && entry.name[0] != '\\'));
            TCountingSink sink;
            reader.ReadData(&sink);
            Check(sink.bytes == entry.size || entry.size == 0);
        }
    }
    catch (const zipfamily::EArchiveError&)
    {
    }
    return 0;
}
