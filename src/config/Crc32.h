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

// Folds a text into a running change signature; an empty text leaves it as it is.
inline uint32_t StringSignature(std::string_view text, uint32_t signature) noexcept
{
    return UpdateCrc32(signature, text);
}

} // namespace config
