#include "digests/Sha3.h"

#include <atomic>
#include <cstring>

namespace digests
{
namespace
{

inline uint64_t Rotl(uint64_t v, int n) noexcept
{
    return (v << n) | (v >> (64 - n));
}

constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001, 0x0000000000008082, 0x800000000000808A, 0x8000000080008000, 0x000000000000808B,
    0x0000000080000001, 0x8000000080008081, 0x8000000000008009, 0x000000000000008A, 0x0000000000000088,
    0x0000000080008009, 0x000000008000000A, 0x000000008000808B, 0x800000000000008B, 0x8000000000008089,
    0x8000000000008003, 0x8000000000008002, 0x8000000000000080, 0x000000000000800A, 0x800000008000000A,
    0x8000000080008081, 0x8000000000008080, 0x0000000080000001, 0x8000000080008008};

// Lane (x, y) lives at index x + 5y.
void PermuteGeneric(uint64_t* s) noexcept
{
    uint64_t a00 = s[0], a10 = s[1], a20 = s[2], a30 = s[3], a40 = s[4];
    uint64_t a01 = s[5], a11 = s[6], a21 = s[7], a31 = s[8], a41 = s[9];
    uint64_t a02 = s[10], a12 = s[11], a22 = s[12], a32 = s[13], a42 = s[14];
    uint64_t a03 = s[15], a13 = s[16], a23 = s[17], a33 = s[18], a43 = s[19];
    uint64_t a04 = s[20], a14 = s[21], a24 = s[22], a34 = s[23], a44 = s[24];
    for (int round = 0; round < 24; ++round)
    {
        const uint64_t c0 = a00 ^ a01 ^ a02 ^ a03 ^ a04;
        const uint64_t c1 = a10 ^ a11 ^ a12 ^ a13 ^ a14;
        const uint64_t c2 = a20 ^ a21 ^ a22 ^ a23 ^ a24;
        const uint64_t c3 = a30 ^ a31 ^ a32 ^ a33 ^ a34;
        const uint64_t c4 = a40 ^ a41 ^ a42 ^ a43 ^ a44;
        const uint64_t d0 = c4 ^ Rotl(c1, 1);
        const uint64_t d1 = c0 ^ Rotl(c2, 1);
        const uint64_t d2 = c1 ^ Rotl(c3, 1);
        const uint64_t d3 = c2 ^ Rotl(c4, 1);
        const uint64_t d4 = c3 ^ Rotl(c0, 1);
        const uint64_t b00 = a00 ^ d0;
        const uint64_t b13 = Rotl(a01 ^ d0, 36);
        const uint64_t b21 = Rotl(a02 ^ d0, 3);
        const uint64_t b34 = Rotl(a03 ^ d0, 41);
        const uint64_t b42 = Rotl(a04 ^ d0, 18);
        const uint64_t b02 = Rotl(a10 ^ d1, 1);
        const uint64_t b10 = Rotl(a11 ^ d1, 44);
        const uint64_t b23 = Rotl(a12 ^ d1, 10);
        const uint64_t b31 = Rotl(a13 ^ d1, 45);
        const uint64_t b44 = Rotl(a14 ^ d1, 2);
        const uint64_t b04 = Rotl(a20 ^ d2, 62);
        const uint64_t b12 = Rotl(a21 ^ d2, 6);
        const uint64_t b20 = Rotl(a22 ^ d2, 43);
        const uint64_t b33 = Rotl(a23 ^ d2, 15);
        const uint64_t b41 = Rotl(a24 ^ d2, 61);
        const uint64_t b01 = Rotl(a30 ^ d3, 28);
        const uint64_t b14 = Rotl(a31 ^ d3, 55);
        const uint64_t b22 = Rotl(a32 ^ d3, 25);
        const uint64_t b30 = Rotl(a33 ^ d3, 21);
        const uint64_t b43 = Rotl(a34 ^ d3, 56);
        const uint64_t b03 = Rotl(a40 ^ d4, 27);
        const uint64_t b11 = Rotl(a41 ^ d4, 20);
        const uint64_t b24 = Rotl(a42 ^ d4, 39);
        const uint64_t b32 = Rotl(a43 ^ d4, 8);
        const uint64_t b40 = Rotl(a44 ^ d4, 14);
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
        a00 ^= kRoundConstants[round];
    }
    s[0] = a00, s[1] = a10, s[2] = a20, s[3] = a30, s[4] = a40;
    s[5] = a01, s[6] = a11, s[7] = a21, s[8] = a31, s[9] = a41;
    s[10] = a02, s[11] = a12, s[12] = a22, s[13] = a32, s[14] = a42;
    s[15] = a03, s[16] = a13, s[17] = a23, s[18] = a33, s[19] = a43;
    s[20] = a04, s[21] = a14, s[22] = a24, s[23] = a34, s[24] = a44;
}

void AbsorbGeneric(uint64_t* s, const uint8_t* block, unsigned laneCount) noexcept
{
    for (unsigned i = 0; i < laneCount; ++i)
    {
        uint64_t v;
        std::memcpy(&v, block + 8 * i, 8);
        s[i] ^= v;
    }
}

void ExtractGeneric(const uint64_t* s, uint8_t* out, unsigned laneCount) noexcept
{
    std::memcpy(out, s, 8 * laneCount);
}

struct KeccakRoutines
{
    void (*permute)(uint64_t*) noexcept;
    void (*absorb)(uint64_t*, const uint8_t*, unsigned) noexcept;
    void (*extract)(const uint64_t*, uint8_t*, unsigned) noexcept;
};

constexpr KeccakRoutines kGeneric{PermuteGeneric, AbsorbGeneric, ExtractGeneric};

std::atomic<KeccakKernel> s_kernel{KeccakKernel::Generic};

const KeccakRoutines& Routines() noexcept
{
    return kGeneric;
}

struct StartUp
{
    StartUp() noexcept { SelectKeccakPermutation(); }
} s_startUp;

int Fail(TSha3State& state) noexcept
{
    state.error = kSha3Failure;
    return kSha3Failure;
}

void AbsorbQueue(TSha3State& state) noexcept
{
    const KeccakRoutines& r = Routines();
    r.absorb(state.lanes, state.queue, state.rate / 64);
    r.permute(state.lanes);
    state.bitsInQueue = 0;
}

// Appends up to 8 bits, least significant first; the queue is absorbed whenever it fills.
void AppendBits(TSha3State& state, uint8_t bits, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const unsigned pos = state.bitsInQueue;
        if ((pos & 7) == 0)
            state.queue[pos / 8] = 0;
        state.queue[pos / 8] |= static_cast<uint8_t>(((bits >> i) & 1) << (pos & 7));
        ++state.bitsInQueue;
        if (state.bitsInQueue == state.rate)
            AbsorbQueue(state);
    }
}

