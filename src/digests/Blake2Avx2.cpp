// BLAKE2b compression with each row of four words in one 256-bit register (AVX2).
#include "digests/Blake2Kernels.h"

#include <immintrin.h>

#include <cstring>

namespace digests::detail
{
namespace
{

constexpr uint8_t kSigma[12][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3}};

alignas(32) constexpr uint64_t kIvB[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                          0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                          0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};

inline __m256i Load(const void* p) noexcept
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

inline __m256i Ror32(__m256i x) noexcept
{
    return _mm256_shuffle_epi32(x, _MM_SHUFFLE(2, 3, 0, 1));
}

inline __m256i Ror24(__m256i x) noexcept
{
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10, 3, 4, 5, 6, 7,
                                                   0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10));
}

inline __m256i Ror16(__m256i x) noexcept
{
    return _mm256_shuffle_epi8(x, _mm256_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9, 2, 3, 4, 5, 6,
                                                   7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9));
}

inline __m256i Ror63(__m256i x) noexcept
{
    return _mm256_xor_si256(_mm256_srli_epi64(x, 63), _mm256_add_epi64(x, x));
}

} // namespace

void Blake2bCompressAvx2(uint64_t* h, const uint8_t* block, const uint64_t* tf) noexcept
{
    uint64_t m[16];
    std::memcpy(m, block, 128);
    __m256i a = Load(h);
    __m256i b = Load(h + 4);
    const __m256i ha = a, hb = b;
    __m256i c = Load(kIvB);
    __m256i d = _mm256_xor_si256(Load(kIvB + 4), Load(tf));
    auto set = [&](int i0, int i1, int i2, int i3)
    {
        return _mm256_set_epi64x(static_cast<long long>(m[i3]), static_cast<long long>(m[i2]),
                                 static_cast<long long>(m[i1]), static_cast<long long>(m[i0]));
    };
    auto g = [&](__m256i x, __m256i y)
    {
        a = _mm256_add_epi64(_mm256_add_epi64(a, x), b);
        d = Ror32(_mm256_xor_si256(d, a));
        c = _mm256_add_epi64(c, d);
        b = Ror24(_mm256_xor_si256(b, c));
        a = _mm256_add_epi64(_mm256_add_epi64(a, y), b);
        d = Ror16(_mm256_xor_si256(d, a));
        c = _mm256_add_epi64(c, d);
        b = Ror63(_mm256_xor_si256(b, c));
    };
    for (int r = 0; r < 12; ++r)
    {
        const uint8_t* s = kSigma[r];
        g(set(s[0], s[2], s[4], s[6]), set(s[1], s[3], s[5], s[7]));
        b = _mm256_permute4x64_epi64(b, _MM_SHUFFLE(0, 3, 2, 1));
        c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(1, 0, 3, 2));
        d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(2, 1, 0, 3));
        g(set(s[8], s[10], s[12], s[14]), set(s[9], s[11], s[13], s[15]));
        b = _mm256_permute4x64_epi64(b, _MM_SHUFFLE(2, 1, 0, 3));
        c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(1, 0, 3, 2));
        d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(0, 3, 2, 1));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h), _mm256_xor_si256(ha, _mm256_xor_si256(a, c)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + 4), _mm256_xor_si256(hb, _mm256_xor_si256(b, d)));
}

} // namespace digests::detail
