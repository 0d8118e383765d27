// The thumbnail cache's trailer reader over any bytes: a damaged cache file (a length past the file, an
// offset past its end) is refused without reading outside it, and a name it yields comes back the same
// through the cache's own URI form.
#include "fileviews/ThumbnailCacheLogic.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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
    fileviews::TMemoryCacheReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto trailer = fileviews::ReadThumbnailTrailer(reader);
    if (!trailer)
        return 0;
    // The trailer ends exactly at the end, its text taken from where it says.
    Check(uint64_t(trailer->pictureLength) + 36 + trailer->uri.size() == size);
    Check(std::memcmp(data + trailer->pictureLength + 12, trailer->uri.data(), trailer->uri.size()) == 0);
    if (const auto name = fileviews::ThumbnailUriToFileName(trailer->uri))
    {
        Check(fileviews::ThumbnailUriToFileName(fileviews::FileNameToThumbnailUri(*name)) == name);
        fileviews::TThumbnailSource source;
        source.fullPath = *name;
        source.size = trailer->size;
        std::memcpy(&source.modificationTime, &trailer->timeBits, sizeof(double));
        source.thumbSize = {trailer->width, trailer->height};
        // What is written for a source is read back as naming it.
        const std::string rewritten = std::string(3, 'P') + fileviews::MakeThumbnailTrailer(3, source);
        fileviews::TMemoryCacheReader again(rewritten);
        const auto reread = fileviews::ReadThumbnailTrailer(again);
        Check(reread && fileviews::ThumbnailTrailerMatches(*reread, source));
    }
    return 0;
}
