/*
 * Turns a compressed byte stream into a plain one for bzip2, xz, lzma and zstd, and hands gzip to
 * TGzipInputStream. OpenDecompressor picks the decoder; for the library-backed ones it first asks
 * a loader for a table of function pointers and raises kErrNotSupported if the table is
 * incomplete. Each decoder then works on demand: Read runs the library until the caller's buffer
 * is full or the data ends, and takes a new block from the raw stream only when the last one is
 * used up. The raw stream is held by reference and must outlive the decoder.
 */
#include "filesources/archives/zipfamily/Codecs.h"

#include "filesources/archives/zipfamily/Gzip.h"
#include "filesources/archives/zipfamily/KitLibraries.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace zipfamily
{

namespace
{

// 262144 bytes, so a block's length fits the 32-bit avail_in of bzip2 without loss.
constexpr size_t kBufferSize = 256 * 1024;

using namespace kits;

// The loader below hands out a table only when no pointer in it is null, so the decoders call
// through it unchecked. Compressors.cpp has a type of the same name with other members; the
// unnamed namespace keeps the two apart.
struct TBzip2Api
{
    int (*decompressInit)(TBzStream*, int, int) = nullptr;
    int (*decompress)(TBzStream*) = nullptr;
    int (*decompressEnd)(TBzStream*) = nullptr;
};
// One table serves two formats: streamDecoder starts xz, aloneDecoder starts lzma, and both go on
// with code and end.
struct TLzmaApi
{
    int (*streamDecoder)(TLzmaStream*, uint64_t, uint32_t) = nullptr;
    int (*aloneDecoder)(TLzmaStream*, uint64_t) = nullptr;
    int (*code)(TLzmaStream*, int) = nullptr;
    void (*end)(TLzmaStream*) = nullptr;
};
// The size_t results hold either a count or an error code, and isError is what tells them apart.
struct TZstdApi
{
    void* (*createDStream)() = nullptr;
    size_t (*initDStream)(void*) = nullptr;
    size_t (*decompressStream)(void*, TZstdOutBuffer*, TZstdInBuffer*) = nullptr;
    unsigned (*isError)(size_t) = nullptr;
    size_t (*freeDStream)(void*) = nullptr;
};

// Loaded once, kept for the life of the process.
const TBzip2Api* Bzip2()
{
    // A local static is initialised once even when several threads arrive together. A failed load
    // is remembered too: a library put in place later is not seen until the program restarts.
    static const TBzip2Api api = []
    {
        TBzip2Api a;
        const HMODULE library = LoadBeside(L"libbz2.dll");
        a.decompressInit = Export<decltype(a.decompressInit)>(library, "BZ2_bzDecompressInit");
        a.decompress = Export<decltype(a.decompress)>(library, "BZ2_bzDecompress");
        a.decompressEnd = Export<decltype(a.decompressEnd)>(library, "BZ2_bzDecompressEnd");
        return a;
    }();
    return api.decompressInit && api.decompress && api.decompressEnd ? &api : nullptr;
}

const TLzmaApi* Lzma()
{
    static const TLzmaApi api = []
    {
        TLzmaApi a;
        const HMODULE library = LoadBeside(L"liblzma.dll");
        a.streamDecoder = Export<decltype(a.streamDecoder)>(library, "lzma_stream_decoder");
        a.aloneDecoder = Export<decltype(a.aloneDecoder)>(library, "lzma_alone_decoder");
        a.code = Export<decltype(a.code)>(library, "lzma_code");
        a.end = Export<decltype(a.end)>(library, "lzma_end");
        return a;
    }();
    // Both decoders are required, so a library that lacks only lzma_alone_decoder leaves xz
    // unsupported as well.
    return api.streamDecoder && api.aloneDecoder && api.code && api.end ? &api : nullptr;
}

const TZstdApi* Zstd()
{
    static const TZstdApi api = []
    {
        TZstdApi a;
        const HMODULE library = LoadBeside(L"libzstd.dll");
        a.createDStream = Export<decltype(a.createDStream)>(library, "ZSTD_createDStream");
        a.initDStream = Export<decltype(a.initDStream)>(library, "ZSTD_initDStream");
        a.decompressStream = Export<decltype(a.decompressStream)>(library, "ZSTD_decompressStream");
        a.isError = Export<decltype(a.isError)>(library, "ZSTD_isError");
        a.freeDStream = Export<decltype(a.freeDStream)>(library, "ZSTD_freeDStream");
        return a;
    }();
    return api.createDStream && api.initDStream && api.decompressStream && api.isError && api.freeDStream ? &api
                                                                                                          : nullptr;
}

// Has to be noreturn in fact as well as in name: OpenDecompressor calls it as the last statement
// of a case, and a return would run into the next codec.
[[noreturn]] void Missing(const char* library)
{
    throw EArchiveError(kErrNotSupported, std::string(library) + " is missing from the program's folder");
}

// What the three have in common: a buffer of compressed input refilled from the raw stream.
class TBufferedDecoder : public TInputStream
{
protected:
    explicit TBufferedDecoder(TInputStream& raw)
        : m_raw(raw)
        , m_input(kBufferSize)
    {
    }
    // False at the end of the raw stream.
    bool Refill(const uint8_t*& next, size_t& available)
    {
        // Overwrites the block from its start, so a decoder may call this only when its library
        // has consumed all earlier input. The pointer handed out leads into m_input and its bytes
        // last until the next call.
        const size_t got = m_raw.Read(m_input.data(), m_input.size());
        next = m_input.data();
        available = got;
        return got > 0;
    }

private:
    TInputStream& m_raw;
    std::vector<uint8_t> m_input;
};

// Decodes bzip2 streams laid end to end as if they were one. The library stops after each stream,
// so Read restarts it for the next.
class TBzip2Stream : public TBufferedDecoder
{
public:
    TBzip2Stream(TInputStream& raw, const TBzip2Api& api)
        : TBufferedDecoder(raw)
        , m_api(api)
    {
        // A constructor that throws gets no destructor call, so decompressEnd is not run for a
        // stream that never started.
        if (m_api.decompressInit(&m_stream, 0, 0) != 0)
            throw EArchiveError(11, "Not enough memory");
    }
    ~TBzip2Stream() override { m_api.decompressEnd(&m_stream); }
    size_t Read(void* buffer, size_t count) override
    {
        size_t produced = 0;
        // A pass may take input and yield no output, since bzip2 works in whole blocks; looping
        // keeps Read from answering 0 before the end.
        while (produced < count && !m_ended)
        {
            if (m_stream.avail_in == 0)
            {
                const uint8_t* next = nullptr;
                size_t available = 0;
                // A finished stream is dealt with further down, so input that runs out here stops
                // in the middle of one.
                if (!Refill(next, available))
                    throw EArchiveError(kErrBadData, "The bzip2 data ends early");
                m_stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(next));
                m_stream.avail_in = static_cast<unsigned>(available);
            }
            m_stream.next_out = static_cast<char*>(buffer) + produced;
            // avail_out is 32 bits wide while count may be larger, so one pass offers at most 1
            // GiB; a count of 3 GiB takes at least three passes.
            m_stream.avail_out = static_cast<unsigned>(std::min<size_t>(count - produced, 1u << 30));
            const unsigned before = m_stream.avail_out;
            // Status 0 means progress. -5 is bzip2's error for a wrong signature and is reported
            // as an unknown format, other errors as damaged data.
            const int status = m_api.decompress(&m_stream);
            // The library lowers avail_out by what it wrote: 1000 before and 400 after adds 600.
            produced += before - m_stream.avail_out;
            if (status == 4) // BZ_STREAM_END: another stream may follow (pbzip2 writes many)
            {
                // A stream may end exactly where the block ends, so the next block is fetched
                // before judging whether another stream follows. At the raw end available is 0,
                // which the test below takes as the end, so the result of Refill is not needed.
                if (m_stream.avail_in == 0)
                {
                    const uint8_t* next = nullptr;
                    size_t available = 0;
                    Refill(next, available);
                    m_stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(next));
                    m_stream.avail_in = static_cast<unsigned>(available);
                }
                if (m_stream.avail_in < 3 || std::memcmp(m_stream.next_in, "BZh", 3) != 0)
                    m_ended = true;
                else
                {
                    // The restart clears the whole record, with it the position in the input
                    // block. The unread bytes are therefore remembered and put back, or the start
                    // of the next stream would be lost.
                    char* next = m_stream.next_in;
                    const unsigned available = m_stream.avail_in;
                    m_api.decompressEnd(&m_stream);
                    m_stream = TBzStream{};
                    if (m_api.decompressInit(&m_stream, 0, 0) != 0)
                        throw EArchiveError(11, "Not enough memory");
                    m_stream.next_in = next;
                    m_stream.avail_in = available;
                }
            }
            else if (status != 0)
                throw EArchiveError(status == -5 ? kErrUnknownFormat : kErrBadData, "The bzip2 data is damaged");
        }
        return produced;
    }

private:
    const TBzip2Api& m_api;
    // bzip2 keeps a pointer back to this record, so it must stay at one address between init and
    // end.
    TBzStream m_stream{};
    bool m_ended = false;
};

