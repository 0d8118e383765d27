/*
 * Pulls camera values out of a JPEG held in memory. LoadFromFile fetches the head of the file and
 * passes it to LoadFromBytes, which copies it and runs Parse over the copy. Parse walks the JPEG
 * segments to the EXIF block, then reads its first directory and the second one that may be named
 * there. The read methods share one cursor, m_position, and throw EndOfData when the bytes run
 * out. The byte order must be set before Read16, Read32 or ReadEntry is used.
 */
#include "filesources/plugins/ExifReader.h"

#include "filesources/plugins/DetectStr.h"

#include <algorithm>
#include <cstring>

namespace filesources
{

namespace
{

constexpr uint16_t kTagWidth = 256;
constexpr uint16_t kTagHeight = 257;
constexpr uint16_t kTagMaker = 271;
constexpr uint16_t kTagModel = 272;
constexpr uint16_t kTagOrientation = 274;
constexpr uint16_t kTagExifDirectory = 34665;
constexpr uint16_t kTagDateTimeOriginal = 36867;
constexpr uint16_t kTagPixelWidth = 40962;
constexpr uint16_t kTagPixelHeight = 40963;

// False when a character is no digit or lies past the end of the text, so callers need no length
// check. With "2024:05", first 5 and count 2, value goes 0, 0, 5.
bool Digits(const std::string& text, size_t first, size_t count, int& value)
{
    value = 0;
    for (size_t i = first; i < first + count; ++i)
    {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

bool TExifReader::LoadFromFile(const std::string& fileName)
{
    // Needed here as well as in LoadFromBytes: an unreadable file returns before that call and
    // must not leave the previous file's values.
    Clear();
    std::vector<uint8_t> bytes(kMaxLoadedBytes);
    const int32_t count = ReadDetectFileHead(fileName, bytes.data(), static_cast<int32_t>(bytes.size()));
    if (count <= 0)
        return false;
    return LoadFromBytes(bytes.data(), static_cast<size_t>(count));
}

bool TExifReader::LoadFromBytes(const uint8_t* data, size_t size)
{
    Clear();
    m_bytes.assign(data, data + std::min(size, kMaxLoadedBytes));
    try
    {
        return Parse();
    }
    catch (const EndOfData&)
    {
        return false;
    }
}

void TExifReader::Clear() noexcept
{
    m_bytes.clear();
    m_position = 0;
    m_headerPosition = 0;
    m_bigEndian = false;
    m_maker.clear();
    m_model.clear();
    m_width = 0;
    m_height = 0;
    m_orientation = 0;
    m_dateTimeOriginal = 0;
}

uint8_t TExifReader::ReadByte()
{
    if (m_position >= m_bytes.size())
        throw EndOfData();
    return m_bytes[m_position++];
}

uint16_t TExifReader::ReadBigEndian16()
{
    const uint16_t high = ReadByte();
    return static_cast<uint16_t>((high << 8) | ReadByte());
}

// Bytes 01 02 give 0x0102 in big-endian order, else 0x0201. Separate statements fix the order of
// the two reads, which C++ leaves open within one such expression.
uint16_t TExifReader::Read16()
{
    const uint16_t first = ReadByte();
    const uint16_t second = ReadByte();
    return m_bigEndian ? static_cast<uint16_t>((first << 8) | second) : static_cast<uint16_t>((second << 8) | first);
}

uint32_t TExifReader::Read32()
{
    const uint32_t first = Read16();
    const uint32_t second = Read16();
    return m_bigEndian ? (first << 16) | second : (second << 16) | first;
}

// A position equal to the size is accepted; the next read then throws. The 64-bit parameter keeps
// a header position plus a 32-bit offset from wrapping before the comparison.
void TExifReader::Seek(uint64_t position)
{
    if (position > m_bytes.size())
        throw EndOfData();
    m_position = static_cast<size_t>(position);
}

// Consumes the 12 bytes of a directory entry: tag, type, count and four raw bytes. These hold the
// value itself or, for longer data, its offset, so they are kept both raw and decoded.
TExifReader::Entry TExifReader::ReadEntry()
{
    Entry entry;
    entry.tag = Read16();
    entry.type = Read16();
    entry.count = Read32();
    if (m_position + 4 > m_bytes.size())
        throw EndOfData();
    std::memcpy(entry.raw, m_bytes.data() + m_position, 4);
    const bool big = m_bigEndian;
    switch (entry.type)
    {
    case 1:
    case 6:
        entry.value = entry.raw[0];
        break;
    case 3:
    case 8:
        // A 16-bit value fills the first two of the four bytes. Big-endian 00 06 00 00 thus gives
        // 6; read as 32 bits it would be 393216.
        entry.value = big ? (entry.raw[0] << 8) | entry.raw[1] : (entry.raw[1] << 8) | entry.raw[0];
        break;
    default:
        entry.value = big ? (uint32_t{entry.raw[0]} << 24) | (uint32_t{entry.raw[1]} << 16) |
                                (uint32_t{entry.raw[2]} << 8) | entry.raw[3]
                          : (uint32_t{entry.raw[3]} << 24) | (uint32_t{entry.raw[2]} << 16) |
                                (uint32_t{entry.raw[1]} << 8) | entry.raw[0];
        break;
    }
    m_position += 4;
    return entry;
}

// Up to four characters sit in the entry itself; longer text lies at an offset from the header
// position. m_position is not moved, so the caller's walk through the directory goes on
// undisturbed.
std::string TExifReader::EntryText(const Entry& entry)
{
    std::string text;
    if (entry.count > 4)
    {
        const uint64_t start = uint64_t{m_headerPosition} + entry.value;
        if (start + entry.count > m_bytes.size())
            throw EndOfData();
        text.assign(reinterpret_cast<const char*>(m_bytes.data() + start), entry.count);
    }
    else
        text.assign(reinterpret_cast<const char*>(entry.raw), 4);
    if (const size_t nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return text;
}

// Expects the form "2024:05:17 10:20:30", with numbers starting at 0, 5, 8, 11, 14 and 17; the
// separators are not compared. A blank or impossible date throws EndOfData, which ends Parse's
// reading and leaves the date at 0.
void TExifReader::SetDateTaken(const std::string& text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    rtl::TDateTime date = 0;
    rtl::TDateTime time = 0;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second) ||
        !rtl::TryEncodeDate(year, month, day, date) || !rtl::TryEncodeTime(hour, minute, second, 0, time))
        throw EndOfData();
    m_dateTimeOriginal = date + time;
}

bool TExifReader::Parse()
{
    if (m_bytes.size() < 2 || m_bytes[0] != 0xFF || m_bytes[1] != 0xD8)
        return false;
    m_position = 2;
    for (;;)
    {
        while (ReadByte() != 0xFF)
        {
        }
        uint8_t marker = ReadByte();
        // Fill bytes before a marker.
        while (marker == 0xFF)
            marker = ReadByte();
        if (marker == 0xD9)
            return false;
        if (marker == 0xE1)
            break;
        const uint16_t length = ReadBigEndian16();
        // A length that does not cover itself would walk back into the same segment.
        if (length < 2)
            return false;
        // The length counts its own two bytes, which are already read: for 16, another 14 are
        // skipped.
        Seek(uint64_t{m_position} + length - 2);
    }
    ReadBigEndian16();
    static constexpr uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    for (const uint8_t expected : kExif)
        if (ReadByte() != expected)
            return false;
    // Offsets in the block count from here. If APP1 comes right after the two start bytes this is
    // 12, and a directory offset of 8 leads to byte 20.
    m_headerPosition = m_position;
    const uint8_t first = ReadByte();
    const uint8_t second = ReadByte();
    if (first == 'I' && second == 'I')
        m_bigEndian = false;
    else if (first == 'M' && second == 'M')
        m_bigEndian = true;
    else
        return false;
    if (Read16() != 42)
        return false;
    Seek(uint64_t{m_headerPosition} + Read32());

    const uint16_t entryCount = Read16();
    // Followed only after the loop, since a jump during it would lose the place in the first
    // directory.
    uint32_t exifOffset = 0;
    // The values read before a damaged entry remain.
    try
    {
        for (uint16_t i = 0; i < entryCount; ++i)
        {
            const Entry entry = ReadEntry();
            switch (entry.tag)
            {
            case kTagWidth:
                m_width = entry.value;
                break;
            case kTagHeight:
                m_height = entry.value;
                break;
            case kTagOrientation:
                m_orientation = static_cast<uint16_t>(entry.value);
                break;
            case kTagMaker:
                m_maker = EntryText(entry);
                break;
            case kTagModel:
                m_model = EntryText(entry);
                break;
            case kTagExifDirectory:
                exifOffset = entry.value;
                break;
            default:
                break;
            }
        }
        if (exifOffset > 0)
        {
            Seek(uint64_t{m_headerPosition} + exifOffset);
            const uint16_t exifCount = Read16();
            for (uint16_t i = 0; i < exifCount; ++i)
            {
                const Entry entry = ReadEntry();
                if (entry.tag == kTagDateTimeOriginal)
                    SetDateTaken(EntryText(entry));
                else if (entry.tag == kTagPixelWidth && m_width == 0)
                    m_width = entry.value;
                else if (entry.tag == kTagPixelHeight && m_height == 0)
                    m_height = entry.value;
            }
        }
    }
    catch (const EndOfData&)
    {
    }
    return entryCount != 0;
}

} // namespace filesources
