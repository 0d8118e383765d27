/*
 * Compresses what is written to it and passes the result on to another sink, as gzip, bzip2, xz,
 * lzma or zstd. OpenCompressor chooses the class once a loader has found the functions it needs;
 * CanCompress asks the same loaders. Write feeds the library until it has taken all the input,
 * emptying a fixed output buffer into the sink after each call. Finish must follow the last Write,
 * since the destructors only release the library's state and whatever it still holds would be
 * lost. The target sink is kept by reference and must outlive the compressor.
 */
#include "filesources/archives/zipfamily/Compressors.h"

#include "filesources/archives/zipfamily/Gzip.h"
#include "filesources/archives/zipfamily/KitLibraries.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace zipfamily
{

namespace
{

// Sizes the output buffers only; input is compressed straight from the caller's memory.
constexpr size_t kBufferSize = 256 * 1024;

using namespace kits;

// Separate from the decoder's table in Codecs.cpp, so a library without its compressing functions
// can still serve for reading while writing is refused.
struct TBzip2Api
{
    int (*compressInit)(TBzStream*, int, int, int) = nullptr;
    int (*compress)(TBzStream*, int) = nullptr;
    int (*compressEnd)(TBzStream*) = nullptr;
};
// lzmaPreset and aloneEncoder pass the option record as an untyped pointer; its layout is known to
// the library alone.
struct TLzmaApi
{
    int (*easyEncoder)(TLzmaStream*, uint32_t, int) = nullptr;
    int (*aloneEncoder)(TLzmaStream*, const void*) = nullptr;
    unsigned char (*lzmaPreset)(void*, uint32_t) = nullptr;
    int (*code)(TLzmaStream*, int) = nullptr;
    void (*end)(TLzmaStream*) = nullptr;
};
struct TZstdApi
{
    void* (*createCStream)() = nullptr;
    size_t (*initCStream)(void*, int) = nullptr;
    size_t (*compressStream)(void*, TZstdOutBuffer*, TZstdInBuffer*) = nullptr;
    size_t (*endStream)(void*, TZstdOutBuffer*) = nullptr;
    unsigned (*isError)(size_t) = nullptr;
    size_t (*freeCStream)(void*) = nullptr;
};

// Loaded once, kept for the life of the process.
const TBzip2Api* Bzip2()
{
    // CanCompress followed by OpenCompressor loads the library once, and both get the same answer,
    // a failure included.
    static const TBzip2Api api = []
    {
        TBzip2Api a;
        const HMODULE library = LoadBeside(L"libbz2.dll");
        a.compressInit = Export<decltype(a.compressInit)>(library, "BZ2_bzCompressInit");
        a.compress = Export<decltype(a.compress)>(library, "BZ2_bzCompress");
        a.compressEnd = Export<decltype(a.compressEnd)>(library, "BZ2_bzCompressEnd");
        return a;
    }();
    return api.compressInit && api.compress && api.compressEnd ? &api : nullptr;
}

const TLzmaApi* Lzma()
{
    static const TLzmaApi api = []
    {
        TLzmaApi a;
        const HMODULE library = LoadBeside(L"liblzma.dll");
        a.easyEncoder = Export<decltype(a.easyEncoder)>(library, "lzma_easy_encoder");
        a.aloneEncoder = Export<decltype(a.aloneEncoder)>(library, "lzma_alone_encoder");
        a.lzmaPreset = Export<decltype(a.lzmaPreset)>(library, "lzma_lzma_preset");
        a.code = Export<decltype(a.code)>(library, "lzma_code");
        a.end = Export<decltype(a.end)>(library, "lzma_end");
        return a;
    }();
    // The whole set is demanded for either format, so a missing lzma_alone_encoder refuses xz as
    // well.
    return api.easyEncoder && api.aloneEncoder && api.lzmaPreset && api.code && api.end ? &api : nullptr;
}

const TZstdApi* Zstd()
{
    static const TZstdApi api = []
    {
        TZstdApi a;
        const HMODULE library = LoadBeside(L"libzstd.dll");
        a.createCStream = Export<decltype(a.createCStream)>(library, "ZSTD_createCStream");
        a.initCStream = Export<decltype(a.initCStream)>(library, "ZSTD_initCStream");
        a.compressStream = Export<decltype(a.compressStream)>(library, "ZSTD_compressStream");
        a.endStream = Export<decltype(a.endStream)>(library, "ZSTD_endStream");
        a.isError = Export<decltype(a.isError)>(library, "ZSTD_isError");
        a.freeCStream = Export<decltype(a.freeCStream)>(library, "ZSTD_freeCStream");
        return a;
    }();
    return api.createCStream && api.initCStream && api.compressStream && api.endStream && api.isError && api.freeCStream
               ? &api
               : nullptr;
}

[[noreturn]] void Missing(const char* library)
{
    throw EArchiveError(kErrNotSupported, std::string(library) + " with its compressor is missing");
}

// Fits TGzipWriter, which is given its sink on each call, to an interface whose sink is fixed at
// construction.
class TGzipCompressor : public TCompressorSink
{
public:
    explicit TGzipCompressor(TSink& out)
        : m_out(out)
    {
    }
    void Write(const void* data, size_t count) override { m_gzip.Write(m_out, data, count); }
    void Finish() override { m_gzip.Finish(m_out); }

private:
    TSink& m_out;
    TGzipWriter m_gzip;
};

class TBzip2Compressor : public TCompressorSink
{
public:
    TBzip2Compressor(TSink& out, const TBzip2Api& api)
        : m_out(out)
        , m_api(api)
        , m_output(kBufferSize)
    {
        constexpr int kBlockSize100k = 9; // bzip2's own default
        if (m_api.compressInit(&m_stream, kBlockSize100k, 0, 0) != 0)
            throw EArchiveError(11, "Not enough memory");
    }
    // Nothing is flushed here: an exception from the sink inside a destructor would end the
    // program.
    ~TBzip2Compressor() override { m_api.compressEnd(&m_stream); }
    void Write(const void* data, size_t count) override
    {
        // With a count of 0 the library is not called at all. bzip2 answers BZ_RUN without input
        // with an error, which Step would raise.
        while (count > 0)
        {
            // avail_in is 32 bits wide, so large input is split: 2.5 GiB goes in as 1, 1 and 0.5
            // GiB.
            const auto chunk = static_cast<unsigned>(std::min<size_t>(count, 1u << 30));
            m_stream.next_in = const_cast<char*>(static_cast<const char*>(data));
            m_stream.avail_in = chunk;
            // A call can stop with input left over because the output buffer is full; Step has
            // emptied it by the next round.
            while (m_stream.avail_in > 0)
                Step(0); // BZ_RUN
            data = static_cast<const char*>(data) + chunk;
            count -= chunk;
        }
    }
    void Finish() override
    {
        // Write has left avail_in at 0, and it must stay unchanged until the end is reported. Each
        // round brings out at most 262144 bytes, so a long remainder takes several.
        while (Step(2) != 4) // BZ_FINISH until BZ_STREAM_END
        {
        }
    }

private:
    // Makes one library call with the whole output buffer free and hands the result to the sink at
    // once. The status goes back to the caller because Finish recognises the end by it.
    int Step(int action)
    {
        m_stream.next_out = reinterpret_cast<char*>(m_output.data());
        m_stream.avail_out = static_cast<unsigned>(m_output.size());
        const int status = m_api.compress(&m_stream, action);
        // bzip2's errors are negative, while its progress and end codes are positive.
        if (status < 0)
            throw EArchiveError(kErrWrite, "bzip2 failed to compress");
        // What was filled is the size less what stayed free: 262144 - 262000 gives 144 bytes. It
        // can be 0 while bzip2 is still collecting a block, so the sink has to accept an empty
        // write.
        m_out.Write(m_output.data(), m_output.size() - m_stream.avail_out);
        return status;
    }

    TSink& m_out;
    const TBzip2Api& m_api;
    TBzStream m_stream{};
    std::vector<unsigned char> m_output;
};

// Writes xz or the old lzma format. The two differ only in how the constructor starts the encoder;
// Write, Finish and the release are shared.
class TLzmaCompressor : public TCompressorSink
{
public:
    TLzmaCompressor(TSink& out, const TLzmaApi& api, bool alone)
        : m_out(out)
        , m_api(api)
        , m_output(kBufferSize)
    {
        std::memset(&m_stream, 0, sizeof m_stream);
        constexpr uint32_t kPreset = 6; // xz's own default
        constexpr int kCheckCrc64 = 4;
        int status = 0;
        // The old format has no place for a checksum, so the CRC-64 is asked for on the xz side
        // alone.
        if (alone)
        {
            // Room for the library's option record, whose size is its own.
            alignas(16) unsigned char options[512] = {};
            // This function answers true when it does not support the preset, so a nonzero result
            // is the failure.
            if (m_api.lzmaPreset(options, kPreset) != 0)
                throw EArchiveError(kErrNotSupported, "No lzma preset");
            status = m_api.aloneEncoder(&m_stream, options);
        }
        else
            status = m_api.easyEncoder(&m_stream, kPreset, kCheckCrc64);
        if (status != 0)
            throw EArchiveError(11, "Not enough memory");
    }
    ~TLzmaCompressor() override { m_api.end(&m_stream); }
    void Write(const void* data, size_t count) override
    {
        m_stream.next_in = static_cast<const uint8_t*>(data);
        // avail_in is a size_t here, so the input needs no splitting as it does for bzip2.
        m_stream.avail_in = count;
        while (m_stream.avail_in > 0)
            Step(0); // LZMA_RUN
    }
    void Finish() override
    {
        // After the first LZMA_FINISH the same action must be repeated, without new input, until
        // the end is reported.
        while (Step(3) != 1) // LZMA_FINISH until LZMA_STREAM_END
        {
        }
    }

private:
    int Step(int action)
    {
        m_stream.next_out = m_output.data();
        m_stream.avail_out = m_output.size();
        // 0 is progress and 1 the end. 5 is liblzma's out-of-memory status and gets the same code
        // as a failed start; other statuses count as write errors.
        const int status = m_api.code(&m_stream, action);
        if (status != 0 && status != 1)
            throw EArchiveError(status == 5 ? 11 : kErrWrite, "xz failed to compress");
        m_out.Write(m_output.data(), m_output.size() - m_stream.avail_out);
        return status;
    }

    TSink& m_out;
    const TLzmaApi& m_api;
    TLzmaStream m_stream;
    std::vector<uint8_t> m_output;
};

class TZstdCompressor : public TCompressorSink
{
public:
    TZstdCompressor(TSink& out, const TZstdApi& api)
        : m_out(out)
        , m_api(api)
        , m_stream(api.createCStream())
        , m_output(kBufferSize)
    {
        constexpr int kLevel = 3; // zstd's own default
        if (m_stream == nullptr || m_api.isError(m_api.initCStream(m_stream, kLevel)))
        {
            // The destructor does not run when the constructor throws, so a stream that was
            // created but not initialised is freed here.
            if (m_stream != nullptr)
                m_api.freeCStream(m_stream);
            throw EArchiveError(11, "Not enough memory");
        }
    }
    ~TZstdCompressor() override { m_api.freeCStream(m_stream); }
    void Write(const void* data, size_t count) override
    {
        TZstdInBuffer in{data, count, 0};
        // compressStream moves in.pos past what it took: after 1000 of 1500 bytes the next round
        // goes on at 1000. out.pos may be 0, as zstd gathers input before it writes.
        while (in.pos < in.size)
        {
            TZstdOutBuffer out{m_output.data(), m_output.size(), 0};
            Check(m_api.compressStream(m_stream, &out, &in));
            m_out.Write(m_output.data(), out.pos);
        }
    }
    void Finish() override
    {
        size_t left = 0;
        // At least one call is needed to close the frame, even when nothing was written. The
        // result tells how much is still held back, so only 0 means that the frame is complete and
        // handed over.
        do
        {
            TZstdOutBuffer out{m_output.data(), m_output.size(), 0};
            left = Check(m_api.endStream(m_stream, &out));
            m_out.Write(m_output.data(), out.pos);
        } while (left != 0);
    }

private:
    // Returns the value it tested, so that Finish can use the count that endStream answers in the
    // same number as its errors.
    size_t Check(size_t status) const
    {
        if (m_api.isError(status))
            throw EArchiveError(kErrWrite, "zstd failed to compress");
        return status;
    }

    TSink& m_out;
    const TZstdApi& m_api;
    void* m_stream;
    std::vector<unsigned char> m_output;
};

} // namespace

// Asking loads the library if that has not happened yet. A codec added here needs its case in
// OpenCompressor too, or the two answers part.
bool CanCompress(Codec codec)
{
    switch (codec)
    {
    case Codec::Gzip:
        return true;
    case Codec::Bzip2:
        return Bzip2() != nullptr;
    case Codec::Xz:
    case Codec::Lzma:
        return Lzma() != nullptr;
    case Codec::Zstd:
        return Zstd() != nullptr;
    case Codec::None:
        break;
    }
    return false;
}

std::unique_ptr<TCompressorSink> OpenCompressor(Codec codec, TSink& out)
{
    switch (codec)
    {
    case Codec::Gzip:
        return std::make_unique<TGzipCompressor>(out);
    case Codec::Bzip2:
        // The table is a static of the loader, so the compressor can keep a reference to it.
        // Missing does not return, so the case cannot run on into the next.
        if (const TBzip2Api* api = Bzip2())
            return std::make_unique<TBzip2Compressor>(out, *api);
        Missing("libbz2.dll");
    case Codec::Xz:
    case Codec::Lzma:
        if (const TLzmaApi* api = Lzma())
            return std::make_unique<TLzmaCompressor>(out, *api, codec == Codec::Lzma);
        Missing("liblzma.dll");
    case Codec::Zstd:
        if (const TZstdApi* api = Zstd())
            return std::make_unique<TZstdCompressor>(out, *api);
        Missing("libzstd.dll");
    case Codec::None:
        break;
    }
    throw EArchiveError(kErrNotSupported, "No compressor");
}

} // namespace zipfamily