class TLzmaDecoderStream : public TBufferedDecoder
{
public:
    TLzmaDecoderStream(TInputStream& raw, const TLzmaApi& api, bool alone)
        : TBufferedDecoder(raw)
        , m_api(api)
    {
        // liblzma expects a zeroed record before its first use, and the member has no initialiser
        // of its own.
        std::memset(&m_stream, 0, sizeof m_stream);
        constexpr uint64_t kNoMemoryLimit = UINT64_MAX;
        // Makes the xz decoder carry on through several streams in a row. It then reports the end
        // only after LZMA_FINISH, which is why Read must switch to that action when the raw stream
        // is done.
        constexpr uint32_t kConcatenated = 0x08;
        const int status = alone ? m_api.aloneDecoder(&m_stream, kNoMemoryLimit)
                                 : m_api.streamDecoder(&m_stream, kNoMemoryLimit, kConcatenated);
        if (status != 0)
            throw EArchiveError(11, "Not enough memory");
    }
    ~TLzmaDecoderStream() override { m_api.end(&m_stream); }
    size_t Read(void* buffer, size_t count) override
    {
        size_t produced = 0;
        while (produced < count && !m_ended)
        {
            int action = 0; // LZMA_RUN
            // Once the raw stream has answered 0 it is not asked again, though the decoder may
            // still need several calls to give out its remaining output.
            if (m_stream.avail_in == 0 && !m_rawEnded)
            {
                const uint8_t* next = nullptr;
                size_t available = 0;
                m_rawEnded = !Refill(next, available);
                m_stream.next_in = next;
                m_stream.avail_in = available;
            }
            if (m_rawEnded)
                action = 3; // LZMA_FINISH
            m_stream.next_out = static_cast<uint8_t*>(buffer) + produced;
            m_stream.avail_out = count - produced;
            const size_t before = m_stream.avail_out;
            // The first call without progress still returns 0 and only the next returns 10, so cut
            // input goes round the loop once more before it is reported. 7 is liblzma's error for
            // an unrecognised format.
            const int status = m_api.code(&m_stream, action);
            produced += before - m_stream.avail_out;
            if (status == 1) // LZMA_STREAM_END
                m_ended = true;
            else if (status == 10) // LZMA_BUF_ERROR: no progress possible, the input is cut
                throw EArchiveError(kErrBadData, "The compressed data ends early");
            else if (status != 0)
                throw EArchiveError(status == 7 ? kErrUnknownFormat : kErrBadData, "The xz or lzma data is damaged");
        }
        return produced;
    }

private:
    const TLzmaApi& m_api;
    TLzmaStream m_stream;
    bool m_ended = false;
    bool m_rawEnded = false;
};

