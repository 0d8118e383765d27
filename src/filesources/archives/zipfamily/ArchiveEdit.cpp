#include "filesources/archives/zipfamily/ArchiveEdit.h"

#include "filesources/archives/zipfamily/Tar.h"
#include "filesources/archives/zipfamily/Zip.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace zipfamily
{

namespace
{

constexpr size_t kCopyBuffer = 256 * 1024;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;

[[noreturn]] void Damaged(const char* what)
{
    throw EArchiveError(kErrBadData, what);
}

uint64_t Get(const unsigned char* at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = bytes; i-- > 0;)
        value = (value << 8) | at[i];
    return value;
}

void Put(std::string& out, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Patch(std::string& record, size_t at, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        record[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void CopyRange(TByteSource& in, uint64_t from, uint64_t to, TSink& out, std::vector<unsigned char>& buffer)
{
    while (from < to)
    {
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(to - from, buffer.size()));
        in.ReadAt(from, buffer.data(), chunk);
        out.Write(buffer.data(), chunk);
        from += chunk;
    }
}

struct TCentralRecord
{
    std::string bytes;
    uint64_t localOffset = 0;
    size_t offsetAt = 0;    // where the offset lies in `bytes`
    size_t offsetWidth = 4; // 8 in a Zip64 extra field
};

struct TDirectory
{
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t count = 0;
    std::string comment;
};

TDirectory FindDirectory(TByteSource& in)
{
    const uint64_t size = in.Size();
    const size_t tail = static_cast<size_t>(std::min<uint64_t>(size, 22 + 65535));
    std::vector<unsigned char> end(tail);
    in.ReadAt(size - tail, end.data(), tail);
    for (size_t at = tail >= 22 ? tail - 22 + 1 : 0; at-- > 0;)
    {
        if (Get(&end[at], 4) != kEndSignature)
            continue;
        const size_t commentLength = static_cast<size_t>(Get(&end[at + 20], 2));
        if (at + 22 + commentLength > tail)
            continue;
        TDirectory directory;
        directory.count = Get(&end[at + 10], 2);
        directory.size = Get(&end[at + 12], 4);
        directory.offset = Get(&end[at + 16], 4);
        directory.comment.assign(reinterpret_cast<const char*>(&end[at + 22]), commentLength);
        const uint64_t endAt = size - tail + at;
        if ((directory.count == 0xFFFF || directory.size == 0xFFFFFFFF || directory.offset == 0xFFFFFFFF) &&
            endAt >= 20)
        {
            unsigned char locator[20];
            in.ReadAt(endAt - 20, locator, sizeof locator);
            if (Get(locator, 4) == kZip64LocatorSignature)
            {
                unsigned char record[56];
                in.ReadAt(Get(locator + 8, 8), record, sizeof record);
                if (Get(record, 4) != kZip64EndSignature)
                    Damaged("The Zip64 end record is damaged");
                directory.count = Get(record + 32, 8);
                directory.size = Get(record + 40, 8);
                directory.offset = Get(record + 48, 8);
            }
        }
        if (directory.offset > size || directory.size > size - directory.offset)
            Damaged("The central directory lies outside the archive");
        return directory;
    }
    throw EArchiveError(kErrUnknownFormat, "Not a zip archive");
}

std::vector<TCentralRecord> ReadCentralRecords(TByteSource& in, const TDirectory& directory)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(directory.size));
    in.ReadAt(directory.offset, bytes.data(), bytes.size());
    std::vector<TCentralRecord> records;
    size_t at = 0;
    while (at + 46 <= bytes.size() && Get(&bytes[at], 4) == kCentralSignature)
    {
        const size_t nameLength = static_cast<size_t>(Get(&bytes[at + 28], 2));
        const size_t extraLength = static_cast<size_t>(Get(&bytes[at + 30], 2));
        const size_t commentLength = static_cast<size_t>(Get(&bytes[at + 32], 2));
        const size_t length = 46 + nameLength + extraLength + commentLength;
        if (at + length > bytes.size())
            Damaged("A central directory entry is cut short");
        TCentralRecord record;
        record.bytes.assign(reinterpret_cast<const char*>(&bytes[at]), length);
        record.localOffset = Get(&bytes[at + 42], 4);
        record.offsetAt = 42;
        if (record.localOffset == 0xFFFFFFFF)
        {
            // The Zip64 field holds, in order, the sizes that did not fit and then the offset.
            size_t extra = at + 46 + nameLength;
            const size_t extraEnd = extra + extraLength;
            bool found = false;
            while (extra + 4 <= extraEnd && !found)
            {
                const uint64_t id = Get(&bytes[extra], 2);
                const size_t size = static_cast<size_t>(Get(&bytes[extra + 2], 2));
                if (extra + 4 + size > extraEnd)
                    break;
                if (id == 1)
                {
                    size_t field = extra + 4;
                    if (Get(&bytes[at + 24], 4) == 0xFFFFFFFF)
                        field += 8;
                    if (Get(&bytes[at + 20], 4) == 0xFFFFFFFF)
                        field += 8;
                    if (field + 8 > extra + 4 + size)
                        Damaged("A Zip64 field is cut short");
                    record.localOffset = Get(&bytes[field], 8);
                    record.offsetAt = field - at;
                    record.offsetWidth = 8;
                    found = true;
                }
                extra += 4 + size;
            }
            if (!found)
                Damaged("A Zip64 offset is missing");
        }
        records.push_back(std::move(record));
        at += length;
    }
    if (records.size() != directory.count && directory.count != 0xFFFF)
        Damaged("The central directory has another number of entries than its end says");
    return records;
}

} // namespace

