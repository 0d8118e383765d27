// The Keccak-f[1600] permutation, one body for every kernel unit: each compiles it for its own
// instruction set (with BMI, ~b & c becomes one ANDN and rotations RORX).
#pragma once

#include <cstdint>

namespace digests::detail
{

__attribute__((always_inline)) inline uint64_t KeccakRotl(uint64_t v, int n) noexcept
{
    return (v << n) | (v >> (64 - n));
}

inline constexpr uint64_t kKeccakRoundConstants[24] = {
    0x0000000000000001, 0x0000000000008082, 0x800000000000808A, 0x8000000080008000, 0x000000000000808B,
    0x0000000080000001, 0x8000000080008081, 0x8000000000008009, 0x000000000000008A, 0x0000000000000088,
    0x0000000080008009, 0x000000008000000A, 0x000000008000808B, 0x800000000000008B, 0x8000000000008089,
    0x8000000000008003, 0x8000000000008002, 0x8000000000000080, 0x000000000000800A, 0x800000008000000A,
    0x8000000080008081, 0x8000000000008080, 0x0000000080000001, 0x8000000080008008};

// Rho and pi as one cycle through the lanes: lane kKeccakPiLane[i] takes the lane before it in the
// cycle (lane 1 first) rotated by kKeccakRhoRotation[i].
inline constexpr int kKeccakPiLane[24] = {10, 7,  11, 17, 18, 3, 5,  16, 8,  21, 24, 4,
                                          15, 23, 19, 13, 12, 2, 20, 14, 22, 9,  6,  1};
inline constexpr int kKeccakRhoRotation[24] = {1,  3,  6,  10, 15, 21, 28, 36, 45, 55, 2,  14,
                                               27, 41, 56, 8,  25, 43, 62, 18, 39, 61, 20, 44};

// Lane (x, y) lives at index x + 5y. The steps work on the state in place with every inner loop
// unrolled, so that lane indices are constants and the state is read and written as memory operands:
// this measured faster here than holding all 25 lanes in variables (they do not fit the registers),
// and faster than unrolling the 24 rounds too.
__attribute__((always_inline)) inline void KeccakPermute(uint64_t* a) noexcept
{
    for (int round = 0; round < 24; ++round)
    {
        uint64_t c[5];
#pragma GCC unroll 5
        for (int x = 0; x < 5; ++x)
            c[x] = a[x] ^ a[x + 5] ^ a[x + 10] ^ a[x + 15] ^ a[x + 20];
#pragma GCC unroll 5
        for (int x = 0; x < 5; ++x)
        {
            const uint64_t d = c[(x + 4) % 5] ^ KeccakRotl(c[(x + 1) % 5], 1);
#pragma GCC unroll 5
            for (int y = 0; y < 25; y += 5)
                a[y + x] ^= d;
        }
        uint64_t carried = a[1];
#pragma GCC unroll 24
        for (int i = 0; i < 24; ++i)
        {
            const int lane = kKeccakPiLane[i];
            const uint64_t next = a[lane];
            a[lane] = KeccakRotl(carried, kKeccakRhoRotation[i]);
            carried = next;
        }
#pragma GCC unroll 5
        for (int y = 0; y < 25; y += 5)
        {
            uint64_t b[5];
#pragma GCC unroll 5
            for (int x = 0; x < 5; ++x)
                b[x] = a[y + x];
#pragma GCC unroll 5
            for (int x = 0; x < 5; ++x)
                a[y + x] = b[x] ^ (~b[(x + 1) % 5] & b[(x + 2) % 5]);
        }
        a[0] ^= kKeccakRoundConstants[round];
    }
}

} // namespace digests::detail
