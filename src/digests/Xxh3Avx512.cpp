// XXH3 stripes in one 512-bit register (AVX-512 F).
#include "digests/Xxh3Kernels.h"

#include <immintrin.h>

namespace digests::detail
{

// Same arithmetic as the AVX2 kernel, with all eight accumulators in one register, so both must
// give identical results for the same input and secret.
void Xxh3AccumulateAvx512(uint64_t* acc, const uint8_t* input, const uint8_t* secret, size_t stripes) noexcept
{
    __m512i a = _mm512_loadu_si512(acc);
    for (size_t n = 0; n < stripes; ++n)
    {
        const __m512i d = _mm512_loadu_si512(input + 64 * n);
        const __m512i k = _mm512_xor_si512(d, _mm512_loadu_si512(secret + 8 * n));
        const __m512i p = _mm512_mul_epu32(k, _mm512_srli_epi64(k, 32));
        // The permutation swaps the 64-bit halves of each 128-bit lane, so input word 0 is added
        // to accumulator 1 and word 1 to accumulator 0.
        a = _mm512_add_epi64(a, _mm512_add_epi64(p, _mm512_shuffle_epi32(d, _MM_PERM_BADC)));
    }
    _mm512_storeu_si512(acc, a);
}

void Xxh3ScrambleAvx512(uint64_t* acc, const uint8_t* secret) noexcept
{
    const __m512i prime = _mm512_set1_epi32(static_cast<int>(0x9E3779B1u));
    __m512i a = _mm512_loadu_si512(acc);
    a = _mm512_xor_si512(a, _mm512_srli_epi64(a, 47));
    a = _mm512_xor_si512(a, _mm512_loadu_si512(secret));
    const __m512i lo = _mm512_mul_epu32(a, prime);
    // Only the low 32 bits of this product survive the later shift, which gives the full product
    // modulo 2^64.
    const __m512i hi = _mm512_mul_epu32(_mm512_srli_epi64(a, 32), prime);
    _mm512_storeu_si512(acc, _mm512_add_epi64(lo, _mm512_slli_epi64(hi, 32)));
}

} // namespace digests::detail