TDeleteList::TDeleteList(const std::vector<std::string>& names)
{
    for (std::string name : names)
    {
        std::replace(name.begin(), name.end(), '/', '\\');
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "\\*.*") == 0)
        {
            m_names.push_back(name.substr(0, name.size() - 4));
            m_folders.push_back(name.substr(0, name.size() - 3));
        }
        else
        {
            while (!name.empty() && name.back() == '\\')
                name.pop_back();
            if (!name.empty())
                m_names.push_back(name);
        }
    }
}

bool TDeleteList::Matches(const std::string& name) const
{
    if (std::find(m_names.begin(), m_names.end(), name) != m_names.end())
        return true;
    return std::any_of(m_folders.begin(), m_folders.end(),
                       [&](const std::string& folder) { return name.compare(0, folder.size(), folder) == 0; });
}

size_t DeleteZipEntries(TByteSource& in, TSink& out, const TDeleteList& list)
{
    const TDirectory directory = FindDirectory(in);
    std::vector<TCentralRecord> records = ReadCentralRecords(in, directory);
    // The names as the reader gives them, by where their local headers lie.
    std::map<uint64_t, std::string> names;
    for (const TEntry& entry : ReadZipDirectory(in))
        names.emplace(entry.localHeaderOffset, entry.name);
    // Each local record reaches to the next one, or to the directory: data descriptors and all.
    std::vector<uint64_t> starts;
    for (const TCentralRecord& record : records)
        starts.push_back(record.localOffset);
    std::sort(starts.begin(), starts.end());
    if (std::adjacent_find(starts.begin(), starts.end()) != starts.end())
        Damaged("Two entries share their data");
    if (!starts.empty() && starts.back() >= directory.offset)
        Damaged("An entry lies behind the central directory");

    std::vector<unsigned char> buffer(kCopyBuffer);
    uint64_t written = starts.empty() ? directory.offset : starts.front();
    CopyRange(in, 0, written, out, buffer); // what comes before the first entry, a self-extractor's code
    std::vector<TCentralRecord> kept;
    size_t removed = 0;
    for (TCentralRecord& record : records)
    {
        const auto name = names.find(record.localOffset);
        if (name != names.end() && list.Matches(name->second))
        {
            ++removed;
            continue;
        }
        const auto next = std::upper_bound(starts.begin(), starts.end(), record.localOffset);
        const uint64_t end = next == starts.end() ? directory.offset : *next;
        Patch(record.bytes, record.offsetAt, written, record.offsetWidth);
        CopyRange(in, record.localOffset, end, out, buffer);
        written += end - record.localOffset;
        kept.push_back(std::move(record));
    }
    // Kept in the directory's order, which is the listing's.
    std::string tail;
    for (const TCentralRecord& record : kept)
        tail += record.bytes;
    const uint64_t directorySize = tail.size();
    const bool zip64 = kept.size() >= 0xFFFF || written >= 0xFFFFFFFF || directorySize >= 0xFFFFFFFF;
    if (zip64)
    {
        const uint64_t endAt = written + directorySize;
        Put(tail, kZip64EndSignature, 4);
        Put(tail, 44, 8);
        Put(tail, 45, 2);
        Put(tail, 45, 2);
        Put(tail, 0, 4);
        Put(tail, 0, 4);
        Put(tail, kept.size(), 8);
        Put(tail, kept.size(), 8);
        Put(tail, directorySize, 8);
        Put(tail, written, 8);
        Put(tail, kZip64LocatorSignature, 4);
        Put(tail, 0, 4);
        Put(tail, endAt, 8);
        Put(tail, 1, 4);
    }
    Put(tail, kEndSignature, 4);
    Put(tail, 0, 4);
    Put(tail, zip64 ? 0xFFFF : kept.size(), 2);
    Put(tail, zip64 ? 0xFFFF : kept.size(), 2);
    Put(tail, zip64 ? 0xFFFFFFFF : directorySize, 4);
    Put(tail, zip64 ? 0xFFFFFFFF : written, 4);
    Put(tail, directory.comment.size(), 2);
    tail += directory.comment;
    out.Write(tail.data(), tail.size());
    return removed;
}

