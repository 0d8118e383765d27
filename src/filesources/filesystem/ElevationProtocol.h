// The wire form spoken between the program and its elevated worker, without any system call: request
// frames, the encoding of values, the payload of every request, directory-search batches and the
// attribute record. Everything the peer sends is checked against the bytes that arrived before it is
// used: a length that points outside them is a protocol error, never a read.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace filesources
{

RTL_DECLARE_EXCEPTION(EWorkerProtocolError, rtl::Exception);

// Request codes of the worker's pipe. The master's pipe knows only kRegisterWorker.
enum TWorkerRequestCode : int32_t
{
    wrStop = 0,
    wrFileOpen = 1,
    wrFileCreate = 2,
    wrDeleteFile = 3,
    wrRenameFile = 4,
    wrCreateDirectory = 5,
    wrRemoveDirectory = 6,
    wrCreateSymbolicLink = 7,
    wrCreateHardLink = 8,
    wrFileExists = 9,
    wrFileGetAttr = 10,
    wrFileSetAttr = 11,
    wrFileSetTime = 12,
    wrDirectoryExists = 13,
    wrFileSetReadOnly = 14,
    wrFileCopyAttr = 15,
    wrFindFirst = 16,
    wrFindNext = 17,
    wrFindClose = 18,
    wrFileCopy = 19,
};
constexpr int32_t kRegisterWorker = 1;

// Modes of request 10.
constexpr int32_t kGetAttrFollowLink = -1;
constexpr int32_t kGetAttrPlain = 0;
constexpr int32_t kGetAttrEx = 0x7FFF;

// Tags of the progress exchange of request 19.
constexpr int32_t kCopyProgressTag = 1;
constexpr int32_t kCopyDoneTag = 0;

constexpr size_t kFrameHeaderSize = 8;
// The largest request: two paths of 32767 UTF-16 units, each up to 3 bytes in UTF-8, with their
// lengths and values, fit well below it.
constexpr int32_t kMaxFramePayload = 256 * 1024;
constexpr size_t kMaxBatchEntries = 512;
// A batch: its handle and 512 entries of 40 bytes with names of up to 255 units (765 UTF-8 bytes).
constexpr int32_t kMaxBatchSize = 8 + 512 * (40 + 4 + 1024);
constexpr size_t kAttributeRecordSize = 44;

struct TFrameHeader
{
    int32_t code = 0;
    int32_t length = 0;
};

// What a receiver does with a frame once its header has arrived.
enum class TFrameAction
{
    HeaderOnly,  // length 0 or below: nothing follows, nothing is done
    ReadAndDrop, // 1 to 3 bytes: read and not processed
    Process,
    Disconnect, // over the maximum: the peer lies, nothing is allocated
};

TFrameHeader DecodeFrameHeader(std::span<const uint8_t, kFrameHeaderSize> bytes) noexcept;
TFrameAction ClassifyFrame(int32_t length, int32_t maxPayload = kMaxFramePayload) noexcept;

// Appends little-endian values; a frame writer leaves room for the header and fills it in Finish.
class TValueWriter
{
public:
    TValueWriter& Int32(int32_t value);
    TValueWriter& Int64(int64_t value);
    TValueWriter& String(std::string_view text);
    TValueWriter& Bytes(std::span<const uint8_t> bytes);
    const std::string& Data() const noexcept { return m_data; }
    std::string& Data() noexcept { return m_data; }

protected:
    std::string m_data;
};

class TFrameWriter : public TValueWriter
{
public:
    explicit TFrameWriter(int32_t code);
    // The whole frame, its length written back into the header.
    const std::string& Finish();
};

// Reads values from bytes that arrived; running past their end raises EWorkerProtocolError.
class TValueReader
{
public:
    explicit TValueReader(std::span<const uint8_t> bytes) noexcept
        : m_bytes(bytes)
    {
    }
    int32_t Int32();
    int64_t Int64();
    std::string String();
    std::span<const uint8_t> Bytes(size_t count);
    size_t Remaining() const noexcept { return m_bytes.size() - m_position; }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

// One request's payload, decoded by its code; the fields it has no use for stay empty.
struct TWorkerRequest
{
    int32_t code = 0;
    std::string path1;
    std::string path2;
    int32_t value = 0;
    std::array<int64_t, 3> numbers{}; // file times of request 12; the handle or process id at [0]
};

// False for a code the worker does not know; raises EWorkerProtocolError for a payload short of the
// code's fields.
bool DecodeWorkerRequest(int32_t code, std::span<const uint8_t> payload, TWorkerRequest& request);
// The request's frame, as the master sends it.
std::string EncodeWorkerRequest(const TWorkerRequest& request);
// The process id of a registration; raises for a payload short of it.
int64_t DecodeRegistration(std::span<const uint8_t> payload);

// One directory entry of a search batch.
struct TSearchEntry
{
    uint64_t creationTime = 0;
    uint64_t lastAccessTime = 0;
    uint64_t time = 0;
    int64_t size = 0;
    uint32_t attr = 0;
    std::string name;
    friend bool operator==(const TSearchEntry&, const TSearchEntry&) = default;
};

void EncodeSearchEntry(TValueWriter& writer, const TSearchEntry& entry);

struct TSearchBatch
{
    int64_t handle = 0;
    std::vector<TSearchEntry> entries;
};

// Raises EWorkerProtocolError for a batch over the maximum, with more than 512 entries, or whose
// entries run past its end.
TSearchBatch DecodeSearchBatch(std::span<const uint8_t> bytes);

} // namespace filesources
