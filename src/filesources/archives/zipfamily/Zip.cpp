/*
 * Lists, unpacks and writes ZIP archives. ReadZipDirectory finds the end record, reads the central
 * directory whole and checks its entries against their local headers and each other; Extract takes
 * such an entry and runs its packed bytes through decryption, decoding and the size and CRC checks
 * into a sink. TZipExtractor carries its buffers and the last password from entry to entry.
 * TZipWriter only appends: a file's sizes follow its data in a descriptor, m_entries collects what
 * the directory needs, and Finish, called last, writes it out.
 */
#include "filesources/archives/zipfamily/Zip.h"

#include "filesources/archives/zipfamily/ZipCrypto.h"
#include "foundation/CodePages.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace zipfamily
{

namespace
{

// Signatures are stored little-endian like all numbers here, so each of them begins with the bytes
// 50 4B, "PK".
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagStrongEncryption = 0x0040;
// Stands in the method field of an AES entry; the method that packed the data is in the AES extra
// field.
constexpr uint16_t kMethodAes = 99;
constexpr uint16_t kFlagDescriptor = 0x0008;
constexpr uint16_t kFlagUtf8 = 0x0800;
// The end record without its comment, which can add up to 65535 bytes.
constexpr size_t kEndSize = 22;
constexpr size_t kBufferSize = 256 * 1024;

// Numbers are put together byte by byte, so neither alignment nor the host's byte order matters.
// The length is not checked here: callers make sure that the bytes exist.
uint16_t Get16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Get64(const unsigned char* p)
{
    return Get32(p) | (static_cast<uint64_t>(Get32(p + 4)) << 32);
}

void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
void Put64(std::string& out, uint64_t value)
{
    Put32(out, static_cast<uint32_t>(value));
    Put32(out, static_cast<uint32_t>(value >> 32));
}

[[noreturn]] void Damaged(const std::string& what)
{
    throw EArchiveError(kErrBadData, what);
}

// The lead byte gives the length, and the bytes after it must have the form 10xxxxxx. 0xC3 0xA9
// passes as one character; a lone 0xE9, as in a Latin-1 name, announces three bytes and fails when
// ordinary letters follow.
bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += length;
    }
    return true;
}

// Names without the UTF-8 flag are in the DOS code page of the archive's maker; but Unix makers
// (Info-ZIP among them) write their names as they are, which is UTF-8 today.
std::string NameText(const std::string& raw, uint16_t flags, uint16_t madeBy)
{
    if ((flags & kFlagUtf8) != 0)
        return raw;
    // ASCII reads the same in either encoding. Otherwise the high byte of madeBy names the maker's
    // system: 3 is Unix, whose bytes are kept if they form UTF-8, and the rest is converted from
    // code page 437.
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || ((madeBy >> 8) == 3 && IsValidUtf8(raw)))
        return raw;
    if (const foundation::SingleByteCodePage* dos = foundation::FindSingleByteCodePage(437))
        return foundation::SingleByteToUtf8(*dos, raw);
    return raw;
}

// Points into the directory buffer without owning it, so it is valid only as long as that buffer.
struct Extra
{
    const unsigned char* data;
    size_t size;
};

// The Zip64 extra field fills in the fields the fixed header marks as too large, in this order.
void ReadZip64(Extra extra, TEntry& entry, bool sizeFull, bool packedFull, bool offsetFull)
{
    size_t at = 0;
    while (at + 4 <= extra.size)
    {
        const uint16_t id = Get16(extra.data + at);
        const uint16_t length = Get16(extra.data + at + 2);
        if (at + 4 + length > extra.size)
            return;
        if (id == 0x0001)
        {
            // The record holds only the values that are marked, so their positions shift: if the
            // offset alone is marked, the first 8 bytes are the offset. Taking an unmarked value
            // would misread those after it.
            const unsigned char* p = extra.data + at + 4;
            size_t left = length;
            const auto take = [&](uint64_t& field)
            {
                if (left < 8)
                    Damaged("A Zip64 field is cut short");
                field = Get64(p);
                p += 8;
                left -= 8;
            };
            if (sizeFull)
                take(entry.size);
            if (packedFull)
                take(entry.packedSize);
            if (offsetFull)
                take(entry.localHeaderOffset);
            return;
        }
        at += 4 + static_cast<size_t>(length);
    }
    // Without a marked value the field is not needed; with one, the real number stands nowhere
    // else.
    if (sizeFull || packedFull || offsetFull)
        Damaged("A Zip64 field is missing");
}

// Info-ZIP's field with the UTF-8 form of a name that is stored in another encoding; used only when
// it belongs to this very name (its CRC).
bool UnicodePathOf(Extra extra, const std::string& raw, std::string& name)
{
    size_t at = 0;
    while (at + 4 <= extra.size)
    {
        const uint16_t id = Get16(extra.data + at);
        const uint16_t length = Get16(extra.data + at + 2);
        if (at + 4 + length > extra.size)
            return false;
        // The data is a version byte, the CRC-32 of the raw name and then the UTF-8 name, hence
        // the 5 taken off the length. If a tool renames the entry but leaves this field alone, the
        // CRC no longer matches and the raw name is used.
        if (id == 0x7075 && length >= 5 && extra.data[at + 4] == 1)
        {
            const uint32_t crc = Get32(extra.data + at + 5);
            if (crc == static_cast<uint32_t>(
                           ::crc32(0, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size()))))
            {
                name.assign(reinterpret_cast<const char*>(extra.data + at + 9), length - 5u);
                return IsValidUtf8(name);
            }
        }
        at += 4 + static_cast<size_t>(length);
    }
    return false;
}

