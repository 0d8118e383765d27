// BLAKE3 in plain hash mode with extendable output: incremental tree hashing of 1024-byte chunks with
// a stack of subtree chaining values merged lazily. Kernels (4, 8 or 16 inputs side by side) are
// chosen once at start-up; everything runs on the calling thread and nothing is allocated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace digests
{

struct TBlake3ChunkState
{
    uint32_t cv[8];
    uint64_t chunkCounter;
    uint8_t buf[64];
    uint8_t bufLen;
    uint8_t blocksCompressed;
    uint8_t flags;
};

struct TBlake3State
{
    uint32_t key[8];
    TBlake3ChunkState chunk;
    uint8_t stackLen;
    uint8_t stack[55 * 32];
};

void Blake3Init(TBlake3State& state) noexcept;
void Blake3Update(TBlake3State& state, const void* data, size_t length) noexcept;
// Writes `length` bytes of the extendable output from byte `position` on; the state is unchanged,
// so more input may follow and the output may be taken again.
void Blake3FinalAt(const TBlake3State& state, uint64_t position, void* out, size_t length) noexcept;
void Blake3Final(const TBlake3State& state, void* out, size_t length) noexcept;

enum class Blake3Kernel
{
    Sse2,   // 4 lanes
    Sse41,  // 4 lanes
    Avx2,   // 8 lanes, single blocks with SSE4.1
    Avx512, // 16 lanes, single blocks with SSE4.1
};

inline constexpr Blake3Kernel kBlake3Kernels[] = {Blake3Kernel::Sse2, Blake3Kernel::Sse41, Blake3Kernel::Avx2,
                                                  Blake3Kernel::Avx512};

bool IsBlake3KernelSupported(Blake3Kernel kernel) noexcept;
bool SetBlake3Kernel(Blake3Kernel kernel) noexcept;
Blake3Kernel GetBlake3Kernel() noexcept;
void Blake3SelectKernels() noexcept;
// The number of inputs that the selected kernel hashes side by side.
unsigned Blake3Lanes() noexcept;

} // namespace digests
