// The CRC-32 that the change signatures of the edited lists (associations, hot list, favourite tabs)
// continue from a seed over their fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace config
{

// The standard CRC-32 (polynomial 0xEDB88320, as zlib computes it), continued from `crc`.
uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t size) noexcept;

inline uint32_t UpdateCrc32(uint32_t crc, std::string_view text) noexcept
{
    return UpdateCrc32(crc, text.data(), text.size());
}

// Four bytes, low byte first, whatever the machine's byte order.
uint32_t UpdateCrc32Int32(uint32_t crc, int32_t value) noexcept;
uint32_t UpdateCrc32Byte(uint32_t crc, uint8_t value) noexcept;

// Change signatures, by which the option pages and the lists they edit tell whether anything changed:
// a text folds its bytes (an empty one nothing), a Boolean the byte 0x35 ("5") or 0x23 ("#"), a 64-bit
// value its eight bytes, low byte first.
inline uint32_t StringSignature(uint32_t seed, std::string_view text) noexcept
{
    return text.empty() ? seed : UpdateCrc32(seed, text);
}
inline uint32_t BooleanSignature(uint32_t seed, bool value) noexcept
{
    return UpdateCrc32Byte(seed, value ? 0x35 : 0x23);
}
uint32_t Int64Signature(uint32_t seed, int64_t value) noexcept;

} // namespace config
