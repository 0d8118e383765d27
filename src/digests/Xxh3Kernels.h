// XXH3 stripe kernels of each instruction set (internal to the XXH3 unit).
#pragma once

#include <cstddef>
#include <cstdint>

namespace digests::detail
{

// Accumulates `stripes` stripes of 64 bytes, the secret advancing 8 bytes a stripe.
using Xxh3AccumulateFn = void (*)(uint64_t* acc, const uint8_t* input, const uint8_t* secret, size_t stripes) noexcept;
using Xxh3ScrambleFn = void (*)(uint64_t* acc, const uint8_t* secret) noexcept;

void Xxh3AccumulateSse2(uint64_t* acc, const uint8_t* input, const uint8_t* secret, size_t stripes) noexcept;
void Xxh3ScrambleSse2(uint64_t* acc, const uint8_t* secret) noexcept;
void Xxh3AccumulateAvx2(uint64_t* acc, const uint8_t* input, const uint8_t* secret, size_t stripes) noexcept;
void Xxh3ScrambleAvx2(uint64_t* acc, const uint8_t* secret) noexcept;
void Xxh3AccumulateAvx512(uint64_t* acc, const uint8_t* input, const uint8_t* secret, size_t stripes) noexcept;
void Xxh3ScrambleAvx512(uint64_t* acc, const uint8_t* secret) noexcept;

} // namespace digests::detail