// Consecutive zstd frames need no restart. m_frameDone tells an end between two frames from a cut
// inside one.
class TZstdStream : public TBufferedDecoder
{
public:
    TZstdStream(TInputStream& raw, const TZstdApi& api)
        : TBufferedDecoder(raw)
        , m_api(api)
        , m_stream(api.createDStream())
    {
        if (m_stream == nullptr || m_api.isError(m_api.initDStream(m_stream)))
            throw EArchiveError(11, "Not enough memory");
    }
    ~TZstdStream() override { m_api.freeDStream(m_stream); }
    size_t Read(void* buffer, size_t count) override
    {
        TZstdOutBuffer out{buffer, count, 0};
        while (out.pos < count && !m_ended)
        {
            // Both are 0 at first, so the first pass fetches input.
            if (m_in.pos == m_in.size)
            {
                const uint8_t* next = nullptr;
                size_t available = 0;
                if (!Refill(next, available))
                {
                    // An empty raw stream is refused here too, because m_frameDone starts out
                    // false.
                    if (!m_frameDone)
                        throw EArchiveError(kErrBadData, "The zstd data ends early");
                    m_ended = true;
                    break;
                }
                m_in = {next, available, 0};
            }
            const size_t status = m_api.decompressStream(m_stream, &out, &m_in);
            if (m_api.isError(status))
                throw EArchiveError(kErrBadData, "The zstd data is damaged");
            // 0 means a frame is fully decoded and written out. Another value that is no error
            // means more is to come, so the start of a further frame clears the flag.
            m_frameDone = status == 0;
        }
        return out.pos;
    }

private:
    const TZstdApi& m_api;
    void* m_stream;
    TZstdInBuffer m_in{nullptr, 0, 0};
    bool m_ended = false;
    bool m_frameDone = false;
};

} // namespace

std::unique_ptr<TInputStream> OpenDecompressor(Codec codec, TInputStream& raw)
{
    switch (codec)
    {
    case Codec::Gzip:
        return std::make_unique<TGzipInputStream>(raw);
    case Codec::Bzip2:
        if (const TBzip2Api* api = Bzip2())
            return std::make_unique<TBzip2Stream>(raw, *api);
        Missing("libbz2.dll");
    case Codec::Xz:
    case Codec::Lzma:
        if (const TLzmaApi* api = Lzma())
            return std::make_unique<TLzmaDecoderStream>(raw, *api, codec == Codec::Lzma);
        Missing("liblzma.dll");
    case Codec::Zstd:
        if (const TZstdApi* api = Zstd())
            return std::make_unique<TZstdStream>(raw, *api);
        Missing("libzstd.dll");
    // Leaves the switch and ends in the same error code as a missing library.
    case Codec::None:
        break;
    }
    throw EArchiveError(kErrNotSupported, "No decompressor");
}

} // namespace zipfamily
