/*
 * Turns requests, registrations and search batches into bytes and back. Writers append to one
 * growing string, while TValueReader moves a position through a span it does not own and throws
 * when a value would pass the end. DecodeWorkerRequest and EncodeWorkerRequest both take their
 * fields from LayoutOf, which keeps the two sides in step. A receiver decodes the header first,
 * lets ClassifyFrame choose what to do, and only then handles the payload.
 */
#include "filesources/filesystem/ElevationProtocol.h"

#include <cstring>

namespace filesources
{

namespace
{

template <class T> void Append(std::string& out, T value)
{
    // Shifting fixes the byte order whatever the machine's own: 0x01020304 goes out as 04 03 02
    // 01. Negative values keep their two's complement bytes, so -1 as 32 bits is four times FF.
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

template <class T> T Load(const uint8_t* bytes) noexcept
{
    // Collected unsigned and narrowed at the end, so four bytes FF come back as -1 for int32_t.
    uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

[[noreturn]] void Short(const char* what)
{
    throw EWorkerProtocolError(std::string("Elevation protocol: ") + what);
}

} // namespace

TFrameHeader DecodeFrameHeader(std::span<const uint8_t, kFrameHeaderSize> bytes) noexcept
{
    return {Load<int32_t>(bytes.data()), Load<int32_t>(bytes.data() + 4)};
}

TFrameAction ClassifyFrame(int32_t length, int32_t maxPayload) noexcept
{
    // The order of the tests matters: negative lengths leave here, before any comparison with the
    // maximum. With the default maximum, 3 is read and dropped, 4 and 262144 are processed, and
    // 262145 disconnects.
    if (length <= 0)
        return TFrameAction::HeaderOnly;
    if (length > maxPayload)
        return TFrameAction::Disconnect;
    if (length < 4)
        return TFrameAction::ReadAndDrop;
    return TFrameAction::Process;
}

TValueWriter& TValueWriter::Int32(int32_t value)
{
    Append(m_data, value);
    return *this;
}

TValueWriter& TValueWriter::Int64(int64_t value)
{
    Append(m_data, value);
    return *this;
}

TValueWriter& TValueWriter::String(std::string_view text)
{
    // The prefix counts bytes, not characters, and no terminator follows: "abc" takes 4 + 3 bytes.
    Int32(static_cast<int32_t>(text.size()));
    m_data.append(text);
    return *this;
}

TValueWriter& TValueWriter::Bytes(std::span<const uint8_t> bytes)
{
    // Written without a length, so the reader must know the count from elsewhere.
    m_data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return *this;
}

TFrameWriter::TFrameWriter(int32_t code)
{
    Int32(code);
    // Holds the place of the length until Finish; before that the frame claims an empty payload.
    Int32(0);
}

const std::string& TFrameWriter::Finish()
{
    // The header is not counted: a frame with a single 64-bit value is 16 bytes long and states 8.
    // Since the length is computed afresh, values appended after a Finish need another one.
    const auto length = static_cast<int32_t>(m_data.size() - kFrameHeaderSize);
    for (size_t i = 0; i < 4; ++i)
        m_data[4 + i] = static_cast<char>(static_cast<uint32_t>(length) >> (8 * i));
    return m_data;
}

int32_t TValueReader::Int32()
{
    return Load<int32_t>(Bytes(4).data());
}

int64_t TValueReader::Int64()
{
    return Load<int64_t>(Bytes(8).data());
}

std::string TValueReader::String()
{
    const int32_t length = Int32();
    // Tested before the cast below, which would turn -1 into a huge unsigned count.
    if (length < 0)
        Short("negative string length");
    const auto text = Bytes(static_cast<size_t>(length));
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::span<const uint8_t> TValueReader::Bytes(size_t count)
{
    // Comparing with what remains avoids adding `count` to the position, a sum that could wrap
    // around. On failure the position has not moved.
    if (count > Remaining())
        Short("value past the end of the data");
    // A view into the caller's buffer, valid only as long as that buffer; String makes a copy
    // instead.
    const auto bytes = m_bytes.subspan(m_position, count);
    m_position += count;
    return bytes;
}

namespace
{

// The fields of a request's payload, in order.
enum class TRequestLayout
{
    Unknown,
    Number,           // 64-bit: a process id or a search handle
    Path,             // string
    PathValue,        // string, 32-bit
    TwoPaths,         // string, string
    TwoPathsValue,    // string, string, 32-bit
    PathThreeNumbers, // string, three 64-bit file times
};

TRequestLayout LayoutOf(int32_t code) noexcept
{
    // The one table for both directions. A new request code needs its case here, or the decoder
    // refuses it and the encoder sends only path1.
    switch (code)
    {
    case wrStop:
    case wrFindNext:
    case wrFindClose:
        return TRequestLayout::Number;
    case wrFileOpen:
    case wrFileCreate:
    case wrFileGetAttr:
    case wrFileSetAttr:
    case wrFileSetReadOnly:
    case wrFindFirst:
        return TRequestLayout::PathValue;
    case wrDeleteFile:
    case wrCreateDirectory:
    case wrRemoveDirectory:
    case wrFileExists:
    case wrDirectoryExists:
        return TRequestLayout::Path;
    case wrRenameFile:
    case wrCreateHardLink:
        return TRequestLayout::TwoPaths;
    case wrCreateSymbolicLink:
    case wrFileCopyAttr:
    case wrFileCopy:
        return TRequestLayout::TwoPathsValue;
    case wrFileSetTime:
        return TRequestLayout::PathThreeNumbers;
    default:
        return TRequestLayout::Unknown;
    }
}

int PathCount(TRequestLayout layout) noexcept
{
    switch (layout)
    {
    case TRequestLayout::Path:
    case TRequestLayout::PathValue:
    case TRequestLayout::PathThreeNumbers:
        return 1;
    case TRequestLayout::TwoPaths:
    case TRequestLayout::TwoPathsValue:
        return 2;
    default:
        return 0;
    }
}

bool HasValue(TRequestLayout layout) noexcept
{
    return layout == TRequestLayout::PathValue || layout == TRequestLayout::TwoPathsValue;
}

size_t NumberCount(TRequestLayout layout) noexcept
{
    return layout == TRequestLayout::Number ? 1 : layout == TRequestLayout::PathThreeNumbers ? 3 : 0;
}

} // namespace

bool DecodeWorkerRequest(int32_t code, std::span<const uint8_t> payload, TWorkerRequest& request)
{
    // Clears what an earlier request left in a reused object, so fields outside this layout are
    // empty.
    request = TWorkerRequest{};
    request.code = code;
    const TRequestLayout layout = LayoutOf(code);
    if (layout == TRequestLayout::Unknown)
        return false;
    TValueReader reader(payload);
    const int paths = PathCount(layout);
    // Paths, then the 32-bit value, then the 64-bit numbers: EncodeWorkerRequest must write in
    // this same order. A rename of "a" to "b" has a payload of 5 + 5 = 10 bytes.
    if (paths >= 1)
        request.path1 = reader.String();
    if (paths >= 2)
        request.path2 = reader.String();
    if (HasValue(layout))
        request.value = reader.Int32();
    for (size_t i = 0; i < NumberCount(layout); ++i)
        request.numbers[i] = reader.Int64();
    return true;
}

std::string EncodeWorkerRequest(const TWorkerRequest& request)
{
    TFrameWriter frame(request.code);
    TRequestLayout layout = LayoutOf(request.code);
    // A code the worker does not know still goes out in a form it can skip.
    if (layout == TRequestLayout::Unknown)
        layout = TRequestLayout::Path;
    const int paths = PathCount(layout);
    if (paths >= 1)
        frame.String(request.path1);
    if (paths >= 2)
        frame.String(request.path2);
    if (HasValue(layout))
        frame.Int32(request.value);
    for (size_t i = 0; i < NumberCount(layout); ++i)
        frame.Int64(request.numbers[i]);
    return frame.Finish();
}

int64_t DecodeRegistration(std::span<const uint8_t> payload)
{
    TValueReader reader(payload);
    return reader.Int64();
}

void EncodeSearchEntry(TValueWriter& writer, const TSearchEntry& entry)
{
    // DecodeSearchBatch reads the fields in exactly this order. An entry takes 36 bytes of
    // numbers, 4 for the name's length and then the name, so 45 bytes for a five-byte name. The
    // batch's handle is not written here and has to precede the first entry.
    writer.Int64(static_cast<int64_t>(entry.creationTime))
        .Int64(static_cast<int64_t>(entry.lastAccessTime))
        .Int64(static_cast<int64_t>(entry.time))
        .Int64(entry.size)
        .Int32(static_cast<int32_t>(entry.attr))
        .String(entry.name);
}

TSearchBatch DecodeSearchBatch(std::span<const uint8_t> bytes)
{
    // Refused by size before any entry is allocated.
    if (bytes.size() > static_cast<size_t>(kMaxBatchSize))
        Short("search batch over its maximum");
    TValueReader reader(bytes);
    TSearchBatch batch;
    batch.handle = reader.Int64();
    while (reader.Remaining() > 0)
    {
        // Checked before adding: the 512th entry is accepted, and any byte after it raises the
        // error.
        if (batch.entries.size() == kMaxBatchEntries)
            Short("search batch with too many entries");
        TSearchEntry& entry = batch.entries.emplace_back();
        entry.creationTime = static_cast<uint64_t>(reader.Int64());
        entry.lastAccessTime = static_cast<uint64_t>(reader.Int64());
        entry.time = static_cast<uint64_t>(reader.Int64());
        entry.size = reader.Int64();
        entry.attr = static_cast<uint32_t>(reader.Int32());
        entry.name = reader.String();
    }
    // A batch of just the 8-byte handle is an error too, so a caller can rely on at least one
    // entry.
    if (batch.entries.empty())
        Short("search batch without entries");
    return batch;
}

} // namespace filesources