// The high byte of madeBy decides how `external` is read. Unix keeps the mode in the upper 16
// bits: 0100444 lacks the bit 0200 (0x80) and becomes read-only, while 0100644 gives no attribute.
uint32_t AttributesOf(uint16_t madeBy, uint32_t external, bool directory)
{
    const unsigned host = madeBy >> 8;
    uint32_t attributes = 0;
    if (host == 0 || host == 10 || host == 11 || host == 14) // DOS, NTFS, VFAT and Windows keep theirs
        attributes = external & 0x37;
    else if (host == 3 && ((external >> 16) & 0x80) == 0) // Unix: no owner write bit, read-only
        attributes = 0x01;
    // The caller's verdict, taken from the name's trailing slash, overrides the maker's own folder
    // bit in both directions.
    if (directory)
        attributes |= 0x10;
    else
        attributes &= ~0x10u;
    return attributes;
}

// endOffset is the position of the end record, or of the Zip64 end record when that one is used.
// The directory has to end there at the latest.
struct EndRecord
{
    uint64_t entries;
    uint64_t directorySize;
    uint64_t directoryOffset;
    uint64_t endOffset;
};

EndRecord FindEnd(TByteSource& source)
{
    const uint64_t size = source.Size();
    if (size < kEndSize)
        throw EArchiveError(kErrUnknownFormat, "Too short for a ZIP archive");
    // The record is 22 bytes plus a comment, so it starts within the last 65557 bytes. The search
    // runs backwards through them, and the last record that fits wins.
    const size_t window = static_cast<size_t>(std::min<uint64_t>(size, kEndSize + 0xFFFF));
    std::vector<unsigned char> tail(window);
    source.ReadAt(size - window, tail.data(), window);
    for (size_t at = window - kEndSize + 1; at-- > 0;)
    {
        const unsigned char* p = tail.data() + at;
        // The announced comment must fit into what follows, which weeds out a chance signature
        // inside a comment or packed data.
        if (Get32(p) != kEndSignature || at + kEndSize + Get16(p + 20) > window)
            continue;
        EndRecord end{Get16(p + 10), Get32(p + 12), Get32(p + 16), size - window + at};
        // All ones in one of these fields point to the Zip64 record, found through the 20-byte
        // locator right before the end record. Without the locator's signature the plain values
        // stand, since an archive may hold exactly 65535 entries.
        if (end.entries == 0xFFFF || end.directorySize == 0xFFFFFFFF || end.directoryOffset == 0xFFFFFFFF)
        {
            if (end.endOffset < 20)
                Damaged("The Zip64 locator is missing");
            unsigned char locator[20];
            source.ReadAt(end.endOffset - 20, locator, sizeof locator);
            if (Get32(locator) == kZip64LocatorSignature)
            {
                const uint64_t offset = Get64(locator + 8);
                unsigned char record[56];
                source.ReadAt(offset, record, sizeof record);
                if (Get32(record) != kZip64EndSignature)
                    Damaged("The Zip64 end record is damaged");
                end.entries = Get64(record + 32);
                end.directorySize = Get64(record + 40);
                end.directoryOffset = Get64(record + 48);
                end.endOffset = offset;
            }
        }
        // Written as a subtraction because adding two huge 64-bit values could wrap around and
        // pass. ReadZipDirectory relies on this bound when it allocates directorySize bytes.
        if (end.directoryOffset > end.endOffset || end.directorySize > end.endOffset - end.directoryOffset)
            Damaged("The central directory lies outside the archive");
        return end;
    }
    throw EArchiveError(kErrUnknownFormat, "No ZIP end record");
}

} // namespace

// Goes by the end record at the tail, not by the first bytes. An EArchiveError on the way there,
// for damage too, means no.
bool LooksLikeZip(TByteSource& source)
{
    try
    {
        FindEnd(source);
        return true;
    }
    catch (const EArchiveError&)
    {
        return false;
    }
}

namespace
{

// An extra field's data by its id, or null.
const unsigned char* FindExtra(Extra extra, uint16_t wanted, size_t& length)
{
    size_t at = 0;
    while (at + 4 <= extra.size)
    {
        const uint16_t id = Get16(extra.data + at);
        const uint16_t size = Get16(extra.data + at + 2);
        if (at + 4 + size > extra.size)
            return nullptr;
        if (id == wanted)
        {
            length = size;
            return extra.data + at + 4;
        }
        at += 4 + static_cast<size_t>(size);
    }
    return nullptr;
}

// Info-ZIP's extended time field: the central copy holds the modification time alone, in Unix seconds.
void ReadExtendedTime(Extra extra, TEntry& entry)
{
    size_t length = 0;
    const unsigned char* p = FindExtra(extra, 0x5455, length);
    // Bit 0 of the flags byte says that a modification time follows. It is read as signed, so
    // 0xFFFFFFFF is one second before 1970. Without it the entry's fileTime is left alone.
    if (p == nullptr || length < 5 || (p[0] & 1) == 0)
        return;
    const auto unixTime = static_cast<int32_t>(Get32(p + 1));
    entry.fileTime = UnixTimeToFileTime(unixTime);
}

// WinZip's AES field: the key length and the method under the encryption.
void ReadAesField(Extra extra, TEntry& entry)
{
    size_t length = 0;
    const unsigned char* p = FindExtra(extra, 0x9901, length);
    // entry.method stays 99 to mark the entry as AES, and Extract decodes with aesMethod instead.
    // An AES entry cannot be opened without this field, so its absence is damage.
    if (entry.method != kMethodAes)
        return;
    if (p == nullptr || length < 7 || p[2] != 'A' || p[3] != 'E')
        Damaged("The AES field of \"" + entry.name + "\" is missing");
    entry.aesVersion = Get16(p);
    entry.aesStrength = p[4];
    entry.aesMethod = Get16(p + 5);
}

} // namespace

