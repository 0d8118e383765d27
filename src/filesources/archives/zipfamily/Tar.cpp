/*
 * Reads and writes tar archives front to back, without seeking. Next walks the 512-byte headers,
 * folds long-name and pax records into the entry they precede, and leaves that entry's byte counts
 * in m_left and m_padding; ReadData uses them up, and Next calls it itself for whatever the caller
 * left. Damage is raised as EArchiveError, while a stream that stops between entries counts as a
 * normal end. On the writing side an Add call puts out a header and, for a file, its padded data,
 * and Finish comes last with the closing blocks.
 */
#include "filesources/archives/zipfamily/Tar.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zipfamily
{

namespace
{

constexpr size_t kBlock = 512;
constexpr size_t kDataBuffer = 64 * 1024;
// Names and links longer than this in one GNU or pax record are refused: no file system has them.
constexpr uint64_t kLongestText = 64 * 1024;

[[noreturn]] void Damaged(const std::string& what)
{
    throw EArchiveError(kErrBadData, what);
}

// Octal with spaces or NULs around (none at all: 0), or base-256 (the high bit of the first byte set, big-endian).
bool ParseNumber(const unsigned char* field, size_t size, uint64_t& value)
{
    value = 0;
    if ((field[0] & 0x80) != 0)
    {
        if ((field[0] & 0x40) != 0)
            return false; // negative
        value = field[0] & 0x3F;
        for (size_t i = 1; i < size; ++i)
        {
            // The next shift would push bits out at the top, so a number beyond 64 bits is refused
            // instead of wrapping.
            if (value >> 56)
                return false;
            value = (value << 8) | field[i];
        }
        return true;
    }
    size_t i = 0;
    while (i < size && (field[i] == ' ' || field[i] == 0))
        ++i;
    for (; i < size && field[i] >= '0' && field[i] <= '7'; ++i)
    {
        if (value >> 60)
            return false;
        value = value * 8 + (field[i] - '0');
    }
    // Once the digits stop, only padding may follow: "0000644" and a NUL give 420, whereas "12x4"
    // is refused rather than read as 10.
    for (; i < size; ++i)
        if (field[i] != ' ' && field[i] != 0)
            return false;
    return true;
}

std::string FieldText(const unsigned char* field, size_t size)
{
    const auto* start = reinterpret_cast<const char*>(field);
    return std::string(start, std::find(start, start + size, '\0'));
}

// Adds up the block with the checksum field itself, bytes 148 to 155, counted as spaces. Some tar
// writers summed signed chars, so both totals are kept and either one is accepted: a byte 0xE9
// adds 233 to the first and takes 23 from the second.
bool ChecksumMatches(const unsigned char* block)
{
    uint64_t stored = 0;
    if (!ParseNumber(block + 148, 8, stored))
        return false;
    uint32_t unsignedSum = 0;
    int32_t signedSum = 0;
    for (size_t i = 0; i < kBlock; ++i)
    {
        const unsigned char c = (i >= 148 && i < 156) ? ' ' : block[i];
        unsignedSum += c;
        signedSum += static_cast<signed char>(c);
    }
    return stored == unsignedSum || static_cast<int64_t>(stored) == signedSum;
}

// The pax records of interest: "path", "linkpath" and "size".
void ReadPax(const std::string& text, std::string& path, std::string& link, uint64_t& size, bool& hasSize)
{
    // A record is "length key=value" and a newline, its length counting everything, its own digits
    // included. "12 path=a/b" with its newline has 12 bytes: the space is at 2, the 8 bytes from 3
    // on are the record, and the next one starts at 12. A length that is not decimal or runs past
    // the text ends the parsing, and what was found before it stays.
    size_t at = 0;
    while (at < text.size())
    {
        const size_t space = text.find(' ', at);
        if (space == std::string::npos)
            return;
        uint64_t length = 0;
        for (size_t i = at; i < space; ++i)
        {
            if (text[i] < '0' || text[i] > '9' || length > text.size())
                return;
            length = length * 10 + static_cast<uint64_t>(text[i] - '0');
        }
        if (length <= space - at || at + length > text.size())
            return;
        const std::string record = text.substr(space + 1, at + length - space - 2);
        const size_t equals = record.find('=');
        if (equals != std::string::npos)
        {
            const std::string key = record.substr(0, equals);
            const std::string value = record.substr(equals + 1);
            if (key == "path")
                path = value;
            else if (key == "linkpath")
                link = value;
            else if (key == "size")
            {
                uint64_t number = 0;
                bool valid = !value.empty();
                for (char c : value)
                {
                    // Tested before multiplying, so the number cannot wrap. An invalid size leaves
                    // the header's own in force.
                    if (c < '0' || c > '9' || number > (UINT64_MAX - 9) / 10)
                        valid = false;
                    else
                        number = number * 10 + static_cast<uint64_t>(c - '0');
                }
                if (valid)
                {
                    size = number;
                    hasSize = true;
                }
            }
        }
        at += length;
    }
}

bool IsZeroBlock(const unsigned char* block)
{
    return std::all_of(block, block + kBlock, [](unsigned char c) { return c == 0; });
}

} // namespace

bool LooksLikeTar(const unsigned char* block, size_t size)
{
    return size >= kBlock && !IsZeroBlock(block) && ChecksumMatches(block);
}

TTarReader::TTarReader(TInputStream& in)
    : m_in(in)
{
}

// The stream may return less than asked, hence the loop. Nothing at all at a block boundary yields
// a zero block, which Next takes for the end; 1 to 511 bytes are damage.
void TTarReader::ReadBlock(unsigned char* block)
{
    size_t got = 0;
    while (got < kBlock)
    {
        const size_t count = m_in.Read(block + got, kBlock - got);
        if (count == 0)
            break;
        got += count;
    }
    if (got == 0)
        std::memset(block, 0, kBlock); // an archive without its end blocks ends here too
    else if (got < kBlock)
        Damaged("The tar archive ends inside a header");
}

// Consumes whole blocks but keeps only `size` bytes, so the stream then stands at the next header:
// a size of 700 reads 1024 bytes. The limit is tested before the memory is reserved.
std::string TTarReader::ReadRecord(uint64_t size)
{
    if (size > kLongestText)
        Damaged("A long name or pax record is too long");
    std::string text;
    text.reserve(static_cast<size_t>(size));
    unsigned char block[kBlock];
    for (uint64_t left = size; left > 0;)
    {
        size_t got = 0;
        while (got < kBlock)
        {
            const size_t count = m_in.Read(block + got, kBlock - got);
            if (count == 0)
                Damaged("The tar archive ends inside a long name or pax record");
            got += count;
        }
        const size_t take = static_cast<size_t>(std::min<uint64_t>(left, kBlock));
        text.append(reinterpret_cast<const char*>(block), take);
        left -= take;
    }
    return text;
}

bool TTarReader::Next(TEntry& entry)
{
    // Data and padding the caller did not read must go first, or file contents would be parsed as
    // a header.
    if (m_left > 0 || m_padding > 0)
        ReadData(nullptr);
    std::string longName;
    std::string longLink;
    std::string paxPath;
    std::string paxLink;
    uint64_t paxSize = 0;
    bool hasPaxSize = false;
    unsigned char block[kBlock];
    for (;;)
    {
        ReadBlock(block);
        // Tested before the checksum, which a zero block fails: it stores 0, but its eight assumed
        // spaces add up to 256.
        if (IsZeroBlock(block))
            return false;
        if (!ChecksumMatches(block))
            Damaged("A tar header's checksum does not match");
        uint64_t size = 0;
        if (!ParseNumber(block + 124, 12, size))
            Damaged("A tar header's size is no number");
        const char type = static_cast<char>(block[156]);
        // These records describe an entry still to come, so their contents are kept and the loop
        // reads on. A global record ('g') is read only to get past it.
        if (type == 'L' || type == 'K' || type == 'x' || type == 'g')
        {
            const std::string text = ReadRecord(size);
            if (type == 'L')
                longName = text.c_str();
            else if (type == 'K')
                longLink = text.c_str();
            else if (type == 'x')
                ReadPax(text, paxPath, paxLink, paxSize, hasPaxSize);
            continue;
        }
        std::string name = FieldText(block, 100);
        // GNU's magic, "ustar" with two spaces, puts other fields where POSIX has the prefix, so
        // it is excluded. Otherwise a prefix "usr/share" and a name "doc" give "usr/share/doc".
        if (std::memcmp(block + 257, "ustar", 5) == 0 && block[345] != 0 && std::memcmp(block + 257, "ustar  ", 8) != 0)
            name = FieldText(block + 345, 155) + "/" + name;
        if (!longName.empty())
            name = longName;
        if (!paxPath.empty())
            name = paxPath;
        if (hasPaxSize)
            size = paxSize;
        uint64_t mtime = 0;
        // An unreadable time or mode does not refuse the entry, unlike the size, without which the
        // next header could not be found.
        ParseNumber(block + 136, 12, mtime);
        uint64_t mode = 0;
        ParseNumber(block + 100, 8, mode);
        entry = TEntry();
        entry.directory = type == '5' || (!name.empty() && name.back() == '/');
        // Links and devices carry no data of their own.
        const bool hasData = type == '0' || type == '\0' || type == '7' || (type >= 'A' && type <= 'Z' && type != 'V');
        entry.size = entry.directory || !hasData ? 0 : size;
        entry.packedSize = entry.size;
        // What follows the header is the entry's data whether or not it is of use.
        m_left = hasData ? size : 0;
        // The outer modulo turns a full block into no padding: 700 bytes leave 324, and 1024 leave
        // 0.
        m_padding = (kBlock - m_left % kBlock) % kBlock;
        // A refused entry is skipped with its data. The collected names and size must be cleared
        // with it, or they would be applied to the entry after it.
        if (!TakeEntryName(name, entry))
        {
            ReadData(nullptr);
            longName.clear();
            longLink.clear();
            paxPath.clear();
            paxLink.clear();
            hasPaxSize = false;
            continue;
        }
        if (type == '1' || type == '2')
        {
            entry.linkTarget = !paxLink.empty() ? paxLink : !longLink.empty() ? longLink : FieldText(block + 157, 100);
            entry.hardLink = type == '1';
        }
        const auto unixTime = static_cast<int64_t>(std::min<uint64_t>(mtime, 0x7FFFFFFFFFFull));
        entry.fileTime = UnixTimeToFileTime(unixTime);
        entry.dosTime = UnixTimeToDosTime(unixTime);
        entry.attributes = entry.directory ? 0x10 : ((mode & 0200) == 0 ? 0x01 : 0);
        if (type == '2')
            entry.attributes |= 0x400; // a reparse point to whoever lists it: a link, no data
        return true;
    }
}

void TTarReader::ReadData(TSink* sink)
{
    // One buffer for the whole archive: tars of many small files are common.
    if (!m_buffer)
        m_buffer = std::make_unique_for_overwrite<unsigned char[]>(kDataBuffer);
    unsigned char* buffer = m_buffer.get();
    while (m_left > 0)
    {
        const size_t count = m_in.Read(buffer, static_cast<size_t>(std::min<uint64_t>(m_left, kDataBuffer)));
        if (count == 0)
            Damaged("The tar archive ends inside an entry's data");
        if (sink != nullptr)
            sink->Write(buffer, count);
        m_left -= count;
    }
    while (m_padding > 0)
    {
        const size_t count = m_in.Read(buffer, static_cast<size_t>(m_padding));
        if (count == 0)
            break; // a missing pad at the very end loses nothing
        m_padding -= count;
    }
}

TTarWriter::TTarWriter(TSink& out)
    : m_out(out)
{
}

namespace
{

// A 12-byte field holds 11 octal digits, enough for 8 GiB - 1. From 8 GiB on it gets 0x80 and
// big-endian bytes, which ParseNumber recognises by the high bit. The test against 22 keeps the
// shift at 63 bits or less.
void PutOctal(unsigned char* field, size_t size, uint64_t value)
{
    // size - 1 digits and a NUL when they hold it, else base-256.
    if (size - 1 < 22 && (value >> (3 * (size - 1))) != 0)
    {
        std::memset(field, 0, size);
        field[0] = 0x80;
        for (size_t i = size; i-- > 1 && value != 0; value >>= 8)
            field[i] = static_cast<unsigned char>(value & 0xFF);
        return;
    }
    field[size - 1] = 0;
    for (size_t i = size - 1; i-- > 0; value >>= 3)
        field[i] = static_cast<unsigned char>('0' + (value & 7));
}

} // namespace

void TTarWriter::Header(const std::string& name, char type, uint64_t size, int64_t unixTime, uint32_t mode)
{
    const auto write = [this](const std::string& field, char kind, uint64_t length, uint64_t time, uint32_t access)
    {
        unsigned char block[kBlock] = {};
        std::memcpy(block, field.data(), std::min<size_t>(field.size(), 100));
        PutOctal(block + 100, 8, access);
        PutOctal(block + 108, 8, 0);
        PutOctal(block + 116, 8, 0);
        PutOctal(block + 124, 12, length);
        PutOctal(block + 136, 12, time);
        block[156] = static_cast<unsigned char>(kind);
        std::memcpy(block + 257, "ustar  ", 8); // GNU's magic and version
        // The sum is taken over spaces here, as in ChecksumMatches, and then stored as six digits,
        // a NUL and a space. The largest sum, 512 * 255 = 130560, fits into six octal digits.
        std::memset(block + 148, ' ', 8);
        uint32_t sum = 0;
        for (unsigned char c : block)
            sum += c;
        PutOctal(block + 148, 7, sum);
        block[155] = ' ';
        m_out.Write(block, kBlock);
    };
    if (name.size() > 100)
    {
        write("././@LongLink", 'L', name.size() + 1, 0, 0);
        std::string data = name;
        // Rounds up to whole blocks with room for the NUL: a name of 511 bytes fills one block,
        // one of 512 needs two.
        data.resize((name.size() + 1 + kBlock - 1) / kBlock * kBlock, '\0');
        m_out.Write(data.data(), data.size());
    }
    write(name, type, size, static_cast<uint64_t>(std::max<int64_t>(unixTime, 0)), mode);
}

void TTarWriter::AddDirectory(const std::string& name, int64_t unixTime)
{
    std::string text = name;
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.empty() || text.back() != '/')
        text += '/';
    Header(text, '5', 0, unixTime, 0755);
}

// The header with `size` is out before any data is read, so the data has to match it: surplus
// bytes stay unread, and too few raise an error that leaves the archive incomplete.
void TTarWriter::AddFile(const std::string& name, int64_t unixTime, uint64_t size, TInputStream& data)
{
    std::string text = name;
    std::replace(text.begin(), text.end(), '\\', '/');
    Header(text, '0', size, unixTime, 0644);
    std::vector<unsigned char> buffer(64 * 1024);
    for (uint64_t left = size; left > 0;)
    {
        const size_t count = data.Read(buffer.data(), static_cast<size_t>(std::min<uint64_t>(left, buffer.size())));
        if (count == 0)
            throw EArchiveError(kErrRead, "\"" + name + "\" became shorter while it was packed");
        m_out.Write(buffer.data(), count);
        left -= count;
    }
    const size_t padding = static_cast<size_t>((kBlock - size % kBlock) % kBlock);
    std::memset(buffer.data(), 0, padding);
    m_out.Write(buffer.data(), padding);
}

// Two zero blocks close the archive; TTarReader stops at the first.
void TTarWriter::Finish()
{
    const unsigned char zeros[2 * kBlock] = {};
    m_out.Write(zeros, sizeof zeros);
}

} // namespace zipfamily
