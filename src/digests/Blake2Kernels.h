// The BLAKE2 compression routines of each instruction set (internal to the BLAKE2 unit).
#pragma once

#include <cstdint>

namespace digests::detail
{

// tf: the two counter words, then the two finalisation flags.
using Blake2sCompressFn = void (*)(uint32_t* h, const uint8_t* block, const uint32_t* tf) noexcept;
using Blake2bCompressFn = void (*)(uint64_t* h, const uint8_t* block, const uint64_t* tf) noexcept;

void Blake2sCompressSse2(uint32_t* h, const uint8_t* block, const uint32_t* tf) noexcept;
void Blake2bCompressSse2(uint64_t* h, const uint8_t* block, const uint64_t* tf) noexcept;
void Blake2sCompressAvx(uint32_t* h, const uint8_t* block, const uint32_t* tf) noexcept;
void Blake2bCompressAvx(uint64_t* h, const uint8_t* block, const uint64_t* tf) noexcept;
void Blake2bCompressAvx2(uint64_t* h, const uint8_t* block, const uint64_t* tf) noexcept;

} // namespace digests::detail