uint8_t ReverseLowBits(uint8_t highBits, int count) noexcept
{
    // The `count` bits at the high end of the byte, first bit (the most significant) to bit 0.
    uint8_t out = 0;
    for (int i = 0; i < count; ++i)
        out |= static_cast<uint8_t>(((highBits >> (7 - i)) & 1) << i);
    return out;
}

} // namespace

int Sha3Init(TSha3State& state, int type) noexcept
{
    std::memset(&state, 0, sizeof(state));
    struct Shape
    {
        uint16_t rate, capacity, output;
    };
    static constexpr Shape kShapes[] = {{1152, 448, 224}, {1088, 512, 256}, {832, 768, 384},
                                        {576, 1024, 512}, {1344, 256, 0},   {1088, 512, 0}};
    if (type < 0 || type > 5)
        return Fail(state);
    const Shape& s = kShapes[type];
    if (s.rate + s.capacity != 1600 || s.rate == 0 || s.rate >= 1600 || s.rate % 64 != 0)
        return Fail(state);
    state.rate = s.rate;
    state.capacity = s.capacity;
    state.fixedOutputLength = s.output;
    return kSha3Success;
}

int Sha3Update(TSha3State& state, const void* data, uint32_t byteCount) noexcept
{
    if (state.error || state.rate == 0 || state.squeezing || (state.bitsInQueue & 7) != 0)
        return Fail(state);
    if (byteCount > UINT32_MAX / 8)
        return Fail(state);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t n = byteCount;
    const size_t rateBytes = state.rate / 8;
    const KeccakRoutines& r = Routines();
    if (state.bitsInQueue)
    {
        const size_t have = state.bitsInQueue / 8;
        const size_t take = n < rateBytes - have ? n : rateBytes - have;
        std::memcpy(state.queue + have, p, take);
        state.bitsInQueue = static_cast<uint16_t>((have + take) * 8);
        p += take;
        n -= take;
        if (state.bitsInQueue == state.rate)
            AbsorbQueue(state);
    }
    while (n >= rateBytes)
    {
        r.absorb(state.lanes, p, state.rate / 64);
        r.permute(state.lanes);
        p += rateBytes;
        n -= rateBytes;
    }
    if (n)
    {
        std::memcpy(state.queue, p, n);
        state.bitsInQueue = static_cast<uint16_t>(n * 8);
    }
    return kSha3Success;
}

