// The BLAKE3 compression kernels of each instruction set (internal to the BLAKE3 unit).
#pragma once

#include <cstddef>
#include <cstdint>

namespace digests::detail
{

// Each flag is a bit of its own, so they combine with OR. A message of a single block is start,
// end and root at once: 1 | 2 | 8 = 11.
enum : uint8_t
{
    kBlake3ChunkStart = 1,
    kBlake3ChunkEnd = 2,
    kBlake3Parent = 4,
    kBlake3Root = 8,
};

// Blake3Init also copies these words into the state as the key of the plain hash.
inline constexpr uint32_t kBlake3Iv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                          0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// Message word order of each of the seven rounds.
struct Blake3Schedule
{
    uint8_t s[7][16];
};

// Round 0 takes the words in order, and each later round sends the previous row through the same
// permutation. Round 1 is therefore the permutation itself, starting 2, 6, 3, 10, and round 2
// starts 3, 4, 10, 12, because entry 0 reads element 2 of round 1, which is 3.
constexpr Blake3Schedule MakeBlake3Schedule()
{
    constexpr uint8_t kPermutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
    Blake3Schedule r{};
    for (uint8_t i = 0; i < 16; ++i)
        r.s[0][i] = i;
    for (int round = 1; round < 7; ++round)
        for (int i = 0; i < 16; ++i)
            r.s[round][i] = r.s[round - 1][kPermutation[i]];
    return r;
}

// Evaluated at compile time, so the kernels can use the indices as constants.
inline constexpr Blake3Schedule kBlake3Schedule = MakeBlake3Schedule();

using Blake3CompressInPlaceFn = void (*)(uint32_t cv[8], const uint8_t block[64], uint8_t blockLen, uint64_t counter,
                                         uint8_t flags) noexcept;
using Blake3CompressXofFn = void (*)(const uint32_t cv[8], const uint8_t block[64], uint8_t blockLen, uint64_t counter,
                                     uint8_t flags, uint8_t out[64]) noexcept;
// Hashes `count` inputs of `blocks` blocks each side by side; 32 bytes of output per input.
using Blake3HashManyFn = void (*)(const uint8_t* const* inputs, size_t count, size_t blocks, const uint32_t key[8],
                                  uint64_t counter, bool incrementCounter, uint8_t flags, uint8_t flagsStart,
                                  uint8_t flagsEnd, uint8_t* out) noexcept;

// Replaces cv with the new chaining value, so callers that still need the old one must pass a
// copy.
void Blake3CompressInPlaceSse2(uint32_t cv[8], const uint8_t block[64], uint8_t blockLen, uint64_t counter,
                               uint8_t flags) noexcept;
// Leaves cv unchanged and writes a full 64-byte block, which lets OutputRoot call it repeatedly on
// one node with a rising counter.
void Blake3CompressXofSse2(const uint32_t cv[8], const uint8_t block[64], uint8_t blockLen, uint64_t counter,
                           uint8_t flags, uint8_t out[64]) noexcept;
void Blake3HashManySse2(const uint8_t* const* inputs, size_t count, size_t blocks, const uint32_t key[8],
                        uint64_t counter, bool incrementCounter, uint8_t flags, uint8_t flagsStart, uint8_t flagsEnd,
                        uint8_t* out) noexcept;
void Blake3CompressInPlaceSse41(uint32_t cv[8], const uint8_t block[64], uint8_t blockLen, uint64_t counter,
                                uint8_t flags) noexcept;
void Blake3CompressXofSse41(const uint32_t cv[8], const uint8_t block[64], uint8_t blockLen, uint64_t counter,
                            uint8_t flags, uint8_t out[64]) noexcept;
void Blake3HashManySse41(const uint8_t* const* inputs, size_t count, size_t blocks, const uint32_t key[8],
                         uint64_t counter, bool incrementCounter, uint8_t flags, uint8_t flagsStart, uint8_t flagsEnd,
                         uint8_t* out) noexcept;
// There are no single-block functions for AVX2 or AVX-512; Blake3.cpp pairs these wide kernels
// with the SSE4.1 ones.
void Blake3HashManyAvx2(const uint8_t* const* inputs, size_t count, size_t blocks, const uint32_t key[8],
                        uint64_t counter, bool incrementCounter, uint8_t flags, uint8_t flagsStart, uint8_t flagsEnd,
                        uint8_t* out) noexcept;
// Passes its remainder to the AVX2 kernel, which passes its own to SSE4.1, so the processor must
// support all three sets.
void Blake3HashManyAvx512(const uint8_t* const* inputs, size_t count, size_t blocks, const uint32_t key[8],
                          uint64_t counter, bool incrementCounter, uint8_t flags, uint8_t flagsStart, uint8_t flagsEnd,
                          uint8_t* out) noexcept;

} // namespace digests::detail
