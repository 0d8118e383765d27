/*
 * Runs the Keccak sponge for SHA-3 and SHAKE. Sha3Init sets the block size (the rate), the update
 * calls XOR full blocks into the 25 lanes and permute after each, and the final call pads, absorbs
 * the last block and squeezes out the digest. Input short of a block waits in the state's queue,
 * which is absorbed as soon as it fills and so holds less than a block between calls. The
 * permutation is reached through a table chosen at start-up from the CPU's features.
 */
#include "digests/Sha3.h"

#include "digests/CpuFeatures.h"
#include "digests/KeccakPermute.h"
#include "digests/Sha3Kernels.h"

#include <atomic>
#include <cstring>

namespace digests
{
namespace
{

void PermuteGeneric(uint64_t* s) noexcept
{
    detail::KeccakPermute(s);
}

void AbsorbGeneric(uint64_t* s, const uint8_t* block, unsigned laneCount) noexcept
{
    for (unsigned i = 0; i < laneCount; ++i)
    {
        uint64_t v;
        // memcpy lets the block sit at any address.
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
// Only the permutation differs from kGeneric and the lane layout is the same, so a change of
// kernel in mid-message does not alter the digest.
constexpr KeccakRoutines kBmi{detail::KeccakPermuteBmi, AbsorbGeneric, ExtractGeneric};

// Constant-initialised to Generic, so hashing from another static initialiser works even before
// s_startUp has run.
std::atomic<KeccakKernel> s_kernel{KeccakKernel::Generic};

const KeccakRoutines& Routines() noexcept
{
    return s_kernel.load(std::memory_order_relaxed) == KeccakKernel::Bmi ? kBmi : kGeneric;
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
        // The queue still holds bytes of an earlier block, so a byte is cleared before its first
        // bit is ORed in.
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
    // For highBits 0xA0 and count 3, bits 7, 6 and 5 are 1, 0, 1 and land in bits 0, 1 and 2,
    // giving 0x05.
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
    // Indexed by type, in bits. Rate and capacity add up to 1600, and output 0 marks SHAKE. Type 1
    // has 1088 + 512, so its block is 136 bytes or 17 lanes.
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
    // The copies below work in whole bytes, so a queue ending inside a byte is refused. A zero
    // rate means the state was never set up.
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
        // With a 136-byte block, 100 bytes queued and 50 given, 36 complete the block and the
        // other 14 are queued at the end.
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
    // If input is left here the queue is empty, because any queued bytes were topped up to a full
    // block first; the tail can therefore start at offset 0.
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
    // After these bits the queue ends inside a byte, so only a final call can still succeed.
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
    // If the bits so far exactly filled a block, the queue is empty again and the zeros run
    // through a whole further block. For an empty SHA3-256 message the domain bits and first 1
    // make byte 0 equal 0x06, and the closing 1 makes byte 135 equal 0x80.
    while (state.bitsInQueue != state.rate - 1)
        AppendBits(state, 0, 1);
    // This bit fills the queue, so AppendBits absorbs and permutes it; the lanes are ready to be
    // read with no further permutation.
    AppendBits(state, 1, 1);
    state.squeezing = 1;

    const KeccakRoutines& r = Routines();
    uint8_t* out = static_cast<uint8_t*>(digest);
    size_t remaining = outputBits / 8;
    const unsigned rateBytes = state.rate / 8;
    uint8_t block[200];
    for (;;)
    {
        // A whole block is extracted but only the wanted part copied out. 200 bytes of SHAKE256
        // take 136 from the first block and 64 from the second, with one permutation between.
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
    // The state is not marked as failed, so the caller can still finish it through
    // Sha3FinalBitsLsb with a length of its own.
    if (state.fixedOutputLength == 0)
        return kSha3NoFixedLength;
    return Sha3FinalBitsLsb(state, 0, 0, digest, state.fixedOutputLength);
}

bool IsKeccakKernelSupported(KeccakKernel kernel) noexcept
{
    switch (kernel)
    {
    case KeccakKernel::Generic:
        return true;
    case KeccakKernel::Bmi:
        return Cpu().bmi1 && Cpu().bmi2;
    }
    return false;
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
    if (!SetKeccakKernel(KeccakKernel::Bmi))
        SetKeccakKernel(KeccakKernel::Generic);
}

} // namespace digests
