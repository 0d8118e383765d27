// Tar archives, read as a stream: ustar with its name prefix, GNU long names and links, pax paths
// and sizes, octal and base-256 numbers; and written in the GNU form with "././@LongLink" records
// for long names.
#pragma once

#include "filesources/archives/zipfamily/ArchiveEntries.h"

#include <memory>

namespace zipfamily
{

class TTarReader
{
public:
    explicit TTarReader(TInputStream& in);
    // The next entry, false at the end. Raises EArchiveError for a damaged header.
    bool Next(TEntry& entry);
    // The current entry's data into `sink` (null: skipped). Raises EArchiveError when it ends early.
    void ReadData(TSink* sink);

private:
    void ReadBlock(unsigned char* block);
    std::string ReadRecord(uint64_t size);

    TInputStream& m_in;
    std::unique_ptr<unsigned char[]> m_buffer;
    uint64_t m_left = 0;    // data of the current entry not read yet
    uint64_t m_padding = 0; // to the next block
};

bool LooksLikeTar(const unsigned char* block, size_t size);

class TTarWriter
{
public:
    explicit TTarWriter(TSink& out);
    void AddDirectory(const std::string& name, int64_t unixTime);
    // Exactly `size` bytes are read from `data`; it raises EArchiveError when fewer come.
    void AddFile(const std::string& name, int64_t unixTime, uint64_t size, TInputStream& data);
    void Finish();

private:
    void Header(const std::string& name, char type, uint64_t size, int64_t unixTime, uint32_t mode);

    TSink& m_out;
};

} // namespace zipfamily
