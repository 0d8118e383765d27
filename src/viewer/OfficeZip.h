// The zip reader of office documents: the central directory read from the file, stored and deflated
// entries, data descriptors and ZIP64 sizes. Archives come from anywhere, so every offset and size is
// checked against the file, and an entry is read only up to a cap, whatever it declares.
#pragma once

#include "platform/rtl/Streams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace viewer
{

// The most an entry may inflate to. A larger one is skipped like a damaged one.
constexpr uint64_t kMaxZipEntrySize = 64 * 1024 * 1024;

struct TZipEntry
{
    std::string name;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc32 = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    uint64_t localHeaderOffset = 0;
};

class TZipReader
{
public:
    // Reads the central directory; false for anything that is no zip archive we can read.
    bool Open(const std::string& fileName);
    bool Open(std::unique_ptr<rtl::TStream> stream);

    const std::vector<TZipEntry>& Entries() const noexcept { return m_entries; }
    // The first entry of that name, ASCII letters compared without case; null when there is none.
    const TZipEntry* Find(std::string_view name) const;

    // The whole entry, checked against its declared size and CRC. False for an entry that is
    // encrypted, of another method, damaged, lying about its size or larger than `limit`.
    bool Read(const TZipEntry& entry, std::string& data, uint64_t limit = kMaxZipEntrySize);

private:
    bool ReadCentralDirectory();
    bool ReadAt(uint64_t offset, void* buffer, size_t count);

    std::unique_ptr<rtl::TStream> m_stream;
    uint64_t m_fileSize = 0;
    // Where the entries' data must end: the start of the central directory.
    uint64_t m_dataEnd = 0;
    std::vector<TZipEntry> m_entries;
    std::unordered_map<std::string, size_t> m_index;
};

} // namespace viewer