namespace
{

// Reads through a window of the archive: the local headers lie one after the other, and one read for
// hundreds of them keeps an archive of many small entries from costing a system call each.
class TWindowReader
{
public:
    explicit TWindowReader(TByteSource& source)
        : m_source(source)
    {
    }
    void ReadAt(uint64_t offset, void* buffer, size_t count)
    {
        // A range wholly inside the window is copied from it; otherwise the window is refilled
        // from `offset` on, which suits headers visited in ascending order. The first comparison
        // keeps the unsigned subtractions after it from wrapping.
        if (offset < m_start || offset - m_start > m_window.size() || count > m_window.size() - (offset - m_start))
        {
            // A local header with a name of 65535 bytes takes 65565, more than the window's 65536.
            // Such a read goes straight to the source and leaves the window as it is.
            if (count > kWindow)
            {
                m_source.ReadAt(offset, buffer, count);
                return;
            }
            // Near the end the window shrinks to what the source still has, and to nothing for an
            // offset beyond it, so the size test below catches both cases.
            m_window.resize(
                static_cast<size_t>(std::min<uint64_t>(kWindow, m_source.Size() - std::min(offset, m_source.Size()))));
            if (m_window.size() < count)
                throw EArchiveError(kErrRead, "The archive ends early");
            m_source.ReadAt(offset, m_window.data(), m_window.size());
            m_start = offset;
        }
        std::memcpy(buffer, m_window.data() + (offset - m_start), count);
    }

private:
    static constexpr size_t kWindow = 64 * 1024;
    TByteSource& m_source;
    std::vector<unsigned char> m_window;
    uint64_t m_start = 0;
};

} // namespace

// One bad entry raises for the whole archive. An entry whose name TakeEntryName refuses goes
// through the same checks but is not returned.
std::vector<TEntry> ReadZipDirectory(TByteSource& source)
{
    const EndRecord end = FindEnd(source);
    // The directory is read whole: its size is checked against the archive above.
    std::vector<unsigned char> directory(static_cast<size_t>(end.directorySize));
    source.ReadAt(end.directoryOffset, directory.data(), directory.size());
    std::vector<TEntry> entries;
    // The count comes from the archive and can be any 64-bit number. An entry takes at least 46
    // bytes, so the directory's size caps the reservation.
    entries.reserve(static_cast<size_t>(std::min<uint64_t>(end.entries, directory.size() / 46)));
    // Where each entry lies, local header to the end of its data: no two may overlap, or a small
    // archive could unpack the same bytes again and again.
    struct Span
    {
        uint64_t start;
        uint64_t end;
        size_t central; // where its directory entry is, for the name
    };
    std::vector<Span> spans;
    spans.reserve(entries.capacity());
    std::vector<unsigned char> local;
    TWindowReader headers(source);
    uint64_t counted = 0;
    size_t at = 0;
    while (at + 46 <= directory.size() && Get32(directory.data() + at) == kCentralSignature)
    {
        const unsigned char* p = directory.data() + at;
        const size_t nameLength = Get16(p + 28);
        const size_t extraLength = Get16(p + 30);
        const size_t commentLength = Get16(p + 32);
        if (at + 46 + nameLength + extraLength + commentLength > directory.size())
            Damaged("A central directory entry is cut short");
        ++counted;
        const size_t central = at;
        at += 46 + nameLength + extraLength + commentLength;
        TEntry entry;
        entry.flags = Get16(p + 8);
        entry.method = Get16(p + 10);
        // The file stores the time before the date. Here the date goes into the upper half, which
        // leaves the time's high byte at bits 8 to 15, where OpenCipher looks for it.
        entry.dosTime = (static_cast<uint32_t>(Get16(p + 14)) << 16) | Get16(p + 12);
        entry.crc = Get32(p + 16);
        entry.packedSize = Get32(p + 20);
        entry.size = Get32(p + 24);
        entry.localHeaderOffset = Get32(p + 42);
        const std::string raw(reinterpret_cast<const char*>(p + 46), nameLength);
        const Extra extra{p + 46 + nameLength, extraLength};
        ReadZip64(extra, entry, entry.size == 0xFFFFFFFF, entry.packedSize == 0xFFFFFFFF,
                  entry.localHeaderOffset == 0xFFFFFFFF);
        std::string name;
        if (!UnicodePathOf(extra, raw, name))
            name = NameText(raw, entry.flags, Get16(p + 4));
        entry.directory = !name.empty() && (name.back() == '/' || name.back() == '\\');
        entry.attributes = AttributesOf(Get16(p + 4), Get32(p + 38), entry.directory);
        entry.directory = (entry.attributes & 0x10) != 0;
        const bool listed = TakeEntryName(name, entry);
        // The refused name is still needed for the error messages below.
        if (!listed)
            entry.name = name;
        ReadExtendedTime(extra, entry);
        ReadAesField(extra, entry);
        // Must come before the additions below: an offset from a Zip64 field may lie near 2^64,
        // where adding 30 would wrap.
        if (entry.localHeaderOffset >= end.endOffset)
            Damaged("The entry \"" + entry.name + "\" lies outside the archive");

        // The local header with the name it should hold, in one read.
        if (entry.localHeaderOffset + 30 + nameLength > end.endOffset)
            Damaged("The local header of \"" + entry.name + "\" is cut short");
        local.resize(30 + nameLength);
        headers.ReadAt(entry.localHeaderOffset, local.data(), local.size());
        if (Get32(local.data()) != kLocalSignature)
            Damaged("The local header of \"" + entry.name + "\" is damaged");
        // The raw bytes are compared, not the converted name, because both headers hold the name
        // as its maker encoded it.
        if (Get16(local.data() + 26) != nameLength || std::memcmp(local.data() + 30, raw.data(), nameLength) != 0)
            Damaged("The local header of \"" + entry.name + "\" names another entry");
        // The local extra field may differ in length from the central one, so only the local
        // header tells where the data begins.
        entry.dataOffset = entry.localHeaderOffset + 30 + nameLength + Get16(local.data() + 28);
        if (entry.dataOffset > end.directoryOffset || entry.packedSize > end.directoryOffset - entry.dataOffset)
            Damaged("The data of \"" + entry.name + "\" lies outside the archive");
        spans.push_back({entry.localHeaderOffset, entry.dataOffset + entry.packedSize, central});
        if (listed)
            entries.push_back(std::move(entry));
    }
    // Writers without Zip64 store the count modulo 65536: 70000 entries appear as 4464, which
    // passes because the low 16 bits agree.
    if (counted != end.entries && (end.entries & 0xFFFF) != (counted & 0xFFFF))
        Damaged("The central directory holds fewer entries than it says");
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    const auto nameAt = [&](size_t central)
    { return std::string(reinterpret_cast<const char*>(&directory[central + 46]), Get16(&directory[central + 28])); };
    // After sorting by start, an overlap anywhere also shows between two neighbours, so one pass
    // is enough. Two directory entries sharing a local header are caught as well, since a span is
    // at least 30 bytes long.
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].start < spans[i - 1].end)
            Damaged("The entries \"" + nameAt(spans[i - 1].central) + "\" and \"" + nameAt(spans[i].central) +
                    "\" overlap");
    return entries;
}

