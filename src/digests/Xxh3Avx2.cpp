// XXH3 stripes in 256-bit registers (AVX2).
#include "digests/Xxh3Kernels.h"

#include <immintrin.h>

namespace digests::detail
{

// Folds 64-byte stripes into eight 64-bit accumulators held in two registers, and separately
// scrambles those accumulators with secret bytes. Accumulators live in registers during the loop
// and reach memory only after it, so zero stripes leave them unchanged. Stripe n reads secret
// bytes 8n to 8n + 63, so 16 stripes need 184.
void Xxh3AccumulateAvx2(uint64_t* acc, const uint8_t* input, const uint8_t* secret, size_t stripes) noexcept
{
    __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc));
    __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + 4));
    for (size_t n = 0; n < stripes; ++n)
    {
        const uint8_t* in = input + 64 * n;
        const uint8_t* key = secret + 8 * n;
        const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32));
        const __m256i k0 = _mm256_xor_si256(d0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key)));
        const __m256i k1 = _mm256_xor_si256(d1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key + 32)));
        // Each 64-bit lane multiplies its own low half by its high half: a keyed lane of
        // 0x0000000300000005 adds 15.
        const __m256i p0 = _mm256_mul_epu32(k0, _mm256_srli_epi64(k0, 32));
        const __m256i p1 = _mm256_mul_epu32(k1, _mm256_srli_epi64(k1, 32));
        // The unkeyed input goes to the neighbouring lane, 0 with 1 and 2 with 3, so a zero
        // product cannot erase it.
        a0 = _mm256_add_epi64(a0, _mm256_add_epi64(p0, _mm256_shuffle_epi32(d0, _MM_SHUFFLE(1, 0, 3, 2))));
        a1 = _mm256_add_epi64(a1, _mm256_add_epi64(p1, _mm256_shuffle_epi32(d1, _MM_SHUFFLE(1, 0, 3, 2))));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc), a0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + 4), a1);
}

void Xxh3ScrambleAvx2(uint64_t* acc, const uint8_t* secret) noexcept
{
    const __m256i prime = _mm256_set1_epi32(static_cast<int>(0x9E3779B1u));
    for (int i = 0; i < 2; ++i)
    {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + 4 * i));
        a = _mm256_xor_si256(a, _mm256_srli_epi64(a, 47));
        a = _mm256_xor_si256(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(secret + 32 * i)));
        const __m256i lo = _mm256_mul_epu32(a, prime);
        // There is no 64-bit multiply here, so the high halves move down, are multiplied
        // separately and return shifted by 32; overflow past 64 bits drops out.
        const __m256i hi = _mm256_mul_epu32(_mm256_shuffle_epi32(a, _MM_SHUFFLE(0, 3, 0, 1)), prime);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + 4 * i), _mm256_add_epi64(lo, _mm256_slli_epi64(hi, 32)));
    }
}

} // namespace digests::detail