namespace
{

constexpr size_t kBlock = 512;

bool ReadBlock(TInputStream& in, unsigned char* block)
{
    size_t got = 0;
    while (got < kBlock)
    {
        const size_t now = in.Read(block + got, kBlock - got);
        if (now == 0)
            break;
        got += now;
    }
    if (got != 0 && got != kBlock)
        Damaged("The tar ends inside a block");
    return got == kBlock;
}

uint64_t Number(const unsigned char* field, size_t size)
{
    if ((field[0] & 0x80) != 0)
    {
        uint64_t value = field[0] & 0x3F;
        for (size_t i = 1; i < size; ++i)
            value = (value << 8) | field[i];
        return value;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        if (field[i] >= '0' && field[i] <= '7')
            value = value * 8 + (field[i] - '0');
        else if (value != 0 || (field[i] != ' ' && field[i] != 0))
            break;
    return value;
}

std::string Text(const unsigned char* field, size_t size)
{
    const auto* start = reinterpret_cast<const char*>(field);
    return std::string(start, std::find(start, start + size, '\0'));
}

// The "path" and "size" of a pax record set.
void Pax(const std::string& text, std::string& path, uint64_t& size, bool& hasSize)
{
    size_t at = 0;
    while (at < text.size())
    {
        const size_t space = text.find(' ', at);
        if (space == std::string::npos)
            return;
        const uint64_t length = std::strtoull(text.substr(at, space - at).c_str(), nullptr, 10);
        if (length <= space - at || at + length > text.size())
            return;
        const std::string record = text.substr(space + 1, static_cast<size_t>(at + length - space - 2));
        if (record.rfind("path=", 0) == 0)
            path = record.substr(5);
        else if (record.rfind("size=", 0) == 0)
        {
            size = std::strtoull(record.c_str() + 5, nullptr, 10);
            hasSize = true;
        }
        at += static_cast<size_t>(length);
    }
}

} // namespace

size_t DeleteTarEntries(TInputStream& in, TSink& out, const TDeleteList& list)
{
    const size_t removed = CopyTarEntries(in, out, [&list](const std::string& name) { return list.Matches(name); });
    const std::vector<unsigned char> end(2 * kBlock, 0);
    out.Write(end.data(), end.size());
    return removed;
}

size_t CopyTarEntries(TInputStream& in, TSink& out, const std::function<bool(const std::string&)>& drop)
{
    constexpr uint64_t kLongestText = 64 * 1024;
    std::vector<unsigned char> buffer(kCopyBuffer);
    // One entry's header blocks (long names, pax records and the header itself), held until its name
    // decides whether it stays.
    std::string group;
    std::string longName;
    std::string paxPath;
    uint64_t paxSize = 0;
    bool hasPaxSize = false;
    size_t removed = 0;
    unsigned char block[kBlock];
    for (;;)
    {
        if (!ReadBlock(in, block))
            Damaged("The tar ends without its end blocks");
        if (std::all_of(block, block + kBlock, [](unsigned char c) { return c == 0; }))
        {
            if (!group.empty())
                Damaged("The tar ends inside an entry's headers");
            break;
        }
        if (!LooksLikeTar(block, kBlock))
            Damaged("A tar header is damaged");
        group.append(reinterpret_cast<const char*>(block), kBlock);
        const char type = static_cast<char>(block[156]);
        uint64_t size = Number(block + 124, 12);
        if (type == 'L' || type == 'K' || type == 'x' || type == 'g')
        {
            if (size > kLongestText)
                Damaged("A tar record is too long");
            std::string text;
            for (uint64_t left = size; left > 0;)
            {
                if (!ReadBlock(in, block))
                    Damaged("The tar ends inside a record");
                group.append(reinterpret_cast<const char*>(block), kBlock);
                text.append(reinterpret_cast<const char*>(block),
                            static_cast<size_t>(std::min<uint64_t>(left, kBlock)));
                left -= std::min<uint64_t>(left, kBlock);
            }
            if (type == 'L')
                longName = Text(reinterpret_cast<const unsigned char*>(text.data()), text.size());
            else if (type == 'x')
                Pax(text, paxPath, paxSize, hasPaxSize);
            else if (type == 'g')
            {
                // Global records belong to no entry: they stay.
                out.Write(group.data(), group.size());
                group.clear();
            }
            continue;
        }
        if (hasPaxSize)
            size = paxSize;
        std::string name = !paxPath.empty() ? paxPath : !longName.empty() ? longName : Text(block, 100);
        if (paxPath.empty() && longName.empty() && std::memcmp(block + 257, "ustar", 5) == 0 && block[345] != 0)
            name = Text(block + 345, 155) + "/" + name;
        bool remove = false;
        try
        {
            remove = drop(SafeEntryName(name));
        }
        catch (const EArchiveError&)
        {
            // A name the readers refuse is never listed, so it is never asked for: it stays.
        }
        // Links and folders carry no data whatever their size field says.
        if (type == '1' || type == '2' || type == '3' || type == '4' || type == '5' || type == '6')
            size = 0;
        if (remove)
            ++removed;
        else
            out.Write(group.data(), group.size());
        for (uint64_t left = (size + kBlock - 1) / kBlock * kBlock; left > 0;)
        {
            const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
            size_t got = 0;
            while (got < chunk)
            {
                const size_t now = in.Read(buffer.data() + got, chunk - got);
                if (now == 0)
                    Damaged("The tar ends inside an entry's data");
                got += now;
            }
            if (!remove)
                out.Write(buffer.data(), chunk);
            left -= chunk;
        }
        group.clear();
        longName.clear();
        paxPath.clear();
        hasPaxSize = false;
    }
    return removed;
}

} // namespace zipfamily