namespace
{

// The packed bytes of one entry as a stream, decrypted when a cipher is given.
class TRangeStream : public TInputStream
{
public:
    TRangeStream(TByteSource& source, uint64_t offset, uint64_t size)
        : m_source(source)
        , m_offset(offset)
        , m_left(size)
    {
    }
    size_t Read(void* buffer, size_t count) override
    {
        const size_t length = static_cast<size_t>(std::min<uint64_t>(count, m_left));
        if (length == 0)
            return 0; // an empty entry costs no read
        m_source.ReadAt(m_offset, buffer, length);
        m_offset += length;
        m_left -= length;
        auto* bytes = static_cast<unsigned char*>(buffer);
        if (m_traditional != nullptr)
            m_traditional->Decrypt(bytes, length);
        if (m_aes != nullptr)
        {
            // The authentication code covers the encrypted bytes, so they are fed to it before
            // being decrypted in place. Cipher and code both depend on what went before, so the
            // bytes have to pass through once and in order.
            m_aes->Authenticate(bytes, length);
            m_aes->Crypt(bytes, length);
        }
        return length;
    }
    // Both stay null for a plain entry. The stream does not own them: whoever sets them keeps them
    // alive while it is read.
    TTraditionalCipher* m_traditional = nullptr;
    TWinZipAes* m_aes = nullptr;

private:
    TByteSource& m_source;
    uint64_t m_offset;
    uint64_t m_left;
};

// Whether a traditionally encrypted entry decodes with the cipher (a copy, past the entry's header).
// The header's one check byte lets one wrong password in 256 through, and its bytes then come out as
// garbage: a deflated entry is decoded up to its first kCheckedSize bytes, where garbage almost always
// breaks the stream; one that ends within them, and a stored entry of that size, must match its CRC too.
// A longer stored entry has nothing to check before its end.
bool DecodesWith(TByteSource& source, const TEntry& entry, uint64_t offset, uint64_t packedSize,
                 TTraditionalCipher cipher, unsigned char* input, unsigned char* output)
{
    constexpr uint64_t kCheckedSize = 64 * 1024;
    // Methods other than stored and deflated are accepted on the check byte alone.
    if ((entry.method != 0 && entry.method != 8) || (entry.method == 0 && entry.size > kCheckedSize))
        return true;
    TRangeStream packed(source, offset, packedSize);
    packed.m_traditional = &cipher;
    uLong crc = ::crc32(0, nullptr, 0);
    uint64_t decoded = 0;
    if (entry.method == 0)
    {
        while (const size_t got = packed.Read(input, kBufferSize))
        {
            crc = ::crc32_z(crc, input, got);
            decoded += got;
        }
        return decoded == entry.size && static_cast<uint32_t>(crc) == entry.crc;
    }
    // The negative window size makes zlib expect raw deflate data; ZIP stores it without zlib's
    // header and trailer.
    z_stream stream{};
    if (::inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return true; // the extraction itself says it has no memory
    int status = Z_OK;
    bool sound = true;
    // One call may produce up to 256 KiB, so the limit takes effect after the call that passes it.
    while (sound && status != Z_STREAM_END && decoded <= kCheckedSize)
    {
        if (stream.avail_in == 0)
        {
            const size_t count = packed.Read(input, kBufferSize);
            if (count == 0)
            {
                sound = false;
                break;
            }
            stream.next_in = input;
            stream.avail_in = static_cast<uInt>(count);
        }
        stream.next_out = output;
        stream.avail_out = static_cast<uInt>(kBufferSize);
        status = ::inflate(&stream, Z_NO_FLUSH);
        const size_t got = kBufferSize - stream.avail_out;
        crc = ::crc32_z(crc, output, got);
        decoded += got;
        sound = (status == Z_OK || status == Z_STREAM_END) && decoded <= entry.size;
    }
    ::inflateEnd(&stream);
    // Only a stream that reached its end has a complete CRC. One stopped at the limit is judged by
    // having decoded so far.
    if (sound && status == Z_STREAM_END)
        sound = decoded == entry.size && static_cast<uint32_t>(crc) == entry.crc;
    return sound;
}

} // namespace

// Left uninitialised, as they are filled before being read; made at the first extraction and
// reused for later entries.
struct TZipExtractor::Buffers
{
    std::unique_ptr<unsigned char[]> input = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
    std::unique_ptr<unsigned char[]> output = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
};

TZipExtractor::TZipExtractor(TZipMethodDecoder otherMethods, TZipPasswordSource passwords, const TGcryptApi* gcrypt)
    : m_otherMethods(std::move(otherMethods))
    , m_passwords(std::move(passwords))
    , m_gcrypt(gcrypt)
{
}

TZipExtractor::~TZipExtractor() = default;

// With a null sink the entry is only tested, with the same decoding and checks. The sink has
// received the bytes before the CRC or authentication code is compared, so they count only once
// the call returns normally.
void TZipExtractor::Extract(TByteSource& source, const TEntry& entry, TSink* sink)
{
    if (entry.directory)
        return;
    const bool encrypted = (entry.flags & kFlagEncrypted) != 0;
    const uint16_t method = entry.method == kMethodAes ? entry.aesMethod : entry.method;
    if (encrypted && (entry.flags & kFlagStrongEncryption) != 0)
        throw EArchiveError(kErrNotSupported, "\"" + entry.name + "\" is encrypted with PKWARE's strong encryption");
    if (method != 0 && method != 8 && !m_otherMethods)
        throw EArchiveError(kErrNotSupported, "\"" + entry.name + "\" is packed with method " + std::to_string(method));
    uint64_t offset = entry.dataOffset;
    // Zero cannot be a real data offset, since a local header of at least 30 bytes comes first.
    if (offset == 0)
    {
        // An entry not from ReadZipDirectory: its local header tells where the data is.
        unsigned char local[30];
        source.ReadAt(entry.localHeaderOffset, local, sizeof local);
        if (Get32(local) != kLocalSignature)
            Damaged("The local header of \"" + entry.name + "\" is damaged");
        offset = entry.localHeaderOffset + 30 + Get16(local + 26) + Get16(local + 28);
    }
    if (offset > source.Size() || entry.packedSize > source.Size() - offset)
        Damaged("The data of \"" + entry.name + "\" lies outside the archive");
    // Has to happen before OpenCipher, which lends both buffers to DecodesWith.
    if (!m_buffers)
        m_buffers = std::make_unique<Buffers>();
    unsigned char* input = m_buffers->input.get();
    unsigned char* output = m_buffers->output.get();

    uint64_t packedSize = entry.packedSize;
    std::unique_ptr<TTraditionalCipher> traditional;
    std::unique_ptr<TWinZipAes> aes;
    if (encrypted)
        OpenCipher(source, entry, offset, packedSize, traditional, aes);
    TRangeStream packed(source, offset, packedSize);
    packed.m_traditional = traditional.get();
    packed.m_aes = aes.get();

    uLong crc = ::crc32(0, nullptr, 0);
    uint64_t written = 0;
    const auto emit = [&](const unsigned char* data, size_t count)
    {
        // Counted before the bytes go out, so the sink gets no more than entry.size bytes, however
        // much the data would unpack to.
        written += count;
        if (written > entry.size)
            Damaged("\"" + entry.name + "\" holds more than its size");
        crc = ::crc32_z(crc, data, count);
        if (sink != nullptr)
            sink->Write(data, count);
    };
    if (method != 0 && method != 8)
    {
        // The decoder reads through `packed`, so decryption and authentication take place beneath
        // it.
        const std::unique_ptr<TInputStream> decoder = m_otherMethods(method, packed);
        if (!decoder)
            throw EArchiveError(kErrNotSupported,
                                "\"" + entry.name + "\" is packed with method " + std::to_string(method));
        while (const size_t got = decoder->Read(output, kBufferSize))
            emit(output, got);
    }
    else if (method == 0)
    {
        while (const size_t got = packed.Read(input, kBufferSize))
            emit(input, got);
    }
    else
    {
        z_stream stream{};
        if (::inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            throw EArchiveError(11, "Not enough memory");
        int status = Z_OK;
        // emit, the sink and Damaged can throw inside the loop, and zlib's state would then leak,
        // as no destructor frees it.
        try
        {
            while (status != Z_STREAM_END)
            {
                if (stream.avail_in == 0)
                {
                    const size_t count = packed.Read(input, kBufferSize);
                    if (count == 0)
                        Damaged("The data of \"" + entry.name + "\" ends early");
                    stream.next_in = input;
                    stream.avail_in = static_cast<uInt>(count);
                }
                stream.next_out = output;
                stream.avail_out = static_cast<uInt>(kBufferSize);
                status = ::inflate(&stream, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END)
                    Damaged(encrypted ? "The data of \"" + entry.name + "\" is damaged, or the password is wrong"
                                      : "The data of \"" + entry.name + "\" is damaged");
                emit(output, kBufferSize - stream.avail_out);
            }
        }
        catch (...)
        {
            ::inflateEnd(&stream);
            throw;
        }
        ::inflateEnd(&stream);
    }
    if (written != entry.size)
        Damaged("\"" + entry.name + "\" holds less than its size");
    if (aes)
    {
        // The rest of the packed bytes, if a decoder stopped early, count for the code too.
        while (packed.Read(input, kBufferSize) != 0)
        {
        }
        unsigned char stored[kAesCodeSize];
        unsigned char computed[kAesCodeSize];
        // OpenCipher has taken salt, verifier and code off packedSize, so the stored code starts
        // where the packed bytes end.
        source.ReadAt(offset + packedSize, stored, sizeof stored);
        aes->Code(computed);
        if (std::memcmp(stored, computed, sizeof stored) != 0)
            throw EArchiveError(kErrBadArchive, "The authentication code of \"" + entry.name + "\" does not match");
        if (entry.aesVersion == 2)
            return; // AE-2 leaves the CRC out
    }
    if (static_cast<uint32_t>(crc) != entry.crc)
        throw EArchiveError(kErrBadArchive, encrypted ? "CRC error in \"" + entry.name + "\": a wrong password?"
                                                      : "CRC error in \"" + entry.name + "\"");
}

// On return, offset and packedSize frame the encrypted data alone, and one of the two ciphers is
// set and stands at its first byte. The only other way out is an exception.
void TZipExtractor::OpenCipher(TByteSource& source, const TEntry& entry, uint64_t& offset, uint64_t& packedSize,
                               std::unique_ptr<TTraditionalCipher>& traditional, std::unique_ptr<TWinZipAes>& aes)
{
    if (!m_passwords)
        throw EArchiveError(kErrNotSupported, "\"" + entry.name + "\" is encrypted");
    const bool isAes = entry.method == kMethodAes;
    if (isAes && m_gcrypt == nullptr)
        throw EArchiveError(kErrNotSupported,
                            "\"" + entry.name + "\" is encrypted with AES, which needs libgcrypt-20.dll");
    const size_t saltSize = isAes ? AesSaltSize(entry.aesStrength) : 0;
    const size_t overhead = isAes ? saltSize + kAesVerifierSize + kAesCodeSize : kTraditionalHeaderSize;
    if (packedSize < overhead)
        Damaged("The encrypted data of \"" + entry.name + "\" is cut short");
    // Room for the longest salt, the 16 bytes of AES-256, and the verifier behind it.
    unsigned char header[16 + kAesVerifierSize];
    source.ReadAt(offset, header, isAes ? saltSize + kAesVerifierSize : kTraditionalHeaderSize);
    // The password that fitted the entry before is tried first, then whatever the source gives.
    bool wrong = false;
    for (;;)
    {
        // The source is asked only when there is no password yet or the last one failed; `wrong`
        // tells it which of the two.
        if (!m_havePassword || wrong)
        {
            std::string password;
            if (!m_passwords(entry, wrong, password))
                throw EArchiveError(kErrAborted, "No password for \"" + entry.name + "\"");
            // A different password has to prove itself on an entry's data again.
            if (password != m_password)
                m_passwordDecoded = false;
            m_password = std::move(password);
            m_havePassword = true;
        }
        if (isAes)
        {
            auto candidate = std::make_unique<TWinZipAes>(*m_gcrypt, entry.aesStrength, m_password, header);
            // The verifier is derived from password and salt, so most wrong passwords show here,
            // before any data is decrypted. It is short, so one can slip through; the
            // authentication code in Extract then fails.
            if (std::memcmp(candidate->Verifier(), header + saltSize, kAesVerifierSize) == 0)
            {
                aes = std::move(candidate);
                offset += saltSize + kAesVerifierSize;
                packedSize -= overhead;
                return;
            }
        }
        else
        {
            auto candidate = std::make_unique<TTraditionalCipher>(m_password);
            unsigned char check[kTraditionalHeaderSize];
            std::memcpy(check, header, sizeof check);
            candidate->Decrypt(check, sizeof check);
            // The last byte repeats the CRC's high byte, or the time's when the CRC came after the data.
            const auto expected =
                static_cast<unsigned char>((entry.flags & kFlagDescriptor) != 0 ? entry.dosTime >> 8 : entry.crc >> 24);
            // Until a password has decoded an entry, one that passes the check byte is tried on the data
            // too. Given again after that failed, it is taken: the entry may be damaged, and the
            // extraction then says so instead of asking for ever.
            if (check[kTraditionalHeaderSize - 1] == expected)
            {
                // The cipher goes in as a copy, so the candidate still stands at the first data
                // byte when it is handed to the caller.
                const bool decodes = m_passwordDecoded ||
                                     DecodesWith(source, entry, offset + kTraditionalHeaderSize, packedSize - overhead,
                                                 *candidate, m_buffers->input.get(), m_buffers->output.get());
                if (decodes || m_password == m_failedPassword)
                {
                    // A password taken only because it was repeated stays unproven, so the next
                    // entry tries it on its data again.
                    m_passwordDecoded = decodes;
                    traditional = std::move(candidate);
                    offset += kTraditionalHeaderSize;
                    packedSize -= overhead;
                    return;
                }
                m_failedPassword = m_password;
            }
        }
        wrong = true;
    }
}

// Builds a new extractor for each call, so neither buffers nor a password carry over. For many
// entries, one TZipExtractor saves the repeated allocation.
void ExtractZipEntry(TByteSource& source, const TEntry& entry, TSink* sink, const TZipMethodDecoder& otherMethods)
{
    TZipExtractor extractor(otherMethods);
    extractor.Extract(source, entry, sink);
}

TZipWriter::TZipWriter(TSink& out)
    : m_out(out)
{
}

// All output of the writer goes through here, because m_offset supplies the offsets in the
// directory. Bytes written past it would make the later ones wrong.
void TZipWriter::Put(const void* data, size_t count)
{
    m_out.Write(data, count);
    m_offset += count;
}

namespace
{

// ZIP names use forward slashes and mark a folder by a trailing one: "a\b\" becomes "a/b/" for a
// folder and "a/b" for a file.
std::string ArchiveName(const std::string& name, bool directory)
{
    std::string text = name;
    std::replace(text.begin(), text.end(), '\\', '/');
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    if (directory)
        text += '/';
    return text;
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// WinZip's AES field: AE-2, AES-256, deflated underneath.
std::string AesField()
{
    // Eleven bytes: the id, the length 7, then version 2, "AE", key strength 3 and method 8.
    // AddFile and Finish both use it, so the local and central copies agree.
    std::string field;
    Put16(field, 0x9901);
    Put16(field, 7);
    Put16(field, 2);
    field += "AE";
    field += static_cast<char>(3);
    Put16(field, 8);
    return field;
}

std::string LocalHeader(const std::string& name, uint32_t dosTime, uint16_t flags, uint16_t method, bool zip64,
                        const std::string& moreExtra = {})
{
    std::string header;
    Put32(header, kLocalSignature);
    // The version a reader needs: 51 for AES, which is what moreExtra carries here, 45 for Zip64,
    // else 20.
    Put16(header, !moreExtra.empty() ? 51 : zip64 ? 45 : 20);
    Put16(header, flags);
    Put16(header, method);
    Put32(header, dosTime);
    Put32(header, 0); // CRC and sizes follow in the descriptor
    Put32(header, zip64 ? 0xFFFFFFFF : 0);
    Put32(header, zip64 ? 0xFFFFFFFF : 0);
    Put16(header, static_cast<uint32_t>(name.size()));
    Put16(header, static_cast<uint32_t>((zip64 ? 20 : 0) + moreExtra.size()));
    header += name;
    // Twenty bytes: id, length and two 8-byte sizes, still zero because the real ones follow the
    // data. The field also tells a reader that the descriptor's sizes are 8 bytes wide.
    if (zip64)
    {
        Put16(header, 0x0001);
        Put16(header, 16);
        Put64(header, 0);
        Put64(header, 0);
    }
    header += moreExtra;
    return header;
}

} // namespace

void TZipWriter::AddDirectory(const std::string& name, uint32_t dosTime)
{
    const std::string text = ArchiveName(name, true);
    const uint16_t flags = IsAscii(text) ? 0 : kFlagUtf8;
    const std::string header = LocalHeader(text, dosTime, flags, 0, false);
    // A folder's sizes are known, zeros: no descriptor.
    m_entries.push_back({text, dosTime, 0, 0, 0, m_offset, 0, 0x10, false});
    // Follows the record above, which needs m_offset while it still points at the start of this
    // header.
    Put(header.data(), header.size());
}

void TZipWriter::AddFile(const std::string& name, uint32_t dosTime, TInputStream& data, uint64_t sizeHint)
{
    const std::string text = ArchiveName(name, false);
    // Decided from the hint, because the local header is out before the true size is known. A
    // smaller hint gives 32-bit fields, and data that outgrows them is refused below.
    const bool zip64 = sizeHint >= 0xFFFFFFFFull;
    const bool aes = m_gcrypt != nullptr;
    const uint16_t flags =
        static_cast<uint16_t>(kFlagDescriptor | (IsAscii(text) ? 0 : kFlagUtf8) | (aes ? kFlagEncrypted : 0));
    const std::string header =
        LocalHeader(text, dosTime, flags, aes ? kMethodAes : 8, zip64, aes ? AesField() : std::string());
    const uint64_t offset = m_offset;
    Put(header.data(), header.size());
    std::unique_ptr<TWinZipAes> cipher;
    uint64_t packed = 0;
    if (aes)
    {
        // A fresh random salt for each file gives each its own keys, although the password is the
        // same.
        unsigned char salt[16];
        m_gcrypt->randomize(salt, sizeof salt, kGcryStrongRandom);
        cipher = std::make_unique<TWinZipAes>(*m_gcrypt, 3, m_password, salt);
        Put(salt, sizeof salt);
        Put(cipher->Verifier(), kAesVerifierSize);
        // The packed size includes salt, verifier and, later, the code; OpenCipher subtracts them
        // again.
        packed += sizeof salt + kAesVerifierSize;
    }

    z_stream stream{};
    if (::deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EArchiveError(11, "Not enough memory");
    std::vector<unsigned char> input(kBufferSize);
    std::vector<unsigned char> output(kBufferSize);
    uLong crc = ::crc32(0, nullptr, 0);
    uint64_t size = 0;
    try
    {
        int flush = Z_NO_FLUSH;
        do
        {
            const size_t count = data.Read(input.data(), input.size());
            crc = ::crc32_z(crc, input.data(), count);
            size += count;
            // A read of 0 bytes is the end of the data. An empty file goes straight to Z_FINISH
            // and still gets a complete deflate stream.
            flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
            stream.next_in = input.data();
            stream.avail_in = static_cast<uInt>(count);
            // A full output buffer may mean that deflate has more to give, so it is called again
            // until some room is left. With Z_FINISH, that also means the stream is complete.
            do
            {
                stream.next_out = output.data();
                stream.avail_out = static_cast<uInt>(output.size());
                ::deflate(&stream, flush);
                const size_t produced = output.size() - stream.avail_out;
                if (cipher)
                {
                    // Encrypted first and authenticated second, the reverse of TRangeStream::Read,
                    // so that both sides compute the code over the encrypted bytes.
                    cipher->Crypt(output.data(), produced);
                    cipher->Authenticate(output.data(), produced);
                }
                Put(output.data(), produced);
                packed += produced;
            } while (stream.avail_out == 0);
        } while (flush != Z_FINISH);
    }
    catch (...)
    {
        ::deflateEnd(&stream);
        throw;
    }
    ::deflateEnd(&stream);
    if (cipher)
    {
        unsigned char code[kAesCodeSize];
        cipher->Code(code);
        Put(code, sizeof code);
        packed += sizeof code;
        crc = 0; // AE-2: the code checks the data
    }
    // 32-bit fields cannot hold these sizes, and the local header can no longer be changed.
    // 0xFFFFFFFF itself is excluded because it is the Zip64 marker.
    if (!zip64 && (size >= 0xFFFFFFFFull || packed >= 0xFFFFFFFFull))
        throw EArchiveError(kErrWrite, "\"" + text + "\" grew past 4 GiB while it was packed");
    std::string descriptor;
    Put32(descriptor, kDescriptorSignature);
    Put32(descriptor, static_cast<uint32_t>(crc));
    // The width follows the local header, not the actual sizes: a small file announced with a huge
    // hint still gets 8-byte fields. The packed size comes first here, whereas the Zip64 extra
    // field starts with the full size.
    if (zip64)
    {
        Put64(descriptor, packed);
        Put64(descriptor, size);
    }
    else
    {
        Put32(descriptor, static_cast<uint32_t>(packed));
        Put32(descriptor, static_cast<uint32_t>(size));
    }
    Put(descriptor.data(), descriptor.size());
    m_entries.push_back({text, dosTime, static_cast<uint32_t>(crc), packed, size, offset,
                         aes ? kMethodAes : uint16_t{8}, 0x20, zip64, aes});
}

// Takes effect for files added from now on; folders stay unencrypted. Only the address of `gcrypt`
// is kept, so it must outlive the AddFile calls.
void TZipWriter::EncryptWith(const TGcryptApi& gcrypt, const std::string& password)
{
    m_gcrypt = &gcrypt;
    m_password = password;
}

void TZipWriter::Finish()
{
    const uint64_t directoryOffset = m_offset;
    for (const Written& entry : m_entries)
    {
        const bool localZip64 = entry.localZip64;
        // If either size is too large, both are marked and both go into the extra field, in the
        // order in which ReadZip64 takes them: size, packed size, offset.
        const bool large = entry.size >= 0xFFFFFFFFull || entry.packedSize >= 0xFFFFFFFFull;
        const bool farOffset = entry.offset >= 0xFFFFFFFFull;
        std::string extra;
        if (large || farOffset)
        {
            std::string fields;
            if (large)
            {
                Put64(fields, entry.size);
                Put64(fields, entry.packedSize);
            }
            if (farOffset)
                Put64(fields, entry.offset);
            Put16(extra, 0x0001);
            Put16(extra, static_cast<uint32_t>(fields.size()));
            extra += fields;
        }
        if (entry.aes)
            extra += AesField();
        const bool isDirectory = (entry.externalAttributes & 0x10) != 0;
        // Has to repeat the flags of the local header: AddFile sets the descriptor bit,
        // AddDirectory does not.
        uint16_t flags = IsAscii(entry.name) ? 0 : kFlagUtf8;
        if (!isDirectory)
            flags |= kFlagDescriptor;
        if (entry.aes)
            flags |= kFlagEncrypted;
        std::string header;
        Put32(header, kCentralSignature);
        // Made by "Unix": Info-ZIP's unzip takes the names of other makers for DOS code page text and
        // recodes them even when the UTF-8 flag is set. The Unix mode goes in the high half, the
        // Windows attributes stay in the low byte.
        Put16(header, (3 << 8) | (entry.aes ? 51 : 45));
        // localZip64 counts even when the final sizes are small, because the local header and
        // descriptor already use the Zip64 form.
        Put16(header, entry.aes ? 51 : large || farOffset || localZip64 ? 45 : 20);
        Put16(header, flags);
        Put16(header, entry.method);
        Put32(header, entry.dosTime);
        Put32(header, entry.crc);
        Put32(header, large ? 0xFFFFFFFF : static_cast<uint32_t>(entry.packedSize));
        Put32(header, large ? 0xFFFFFFFF : static_cast<uint32_t>(entry.size));
        Put16(header, static_cast<uint32_t>(entry.name.size()));
        Put16(header, static_cast<uint32_t>(extra.size()));
        // No comment, first disk, no internal attributes.
        Put16(header, 0);
        Put16(header, 0);
        Put16(header, 0);
        const uint32_t mode = isDirectory ? 040755u : 0100644u;
        // The mode 0100644 is 0x81A4, so a file with attribute 0x20 gets 0x81A40020, and a folder
        // gets 0x41ED0010.
        Put32(header, (mode << 16) | (entry.externalAttributes & 0x37));
        Put32(header, farOffset ? 0xFFFFFFFF : static_cast<uint32_t>(entry.offset));
        header += entry.name;
        header += extra;
        Put(header.data(), header.size());
    }
    const uint64_t directorySize = m_offset - directoryOffset;
    const uint64_t count = m_entries.size();
    // The limits themselves already need Zip64, since a field of all ones is read as a marker and
    // not as a number.
    const bool zip64 = count >= 0xFFFF || directorySize >= 0xFFFFFFFFull || directoryOffset >= 0xFFFFFFFFull;
    std::string end;
    if (zip64)
    {
        const uint64_t zip64End = m_offset;
        Put32(end, kZip64EndSignature);
        // The length of what follows this field: the record's 56 bytes less 4 for the signature
        // and 8 for the length itself.
        Put64(end, 44);
        Put16(end, 45);
        Put16(end, 45);
        Put32(end, 0);
        Put32(end, 0);
        Put64(end, count);
        Put64(end, count);
        Put64(end, directorySize);
        Put64(end, directoryOffset);
        // Has to be the last thing before the end record, because FindEnd looks for it exactly 20
        // bytes back from there.
        Put32(end, kZip64LocatorSignature);
        Put32(end, 0);
        Put64(end, zip64End);
        Put32(end, 1);
    }
    // Written with Zip64 too, as readers search for this record first. Its counts, size and offset
    // then hold markers that send them on to the Zip64 record.
    Put32(end, kEndSignature);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, zip64 ? 0xFFFF : static_cast<uint32_t>(count));
    Put16(end, zip64 ? 0xFFFF : static_cast<uint32_t>(count));
    Put32(end, zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(directorySize));
    Put32(end, zip64 ? 0xFFFFFFFF : static_cast<uint32_t>(directoryOffset));
    Put16(end, 0);
    Put(end.data(), end.size());
}

} // namespace zipfamily
