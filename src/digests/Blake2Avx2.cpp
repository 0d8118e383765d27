// BLAKE2b compression with each row of four words in one 256-bit register (AVX2).
#include "digests/Blake2Kernels.h"
#include "digests/Unroll.h"

#include <immintrin.h>

#include <cstring>

namespace digests::detail
{
namespace
{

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
    auto set = [&](int i0, int i1, int i2, int i3) __attribute__((always_inline))
    {
        return _mm256_set_epi64x(static_cast<long long>(m[i3]), static_cast<long long>(m[i2]),
                                 static_cast<long long>(m[i1]), static_cast<long long>(m[i0]));
    };
    auto g = [&](__m256i x, __m256i y) __attribute__((always_inline))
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
    Unroll<12>([&](auto r) __attribute__((always_inline)) {
        constexpr const uint8_t* s = kBlake2Sigma[r];
        g(set(s[0], s[2], s[4], s[6]), set(s[1], s[3], s[5], s[7]));
        // Diagonalise by moving a, c and d, not b: b ends the chain of each step, while the others
        // are ready early enough that their moves overlap the rest of it.
        a = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(2, 1, 0, 3));
        c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(0, 3, 2, 1));
        d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(1, 0, 3, 2));
        // Lane j now holds the diagonal step of b's word j, which is step (j + 3) % 4.
        g(set(s[14], s[8], s[10], s[12]), set(s[15], s[9], s[11], s[13]));
        a = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(0, 3, 2, 1));
        c = _mm256_permute4x64_epi64(c, _MM_SHUFFLE(2, 1, 0, 3));
        d = _mm256_permute4x64_epi64(d, _MM_SHUFFLE(1, 0, 3, 2));
    });
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h), _mm256_xor_si256(ha, _mm256_xor_si256(a, c)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(h + 4), _mm256_xor_si256(hb, _mm256_xor_si256(b, d)));
}

} // namespace digests::detail
