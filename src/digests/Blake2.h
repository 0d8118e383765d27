// BLAKE2s, BLAKE2b and their parallel forms BLAKE2sp (8 leaves) and BLAKE2bp (4 leaves), unkeyed.
// The compression code is chosen once at start-up by processor; the parallel forms feed their
// leaves on a small pool of threads of their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace digests
{

// Cache-line aligned, so that the leaves of a parallel form, each written by its own thread, share no
// cache line.
struct alignas(64) TBlake2sState
{
    uint32_t h[8];
    uint32_t t[2];
    uint32_t f[2];
    uint8_t buf[2 * 64];
    uint32_t bufLen;
    uint8_t outLen;
    uint8_t lastNode;
};

struct alignas(64) TBlake2bState
{
    uint64_t h[8];
    uint64_t t[2];
    uint64_t f[2];
    uint8_t buf[128];
    uint32_t bufLen;
    uint8_t outLen;
    uint8_t lastNode;
};

struct TBlake2spState
{
    TBlake2sState leaves[8];
    TBlake2sState root;
    uint8_t buf[8 * 64];
    uint32_t bufLen;
    uint8_t outLen;
    // The caller's data for the leaf tasks, valid only during an update call.
    const uint8_t* data;
    size_t length;
};

struct TBlake2bpState
{
    TBlake2bState leaves[4];
    TBlake2bState root;
    uint8_t buf[4 * 128];
    uint32_t bufLen;
    uint8_t outLen;
    const uint8_t* data;
    size_t length;
};

int Blake2sInit(TBlake2sState& state, size_t outLen) noexcept;
int Blake2sUpdate(TBlake2sState& state, const void* data, size_t length) noexcept;
int Blake2sFinal(TBlake2sState& state, void* out, size_t outLen) noexcept;

int Blake2spInit(TBlake2spState& state, size_t outLen) noexcept;
int Blake2spUpdate(TBlake2spState& state, const void* data, size_t length) noexcept;
int Blake2spFinal(TBlake2spState& state, void* out, size_t outLen) noexcept;

int Blake2bInit(TBlake2bState& state, size_t outLen) noexcept;
int Blake2bUpdate(TBlake2bState& state, const void* data, size_t length) noexcept;
// -1 when out is missing, outLen is below the state's output length, or the state was finished.
int Blake2bFinal(TBlake2bState& state, void* out, size_t outLen) noexcept;

int Blake2bpInit(TBlake2bpState& state, size_t outLen) noexcept;
int Blake2bpUpdate(TBlake2bpState& state, const void* data, size_t length) noexcept;
int Blake2bpFinal(TBlake2bpState& state, void* out, size_t outLen) noexcept;

int Blake2bHash(void* out, size_t outLen, const void* data, size_t length) noexcept;

bool HasBmi2() noexcept;
bool HasSsse3() noexcept;
bool HasSse41() noexcept;

enum class Blake2Kernel
{
    Sse2, // 128-bit rows, SSE2 only
    Avx,  // the 128-bit code in VEX encoding (AVX)
    Avx2, // BLAKE2b rows in 256-bit registers; BLAKE2s as Avx
};

inline constexpr Blake2Kernel kBlake2Kernels[] = {Blake2Kernel::Sse2, Blake2Kernel::Avx, Blake2Kernel::Avx2};

bool IsBlake2KernelSupported(Blake2Kernel kernel) noexcept;
bool SetBlake2Kernel(Blake2Kernel kernel) noexcept;
Blake2Kernel GetBlake2Kernel() noexcept;
void SelectBlake2Compress() noexcept;

} // namespace digests
