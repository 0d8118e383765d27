// BLAKE3 kernels for every x86-64 processor (SSE2): single blocks on rows, four inputs side by side.
#include "digests/Blake3Kernels.h"
#include "digests/Unroll.h"

#include <immintrin.h>

#include <cstring>

namespace digests::detail
{
#define BLAKE3_ROWS
#include "digests/Blake3Simd.inc"

// Gives the row code that BLAKE3_ROWS enables in the included file a name of its own for this
// instruction set, which the kernel table can point to.
void Blake3CompressInPlaceSse2(uint32_t cv[8], const uint8_t block[64], uint8_t blockLen, uint64_t counter,
                               uint8_t flags) noexcept
{
    RowsCompressInPlace(cv, block, blockLen, counter, flags);
}

void Blake3CompressXofSse2(const uint32_t cv[8], const uint8_t block[64], uint8_t blockLen, uint64_t counter,
                           uint8_t flags, uint8_t out[64]) noexcept
{
    RowsCompressXof(cv, block, blockLen, counter, flags, out);
}

// Blake3.cpp calls this with 16 blocks per input and a rising counter for chunks, and with one
// block and a fixed counter of 0 for parents.
void Blake3HashManySse2(const uint8_t* const* inputs, size_t count, size_t blocks, const uint32_t key[8],
                        uint64_t counter, bool incrementCounter, uint8_t flags, uint8_t flagsStart, uint8_t flagsEnd,
                        uint8_t* out) noexcept
{
    RowsHashMany(inputs, count, blocks, key, counter, incrementCounter, flags, flagsStart, flagsEnd, out);
}

} // namespace digests::detail
