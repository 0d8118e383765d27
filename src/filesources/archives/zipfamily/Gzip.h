// gzip streams over zlib: reading every member of a file one after the other, its header's name and
// time, and writing (also chunk by chunk from memory, as a packer fed by the host does).
#pragma once

#include "filesources/archives/zipfamily/ArchiveEntries.h"

#include <memory>

namespace zipfamily
{

struct TGzipHeader
{
    std::string name; // the original file name, empty when the header has none
    uint32_t unixTime = 0;
};

// Raises EArchiveError(kErrUnknownFormat) when `data` does not start a gzip member.
TGzipHeader ReadGzipHeader(const unsigned char* data, size_t size);
bool LooksLikeGzip(const unsigned char* data, size_t size);

// The inflated bytes of all members. Raises EArchiveError for damaged data or a wrong CRC.
class TGzipInputStream : public TInputStream
{
public:
    explicit TGzipInputStream(TInputStream& raw);
    ~TGzipInputStream() override;
    size_t Read(void* buffer, size_t count) override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Deflates into gzip members: Feed as often as needed, then Finish.
class TGzipWriter
{
public:
    TGzipWriter(int level = 6);
    ~TGzipWriter();
    // Consumes from `input` and produces into `output` as far as both go: the bytes taken and written.
    // With `finish`, 1 once everything is out, else 0.
    int Step(const void* input, size_t inLength, size_t& taken, void* output, size_t outLength, size_t& written,
             bool finish);
    // Everything through `sink`.
    void Write(TSink& sink, const void* data, size_t count);
    void Finish(TSink& sink);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace zipfamily
