/*
 * Encodes and decodes the messages of the elevation protocol in memory, without a pipe. A frame is
 * a header with code and payload length, followed by the fields that the code calls for. The tests
 * cover the limits on that length, the round trip of each listed request, and the refusal of
 * payloads and search batches that end before their fields do.
 */
#include "filesources/filesystem/ElevationProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace filesources
{
namespace
{

// Copies by the string's length, so zero bytes inside it are kept.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The payload of a frame, without its header.
std::vector<uint8_t> Payload(const std::string& frame)
{
    // The frame must hold at least a whole header, or the range would be invalid.
    return {frame.begin() + kFrameHeaderSize, frame.end()};
}

TEST(ElevationProtocol, FrameLengthsDecideWhatHappensBeforeAnythingIsRead)
{
    // Both sides of each limit are tried: 0 and 1, 3 and 4, kMaxFramePayload and one more. The
    // length is signed, so negative values are covered too.
    const struct
    {
        int32_t length;
        TFrameAction action;
    } cases[] = {
        {INT32_MIN, TFrameAction::HeaderOnly},
        {-1, TFrameAction::HeaderOnly},
        {0, TFrameAction::HeaderOnly},
        {1, TFrameAction::ReadAndDrop},
        {3, TFrameAction::ReadAndDrop},
        {4, TFrameAction::Process},
        {kMaxFramePayload, TFrameAction::Process},
        {kMaxFramePayload + 1, TFrameAction::Disconnect},
        {INT32_MAX, TFrameAction::Disconnect},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyFrame(c.length), c.action) << c.length;

    // Two paths of 32767 units that each take three bytes in UTF-8 still fit.
    TWorkerRequest longest;
    longest.code = wrFileCopy;
    // That makes 98301 bytes for each path and 196602 for both, besides their lengths and the
    // value.
    longest.path1.assign(3 * 32767, 'x');
    longest.path2 = longest.path1;
    const std::string frame = EncodeWorkerRequest(longest);
    uint8_t header[kFrameHeaderSize];
    std::memcpy(header, frame.data(), sizeof(header));
    const TFrameHeader decoded = DecodeFrameHeader(header);
    EXPECT_EQ(decoded.code, wrFileCopy);
    // The header's length counts the payload alone, not the header itself.
    EXPECT_EQ(decoded.length, static_cast<int32_t>(frame.size() - kFrameHeaderSize));
    EXPECT_EQ(ClassifyFrame(decoded.length), TFrameAction::Process);
}

TEST(ElevationProtocol, EveryRequestTravelsWithItsFields)
{
    // Which fields each code carries: paths, the 32-bit value, 64-bit numbers.
    const struct
    {
        int32_t code;
        int paths;
        bool value;
        int numbers;
    } layouts[] = {
        {wrStop, 0, false, 1},
        {wrFileOpen, 1, true, 0},
        {wrFileCreate, 1, true, 0},
        {wrDeleteFile, 1, false, 0},
        {wrRenameFile, 2, false, 0},
        {wrCreateDirectory, 1, false, 0},
        {wrRemoveDirectory, 1, false, 0},
        {wrCreateSymbolicLink, 2, true, 0},
        {wrCreateHardLink, 2, false, 0},
        {wrFileExists, 1, false, 0},
        {wrFileGetAttr, 1, true, 0},
        {wrFileSetAttr, 1, true, 0},
        {wrFileSetTime, 1, false, 3},
        {wrDirectoryExists, 1, false, 0},
        {wrFileSetReadOnly, 1, true, 0},
        {wrFileCopyAttr, 2, true, 0},
        {wrFindFirst, 1, true, 0},
        {wrFindNext, 0, false, 1},
        {wrFindClose, 0, false, 1},
        {wrFileCopy, 2, true, 0},
    };
    // The second path holds UTF-8 sequences of two, three and four bytes. With the empty one,
    // `path2` is still "2", so an empty first string must not disturb the field after it.
    for (const std::string path : {"", "C:\\a b\\\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"})
    {
        for (const auto& layout : layouts)
        {
            TWorkerRequest sent;
            sent.code = layout.code;
            sent.path1 = path;
            sent.path2 = path + "2";
            // All fields are filled whatever the code, so a field that the code does not carry
            // must come back as its default. For wrFindNext only the first number, 1, arrives;
            // both paths are empty and the value is 0.
            sent.value = -7;
            sent.numbers = {1, -2, INT64_MAX};
            TWorkerRequest expected;
            expected.code = layout.code;
            expected.path1 = layout.paths >= 1 ? sent.path1 : "";
            expected.path2 = layout.paths >= 2 ? sent.path2 : "";
            expected.value = layout.value ? sent.value : 0;
            for (int i = 0; i < layout.numbers; ++i)
                expected.numbers[i] = sent.numbers[i];

            TWorkerRequest received;
            ASSERT_TRUE(DecodeWorkerRequest(layout.code, Payload(EncodeWorkerRequest(sent)), received));
            EXPECT_EQ(received.path1, expected.path1) << layout.code;
            EXPECT_EQ(received.path2, expected.path2) << layout.code;
            EXPECT_EQ(received.value, expected.value) << layout.code;
            EXPECT_EQ(received.numbers, expected.numbers) << layout.code;
        }
    }
    TWorkerRequest unknown;
    // An unknown code gives false, whereas a known code with a short payload throws.
    EXPECT_FALSE(DecodeWorkerRequest(20, Bytes("abcd"), unknown));
    EXPECT_FALSE(DecodeWorkerRequest(-1, Bytes("abcd"), unknown));
}

TEST(ElevationProtocol, PayloadsShortOfTheirFieldsAreRefused)
{
    TValueWriter pastEnd;
    // The string claims 1000 bytes but only four follow.
    pastEnd.Int32(1000).Bytes(Bytes("abcd"));
    TValueWriter negative;
    negative.Int32(-5).Int32(0);
    TValueWriter missingSecond;
    missingSecond.String("C:\\a");
    TValueWriter missingValue;
    missingValue.String("C:\\a").String("C:\\b").Int32(0);
    // Cuts the last byte of the value, leaving three of its four.
    missingValue.Data().resize(missingValue.Data().size() - 1);
    const struct
    {
        int32_t code;
        std::string payload;
    } cases[] = {
        {wrFileExists, pastEnd.Data()},
        {wrFileExists, negative.Data()},
        {wrRenameFile, missingSecond.Data()},
        {wrFileCopy, missingValue.Data()},
        {wrFindNext, "1234"},
        {wrFileSetTime, missingSecond.Data()},
    };
    for (const auto& c : cases)
    {
        TWorkerRequest request;
        EXPECT_THROW(DecodeWorkerRequest(c.code, Bytes(c.payload), request), EWorkerProtocolError) << c.code;
    }
    // A registration of 4 bytes is short of its 8-byte process id.
    EXPECT_THROW(DecodeRegistration(Bytes("1234")), EWorkerProtocolError);
    // The explicit length keeps the zero bytes of the literal; the lowest byte comes first, so
    // 0x2A gives 42.
    EXPECT_EQ(DecodeRegistration(Bytes(std::string("\x2A\0\0\0\0\0\0\0", 8))), 42);
}

// Writes the 8-byte handle and then the entries, with no count between them, so the decoder has to
// find the end from the data.
std::string Batch(int64_t handle, const std::vector<TSearchEntry>& entries)
{
    TValueWriter writer;
    writer.Int64(handle);
    for (const TSearchEntry& entry : entries)
        EncodeSearchEntry(writer, entry);
    return writer.Data();
}

TEST(ElevationProtocol, SearchBatchesAreCheckedEntryByEntry)
{
    // The entries include an empty name, a negative number, one beyond 32 bits and a name outside
    // ASCII, which must all survive.
    const std::vector<TSearchEntry> entries{
        {1, 2, 3, 4, 0x10, "folder"}, {5, 6, 7, -1, 0x20, ""}, {8, 9, 10, 1LL << 40, 0x400, "ünï"}};
    const TSearchBatch batch = DecodeSearchBatch(Bytes(Batch(77, entries)));
    EXPECT_EQ(batch.handle, 77);
    EXPECT_EQ(batch.entries, entries);

    std::string cut = Batch(77, entries);
    // The last name is now one byte shorter than its stored length.
    cut.pop_back();
    std::string longName = Batch(77, {{0, 0, 0, 0, 0, "x"}});
    // Skips the 8 bytes of the handle and the 36 of the entry's numbers to reach the lowest byte
    // of the name's length; 100 is claimed where one byte remains.
    longName[8 + 36] = 100; // the name's length now points past the batch
    const std::vector<TSearchEntry> full(kMaxBatchEntries + 1, TSearchEntry{0, 0, 0, 0, 0, "n"});
    // Also refused are a handle without entries, one entry too many, one byte over the size limit
    // and half a handle.
    const std::string bad[] = {
        cut, longName, Batch(77, {}), Batch(77, full), std::string(kMaxBatchSize + 1, '\0'), "1234",
    };
    for (const std::string& bytes : bad)
        EXPECT_THROW(DecodeSearchBatch(Bytes(bytes)), EWorkerProtocolError) << bytes.size();
    // Dropping one entry from `full` leaves exactly kMaxBatchEntries, which is still accepted.
    EXPECT_EQ(DecodeSearchBatch(Bytes(Batch(1, {full.begin(), full.end() - 1}))).entries.size(), kMaxBatchEntries);
}

} // namespace
} // namespace filesources
