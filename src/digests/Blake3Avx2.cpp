// BLAKE3 with eight inputs side by side in 256-bit registers (AVX2); the rest go to SSE4.1.
#include "digests/Blake3Kernels.h"
#include "digests/Unroll.h"

#include <immintrin.h>

#include <cstring>

namespace digests::detail
{
#include "digests/Blake3Simd.inc"

namespace
{

// Byte shuffles that rotate each 32-bit word right by 16 and by 8 bits.
alignas(32) constexpr uint8_t kRor16[32] = {2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                            2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13};
alignas(32) constexpr uint8_t kRor8[32] = {1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12,
                                           1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12};

struct Lanes256
{
    using V = __m256i;
    static constexpr size_t kLanes = 8;
    static V Add(V a, V b) noexcept { return _mm256_add_epi32(a, b); }
    static V Xor(V a, V b) noexcept { return _mm256_xor_si256(a, b); }
    static V Set1(uint32_t x) noexcept { return _mm256_set1_epi32(static_cast<int>(x)); }
    static V Load(const uint32_t* p) noexcept { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, V v) noexcept { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
    // The byte shuffles take their masks from memory: held in registers, the two masks leave fourteen
    // for the sixteen state rows, and the spills that follow cost a tenth of the speed. The compiler
    // keeps loaded constants in registers whatever it is told, hence the instruction written out.
    static V Ror16(V x) noexcept
    {
        asm("vpshufb %1, %0, %0" : "+x"(x) : "m"(kRor16));
        return x;
    }
    static V Ror12(V x) noexcept { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
    static V Ror8(V x) noexcept
    {
        asm("vpshufb %1, %0, %0" : "+x"(x) : "m"(kRor8));
        return x;
    }
    static V Ror7(V x) noexcept { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }
    static V Lo32(V a, V b) noexcept { return _mm256_unpacklo_epi32(a, b); }
    static V Hi32(V a, V b) noexcept { return _mm256_unpackhi_epi32(a, b); }
    static V Lo64(V a, V b) noexcept { return _mm256_unpacklo_epi64(a, b); }
    static V Hi64(V a, V b) noexcept { return _mm256_unpackhi_epi64(a, b); }
    static void LoadMessage(const uint8_t* const* in, size_t offset, V m[16]) noexcept
    {
#pragma GCC unroll 16
        for (int half = 0; half < 2; ++half)
        {
            V r[8];
#pragma GCC unroll 16
            for (int k = 0; k < 8; ++k)
                r[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[k] + offset + 32 * half));
            V t0[4], t1[4];
            Transpose4<V, Lo32, Hi32, Lo64, Hi64>(r[0], r[1], r[2], r[3], t0);
            Transpose4<V, Lo32, Hi32, Lo64, Hi64>(r[4], r[5], r[6], r[7], t1);
#pragma GCC unroll 16
            for (int k = 0; k < 4; ++k)
            {
                m[8 * half + k] = _mm256_permute2x128_si256(t0[k], t1[k], 0x20);
                m[8 * half + 4 + k] = _mm256_permute2x128_si256(t0[k], t1[k], 0x31);
            }
        }
    }
};

} // namespace

void Blake3HashManyAvx2(const uint8_t* const* inputs, size_t count, size_t blocks, const uint32_t key[8],
                        uint64_t counter, bool incrementCounter, uint8_t flags, uint8_t flagsStart, uint8_t flagsEnd,
                        uint8_t* out) noexcept
{
    while (count >= 8)
    {
        HashLanes<Lanes256>(inputs, blocks, key, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
        if (incrementCounter)
            counter += 8;
        inputs += 8;
        count -= 8;
        out += 8 * 32;
    }
    Blake3HashManySse41(inputs, count, blocks, key, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
}

} // namespace digests::detail
