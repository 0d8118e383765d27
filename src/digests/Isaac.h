// Bob Jenkins' ISAAC generator (32-bit form): fast, reproducible fill data from a seed. It is no
// source of secrets; salts and keys come from GetRandomBytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace digests
{

struct TIsaacState
{
    uint32_t memory[256];
    uint32_t results[256];
    uint32_t a, b, c;
    uint32_t next;     // the word most recently handed out
    uint16_t position; // index of the next result to hand out
};

// results := seed followed by 255 zero words, then IsaacInit with seeding.
void IsaacSeedInteger(TIsaacState& state, uint32_t seed) noexcept;
// results := the first min(highIndex + 1, count) words, the rest zero, then IsaacInit with seeding.
void IsaacSeedBytes(TIsaacState& state, const uint32_t* words, uint32_t highIndex, uint32_t count) noexcept;
// With `seeding` the results array is mixed into the memory in two passes; without, one pass that
// ignores it. Generates the first batch.
void IsaacInit(TIsaacState& state, bool seeding) noexcept;
void IsaacGenerate(TIsaacState& state) noexcept;
// Results are handed out from index 0 upward; a new batch is generated after the 256th.
uint32_t IsaacNextWord(TIsaacState& state) noexcept;
// Whole words stored little-endian, then the remaining 1 to 3 bytes from the low bytes of one more.
void IsaacFillBytes(TIsaacState& state, void* buffer, size_t count) noexcept;

} // namespace digests
