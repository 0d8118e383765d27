// The slicing-by-16 tables of CRC-32, shared by the table kernel and the tails of the folding kernels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace digests::detail
{

using Crc32Table = std::array<std::array<uint32_t, 256>, 16>;

// Table k holds the CRC contribution of a byte followed by k zero bytes.
constexpr Crc32Table MakeCrc32Tables()
{
    Crc32Table t{};
    for (uint32_t b = 0; b < 256; ++b)
    {
        uint32_t c = b;
        for (int i = 0; i < 8; ++i)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][b] = c;
    }
    for (size_t k = 1; k < 16; ++k)
        for (uint32_t b = 0; b < 256; ++b)
            t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
    return t;
}

inline constexpr Crc32Table kCrc32Tables = MakeCrc32Tables();

// The CRC register (not inverted) carried over the bytes one at a time.
// Internal linkage: the folding units are compiled for other instruction sets.
static inline uint32_t Crc32Bytes(uint32_t crc, const uint8_t* p, size_t n) noexcept
{
    while (n--)
        crc = (crc >> 8) ^ kCrc32Tables[0][(crc ^ *p++) & 0xFF];
    return crc;
}

// Kernels over the CRC register (not inverted). The folding kernels take at least 64 bytes and
// return how many bytes they consumed (a multiple of 16).
uint32_t Crc32Slicing16(uint32_t crc, const uint8_t* p, size_t n) noexcept;
size_t Crc32FoldPclmul(uint32_t& crc, const uint8_t* p, size_t n) noexcept;
size_t Crc32FoldVpclmul512(uint32_t& crc, const uint8_t* p, size_t n) noexcept;

} // namespace digests::detail