int Sha3UpdateBits(TSha3State& state, const void* data, uint32_t bitCount) noexcept
{
    const uint32_t bytes = bitCount / 8;
    const int rest = static_cast<int>(bitCount % 8);
    if (int result = Sha3Update(state, data, bytes); result != kSha3Success)
        return result;
    if (rest)
        AppendBits(state, ReverseLowBits(static_cast<const uint8_t*>(data)[bytes], rest), rest);
    return kSha3Success;
}

int Sha3FinalBitsLsb(TSha3State& state, uint8_t bits, int bitCount, void* digest, uint32_t outputBits) noexcept
{
    if (state.error || state.rate == 0 || state.squeezing || bitCount < 0 || bitCount > 7 || outputBits % 8 != 0)
        return Fail(state);
    AppendBits(state, bits, bitCount);
    if (state.fixedOutputLength)
        AppendBits(state, 0x02, 2); // SHA-3 domain bits 0, 1
    else
        AppendBits(state, 0x0F, 4); // SHAKE domain bits 1, 1, 1, 1
    // pad10*1
    AppendBits(state, 1, 1);
    while (state.bitsInQueue != state.rate - 1)
        AppendBits(state, 0, 1);
    AppendBits(state, 1, 1);
    state.squeezing = 1;

    const KeccakRoutines& r = Routines();
    uint8_t* out = static_cast<uint8_t*>(digest);
    size_t remaining = outputBits / 8;
    const unsigned rateBytes = state.rate / 8;
    uint8_t block[200];
    for (;;)
    {
        r.extract(state.lanes, block, (rateBytes + 7) / 8);
        const size_t take = remaining < rateBytes ? remaining : rateBytes;
        std::memcpy(out, block, take);
        out += take;
        remaining -= take;
        if (remaining == 0)
            break;
        r.permute(state.lanes);
    }
    state.bitsAvailableForSqueezing = 0;
    return kSha3Success;
}

int Sha3FinalBits(TSha3State& state, uint8_t lastByte, int bitCount, void* digest, uint32_t outputBits) noexcept
{
    if (bitCount < 0 || bitCount > 7)
        return Fail(state);
    return Sha3FinalBitsLsb(state, ReverseLowBits(lastByte, bitCount), bitCount, digest, outputBits);
}

int Sha3Final(TSha3State& state, void* digest) noexcept
{
    if (state.error || state.rate == 0)
        return Fail(state);
    if (state.fixedOutputLength == 0)
        return kSha3NoFixedLength;
    return Sha3FinalBitsLsb(state, 0, 0, digest, state.fixedOutputLength);
}

bool IsKeccakKernelSupported(KeccakKernel kernel) noexcept
{
    return kernel == KeccakKernel::Generic;
}

bool SetKeccakKernel(KeccakKernel kernel) noexcept
{
    if (!IsKeccakKernelSupported(kernel))
        return false;
    s_kernel.store(kernel, std::memory_order_relaxed);
    return true;
}

KeccakKernel GetKeccakKernel() noexcept
{
    return s_kernel.load(std::memory_order_relaxed);
}

void SelectKeccakPermutation() noexcept
{
    SetKeccakKernel(KeccakKernel::Generic);
}

} // namespace digests
