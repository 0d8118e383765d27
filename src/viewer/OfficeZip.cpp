/*
 * Reads single entries out of a zip archive and checks sizes and offsets against the file before
 * using them. Open takes the stream, finds the end record from the back of the file and loads the
 * central directory into m_entries, with an index by lower-case name. Find looks an entry up
 * there, and Read follows it to its local header, copies or inflates the data and hands them over
 * only when length and CRC match. Reading moves the position of the one shared stream, so calls
 * must not overlap.
 */
#include "viewer/OfficeZip.h"

#include "platform/rtl/AsciiCase.h"

#ifdef _WIN32
#include "foundation/FileStreamEx.h"
#endif

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace viewer
{
namespace
{

// Signatures are written as Get32 reads them, lowest byte first: the bytes 50 4B 03 04 in the file
// give 0x04034B50.
constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndRecordSize = 56;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagEncrypted = 1;
// Office archives hold a few dozen entries; a directory larger than this is no document of ours.
constexpr uint64_t kMaxCentralDirectorySize = 16 * 1024 * 1024;
// Deflate cannot expand data by more than about 1032 to 1: a larger declared size is a lie.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr size_t kInputChunk = 64 * 1024;

uint16_t Get16(const unsigned char* p) noexcept
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get32(const unsigned char* p) noexcept
{
    // Each byte is widened before the shift: a plain unsigned char would become a signed int,
    // which a high byte shifted by 24 can overflow.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Get64(const unsigned char* p) noexcept
{
    return static_cast<uint64_t>(Get32(p)) | static_cast<uint64_t>(Get32(p + 4)) << 32;
}

// Fills the sizes and offset that the 32-bit fields leave at their maximum from the ZIP64 extra
// field, in the order the format gives them. False when the field is missing or too short.
bool ApplyZip64Extra(const unsigned char* extra, size_t length, TZipEntry& entry, bool needUncompressed,
                     bool needCompressed, bool needOffset)
{
    if (!needUncompressed && !needCompressed && !needOffset)
        return true;
    for (size_t at = 0; at + 4 <= length;)
    {
        const uint16_t id = Get16(extra + at);
        const size_t size = Get16(extra + at + 2);
        // The size comes from the file, so a field that claims to reach past the extra data is
        // refused before it is read.
        if (at + 4 + size > length)
            return false;
        if (id == kZip64ExtraId)
        {
            const unsigned char* field = extra + at + 4;
            size_t left = size;
            auto take = [&](uint64_t& value)
            {
                if (left < 8)
                    return false;
                value = Get64(field);
                field += 8;
                left -= 8;
                return true;
            };
            // The chain runs from left to right and each take() moves on by 8 bytes, so values
            // that are not needed must not be taken. If only the offset is needed, it is the first
            // 8 bytes of the field, not the third value.
            return (!needUncompressed || take(entry.uncompressedSize)) &&
                   (!needCompressed || take(entry.compressedSize)) && (!needOffset || take(entry.localHeaderOffset));
        }
        at += 4 + size;
    }
    return false;
}

// Frees zlib's state on each way out of Read, early returns included. The flag keeps inflateEnd
// away from a stream that inflateInit2 did not set up.
struct InflateStream
{
    z_stream stream{};
    bool initialised = false;

    ~InflateStream()
    {
        if (initialised)
            inflateEnd(&stream);
    }
};

} // namespace

bool TZipReader::Open(const std::string& fileName)
{
    try
    {
        // Others may go on writing the file; what they change shows as a damaged entry.
#ifdef _WIN32
        return Open(std::make_unique<foundation::TFileStreamEx>(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone));
#else
        return Open(rtl::OpenFileStream(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone));
#endif
    }
    catch (const rtl::Exception&)
    {
        return false;
    }
}

bool TZipReader::Open(std::unique_ptr<rtl::TStream> stream)
{
    // Takes over the stream, which must not be null. Entries of an earlier archive go at once, and
    // pointers that Find gave out for them are no longer valid.
    m_stream = std::move(stream);
    m_entries.clear();
    m_index.clear();
    try
    {
        const int64_t size = m_stream->GetSize();
        if (size < 0)
            return false;
        m_fileSize = static_cast<uint64_t>(size);
        if (ReadCentralDirectory())
            return true;
    }
    catch (const rtl::Exception&)
    {
    }
    // The directory is filled record by record, so a failure halfway would otherwise leave the
    // entries read up to then.
    m_entries.clear();
    m_index.clear();
    return false;
}

bool TZipReader::ReadAt(uint64_t offset, void* buffer, size_t count)
{
    // Compared by subtraction, as offset + count could overflow with numbers taken from the file.
    if (offset > m_fileSize || count > m_fileSize - offset)
        return false;
    try
    {
        if (m_stream->Seek(static_cast<int64_t>(offset), rtl::SeekOrigin::Beginning) != static_cast<int64_t>(offset))
            return false;
        auto* bytes = static_cast<unsigned char*>(buffer);
        // A stream may give fewer bytes than asked for, so reading goes on until the count is met;
        // no bytes at all means that the file has become shorter.
        while (count > 0)
        {
            const size_t got = m_stream->Read(bytes, count);
            if (got == 0)
                return false;
            bytes += got;
            count -= got;
        }
        return true;
    }
    catch (const rtl::Exception&)
    {
        return false;
    }
}

bool TZipReader::ReadCentralDirectory()
{
    if (m_fileSize < kEndRecordSize)
        return false;
    // The end record is the last 22 bytes unless a comment of up to 65535 bytes follows it.
    const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(m_fileSize, kEndRecordSize + 0xFFFF));
    std::vector<unsigned char> tail(tailSize);
    const uint64_t tailStart = m_fileSize - tailSize;
    if (!ReadAt(tailStart, tail.data(), tailSize))
        return false;
    // One more than the first place to try, as the loop lowers it before use: with a tail of 100
    // bytes it starts at 79 and the first try is at 78. Going backwards finds the last record that
    // fits.
    size_t end = tailSize - kEndRecordSize + 1;
    const unsigned char* record = nullptr;
    while (end-- > 0)
    {
        const unsigned char* p = tail.data() + end;
        // The signature may turn up by chance within a comment, so the comment length that follows
        // must also fit in what is left of the file.
        if (Get32(p) == kEndSignature && end + kEndRecordSize + Get16(p + 20) <= tailSize)
        {
            record = p;
            break;
        }
    }
    if (!record)
        return false;
    const uint64_t endOffset = tailStart + end;
    uint64_t entryCount = Get16(record + 10);
    uint64_t directorySize = Get32(record + 12);
    uint64_t directoryOffset = Get32(record + 16);
    uint64_t directoryLimit = endOffset;
    if (Get16(record + 4) != 0 && Get16(record + 4) != 0xFFFF)
        return false; // split over several disks
    // A field at its maximum means that the real value is in the ZIP64 end record. The locator
    // that leads there stands directly before the ordinary end record.
    if (entryCount == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
    {
        unsigned char locator[kZip64LocatorSize];
        if (endOffset < kZip64LocatorSize || !ReadAt(endOffset - kZip64LocatorSize, locator, sizeof locator) ||
            Get32(locator) != kZip64LocatorSignature)
            return false;
        const uint64_t zip64EndOffset = Get64(locator + 8);
        unsigned char zip64End[kZip64EndRecordSize];
        // The ZIP64 record must lie whole before the locator. The first test keeps the subtraction
        // in the second from wrapping.
        if (zip64EndOffset > endOffset - kZip64LocatorSize ||
            endOffset - kZip64LocatorSize - zip64EndOffset < kZip64EndRecordSize ||
            !ReadAt(zip64EndOffset, zip64End, sizeof zip64End) || Get32(zip64End) != kZip64EndSignature)
            return false;
        entryCount = Get64(zip64End + 32);
        directorySize = Get64(zip64End + 40);
        directoryOffset = Get64(zip64End + 48);
        directoryLimit = zip64EndOffset;
    }
    // The directory must end before the record that describes it. An entry takes at least 46
    // bytes, so the last test also bounds the reserve below: a directory of 16 MiB allows at most
    // 364722 entries.
    if (directoryOffset > directoryLimit || directorySize > directoryLimit - directoryOffset ||
        directorySize > kMaxCentralDirectorySize || entryCount > directorySize / kCentralHeaderSize)
        return false;
    std::vector<unsigned char> directory(static_cast<size_t>(directorySize));
    if (!ReadAt(directoryOffset, directory.data(), directory.size()))
        return false;
    // Entry data must lie before the directory; Read holds headers and data to this bound.
    m_dataEnd = directoryOffset;
    m_entries.reserve(static_cast<size_t>(entryCount));
    for (size_t at = 0; m_entries.size() < entryCount;)
    {
        // at never passes the directory's size, because recordSize is checked before it is added,
        // so this subtraction cannot wrap.
        if (directory.size() - at < kCentralHeaderSize)
            return false;
        const unsigned char* p = directory.data() + at;
        if (Get32(p) != kCentralHeaderSignature)
            return false;
        const size_t nameLength = Get16(p + 28);
        const size_t extraLength = Get16(p + 30);
        const size_t commentLength = Get16(p + 32);
        const size_t recordSize = kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (directory.size() - at < recordSize)
            return false;
        TZipEntry entry;
        entry.flags = Get16(p + 8);
        entry.method = Get16(p + 10);
        entry.crc32 = Get32(p + 16);
        entry.compressedSize = Get32(p + 20);
        entry.uncompressedSize = Get32(p + 24);
        entry.localHeaderOffset = Get32(p + 42);
        entry.name.assign(reinterpret_cast<const char*>(p + kCentralHeaderSize), nameLength);
        if (!ApplyZip64Extra(p + kCentralHeaderSize + nameLength, extraLength, entry,
                             entry.uncompressedSize == 0xFFFFFFFF, entry.compressedSize == 0xFFFFFFFF,
                             entry.localHeaderOffset == 0xFFFFFFFF))
            return false;
        // The size of m_entries is the position that the entry is about to get. If two names
        // differ only in case or not at all, try_emplace keeps the first, and Find gives that one.
        m_index.try_emplace(rtl::AsciiLowerCase(entry.name), m_entries.size());
        m_entries.push_back(std::move(entry));
        at += recordSize;
    }
    return true;
}

const TZipEntry* TZipReader::Find(std::string_view name) const
{
    // Lowered in the same way as the names in the index. The pointer returned leads into m_entries
    // and holds until the next Open.
    const auto found = m_index.find(rtl::AsciiLowerCase(name));
    return found == m_index.end() ? nullptr : &m_entries[found->second];
}

bool TZipReader::Read(const TZipEntry& entry, std::string& data, uint64_t limit)
{
    // Emptied first and filled only at the very end, so a failed read leaves no partial data.
    data.clear();
    if (!m_stream || (entry.flags & kFlagEncrypted) != 0 || entry.uncompressedSize > limit)
        return false;
    // Done before memory is set aside for the declared size. An entry of 1032000 bytes packed into
    // 999 is refused, as 1032000 / 1032 = 1000 is more than 999. Stored data must have equal
    // sizes.
    if (entry.method == kMethodStored
            ? entry.compressedSize != entry.uncompressedSize
            : entry.method != kMethodDeflated || entry.uncompressedSize / kMaxDeflateRatio > entry.compressedSize)
        return false;
    // The local header's own sizes may be zero (a data descriptor follows the data): only its name and
    // extra lengths are taken, to find the data.
    unsigned char header[kLocalHeaderSize];
    if (entry.localHeaderOffset > m_dataEnd || m_dataEnd - entry.localHeaderOffset < kLocalHeaderSize ||
        !ReadAt(entry.localHeaderOffset, header, sizeof header) || Get32(header) != kLocalHeaderSignature)
        return false;
    // The lengths are taken from the local header because its extra field may differ in length
    // from the one in the central directory.
    const uint64_t dataOffset = entry.localHeaderOffset + kLocalHeaderSize + Get16(header + 26) + Get16(header + 28);
    if (dataOffset > m_dataEnd || entry.compressedSize > m_dataEnd - dataOffset)
        return false;

    const size_t size = static_cast<size_t>(entry.uncompressedSize);
    std::string bytes(size, '\0');
    if (entry.method == kMethodStored)
    {
        if (!ReadAt(dataOffset, bytes.data(), size))
            return false;
    }
    else
    {
        InflateStream inflater;
        // Negative window bits ask zlib for raw deflate data, as zip entries have neither the zlib
        // header nor its checksum.
        if (inflateInit2(&inflater.stream, -MAX_WBITS) != Z_OK)
            return false;
        inflater.initialised = true;
        // One byte beyond the declared size shows an entry that inflates to more than it says.
        unsigned char overflow = 0;
        z_stream& z = inflater.stream;
        z.next_out = reinterpret_cast<Bytef*>(bytes.data());
        uint64_t outputLeft = size;
        bool overflowUsed = false;
        std::vector<unsigned char> input(static_cast<size_t>(std::min<uint64_t>(kInputChunk, entry.compressedSize)));
        uint64_t inputOffset = dataOffset;
        uint64_t inputLeft = entry.compressedSize;
        int result = Z_OK;
        while (result != Z_STREAM_END)
        {
            if (z.avail_in == 0)
            {
                if (inputLeft == 0)
                    return false; // the data end before the deflate stream does
                const size_t chunk = static_cast<size_t>(std::min<uint64_t>(input.size(), inputLeft));
                if (!ReadAt(inputOffset, input.data(), chunk))
                    return false;
                inputOffset += chunk;
                inputLeft -= chunk;
                z.next_in = input.data();
                z.avail_in = static_cast<uInt>(chunk);
            }
            if (z.avail_out == 0)
            {
                // The declared size is used up but the stream has not ended. It may just have its
                // end mark left to read, so it gets the one spare byte once; needing more room
                // after that means failure. An entry of size 0 comes here at once.
                if (outputLeft == 0)
                {
                    if (overflowUsed)
                        return false;
                    overflowUsed = true;
                    z.next_out = &overflow;
                    z.avail_out = 1;
                }
                else
                {
                    // avail_out is narrower than a 64-bit size, so the room is handed out in
                    // pieces of at most 1 GiB. next_out needs no change, as inflate moves it along
                    // the same buffer.
                    const uInt piece = static_cast<uInt>(std::min<uint64_t>(outputLeft, 1u << 30));
                    z.avail_out = piece;
                    outputLeft -= piece;
                }
            }
            result = inflate(&z, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return false;
            // Z_BUF_ERROR says that no progress was possible. With one side empty the next round
            // refills it, but with input and room both there the loop would turn forever.
            if (result == Z_BUF_ERROR && z.avail_in != 0 && z.avail_out != 0)
                return false;
        }
        // A full spare byte means that the entry gave more than it declared; the check of
        // total_out then catches one that gave less.
        if (overflowUsed && z.avail_out == 0)
            return false;
        if (z.total_out != size)
            return false;
    }
    // crc32_z takes the length as a size_t, so the data can be checked in one call. This covers
    // stored entries as well as inflated ones.
    if (static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), size)) != entry.crc32)
        return false;
    data = std::move(bytes);
    return true;
}

} // namespace viewer
