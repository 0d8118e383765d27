// CRC-32 folding with carry-less multiplication (compiled for PCLMULQDQ and SSE4.1). The constants are
// powers of x modulo the polynomial, bit-reflected: x^(d+32) and x^(d-32) fold a 128-bit lane forward
// by d bits; the last steps reduce 128 bits to 64 and then by Barrett reduction to the 32-bit CRC.
#include "digests/Crc32Tables.h"

#include <immintrin.h>

namespace digests::detail
{
namespace
{

inline __m128i Fold(__m128i x, __m128i k) noexcept
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

inline __m128i Load(const uint8_t* p) noexcept
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

} // namespace

// Reduces one 128-bit remainder (with the rest of the data folded in 16 bytes at a time) to the CRC.
uint32_t Crc32Reduce128(__m128i x1, const uint8_t* p, size_t& n) noexcept
{
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    while (n >= 16)
    {
        x1 = _mm_xor_si128(Fold(x1, k3k4), Load(p));
        p += 16;
        n -= 16;
    }
    // 128 bits to 64, appending 32 zero bits.
    __m128i t = _mm_clmulepi64_si128(k3k4, x1, 0x01);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
    t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), t);
    // Barrett reduction, 64 bits to 32.
    const __m128i poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    t = _mm_and_si128(x1, mask32);
    t = _mm_clmulepi64_si128(t, poly, 0x10);
    t = _mm_and_si128(t, mask32);
    t = _mm_clmulepi64_si128(t, poly, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

size_t Crc32FoldPclmul(uint32_t& crc, const uint8_t* p, size_t n) noexcept
{
    const size_t total = n & ~size_t{15};
    n = total;
    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load(p + 16);
    __m128i x3 = Load(p + 32);
    __m128i x4 = Load(p + 48);
    p += 64;
    n -= 64;
    const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    while (n >= 64)
    {
        x1 = _mm_xor_si128(Fold(x1, k1k2), Load(p));
        x2 = _mm_xor_si128(Fold(x2, k1k2), Load(p + 16));
        x3 = _mm_xor_si128(Fold(x3, k1k2), Load(p + 32));
        x4 = _mm_xor_si128(Fold(x4, k1k2), Load(p + 48));
        p += 64;
        n -= 64;
    }
    const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    x1 = _mm_xor_si128(Fold(x1, k3k4), x2);
    x1 = _mm_xor_si128(Fold(x1, k3k4), x3);
    x1 = _mm_xor_si128(Fold(x1, k3k4), x4);
    crc = Crc32Reduce128(x1, p, n);
    return total;
}

} // namespace digests::detail
