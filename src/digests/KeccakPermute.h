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

// Lane (x, y) lives at index x + 5y. Two rounds to a loop pass, so that the lanes need no moves
// between rounds; unrolling all 24 measured slower here.
__attribute__((always_inline)) inline void KeccakPermute(uint64_t* s) noexcept
{
    uint64_t a00 = s[0], a10 = s[1], a20 = s[2], a30 = s[3], a40 = s[4];
    uint64_t a01 = s[5], a11 = s[6], a21 = s[7], a31 = s[8], a41 = s[9];
    uint64_t a02 = s[10], a12 = s[11], a22 = s[12], a32 = s[13], a42 = s[14];
    uint64_t a03 = s[15], a13 = s[16], a23 = s[17], a33 = s[18], a43 = s[19];
    uint64_t a04 = s[20], a14 = s[21], a24 = s[22], a34 = s[23], a44 = s[24];
#pragma GCC unroll 2
    for (int round = 0; round < 24; ++round)
    {
        const uint64_t c0 = a00 ^ a01 ^ a02 ^ a03 ^ a04;
        const uint64_t c1 = a10 ^ a11 ^ a12 ^ a13 ^ a14;
        const uint64_t c2 = a20 ^ a21 ^ a22 ^ a23 ^ a24;
        const uint64_t c3 = a30 ^ a31 ^ a32 ^ a33 ^ a34;
        const uint64_t c4 = a40 ^ a41 ^ a42 ^ a43 ^ a44;
        const uint64_t d0 = c4 ^ KeccakRotl(c1, 1);
        const uint64_t d1 = c0 ^ KeccakRotl(c2, 1);
        const uint64_t d2 = c1 ^ KeccakRotl(c3, 1);
        const uint64_t d3 = c2 ^ KeccakRotl(c4, 1);
        const uint64_t d4 = c3 ^ KeccakRotl(c0, 1);
        const uint64_t b00 = a00 ^ d0;
        const uint64_t b13 = KeccakRotl(a01 ^ d0, 36);
        const uint64_t b21 = KeccakRotl(a02 ^ d0, 3);
        const uint64_t b34 = KeccakRotl(a03 ^ d0, 41);
        const uint64_t b42 = KeccakRotl(a04 ^ d0, 18);
        const uint64_t b02 = KeccakRotl(a10 ^ d1, 1);
        const uint64_t b10 = KeccakRotl(a11 ^ d1, 44);
        const uint64_t b23 = KeccakRotl(a12 ^ d1, 10);
        const uint64_t b31 = KeccakRotl(a13 ^ d1, 45);
        const uint64_t b44 = KeccakRotl(a14 ^ d1, 2);
        const uint64_t b04 = KeccakRotl(a20 ^ d2, 62);
        const uint64_t b12 = KeccakRotl(a21 ^ d2, 6);
        const uint64_t b20 = KeccakRotl(a22 ^ d2, 43);
        const uint64_t b33 = KeccakRotl(a23 ^ d2, 15);
        const uint64_t b41 = KeccakRotl(a24 ^ d2, 61);
        const uint64_t b01 = KeccakRotl(a30 ^ d3, 28);
        const uint64_t b14 = KeccakRotl(a31 ^ d3, 55);
        const uint64_t b22 = KeccakRotl(a32 ^ d3, 25);
        const uint64_t b30 = KeccakRotl(a33 ^ d3, 21);
        const uint64_t b43 = KeccakRotl(a34 ^ d3, 56);
        const uint64_t b03 = KeccakRotl(a40 ^ d4, 27);
        const uint64_t b11 = KeccakRotl(a41 ^ d4, 20);
        const uint64_t b24 = KeccakRotl(a42 ^ d4, 39);
        const uint64_t b32 = KeccakRotl(a43 ^ d4, 8);
        const uint64_t b40 = KeccakRotl(a44 ^ d4, 14);
        a00 = b00 ^ (~b10 & b20);
        a01 = b01 ^ (~b11 & b21);
        a02 = b02 ^ (~b12 & b22);
        a03 = b03 ^ (~b13 & b23);
        a04 = b04 ^ (~b14 & b24);
        a10 = b10 ^ (~b20 & b30);
        a11 = b11 ^ (~b21 & b31);
        a12 = b12 ^ (~b22 & b32);
        a13 = b13 ^ (~b23 & b33);
        a14 = b14 ^ (~b24 & b34);
        a20 = b20 ^ (~b30 & b40);
        a21 = b21 ^ (~b31 & b41);
        a22 = b22 ^ (~b32 & b42);
        a23 = b23 ^ (~b33 & b43);
        a24 = b24 ^ (~b34 & b44);
        a30 = b30 ^ (~b40 & b00);
        a31 = b31 ^ (~b41 & b01);
        a32 = b32 ^ (~b42 & b02);
        a33 = b33 ^ (~b43 & b03);
        a34 = b34 ^ (~b44 & b04);
        a40 = b40 ^ (~b00 & b10);
        a41 = b41 ^ (~b01 & b11);
        a42 = b42 ^ (~b02 & b12);
        a43 = b43 ^ (~b03 & b13);
        a44 = b44 ^ (~b04 & b14);
        a00 ^= kKeccakRoundConstants[round];
    }
    s[0] = a00, s[1] = a10, s[2] = a20, s[3] = a30, s[4] = a40;
    s[5] = a01, s[6] = a11, s[7] = a21, s[8] = a31, s[9] = a41;
    s[10] = a02, s[11] = a12, s[12] = a22, s[13] = a32, s[14] = a42;
    s[15] = a03, s[16] = a13, s[17] = a23, s[18] = a33, s[19] = a43;
    s[20] = a04, s[21] = a14, s[22] = a24, s[23] = a34, s[24] = a44;
}

} // namespace digests::detail
