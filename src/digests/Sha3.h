// SHA-3 and SHAKE (FIPS 202) on the Keccak-f[1600] permutation. Every routine returns an integer code
// and never raises; once a call fails the state remembers it and every later call fails too.
#pragma once

#include <cstdint>

namespace digests
{

inline constexpr int kSha3Success = 0;
inline constexpr int kSha3Failure = 1;
inline constexpr int kSha3NoFixedLength = 2;

enum class Sha3Type
{
    Sha3_224 = 0,
    Sha3_256 = 1,
    Sha3_384 = 2,
    Sha3_512 = 3,
    Shake128 = 4,
    Shake256 = 5,
};

struct TSha3State
{
    uint64_t lanes[25];
    uint8_t queue[200]; // input not yet absorbed, up to one block
    uint16_t rate;      // bits
    uint16_t capacity;  // bits
    uint16_t bitsInQueue;
    uint16_t fixedOutputLength; // bits; 0 for SHAKE
    uint16_t bitsAvailableForSqueezing;
    uint16_t squeezing;
    uint16_t error;
};

// Types 0 to 5 as in Sha3Type; any other type fails.
int Sha3Init(TSha3State& state, int type) noexcept;
// Fails when squeezing has begun, a partial byte is queued, or byteCount * 8 does not fit in 32 bits.
int Sha3Update(TSha3State& state, const void* data, uint32_t byteCount) noexcept;
// Whole bytes, then the remaining 1 to 7 bits from the high end of the next byte.
int Sha3UpdateBits(TSha3State& state, const void* data, uint32_t bitCount) noexcept;
// Fixed-length types only (SHAKE gives kSha3NoFixedLength).
int Sha3Final(TSha3State& state, void* digest) noexcept;
// Appends `bitCount` (0 to 7) trailing bits given least significant first, the domain bits and the
// padding, and squeezes `outputBits` (a multiple of 8) into `digest`.
int Sha3FinalBitsLsb(TSha3State& state, uint8_t bits, int bitCount, void* digest, uint32_t outputBits) noexcept;
// As Sha3FinalBitsLsb with the trailing bits taken from the high end of `lastByte`.
int Sha3FinalBits(TSha3State& state, uint8_t lastByte, int bitCount, void* digest, uint32_t outputBits) noexcept;

enum class KeccakKernel
{
    Generic, // 64-bit scalar, lanes in natural order
    Bmi,     // the same with ANDN and RORX
};

inline constexpr KeccakKernel kKeccakKernels[] = {KeccakKernel::Generic, KeccakKernel::Bmi};

bool IsKeccakKernelSupported(KeccakKernel kernel) noexcept;
bool SetKeccakKernel(KeccakKernel kernel) noexcept;
KeccakKernel GetKeccakKernel() noexcept;
void SelectKeccakPermutation() noexcept;

} // namespace digests
