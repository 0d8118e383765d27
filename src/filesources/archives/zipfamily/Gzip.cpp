/*
 * Reads and writes gzip data through zlib. TGzipInputStream decompresses on demand and joins the
 * output of consecutive gzip members; TGzipWriter compresses piece by piece, and its Finish must
 * follow the last Write to bring out what zlib still holds and the trailer. Both keep their
 * z_stream and a buffer in a State on the heap, whose address stays fixed because zlib keeps a
 * pointer back to the z_stream. ReadGzipHeader works apart from them, on bytes already in memory.
 */
#include "filesources/archives/zipfamily/Gzip.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace zipfamily
{

namespace
{

constexpr size_t kBufferSize = 256 * 1024;
constexpr unsigned char kFlagExtra = 0x04;
constexpr unsigned char kFlagName = 0x08;

} // namespace

bool LooksLikeGzip(const unsigned char* data, size_t size)
{
    // 10 is the length of the fixed header, so ReadGzipHeader may read up to data[7] without a
    // further test. The 8 stands for deflate.
    return size >= 10 && data[0] == 0x1f && data[1] == 0x8b && data[2] == 8;
}

TGzipHeader ReadGzipHeader(const unsigned char* data, size_t size)
{
    if (!LooksLikeGzip(data, size))
        throw EArchiveError(kErrUnknownFormat, "Not a gzip file");
    TGzipHeader header;
    const unsigned char flags = data[3];
    // Stored with the low byte first: 00 00 00 60 gives 0x60000000. A value of 0 means that no
    // time was recorded.
    header.unixTime = static_cast<uint32_t>(data[4]) | (static_cast<uint32_t>(data[5]) << 8) |
                      (static_cast<uint32_t>(data[6]) << 16) | (static_cast<uint32_t>(data[7]) << 24);
    size_t at = 10;
    // The extra field stands before the name and has to be skipped to find it: length bytes 04 00
    // move at from 10 to 10 + 2 + 4 = 16.
    if ((flags & kFlagExtra) != 0)
    {
        if (at + 2 > size)
            return header;
        at += 2 + (data[at] | (data[at + 1] << 8));
    }
    // The extra length may point past the bytes given; testing at < size also keeps size - at from
    // wrapping around.
    if ((flags & kFlagName) != 0 && at < size)
    {
        const auto* start = reinterpret_cast<const char*>(data + at);
        const auto* end = static_cast<const char*>(std::memchr(start, 0, size - at));
        // Without a terminator in the bytes given, the name stays empty instead of being cut
        // short.
        if (end != nullptr)
            header.name.assign(start, end);
    }
    return header;
}

struct TGzipInputStream::State
{
    explicit State(TInputStream& source)
        : raw(source)
    {
    }
    TInputStream& raw;
    // Filled before it is read: no zeroing.
    std::unique_ptr<unsigned char[]> input = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
    z_stream stream{};
    bool ended = false;
    // Tells an empty or foreign file from gzip data that stops or breaks later on.
    bool begun = false;
};

TGzipInputStream::TGzipInputStream(TInputStream& raw)
    : m_state(std::make_unique<State>(raw))
{
    // Adding 16 makes zlib expect the gzip header and trailer, so it checks the CRC and the length
    // itself.
    if (::inflateInit2(&m_state->stream, 16 + MAX_WBITS) != Z_OK)
        throw EArchiveError(11, "Not enough memory");
}

TGzipInputStream::~TGzipInputStream()
{
    ::inflateEnd(&m_state->stream);
}

size_t TGzipInputStream::Read(void* buffer, size_t count)
{
    State& s = *m_state;
    z_stream& stream = s.stream;
    size_t produced = 0;
    while (produced < count && !s.ended)
    {
        if (stream.avail_in == 0)
        {
            const size_t got = s.raw.Read(s.input.get(), kBufferSize);
            if (got == 0)
            {
                if (!s.begun)
                    throw EArchiveError(kErrUnknownFormat, "The gzip file is empty");
                throw EArchiveError(kErrBadData, "The gzip data ends early");
            }
            stream.next_in = s.input.get();
            stream.avail_in = static_cast<uInt>(got);
        }
        // Tested before the first inflate, so that a foreign file is reported as an unknown format
        // and not as damaged gzip data.
        if (!s.begun && !LooksLikeGzip(stream.next_in, stream.avail_in) && stream.avail_in >= 3)
            throw EArchiveError(kErrUnknownFormat, "Not a gzip file");
        s.begun = true;
        stream.next_out = static_cast<Bytef*>(buffer) + produced;
        const size_t room = count - produced;
        // avail_out is 32 bits wide, so one pass offers at most 1 GiB and the loop covers the
        // rest.
        stream.avail_out = static_cast<uInt>(room > 0x40000000 ? 0x40000000 : room);
        const uInt before = stream.avail_out;
        // Z_BUF_ERROR only means that no progress was possible, and the loop goes on. For
        // Z_DATA_ERROR, zlib's text "incorrect data check" contains "check" and so leads to
        // kErrBadArchive.
        const int status = ::inflate(&stream, Z_NO_FLUSH);
        produced += before - stream.avail_out;
        if (status == Z_STREAM_END)
        {
            // Another member may follow; trailing zeros (tape padding) end the file.
            if (stream.avail_in == 0)
            {
                // Getting 0 here is an ordinary end, unlike at the top of the loop, where a member
                // is still open.
                const size_t got = s.raw.Read(s.input.get(), kBufferSize);
                stream.next_in = s.input.get();
                stream.avail_in = static_cast<uInt>(got);
            }
            if (stream.avail_in == 0 || stream.next_in[0] != 0x1f)
                s.ended = true;
            else
                ::inflateReset(&stream);
        }
        else if (status == Z_DATA_ERROR)
            throw EArchiveError(stream.msg != nullptr && std::strstr(stream.msg, "check") ? kErrBadArchive
                                                                                          : kErrBadData,
                                std::string("The gzip data is damaged: ") + (stream.msg ? stream.msg : ""));
        else if (status != Z_OK && status != Z_BUF_ERROR)
            throw EArchiveError(kErrBadData, "The gzip data is damaged");
    }
    return produced;
}

struct TGzipWriter::State
{
    z_stream stream{};
    std::unique_ptr<unsigned char[]> output = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
};

TGzipWriter::TGzipWriter(int level)
    : m_state(std::make_unique<State>())
{
    // With 16 added, zlib writes a plain gzip header by itself, without a name or time, and the
    // trailer at the end.
    if (::deflateInit2(&m_state->stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EArchiveError(11, "Not enough memory");
}

TGzipWriter::~TGzipWriter()
{
    ::deflateEnd(&m_state->stream);
}

// Makes one deflate call and reports how much input it took and how much output it gave. Input not
// taken must be offered again; 1 is returned once the trailer is out.
int TGzipWriter::Step(const void* input, size_t inLength, size_t& taken, void* output, size_t outLength,
                      size_t& written, bool finish)
{
    z_stream& stream = m_state->stream;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(input));
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = static_cast<Bytef*>(output);
    stream.avail_out = static_cast<uInt>(outLength);
    const int status = ::deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
    taken = inLength - stream.avail_in;
    written = outLength - stream.avail_out;
    return status == Z_STREAM_END ? 1 : 0;
}

void TGzipWriter::Write(TSink& sink, const void* data, size_t count)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (count > 0)
    {
        size_t taken = 0;
        size_t written = 0;
        // A full output buffer can leave input behind: with 600 of 1000 bytes taken, the next
        // round offers the other 400.
        Step(bytes, count, taken, m_state->output.get(), kBufferSize, written, false);
        sink.Write(m_state->output.get(), written);
        bytes += taken;
        count -= taken;
    }
}

void TGzipWriter::Finish(TSink& sink)
{
    int done = 0;
    while (done == 0)
    {
        size_t taken = 0;
        size_t written = 0;
        // Z_FINISH is repeated with a fresh buffer until the trailer has been written, as the
        // remainder may not fit into one.
        done = Step(nullptr, 0, taken, m_state->output.get(), kBufferSize, written, true);
        sink.Write(m_state->output.get(), written);
    }
}

} // namespace zipfamily
