/*
 * Reads and writes reparse data byte by byte in little-endian order, so buffers need no alignment.
 * Parsing bounds everything by the data length in the header, once that length is known to fit the
 * buffer. Classification relies on the parser and then weighs the tag and the names found, while
 * building produces the mount-point layout that the parser accepts.
 */
#include "foundation/ReparseBuffer.h"

namespace foundation
{
namespace
{

constexpr size_t kHeaderSize = 8; // tag, data length, reserved
constexpr size_t kMaximumReparseSize = 16 * 1024;

uint16_t Read16(const uint8_t* p) noexcept
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p) noexcept
{
    // Each byte is widened before shifting, as a top byte of 0x80 or more would not fit a signed
    // int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    Put16(out, at, static_cast<uint16_t>(value));
    Put16(out, at + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace

ReparseKind ClassifyReparseBuffer(const uint8_t* data, size_t size)
{
    ReparseTarget target;
    const bool parsed = ParseReparseBuffer(data, size, target);
    if (!data || size < kHeaderSize)
        return ReparseKind::Damaged;
    if (!IsNameSurrogateTag(Read32(data)))
        return ReparseKind::PlainFile;
    // A surrogate tag that the parser has no layout for yields no name, so it counts as Damaged,
    // as does an empty link name.
    return parsed && (!target.name.empty() || !target.utf8Name.empty()) ? ReparseKind::Link : ReparseKind::Damaged;
}

bool ParseReparseBuffer(const uint8_t* data, size_t size, ReparseTarget& target)
{
    // Cleared first so a reused target keeps no old names; after a later failure the tag may still
    // be set.
    target = {};
    if (!data || size < kHeaderSize)
        return false;
    target.tag = Read32(data);
    const size_t dataLength = Read16(data + 4);
    // The data that the header claims must be present; a shorter buffer is damaged.
    if (kHeaderSize + dataLength > size)
        return false;
    const size_t end = kHeaderSize + dataLength;
    if (target.tag == kReparseTagMountPoint || target.tag == kReparseTagSymlink)
    {
        // Symbolic links carry four more bytes of fields before the names than junctions do.
        const size_t pathStart = target.tag == kReparseTagMountPoint ? 16 : 20;
        if (end < pathStart)
            return false;
        const size_t offset = Read16(data + 8);
        const size_t length = Read16(data + 10);
        // Offset and length are in bytes, relative to pathStart, and must be even for UTF-16
        // units. Both come from 16-bit fields, so the sum can't overflow.
        if (length % 2 != 0 || offset % 2 != 0 || pathStart + offset + length > end)
            return false;
        const uint8_t* name = data + pathStart + offset;
        target.name.resize(length / 2);
        for (size_t i = 0; i < target.name.size(); ++i)
            target.name[i] = static_cast<char16_t>(Read16(name + 2 * i));
        return true;
    }
    if (target.tag == kReparseTagWslSymlink)
    {
        // The version word comes first: a data length below 4 holds no room for any text.
        constexpr size_t kTextStart = 12;
        if (end < kTextStart)
            return false;
        target.utf8Name.assign(reinterpret_cast<const char*>(data + kTextStart), end - kTextStart);
        return true;
    }
    return true;
}

std::vector<uint8_t> BuildJunctionBuffer(std::u16string_view target)
{
    if (target.starts_with(u"\\\\?\\"))
        target.remove_prefix(4);
    std::u16string substitute(u"\\??\\");
    substitute.append(target);
    const size_t n = substitute.size();
    // Sixteen bytes precede the names and two terminators of two bytes follow: C:\x makes n = 8
    // and a total of 36. The size limit also keeps the 16-bit lengths below from being cut off.
    const size_t total = 2 * n + 20;
    if (total > kMaximumReparseSize)
        return {};
    std::vector<uint8_t> buffer(total, 0);
    Put32(buffer, 0, kReparseTagMountPoint);
    Put16(buffer, 4, static_cast<uint16_t>(2 * n + 12));
    Put16(buffer, 8, 0);
    Put16(buffer, 10, static_cast<uint16_t>(2 * n));
    Put16(buffer, 12, static_cast<uint16_t>(2 * n + 2));
    Put16(buffer, 14, 0);
    for (size_t i = 0; i < n; ++i)
        Put16(buffer, 16 + 2 * i, static_cast<uint16_t>(substitute[i]));
    // The name's terminating zero and the empty print name's are already there.
    return buffer;
}

std::u16string StripNtPrefix(std::u16string_view name)
{
    // Tested before the shorter prefix, which would match too and leave "UNC\server\share".
    // Position 7 is the backslash after "UNC", which becomes the second of the leading pair.
    if (name.starts_with(u"\\??\\UNC\\"))
    {
        std::u16string network(1, u'\\');
        network.append(name.substr(7));
        return network;
    }
    if (name.starts_with(u"\\??\\"))
        return std::u16string(name.substr(4));
    return std::u16string(name);
}

} // namespace foundation
