// XXH3 of the xxHash family with 128-bit output, seed 0 and the default secret. Long inputs go
// through stripe accumulation whose kernel (SSE2, AVX2 or AVX-512) is chosen once at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace digests
{

struct alignas(64) TXxh3State
{
    uint64_t acc[8];
    uint8_t secret[192];
    uint8_t buffer[256];
    uint8_t lastStripe[64]; // the 64 input bytes before the buffer, for the final stripe
    uint32_t bufferedSize;
    uint32_t useSeed;
    uint64_t stripesSoFar; // in the current block
    uint64_t totalLength;
    uint64_t stripesPerBlock;
    uint64_t secretLimit;
    uint64_t seed;
    const uint8_t* extSecret; // none: the default secret
};

struct TXxh128Hash
{
    uint64_t low64;
    uint64_t high64;
};

// A new state aligned to 64 bytes, or null when memory is short.
TXxh3State* Xxh3CreateState() noexcept;
void Xxh3FreeState(TXxh3State* state) noexcept;
void Xxh3Reset(TXxh3State& state) noexcept;
void Xxh3Update(TXxh3State& state, const void* data, size_t length) noexcept;
// The hash of everything fed so far; the state stays usable.
TXxh128Hash Xxh3Digest128(const TXxh3State& state) noexcept;
// One-shot form.
TXxh128Hash Xxh3Hash128(const void* data, size_t length) noexcept;

enum class Xxh3Kernel
{
    Sse2,
    Avx2,
    Avx512,
};

inline constexpr Xxh3Kernel kXxh3Kernels[] = {Xxh3Kernel::Sse2, Xxh3Kernel::Avx2, Xxh3Kernel::Avx512};

bool IsXxh3KernelSupported(Xxh3Kernel kernel) noexcept;
bool SetXxh3Kernel(Xxh3Kernel kernel) noexcept;
Xxh3Kernel GetXxh3Kernel() noexcept;
void SelectXxh3Accumulate() noexcept;

} // namespace digests
