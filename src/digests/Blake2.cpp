#include "digests/Blake2.h"

#include "digests/Blake2Kernels.h"
#include "digests/CpuFeatures.h"
#include "digests/LanePool.h"

#include <atomic>
#include <cstring>

namespace digests
{
namespace
{

constexpr uint32_t kIvS[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                              0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
constexpr uint64_t kIvB[8] = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
                              0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};

std::atomic<detail::Blake2sCompressFn> s_compressS{detail::Blake2sCompressSse2};
std::atomic<detail::Blake2bCompressFn> s_compressB{detail::Blake2bCompressSse2};
std::atomic<Blake2Kernel> s_kernel{Blake2Kernel::Sse2};

struct StartUp
{
    StartUp() noexcept { SelectBlake2Compress(); }
} s_startUp;

// Tree parameters beyond the digest length; sequential hashing uses fanout 1, depth 1.
struct TreeParams
{
    uint8_t fanout = 1;
    uint8_t depth = 1;
    uint64_t nodeOffset = 0;
    uint8_t nodeDepth = 0;
    uint8_t innerLength = 0;
    bool lastNode = false;
};

void InitS(TBlake2sState& s, uint8_t outLen, const TreeParams& p) noexcept
{
    std::memset(&s, 0, sizeof(s));
    for (int i = 0; i < 8; ++i)
        s.h[i] = kIvS[i];
    s.h[0] ^= outLen | (uint32_t{p.fanout} << 16) | (uint32_t{p.depth} << 24);
    s.h[2] ^= static_cast<uint32_t>(p.nodeOffset);
    s.h[3] ^= static_cast<uint32_t>((p.nodeOffset >> 32) & 0xFFFF) | (uint32_t{p.nodeDepth} << 16) |
              (uint32_t{p.innerLength} << 24);
    s.outLen = outLen;
    s.lastNode = p.lastNode;
}

void InitB(TBlake2bState& s, uint8_t outLen, const TreeParams& p) noexcept
{
    std::memset(&s, 0, sizeof(s));
    for (int i = 0; i < 8; ++i)
        s.h[i] = kIvB[i];
    s.h[0] ^= outLen | (uint64_t{p.fanout} << 16) | (uint64_t{p.depth} << 24);
    s.h[1] ^= p.nodeOffset;
    s.h[2] ^= uint64_t{p.nodeDepth} | (uint64_t{p.innerLength} << 8);
    s.outLen = outLen;
    s.lastNode = p.lastNode;
}

void CompressS(TBlake2sState& s, const uint8_t* block, uint32_t bytes) noexcept
{
    s.t[0] += bytes;
    if (s.t[0] < bytes)
        ++s.t[1];
    const uint32_t tf[4] = {s.t[0], s.t[1], s.f[0], s.f[1]};
    s_compressS.load(std::memory_order_relaxed)(s.h, block, tf);
}

void CompressB(TBlake2bState& s, const uint8_t* block, uint64_t bytes) noexcept
{
    s.t[0] += bytes;
    if (s.t[0] < bytes)
        ++s.t[1];
    const uint64_t tf[4] = {s.t[0], s.t[1], s.f[0], s.f[1]};
    s_compressB.load(std::memory_order_relaxed)(s.h, block, tf);
}

// The last block is held back until more input shows that it is not the last.
template <typename State, size_t Block, typename Word, void (*Compress)(State&, const uint8_t*, Word)>
void Update(State& s, const uint8_t* in, size_t n) noexcept
{
    if (n == 0)
        return;
    const size_t left = s.bufLen;
    const size_t fill = Block - left;
    if (n > fill)
    {
        std::memcpy(s.buf + left, in, fill);
        s.bufLen = 0;
        Compress(s, s.buf, Block);
        in += fill;
        n -= fill;
        while (n > Block)
        {
            Compress(s, in, Block);
            in += Block;
            n -= Block;
        }
    }
    std::memcpy(s.buf + s.bufLen, in, n);
    s.bufLen += static_cast<uint32_t>(n);
}

template <typename State, size_t Block, typename Word, void (*Compress)(State&, const uint8_t*, Word)>
int Final(State& s, void* out, size_t outLen) noexcept
{
    if (out == nullptr || outLen < s.outLen || s.f[0] != 0)
        return -1;
    s.f[0] = ~Word{0};
    if (s.lastNode)
        s.f[1] = ~Word{0};
    std::memset(s.buf + s.bufLen, 0, Block - s.bufLen);
    Compress(s, s.buf, s.bufLen);
    uint8_t full[sizeof(s.h)];
    std::memcpy(full, s.h, sizeof(s.h)); // little-endian target
    std::memcpy(out, full, s.outLen);
    return 0;
}

void UpdateS(TBlake2sState& s, const uint8_t* in, size_t n) noexcept
{
    Update<TBlake2sState, 64, uint32_t, CompressS>(s, in, n);
}

void UpdateB(TBlake2bState& s, const uint8_t* in, size_t n) noexcept
{
    Update<TBlake2bState, 128, uint64_t, CompressB>(s, in, n);
}

int FinalS(TBlake2sState& s, void* out, size_t outLen) noexcept
{
    return Final<TBlake2sState, 64, uint32_t, CompressS>(s, out, outLen);
}

int FinalB(TBlake2bState& s, void* out, size_t outLen) noexcept
{
    return Final<TBlake2bState, 128, uint64_t, CompressB>(s, out, outLen);
}

// Parallel forms: Leaves leaves with blocks of Block bytes, stripes of Leaves * Block bytes.
template <typename PState, typename LState, size_t Leaves, size_t Block,
          void (*LeafUpdate)(LState&, const uint8_t*, size_t)>
void LeafTask(void* context, unsigned index) noexcept
{
    PState& s = *static_cast<PState*>(context);
    const uint8_t* p = s.data + index * Block;
    size_t n = s.length;
    while (n >= Leaves * Block)
    {
        LeafUpdate(s.leaves[index], p, Block);
        p += Leaves * Block;
        n -= Leaves * Block;
    }
}

template <typename PState, typename LState, size_t Leaves, size_t Block,
          void (*LeafUpdate)(LState&, const uint8_t*, size_t)>
void ParallelUpdate(PState& s, const uint8_t* in, size_t n) noexcept
{
    constexpr size_t kStripe = Leaves * Block;
    size_t left = s.bufLen;
    const size_t fill = kStripe - left;
    if (left && n >= fill)
    {
        std::memcpy(s.buf + left, in, fill);
        for (size_t i = 0; i < Leaves; ++i)
            LeafUpdate(s.leaves[i], s.buf + i * Block, Block);
        in += fill;
        n -= fill;
        left = 0;
    }
    if (n >= kStripe)
    {
        s.data = in;
        s.length = n;
        LanePool::Shared().Run(Leaves, LeafTask<PState, LState, Leaves, Block, LeafUpdate>, &s);
        s.data = nullptr;
        s.length = 0;
        in += n - n % kStripe;
        n %= kStripe;
    }
    if (n)
        std::memcpy(s.buf + left, in, n);
    s.bufLen = static_cast<uint32_t>(left + n);
}

template <typename PState, typename LState, size_t Leaves, size_t Block, size_t LeafOut,
          void (*LeafUpdate)(LState&, const uint8_t*, size_t), int (*LeafFinal)(LState&, void*, size_t)>
int ParallelFinal(PState& s, void* out, size_t outLen) noexcept
{
    if (out == nullptr || outLen < s.outLen || s.root.f[0] != 0)
        return -1;
    uint8_t digests[Leaves][LeafOut];
    for (size_t i = 0; i < Leaves; ++i)
    {
        if (s.bufLen > i * Block)
        {
            size_t rest = s.bufLen - i * Block;
            LeafUpdate(s.leaves[i], s.buf + i * Block, rest > Block ? Block : rest);
        }
        s.leaves[i].outLen = LeafOut;
        LeafFinal(s.leaves[i], digests[i], LeafOut);
    }
    for (size_t i = 0; i < Leaves; ++i)
        LeafUpdate(s.root, digests[i], LeafOut);
    return LeafFinal(s.root, out, outLen);
}

} // namespace

int Blake2sInit(TBlake2sState& state, size_t outLen) noexcept
{
    if (outLen == 0 || outLen > 32)
        return -1;
    InitS(state, static_cast<uint8_t>(outLen), TreeParams{});
    return 0;
}

int Blake2sUpdate(TBlake2sState& state, const void* data, size_t length) noexcept
{
    UpdateS(state, static_cast<const uint8_t*>(data), length);
    return 0;
}

int Blake2sFinal(TBlake2sState& state, void* out, size_t outLen) noexcept
{
    return FinalS(state, out, outLen);
}

int Blake2bInit(TBlake2bState& state, size_t outLen) noexcept
{
    if (outLen == 0 || outLen > 64)
        return -1;
    InitB(state, static_cast<uint8_t>(outLen), TreeParams{});
    return 0;
}

int Blake2bUpdate(TBlake2bState& state, const void* data, size_t length) noexcept
{
    UpdateB(state, static_cast<const uint8_t*>(data), length);
    return 0;
}

int Blake2bFinal(TBlake2bState& state, void* out, size_t outLen) noexcept
{
    return FinalB(state, out, outLen);
}

int Blake2spInit(TBlake2spState& state, size_t outLen) noexcept
{
    if (outLen == 0 || outLen > 32)
        return -1;
    std::memset(&state, 0, sizeof(state));
    const auto len = static_cast<uint8_t>(outLen);
    for (unsigned i = 0; i < 8; ++i)
        InitS(state.leaves[i], len, TreeParams{8, 2, i, 0, 32, i == 7});
    InitS(state.root, len, TreeParams{8, 2, 0, 1, 32, true});
    state.outLen = len;
    return 0;
}

int Blake2spUpdate(TBlake2spState& state, const void* data, size_t length) noexcept
{
    ParallelUpdate<TBlake2spState, TBlake2sState, 8, 64, UpdateS>(state, static_cast<const uint8_t*>(data), length);
    return 0;
}

int Blake2spFinal(TBlake2spState& state, void* out, size_t outLen) noexcept
{
    return ParallelFinal<TBlake2spState, TBlake2sState, 8, 64, 32, UpdateS, FinalS>(state, out, outLen);
}

int Blake2bpInit(TBlake2bpState& state, size_t outLen) noexcept
{
    if (outLen == 0 || outLen > 64)
        return -1;
    std::memset(&state, 0, sizeof(state));
    const auto len = static_cast<uint8_t>(outLen);
    for (unsigned i = 0; i < 4; ++i)
        InitB(state.leaves[i], len, TreeParams{4, 2, i, 0, 64, i == 3});
    InitB(state.root, len, TreeParams{4, 2, 0, 1, 64, true});
    state.outLen = len;
    return 0;
}

int Blake2bpUpdate(TBlake2bpState& state, const void* data, size_t length) noexcept
{
    ParallelUpdate<TBlake2bpState, TBlake2bState, 4, 128, UpdateB>(state, static_cast<const uint8_t*>(data), length);
    return 0;
}

int Blake2bpFinal(TBlake2bpState& state, void* out, size_t outLen) noexcept
{
    return ParallelFinal<TBlake2bpState, TBlake2bState, 4, 128, 64, UpdateB, FinalB>(state, out, outLen);
}

int Blake2bHash(void* out, size_t outLen, const void* data, size_t length) noexcept
{
    TBlake2bState s;
    if (Blake2bInit(s, outLen) != 0)
        return -1;
    UpdateB(s, static_cast<const uint8_t*>(data), length);
    const int result = FinalB(s, out, outLen);
    std::memset(&s, 0, sizeof(s));
    return result;
}

bool HasBmi2() noexcept
{
    return Cpu().bmi2;
}

bool HasSsse3() noexcept
{
    return Cpu().ssse3;
}

bool HasSse41() noexcept
{
    return Cpu().sse41;
}

bool IsBlake2KernelSupported(Blake2Kernel kernel) noexcept
{
    switch (kernel)
    {
    case Blake2Kernel::Sse2:
        return true;
    case Blake2Kernel::Avx:
        return Cpu().avx;
    case Blake2Kernel::Avx2:
        return Cpu().avx2;
    }
    return false;
}

bool SetBlake2Kernel(Blake2Kernel kernel) noexcept
{
    if (!IsBlake2KernelSupported(kernel))
        return false;
    switch (kernel)
    {
    case Blake2Kernel::Sse2:
        s_compressS = detail::Blake2sCompressSse2;
        s_compressB = detail::Blake2bCompressSse2;
        break;
    case Blake2Kernel::Avx:
        s_compressS = detail::Blake2sCompressAvx;
        s_compressB = detail::Blake2bCompressAvx;
        break;
    case Blake2Kernel::Avx2:
        s_compressS = detail::Blake2sCompressAvx;
        s_compressB = detail::Blake2bCompressAvx2;
        break;
    }
    s_kernel = kernel;
    return true;
}

Blake2Kernel GetBlake2Kernel() noexcept
{
    return s_kernel;
}

void SelectBlake2Compress() noexcept
{
    for (Blake2Kernel k : {Blake2Kernel::Avx2, Blake2Kernel::Avx, Blake2Kernel::Sse2})
        if (SetBlake2Kernel(k))
            return;
}

} // namespace digests
