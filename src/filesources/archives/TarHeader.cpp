/*
 * Builds tar header blocks at the end of a caller's string, in whole 512-byte blocks.
 * AppendTarHeader first emits a long-name group for a link target or entry name over 100 bytes,
 * then the entry's own header. Blocks start as zeros, so only fields with content are written, and
 * the checksum comes last because it sums the finished block.
 */
#include "filesources/archives/TarHeader.h"

#include <algorithm>
#include <cstring>

namespace filesources
{
namespace
{

void PutOctalDigits(unsigned char* field, size_t digits, uint64_t value) noexcept
{
    for (size_t i = digits; i-- > 0;)
    {
        field[i] = static_cast<unsigned char>('0' + (value & 7));
        value >>= 3;
    }
}

void Checksum(unsigned char* block) noexcept
{
    // The sum counts its own field as eight blanks, so they must stand there before the loop runs;
    // the digits replace them afterwards.
    std::memset(block + 148, ' ', 8);
    uint32_t sum = 0;
    for (size_t i = 0; i < kTarBlockSize; ++i)
        sum += block[i];
    PutOctalDigits(block + 148, 6, sum);
    block[154] = 0;
    block[155] = ' ';
}

void PutMagic(unsigned char* block) noexcept
{
    std::memcpy(block + 257, "ustar  ", 8);
}

unsigned char* Grow(std::string& out, size_t bytes)
{
    const size_t at = out.size();
    // Growing may move the string's memory, so a pointer from an earlier call must not be used
    // after the next one.
    out.resize(at + bytes, '\0');
    return reinterpret_cast<unsigned char*>(out.data() + at);
}

void AppendLongName(std::string_view text, char type, std::string& out)
{
    unsigned char* block = Grow(out, kTarBlockSize);
    std::memcpy(block, "././@LongLink", 13);
    for (const size_t offset : {100, 108, 116})
        std::memcpy(block + offset, "0000000", 8);
    PutTarNumber(block + 124, 12, text.size() + 1);
    std::memcpy(block + 136, "00000000000", 12);
    block[156] = static_cast<unsigned char>(type);
    PutMagic(block);
    std::memcpy(block + 265, "root", 4);
    std::memcpy(block + 297, "root", 4);
    Checksum(block);
    // Rounds the text and its NUL up to whole blocks: 511 bytes fill one block, 512 need two.
    const size_t area = (text.size() + 1 + kTarBlockSize - 1) / kTarBlockSize * kTarBlockSize;
    unsigned char* data = Grow(out, area);
    std::memcpy(data, text.data(), text.size());
}

} // namespace

void PutTarNumber(unsigned char* field, size_t width, uint64_t value) noexcept
{
    const size_t digits = width - 1;
    // Each digit holds three bits, so width 12 gives 11 digits and a limit of 2 to the power 33.
    // From 22 digits on every 64-bit value fits, and the shift, then wider than the type, is not
    // evaluated.
    if (digits >= 22 || value < (uint64_t{1} << (3 * digits)))
    {
        PutOctalDigits(field, digits, value);
        field[digits] = 0;
        return;
    }
    std::memset(field, 0, width);
    field[0] = 0x80;
    for (size_t i = width; i-- > 1 && value != 0;)
    {
        field[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

void AppendTarHeader(const TTarEntry& entry, std::string& out)
{
    if (entry.linkName.size() > 100)
        AppendLongName(entry.linkName, 'K', out);
    if (entry.name.size() > 100)
        AppendLongName(entry.name, 'L', out);
    unsigned char* block = Grow(out, kTarBlockSize);
    if (!entry.name.empty())
        std::memcpy(block, entry.name.data(), std::min<size_t>(entry.name.size(), 100));
    std::memcpy(block + 100, entry.directory ? "0000755" : "0000644", 8);
    PutTarNumber(block + 124, 12, entry.type == '2' ? 0 : entry.size);
    PutTarNumber(block + 136, 12, static_cast<uint64_t>(std::max<int64_t>(entry.unixTime, 0)));
    block[156] = static_cast<unsigned char>(entry.type);
    if (!entry.linkName.empty())
        std::memcpy(block + 157, entry.linkName.data(), std::min<size_t>(entry.linkName.size(), 100));
    PutMagic(block);
    Checksum(block);
}

} // namespace filesources
