// BLAKE3 with sixteen inputs side by side in 512-bit registers (AVX-512 F, VL, BW); the rest go to
// the AVX2 kernel.
#include "digests/Blake3Kernels.h"
#include "digests/Unroll.h"

#include <immintrin.h>

#include <cstring>

namespace digests::detail
{
#include "digests/Blake3Simd.inc"

namespace
{

// The vector operations that HashLanes is instantiated with; each register holds one 32-bit word
// from each of sixteen inputs.
struct Lanes512
{
    using V = __m512i;
    static constexpr size_t kLanes = 16;
    static V Add(V a, V b) noexcept { return _mm512_add_epi32(a, b); }
    static V Xor(V a, V b) noexcept { return _mm512_xor_si512(a, b); }
    static V Set1(uint32_t x) noexcept { return _mm512_set1_epi32(static_cast<int>(x)); }
    // Load and Store need addresses aligned to 64 bytes, unlike the message loads below.
    static V Load(const uint32_t* p) noexcept { return _mm512_load_si512(p); }
    static void Store(uint32_t* p, V v) noexcept { _mm512_store_si512(p, v); }
    // AVX-512 has a rotate instruction for 32-bit words, so no shuffle masks or shift pairs are
    // needed.
    static V Ror16(V x) noexcept { return _mm512_ror_epi32(x, 16); }
    static V Ror12(V x) noexcept { return _mm512_ror_epi32(x, 12); }
    static V Ror8(V x) noexcept { return _mm512_ror_epi32(x, 8); }
    static V Ror7(V x) noexcept { return _mm512_ror_epi32(x, 7); }
    static V Lo32(V a, V b) noexcept { return _mm512_unpacklo_epi32(a, b); }
    static V Hi32(V a, V b) noexcept { return _mm512_unpackhi_epi32(a, b); }
    static V Lo64(V a, V b) noexcept { return _mm512_unpacklo_epi64(a, b); }
    static V Hi64(V a, V b) noexcept { return _mm512_unpackhi_epi64(a, b); }
    // Transposes one 64-byte block from each of sixteen inputs, so that m[w] holds word w of all
    // inputs in input order.
    static void LoadMessage(const uint8_t* const* in, size_t offset, V m[16]) noexcept
    {
        V t[4][4]; // group of four inputs, then word 4L + k in 128-bit lane L
#pragma GCC unroll 16
        for (int g = 0; g < 4; ++g)
        {
            const V a = _mm512_loadu_si512(in[4 * g] + offset);
            const V b = _mm512_loadu_si512(in[4 * g + 1] + offset);
            const V c = _mm512_loadu_si512(in[4 * g + 2] + offset);
            const V d = _mm512_loadu_si512(in[4 * g + 3] + offset);
            Transpose4<V, Lo32, Hi32, Lo64, Hi64>(a, b, c, d, t[g]);
        }
#pragma GCC unroll 16
        for (int k = 0; k < 4; ++k)
        {
            // 0x44 joins the two lower 128-bit lanes of both sources and 0xEE the two upper ones.
            // Below, 0x88 picks lanes 0 and 2 of each, 0xDD lanes 1 and 3. For k = 0 this gives
            // words 0, 4, 8 and 12.
            const V p0 = _mm512_shuffle_i32x4(t[0][k], t[1][k], 0x44);
            const V p1 = _mm512_shuffle_i32x4(t[0][k], t[1][k], 0xEE);
            const V q0 = _mm512_shuffle_i32x4(t[2][k], t[3][k], 0x44);
            const V q1 = _mm512_shuffle_i32x4(t[2][k], t[3][k], 0xEE);
            m[k] = _mm512_shuffle_i32x4(p0, q0, 0x88);
            m[4 + k] = _mm512_shuffle_i32x4(p0, q0, 0xDD);
            m[8 + k] = _mm512_shuffle_i32x4(p1, q1, 0x88);
            m[12 + k] = _mm512_shuffle_i32x4(p1, q1, 0xDD);
        }
    }
};

} // namespace

void Blake3HashManyAvx512(const uint8_t* const* inputs, size_t count, size_t blocks, const uint32_t key[8],
                          uint64_t counter, bool incrementCounter, uint8_t flags, uint8_t flagsStart, uint8_t flagsEnd,
                          uint8_t* out) noexcept
{
    while (count >= 16)
    {
        HashLanes<Lanes512>(inputs, blocks, key, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
        // Chunks are numbered one by one, while parents all keep the same counter.
        if (incrementCounter)
            counter += 16;
        inputs += 16;
        count -= 16;
        out += 16 * 32;
    }
    // Fewer than 16 inputs are left here. Of 30 inputs, 16 are hashed above, 8 by the AVX2 loop
    // and 6 by the SSE4.1 kernel.
    Blake3HashManyAvx2(inputs, count, blocks, key, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
}

} // namespace digests::detail
