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

// Four G steps side by side, one operation of each at a time, with the sixteen rows in the
// sixteen registers: row a of step i meets the given rows b, c and d. Left to the compiler, two
// registers go to the shuffle masks, rows are spilled and read back at once, on the chain that
// bounds the speed, and a fifth of it is lost. Here the masks and the message words come from
// memory, and the one register the rotations need is c0, stored meanwhile: it is not wanted again
// until the next addition of d. (An asm statement takes 30 operands, hence two halves of a step.)
#define BLAKE3_OP4(op, s, d)                                                                                           \
    op " %[" #s "0], %[" #d "0], %[" #d "0]\n\t" op " %[" #s "1], %[" #d "1], %[" #d "1]\n\t" op " %[" #s "2], %[" #d  \
       "2], %[" #d "2]\n\t" op " %[" #s "3], %[" #d "3], %[" #d "3]\n\t"
#define BLAKE3_ROTATE(b, right, left)                                                                                  \
    "vpsrld $" #right ", %[" #b "], %[c0]\n\tvpslld $" #left ", %[" #b "], %[" #b "]\n\tvpor %[c0], %[" #b "], %[" #b  \
    "]\n\t"
// a += m + b, d = (d ^ a) >>> 16 or 8
#define BLAKE3_STEP_AD(w0, w1, w2, w3, mask)                                                                           \
    asm(BLAKE3_OP4("vpaddd", m, a) BLAKE3_OP4("vpaddd", b, a) BLAKE3_OP4("vpxor", a, d) BLAKE3_OP4("vpshufb", k, d)    \
        : [a0] "+x"(a0), [a1] "+x"(a1), [a2] "+x"(a2), [a3] "+x"(a3), [d0] "+x"(d0), [d1] "+x"(d1), [d2] "+x"(d2),     \
          [d3] "+x"(d3)                                                                                                \
        : [b0] "x"(b0), [b1] "x"(b1), [b2] "x"(b2), [b3] "x"(b3), [m0] "m"(w0), [m1] "m"(w1), [m2] "m"(w2),            \
          [m3] "m"(w3), [k0] "m"(mask), [k1] "m"(mask), [k2] "m"(mask), [k3] "m"(mask))
// c += d, b = (b ^ c) >>> 12 or 7
#define BLAKE3_STEP_CB(right, left)                                                                                    \
    asm(BLAKE3_OP4("vpaddd", d, c) BLAKE3_OP4("vpxor", c, b) "vmovdqu %[c0], %[t]\n\t" BLAKE3_ROTATE(b0, right, left)  \
            BLAKE3_ROTATE(b1, right, left) BLAKE3_ROTATE(b2, right, left)                                              \
                BLAKE3_ROTATE(b3, right, left) "vmovdqu %[t], %[c0]\n\t"                                               \
        : [b0] "+x"(b0), [b1] "+x"(b1), [b2] "+x"(b2), [b3] "+x"(b3), [c0] "+x"(c0), [c1] "+x"(c1), [c2] "+x"(c2),     \
          [c3] "+x"(c3), [t] "=m"(spill)                                                                               \
        : [d0] "x"(d0), [d1] "x"(d1), [d2] "x"(d2), [d3] "x"(d3))

struct Lanes256
{
    using V = __m256i;
    static constexpr size_t kLanes = 8;
    static V Add(V a, V b) noexcept { return _mm256_add_epi32(a, b); }
    static V Xor(V a, V b) noexcept { return _mm256_xor_si256(a, b); }
    static V Set1(uint32_t x) noexcept { return _mm256_set1_epi32(static_cast<int>(x)); }
    static V Load(const uint32_t* p) noexcept { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, V v) noexcept { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
    // Four G steps side by side; the rows come in the order the steps take them.
    __attribute__((always_inline)) static void HalfRound(V& a0, V& a1, V& a2, V& a3, V& b0, V& b1, V& b2, V& b3, V& c0,
                                                         V& c1, V& c2, V& c3, V& d0, V& d1, V& d2, V& d3, const V& x0,
                                                         const V& x1, const V& x2, const V& x3, const V& y0,
                                                         const V& y1, const V& y2, const V& y3) noexcept
    {
        V spill;
        BLAKE3_STEP_AD(x0, x1, x2, x3, kRor16);
        BLAKE3_STEP_CB(12, 20);
        BLAKE3_STEP_AD(y0, y1, y2, y3, kRor8);
        BLAKE3_STEP_CB(7, 25);
    }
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

#undef BLAKE3_OP4
#undef BLAKE3_ROTATE
#undef BLAKE3_STEP_AD
#undef BLAKE3_STEP_CB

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
