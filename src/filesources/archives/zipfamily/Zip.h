// ZIP archives: the central directory read with Zip64 and UTF-8 names, entries stored or deflated
// extracted with their CRC checked, and new archives written deflated (Zip64 where a size or offset
// needs it).
#pragma once

#include "filesources/archives/zipfamily/ArchiveEntries.h"

#include <functional>
#include <memory>

namespace zipfamily
{

// A decoder for a method other than stored and deflate (bzip2, xz, zstd in "zipx" archives) over an
// entry's packed bytes; null for a method it lacks.
using TZipMethodDecoder = std::function<std::unique_ptr<TInputStream>(uint16_t method, TInputStream& packed)>;

// Every entry in directory order. Raises EArchiveError for what is not a readable ZIP archive.
std::vector<TEntry> ReadZipDirectory(TByteSource& source);
// The entry's data into `sink`, or only checked when `sink` is null. Raises EArchiveError: 24 for an
// encrypted entry or a method neither here nor in `otherMethods`, 12 for damaged data, 13 for a CRC
// that does not match.
void ExtractZipEntry(TByteSource& source, const TEntry& entry, TSink* sink, const TZipMethodDecoder& otherMethods = {});
bool LooksLikeZip(TByteSource& source);

// Writes entries one after the other, then the directory on Finish.
class TZipWriter
{
public:
    explicit TZipWriter(TSink& out);
    // `name` UTF-8, '\' or '/' separated; folders end with a separator or have `directory`.
    void AddDirectory(const std::string& name, uint32_t dosTime);
    // Reads `data` to its end, deflating it (level 6), sizes and CRC in a descriptor behind it; one of
    // 4 GiB or more (`sizeHint`, the size expected) gets the Zip64 forms.
    void AddFile(const std::string& name, uint32_t dosTime, TInputStream& data, uint64_t sizeHint);
    void Finish();

private:
    struct Written
    {
        std::string name;
        uint32_t dosTime;
        uint32_t crc;
        uint64_t packedSize;
        uint64_t size;
        uint64_t offset;
        uint16_t method;
        uint32_t externalAttributes;
        bool localZip64;
    };
    void Put(const void* data, size_t count);

    TSink& m_out;
    uint64_t m_offset = 0;
    std::vector<Written> m_entries;
};

} // namespace zipfamily
