// CRC-32 folding of four 512-bit accumulators with VPCLMULQDQ (compiled for AVX-512 and VPCLMULQDQ);
// the same constants as the 128-bit kernel, for fold distances of 2048 and 512 bits.
#include "digests/Crc32Tables.h"

#include <immintrin.h>

namespace digests::detail
{

// Defined in the 128-bit unit and declared here by hand, so both signatures must change together.
// It lowers n to the tail of fewer than 16 bytes.
uint32_t Crc32Reduce128(__m128i x1, const uint8_t* p, size_t& n) noexcept;

namespace
{

// Works on the four 128-bit lanes separately: low half times low constant, high half times high
// constant, then XOR of both products.
inline __m512i Fold(__m512i x, __m512i k) noexcept
{
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(x, k, 0x00), _mm512_clmulepi64_epi128(x, k, 0x11));
}

inline __m512i Load(const uint8_t* p) noexcept
{
    return _mm512_loadu_si512(p);
}

inline __m128i Fold128(__m128i x, __m128i k) noexcept
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

} // namespace

// Needs n >= 256: the first four loads are unconditional, and a smaller n would wrap at the
// subtraction. For n = 1000, total is 992: 256 bytes are loaded, two rounds take 512, three single
// folds take 192, and Crc32Reduce128 takes the last 32. The caller handles the remaining 8.
size_t Crc32FoldVpclmul512(uint32_t& crc, const uint8_t* p, size_t n) noexcept
{
    const size_t total = n & ~size_t{15};
    n = total;
    __m512i x0 = _mm512_xor_si512(
        Load(p), _mm512_inserti32x4(_mm512_setzero_si512(), _mm_cvtsi32_si128(static_cast<int>(crc)), 0));
    __m512i x1 = Load(p + 64);
    __m512i x2 = Load(p + 128);
    __m512i x3 = Load(p + 192);
    p += 256;
    n -= 256;
    const __m512i k2048 = _mm512_broadcast_i32x4(_mm_set_epi64x(0x1322d1430, 0x11542778a));
    while (n >= 256)
    {
        x0 = _mm512_xor_si512(Fold(x0, k2048), Load(p));
        x1 = _mm512_xor_si512(Fold(x1, k2048), Load(p + 64));
        x2 = _mm512_xor_si512(Fold(x2, k2048), Load(p + 128));
        x3 = _mm512_xor_si512(Fold(x3, k2048), Load(p + 192));
        p += 256;
        n -= 256;
    }
    const __m512i k512 = _mm512_broadcast_i32x4(_mm_set_epi64x(0x1c6e41596, 0x154442bd4));
    // x0 holds the earliest data, so it is moved forward 512 bits at a time onto x1, x2 and x3 in
    // that order.
    x0 = _mm512_xor_si512(Fold(x0, k512), x1);
    x0 = _mm512_xor_si512(Fold(x0, k512), x2);
    x0 = _mm512_xor_si512(Fold(x0, k512), x3);
    while (n >= 64)
    {
        x0 = _mm512_xor_si512(Fold(x0, k512), Load(p));
        p += 64;
        n -= 64;
    }
    const __m128i k128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    alignas(64) uint8_t lanes[64];
    _mm512_store_si512(lanes, x0);
    // Lane 0 is the earliest 16 bytes, so the lanes are merged upwards from it.
    auto lane = [&](int i) { return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 16 * i)); };
    __m128i a = lane(0);
    a = _mm_xor_si128(Fold128(a, k128), lane(1));
    a = _mm_xor_si128(Fold128(a, k128), lane(2));
    a = _mm_xor_si128(Fold128(a, k128), lane(3));
    crc = Crc32Reduce128(a, p, n);
    return total;
}

} // namespace digests::detail
