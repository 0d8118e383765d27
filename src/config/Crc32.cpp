/*
 * Continues a CRC-32 through zlib over raw bytes, and turns integers into a fixed low-byte-first
 * sequence beforehand, so that a signature does not depend on the machine's byte order.
 */
#include "config/Crc32.h"

#include <zlib.h>

namespace config
{

uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t size) noexcept
{
    // With size 0 the loop is skipped and crc comes back unchanged even for null data, where
    // zlib's crc32 would return 0.
    const auto* bytes = static_cast<const Bytef*>(data);
    uLong result = crc;
    // zlib takes the length as uInt: feed very large buffers in pieces.
    while (size > 0)
    {
        const uInt piece = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        result = crc32(result, bytes, piece);
        bytes += piece;
        size -= piece;
    }
    return static_cast<uint32_t>(result);
}

uint32_t UpdateCrc32Int32(uint32_t crc, int32_t value) noexcept
{
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    return UpdateCrc32(crc, bytes, sizeof bytes);
}

uint32_t UpdateCrc32Byte(uint32_t crc, uint8_t value) noexcept
{
    return UpdateCrc32(crc, &value, 1);
}

uint32_t Int64Signature(uint32_t seed, int64_t value) noexcept
{
    const auto bits = static_cast<uint64_t>(value);
    uint8_t bytes[8];
    // Byte i holds bits 8*i to 8*i+7: the value 258 (0x0102) is fed as 2, 1 and six zeros.
    for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return UpdateCrc32(seed, bytes, sizeof bytes);
}

} // namespace config
