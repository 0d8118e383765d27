/*
 * Computes 128-bit XXH3 hashes with seed 0 and a built-in secret, either in one call or piecewise
 * through a state. Inputs up to 240 bytes take scalar paths picked by length. Longer ones feed
 * 64-byte stripes into eight accumulators, which are scrambled after each block, then add the last
 * 64 bytes as a final stripe and merge down to 128 bits. The streaming calls buffer input so that
 * the digest can follow the same path as the one-call form. Stripe work goes through a kernel
 * table chosen at start-up from the CPU's features.
 */
#include "digests/Xxh3.h"

#include "digests/CpuFeatures.h"
#include "digests/Xxh3Kernels.h"

#include <immintrin.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace digests
{
namespace detail
{

// Keeps the eight 64-bit accumulators in four vectors for the whole run. Input advances 64 bytes a
// stripe but the secret only 8, so stripe n reads secret bytes 8n to 8n + 63; the caller must keep
// that range inside the secret.
void Xxh3AccumulateSse2(uint64_t* acc, const uint8_t* input, const uint8_t* secret, size_t stripes) noexcept
{
    __m128i a[4];
    for (int i = 0; i < 4; ++i)
        a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + 2 * i));
    for (size_t n = 0; n < stripes; ++n)
        for (int i = 0; i < 4; ++i)
        {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 64 * n + 16 * i));
            const __m128i k =
                _mm_xor_si128(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(secret + 8 * n + 16 * i)));
            // The shuffle brings the upper 32 bits of each 64-bit lane down, so the product is the
            // lane's low half times its high half.
            const __m128i p = _mm_mul_epu32(k, _mm_shuffle_epi32(k, _MM_SHUFFLE(0, 3, 0, 1)));
            // The unkeyed input is added to the neighbouring lane by swapping the vector's halves,
            // so it still counts when a product comes out as zero.
            a[i] = _mm_add_epi64(a[i], _mm_add_epi64(p, _mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 3, 2))));
        }
    for (int i = 0; i < 4; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + 2 * i), a[i]);
}

void Xxh3ScrambleSse2(uint64_t* acc, const uint8_t* secret) noexcept
{
    const __m128i prime = _mm_set1_epi32(static_cast<int>(0x9E3779B1u));
    for (int i = 0; i < 4; ++i)
    {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + 2 * i));
        a = _mm_xor_si128(a, _mm_srli_epi64(a, 47));
        a = _mm_xor_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(secret + 16 * i)));
        // SSE2 has no 64-bit multiply. As the prime fits in 32 bits, the product modulo 2^64 is
        // the low half times the prime plus the high half times the prime shifted up by 32.
        const __m128i lo = _mm_mul_epu32(a, prime);
        const __m128i hi = _mm_mul_epu32(_mm_shuffle_epi32(a, _MM_SHUFFLE(0, 3, 0, 1)), prime);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + 2 * i), _mm_add_epi64(lo, _mm_slli_epi64(hi, 32)));
    }
}

} // namespace detail

namespace
{

constexpr uint32_t kPrime32_1 = 0x9E3779B1u;
constexpr uint32_t kPrime32_2 = 0x85EBCA77u;
constexpr uint32_t kPrime32_3 = 0xC2B2AE3Du;
constexpr uint64_t kPrime64_1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime64_2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime64_3 = 0x165667B19E3779F9ull;
constexpr uint64_t kPrime64_4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t kPrime64_5 = 0x27D4EB2F165667C5ull;
constexpr uint64_t kPrimeMx1 = 0x165667919E3779F9ull;
constexpr uint64_t kPrimeMx2 = 0x9FB21C651E98DF25ull;

constexpr size_t kSecretSize = 192;
constexpr size_t kStripeLen = 64;
constexpr size_t kSecretConsumeRate = 8;
// (192 - 64) / 8 = 16 stripes, making a block 1024 bytes. Within it the secret offset runs from 0
// to 120, so the last stripe reads up to byte 183.
constexpr size_t kStripesPerBlock = (kSecretSize - kStripeLen) / kSecretConsumeRate;
constexpr size_t kBlockLen = kStripeLen * kStripesPerBlock;
constexpr size_t kSecretLastAccStart = 7;
constexpr size_t kSecretMergeAccsStart = 11;
constexpr size_t kMidSizeStartOffset = 3;
constexpr size_t kMidSizeLastOffset = 17;
constexpr size_t kSecretSizeMin = 136;

alignas(64) constexpr uint8_t kSecret[kSecretSize] = {
    0xb8, 0xfe, 0x6c, 0x39, 0x23, 0xa4, 0x4b, 0xbe, 0x7c, 0x01, 0x81, 0x2c, 0xf7, 0x21, 0xad, 0x1c, 0xde, 0xd4,
    0x6d, 0xe9, 0x83, 0x90, 0x97, 0xdb, 0x72, 0x40, 0xa4, 0xa4, 0xb7, 0xb3, 0x67, 0x1f, 0xcb, 0x79, 0xe6, 0x4e,
    0xcc, 0xc0, 0xe5, 0x78, 0x82, 0x5a, 0xd0, 0x7d, 0xcc, 0xff, 0x72, 0x21, 0xb8, 0x08, 0x46, 0x74, 0xf7, 0x43,
    0x24, 0x8e, 0xe0, 0x35, 0x90, 0xe6, 0x81, 0x3a, 0x26, 0x4c, 0x3c, 0x28, 0x52, 0xbb, 0x91, 0xc3, 0x00, 0xcb,
    0x88, 0xd0, 0x65, 0x8b, 0x1b, 0x53, 0x2e, 0xa3, 0x71, 0x64, 0x48, 0x97, 0xa2, 0x0d, 0xf9, 0x4e, 0x38, 0x19,
    0xef, 0x46, 0xa9, 0xde, 0xac, 0xd8, 0xa8, 0xfa, 0x76, 0x3f, 0xe3, 0x9c, 0x34, 0x3f, 0xf9, 0xdc, 0xbb, 0xc7,
    0xc7, 0x0b, 0x4f, 0x1d, 0x8a, 0x51, 0xe0, 0x4b, 0xcd, 0xb4, 0x59, 0x31, 0xc8, 0x9f, 0x7e, 0xc9, 0xd9, 0x78,
    0x73, 0x64, 0xea, 0xc5, 0xac, 0x83, 0x34, 0xd3, 0xeb, 0xc3, 0xc5, 0x81, 0xa0, 0xff, 0xfa, 0x13, 0x63, 0xeb,
    0x17, 0x0d, 0xdd, 0x51, 0xb7, 0xf0, 0xda, 0x49, 0xd3, 0x16, 0x55, 0x26, 0x29, 0xd4, 0x68, 0x9e, 0x2b, 0x16,
    0xbe, 0x58, 0x7d, 0x47, 0xa1, 0xfc, 0x8f, 0xf8, 0xb8, 0xd1, 0x7a, 0xd0, 0x31, 0xce, 0x45, 0xcb, 0x3a, 0x8f,
    0x95, 0x16, 0x04, 0x28, 0xaf, 0xd7, 0xfb, 0xca, 0xbb, 0x4b, 0x40, 0x7e};

constexpr uint64_t kInitAcc[8] = {kPrime32_3, kPrime64_1, kPrime64_2, kPrime64_3,
                                  kPrime64_4, kPrime32_2, kPrime64_5, kPrime32_1};

// The routines of one instruction set, switched together through a single pointer so that a reader
// cannot see a half-changed table.
struct Kernels
{
    Xxh3Kernel kind;
    detail::Xxh3AccumulateFn accumulate;
    detail::Xxh3ScrambleFn scramble;
};

constexpr Kernels kSse2{Xxh3Kernel::Sse2, detail::Xxh3AccumulateSse2, detail::Xxh3ScrambleSse2};
constexpr Kernels kAvx2{Xxh3Kernel::Avx2, detail::Xxh3AccumulateAvx2, detail::Xxh3ScrambleAvx2};
constexpr Kernels kAvx512{Xxh3Kernel::Avx512, detail::Xxh3AccumulateAvx512, detail::Xxh3ScrambleAvx512};

// Constant-initialised to SSE2, so hashing from another static initialiser works before s_startUp
// has run. Relaxed order suffices because the tables are constants.
std::atomic<const Kernels*> s_kernels{&kSse2};

inline const Kernels& K() noexcept
{
    return *s_kernels.load(std::memory_order_relaxed);
}

struct StartUp
{
    StartUp() noexcept { SelectXxh3Accumulate(); }
} s_startUp;

inline uint32_t Read32(const uint8_t* p) noexcept
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint64_t Read64(const uint8_t* p) noexcept
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline TXxh128Hash Mult64To128(uint64_t a, uint64_t b) noexcept
{
    __extension__ using Uint128 = unsigned __int128; // GCC's 128-bit product, one MUL instruction
    const Uint128 p = static_cast<Uint128>(a) * b;
    return {static_cast<uint64_t>(p), static_cast<uint64_t>(p >> 64)};
}

// XORing the halves of the full product lets its upper bits affect the result, which a plain
// 64-bit multiply would drop.
inline uint64_t Mul128Fold64(uint64_t a, uint64_t b) noexcept
{
    const TXxh128Hash p = Mult64To128(a, b);
    return p.low64 ^ p.high64;
}

inline uint64_t XorShift64(uint64_t v, int shift) noexcept
{
    return v ^ (v >> shift);
}

inline uint64_t Xxh64Avalanche(uint64_t h) noexcept
{
    h ^= h >> 33;
    h *= kPrime64_2;
    h ^= h >> 29;
    h *= kPrime64_3;
    h ^= h >> 32;
    return h;
}

inline uint64_t Avalanche(uint64_t h) noexcept
{
    h = XorShift64(h, 37);
    h *= kPrimeMx1;
    return XorShift64(h, 32);
}

inline uint32_t Swap32(uint32_t v) noexcept
{
    return __builtin_bswap32(v);
}

inline uint64_t Swap64(uint64_t v) noexcept
{
    return __builtin_bswap64(v);
}

inline uint32_t Rotl32(uint32_t v, int n) noexcept
{
    // n must be 1 to 31, since 0 would shift by the full width of 32, which is undefined.
    return (v << n) | (v >> (32 - n));
}

TXxh128Hash Len1To3(const uint8_t* in, size_t len, const uint8_t* secret, uint64_t seed) noexcept
{
    // Length 1 uses its byte three times, length 2 gives bytes 0, 1, 1 and length 3 gives bytes 0,
    // 1, 2. The length goes into combinedLow as well, so such repeats stay distinct from longer
    // inputs.
    const uint8_t c1 = in[0], c2 = in[len >> 1], c3 = in[len - 1];
    const uint32_t combinedLow =
        (uint32_t{c1} << 16) | (uint32_t{c2} << 24) | (uint32_t{c3} << 0) | (static_cast<uint32_t>(len) << 8);
    const uint32_t combinedHigh = Rotl32(Swap32(combinedLow), 13);
    const uint64_t bitflipLow = (Read32(secret) ^ Read32(secret + 4)) + seed;
    const uint64_t bitflipHigh = (Read32(secret + 8) ^ Read32(secret + 12)) - seed;
    return {Xxh64Avalanche(uint64_t{combinedLow} ^ bitflipLow), Xxh64Avalanche(uint64_t{combinedHigh} ^ bitflipHigh)};
}

TXxh128Hash Len4To8(const uint8_t* in, size_t len, const uint8_t* secret, uint64_t seed) noexcept
{
    seed ^= uint64_t{Swap32(static_cast<uint32_t>(seed))} << 32;
    const uint32_t inputLow = Read32(in);
    // The two reads overlap below 8 bytes instead of running past the end: length 5 reads bytes 0
    // to 3 and 1 to 4.
    const uint32_t inputHigh = Read32(in + len - 4);
    const uint64_t input64 = inputLow + (uint64_t{inputHigh} << 32);
    const uint64_t bitflip = (Read64(secret + 16) ^ Read64(secret + 24)) + seed;
    const uint64_t keyed = input64 ^ bitflip;
    // Adding a multiple of 4 brings the length in and leaves the multiplier odd, so the low half
    // of the product loses nothing of the keyed input.
    TXxh128Hash m = Mult64To128(keyed, kPrime64_1 + (len << 2));
    m.high64 += m.low64 << 1;
    m.low64 ^= m.high64 >> 3;
    m.low64 = XorShift64(m.low64, 35);
    m.low64 *= kPrimeMx2;
    m.low64 = XorShift64(m.low64, 28);
    m.high64 = Avalanche(m.high64);
    return m;
}

TXxh128Hash Len9To16(const uint8_t* in, size_t len, const uint8_t* secret, uint64_t seed) noexcept
{
    const uint64_t bitflipLow = (Read64(secret + 32) ^ Read64(secret + 40)) - seed;
    const uint64_t bitflipHigh = (Read64(secret + 48) ^ Read64(secret + 56)) + seed;
    const uint64_t inputLow = Read64(in);
    // Overlaps the first read below 16 bytes: length 9 reads bytes 0 to 7 and 1 to 8.
    uint64_t inputHigh = Read64(in + len - 8);
    TXxh128Hash m = Mult64To128(inputLow ^ inputHigh ^ bitflipLow, kPrime64_1);
    m.low64 += static_cast<uint64_t>(len - 1) << 54;
    inputHigh ^= bitflipHigh;
    // Equals the upper 32 bits left in place plus the lower 32 bits times kPrime32_2, because the
    // lower half is already counted once in inputHigh.
    m.high64 += inputHigh + uint64_t{static_cast<uint32_t>(inputHigh)} * (kPrime32_2 - 1);
    m.low64 ^= Swap64(m.high64);
    TXxh128Hash h = Mult64To128(m.low64, kPrime64_2);
    // Completes the multiplication of the 128-bit m by kPrime64_2; the high word's product only
    // reaches the upper half, and its overflow is dropped.
    h.high64 += m.high64 * kPrime64_2;
    return {Avalanche(h.low64), Avalanche(h.high64)};
}

TXxh128Hash Len0To16(const uint8_t* in, size_t len, const uint8_t* secret, uint64_t seed) noexcept
{
    if (len > 8)
        return Len9To16(in, len, secret, seed);
    if (len >= 4)
        return Len4To8(in, len, secret, seed);
    if (len)
        return Len1To3(in, len, secret, seed);
    // With no input the result depends on the secret and the seed alone, and the input pointer is
    // not read.
    return {Xxh64Avalanche(seed ^ Read64(secret + 64) ^ Read64(secret + 72)),
            Xxh64Avalanche(seed ^ Read64(secret + 80) ^ Read64(secret + 88))};
}

inline uint64_t Mix16B(const uint8_t* in, const uint8_t* secret, uint64_t seed) noexcept
{
    return Mul128Fold64(Read64(in) ^ (Read64(secret) + seed), Read64(in + 8) ^ (Read64(secret + 8) - seed));
}

// Each half takes the keyed mix of one 16-byte piece and the plain sum of the other, so both
// pieces reach both halves. Additions and XORs alternate, so the order of calls affects the hash.
inline void Mix32B(TXxh128Hash& acc, const uint8_t* in1, const uint8_t* in2, const uint8_t* secret,
                   uint64_t seed) noexcept
{
    acc.low64 += Mix16B(in1, secret, seed);
    acc.low64 ^= Read64(in2) + Read64(in2 + 8);
    acc.high64 += Mix16B(in2, secret + 16, seed);
    acc.high64 ^= Read64(in1) + Read64(in1 + 8);
}

TXxh128Hash FinishShort(TXxh128Hash acc, size_t len, uint64_t seed) noexcept
{
    TXxh128Hash h;
    h.low64 = acc.low64 + acc.high64;
    h.high64 = acc.low64 * kPrime64_1 + acc.high64 * kPrime64_4 + (len - seed) * kPrime64_2;
    h.low64 = Avalanche(h.low64);
    h.high64 = 0 - Avalanche(h.high64);
    return h;
}

TXxh128Hash Len17To128(const uint8_t* in, size_t len, const uint8_t* secret, uint64_t seed) noexcept
{
    TXxh128Hash acc{len * kPrime64_1, 0};
    // Works from the middle outwards, pairing a piece from the front with one from the back.
    // Length 100 pairs offsets 48 and 36, 32 and 52, 16 and 68, then 0 and 84; pieces may overlap
    // but stay inside the input.
    if (len > 32)
    {
        if (len > 64)
        {
            if (len > 96)
                Mix32B(acc, in + 48, in + len - 64, secret + 96, seed);
            Mix32B(acc, in + 32, in + len - 48, secret + 64, seed);
        }
        Mix32B(acc, in + 16, in + len - 32, secret + 32, seed);
    }
    Mix32B(acc, in, in + len - 16, secret, seed);
    return FinishShort(acc, len, seed);
}

TXxh128Hash Len129To240(const uint8_t* in, size_t len, const uint8_t* secret, uint64_t seed) noexcept
{
    // Length 200 gives 6 rounds: four cover bytes 0 to 127, two more reach byte 191, and the
    // closing mix takes bytes 168 to 199, overlapping the last round.
    const size_t rounds = len / 32;
    TXxh128Hash acc{len * kPrime64_1, 0};
    for (size_t i = 0; i < 4; ++i)
        Mix32B(acc, in + 32 * i, in + 32 * i + 16, secret + 32 * i, seed);
    acc.low64 = Avalanche(acc.low64);
    acc.high64 = Avalanche(acc.high64);
    // Starts over in the secret, but at offset 3, so these rounds do not repeat the keys of the
    // first four.
    for (size_t i = 4; i < rounds; ++i)
        Mix32B(acc, in + 32 * i, in + 32 * i + 16, secret + kMidSizeStartOffset + 32 * (i - 4), seed);
    Mix32B(acc, in + len - 16, in + len - 32, secret + kSecretSizeMin - kMidSizeLastOffset - 16, 0 - seed);
    return FinishShort(acc, len, seed);
}

uint64_t MergeAccs(const uint64_t* acc, const uint8_t* secret, uint64_t start) noexcept
{
    uint64_t result = start;
    for (int i = 0; i < 4; ++i)
        result += Mul128Fold64(acc[2 * i] ^ Read64(secret + 16 * i), acc[2 * i + 1] ^ Read64(secret + 16 * i + 8));
    return Avalanche(result);
}

TXxh128Hash FinishLong(const uint64_t* acc, uint64_t len) noexcept
{
    // Both halves come from the same accumulators and differ through the secret offset, 11 against
    // 117, and the start value derived from the length.
    return {MergeAccs(acc, kSecret + kSecretMergeAccsStart, len * kPrime64_1),
            MergeAccs(acc, kSecret + kSecretSize - 64 - kSecretMergeAccsStart, ~(len * kPrime64_2))};
}

// Stripes with a scramble at the end of every block; `stripesSoFar` counts within the block.
void ConsumeStripes(uint64_t* acc, uint64_t& stripesSoFar, const uint8_t* in, size_t stripes) noexcept
{
    const Kernels& k = K();
    while (stripes > 0)
    {
        // stripesSoFar is below 16 on entry, so there is room for at least one stripe. With 14
        // done and 5 given, 2 close the block, the accumulators are scrambled, and 3 start the
        // next block at secret offset 0.
        const size_t room = kStripesPerBlock - static_cast<size_t>(stripesSoFar);
        const size_t take = stripes < room ? stripes : room;
        k.accumulate(acc, in, kSecret + stripesSoFar * kSecretConsumeRate, take);
        stripesSoFar += take;
        in += take * kStripeLen;
        stripes -= take;
        // The counter wraps here at once, even with no stripes left, so a later call carries on
        // exactly as one long call would.
        if (stripesSoFar == kStripesPerBlock)
        {
            k.scramble(acc, kSecret + kSecretSize - kStripeLen);
            stripesSoFar = 0;
        }
    }
}

TXxh128Hash HashLong(const uint8_t* in, size_t len) noexcept
{
    alignas(64) uint64_t acc[8];
    std::memcpy(acc, kInitAcc, sizeof(acc));
    uint64_t stripesSoFar = 0;
    // Every stripe that ends before the last byte, then the last 64 bytes as the final stripe.
    ConsumeStripes(acc, stripesSoFar, in, (len - 1) / kStripeLen);
    // Length 300 has 4 stripes up to byte 255, then this one over bytes 236 to 299; the overlap
    // avoids padding. Its secret offset, 121, is no multiple of 8 and so matches none used inside
    // a block.
    K().accumulate(acc, in + len - kStripeLen, kSecret + kSecretSize - kStripeLen - kSecretLastAccStart, 1);
    return FinishLong(acc, len);
}

TXxh128Hash HashShort(const uint8_t* in, size_t len) noexcept
{
    // The short paths accept a seed, but 0 is passed throughout, in keeping with the unseeded long
    // path.
    if (len <= 16)
        return Len0To16(in, len, kSecret, 0);
    if (len <= 128)
        return Len17To128(in, len, kSecret, 0);
    return Len129To240(in, len, kSecret, 0);
}

} // namespace

TXxh128Hash Xxh3Hash128(const void* data, size_t length) noexcept
{
    const auto* in = static_cast<const uint8_t*>(data);
    static const uint8_t kEmpty = 0;
    // An empty input may come with a null pointer, so a valid address is put in its place.
    if (length == 0)
        in = &kEmpty;
    return length <= 240 ? HashShort(in, length) : HashLong(in, length);
}

TXxh3State* Xxh3CreateState() noexcept
{
    // The distance to the true allocation is kept in the byte before the aligned state.
    void* raw = std::malloc(sizeof(TXxh3State) + 64);
    if (!raw)
        return nullptr;
    const auto address = reinterpret_cast<uintptr_t>(raw);
    // The offset is 1 to 64 and never 0, so there is always a byte in front of the state to hold
    // it, and the 64 extra bytes cover the largest case. An address with low bits 16 moves up by
    // 48.
    const size_t offset = 64 - (address & 63);
    uint8_t* aligned = static_cast<uint8_t*>(raw) + offset;
    aligned[-1] = static_cast<uint8_t>(offset);
    auto* state = new (aligned) TXxh3State;
    Xxh3Reset(*state);
    return state;
}

void Xxh3FreeState(TXxh3State* state) noexcept
{
    if (!state)
        return;
    uint8_t* aligned = reinterpret_cast<uint8_t*>(state);
    // Steps back by the stored offset to the pointer malloc returned; a state that did not come
    // from Xxh3CreateState must not be passed here.
    std::free(aligned - aligned[-1]);
}

// Drops any message in progress and returns the state to its starting point, so one allocation can
// serve many messages.
void Xxh3Reset(TXxh3State& s) noexcept
{
    std::memset(&s, 0, sizeof(s));
    std::memcpy(s.acc, kInitAcc, sizeof(s.acc));
    std::memcpy(s.secret, kSecret, sizeof(s.secret));
    s.stripesPerBlock = kStripesPerBlock;
    s.secretLimit = kSecretSize - kStripeLen;
}

// The buffer holds up to 256 bytes not yet accumulated. A stripe is accumulated only once input
// beyond it has arrived, so the last stripe of the message is always still at hand for the final.
void Xxh3Update(TXxh3State& s, const void* data, size_t length) noexcept
{
    const auto* in = static_cast<const uint8_t*>(data);
    size_t n = length;
    if (n == 0)
        return;
    s.totalLength += n;
    constexpr size_t kBufferSize = sizeof(s.buffer);
    // Input that fills the buffer exactly is still only stored, since nothing has shown yet that
    // more will follow.
    if (s.bufferedSize + n <= kBufferSize)
    {
        std::memcpy(s.buffer + s.bufferedSize, in, n);
        s.bufferedSize += static_cast<uint32_t>(n);
        return;
    }
    if (s.bufferedSize)
    {
        const size_t take = kBufferSize - s.bufferedSize;
        std::memcpy(s.buffer + s.bufferedSize, in, take);
        in += take;
        n -= take;
        // The sum exceeded 256, so at least one byte of input remains and none of these four
        // stripes is the message's last.
        ConsumeStripes(s.acc, s.stripesSoFar, s.buffer, kBufferSize / kStripeLen);
        // The buffer is about to be overwritten, and the digest may need the end of this stripe
        // when fewer than 64 bytes follow it.
        std::memcpy(s.lastStripe, s.buffer + kBufferSize - kStripeLen, kStripeLen);
        s.bufferedSize = 0;
    }
    if (n > kBufferSize)
    {
        // Subtracting 1 holds back 1 to 64 bytes: 300 bytes give 4 stripes and leave 44, while 320
        // also give 4 and leave 64.
        const size_t stripes = (n - 1) / kStripeLen;
        ConsumeStripes(s.acc, s.stripesSoFar, in, stripes);
        in += stripes * kStripeLen;
        n -= stripes * kStripeLen;
        std::memcpy(s.lastStripe, in - kStripeLen, kStripeLen);
    }
    std::memcpy(s.buffer, in, n);
    s.bufferedSize = static_cast<uint32_t>(n);
}

TXxh128Hash Xxh3Digest128(const TXxh3State& s) noexcept
{
    // Nothing is accumulated until more than 256 bytes have come in, so a message this short is
    // still whole in the buffer.
    if (s.totalLength <= 240)
        return HashShort(s.buffer, static_cast<size_t>(s.totalLength));
    alignas(64) uint64_t acc[8];
    // Works on copies of the accumulators and the stripe count, so the state is unchanged and can
    // take more input after a digest.
    std::memcpy(acc, s.acc, sizeof(acc));
    uint64_t stripesSoFar = s.stripesSoFar;
    uint8_t last[kStripeLen];
    const uint8_t* lastStripe = last;
    if (s.bufferedSize >= kStripeLen)
    {
        // With 200 bytes buffered, 3 stripes cover bytes 0 to 191, and the final one takes buffer
        // bytes 136 to 199.
        const size_t stripes = (s.bufferedSize - 1) / kStripeLen;
        ConsumeStripes(acc, stripesSoFar, s.buffer, stripes);
        lastStripe = s.buffer + s.bufferedSize - kStripeLen;
    }
    else
    {
        // With 44 bytes buffered, the last 20 bytes of the saved stripe go in front of them,
        // rebuilding the final 64 bytes of the message.
        const size_t fromBefore = kStripeLen - s.bufferedSize;
        std::memcpy(last, s.lastStripe + s.bufferedSize, fromBefore);
        std::memcpy(last + fromBefore, s.buffer, s.bufferedSize);
    }
    K().accumulate(acc, lastStripe, kSecret + kSecretSize - kStripeLen - kSecretLastAccStart, 1);
    return FinishLong(acc, s.totalLength);
}

bool IsXxh3KernelSupported(Xxh3Kernel kernel) noexcept
{
    switch (kernel)
    {
    case Xxh3Kernel::Sse2:
        return true;
    case Xxh3Kernel::Avx2:
        return Cpu().avx2;
    case Xxh3Kernel::Avx512:
        return Cpu().avx512;
    }
    return false;
}

bool SetXxh3Kernel(Xxh3Kernel kernel) noexcept
{
    if (!IsXxh3KernelSupported(kernel))
        return false;
    s_kernels.store(kernel == Xxh3Kernel::Avx512 ? &kAvx512
                    : kernel == Xxh3Kernel::Avx2 ? &kAvx2
                                                 : &kSse2,
                    std::memory_order_relaxed);
    return true;
}

Xxh3Kernel GetXxh3Kernel() noexcept
{
    return K().kind;
}

void SelectXxh3Accumulate() noexcept
{
    // Tries the widest first and stops at the first the CPU supports; SSE2 is always accepted, so
    // a kernel is certain to be set.
    for (Xxh3Kernel k : {Xxh3Kernel::Avx512, Xxh3Kernel::Avx2, Xxh3Kernel::Sse2})
        if (SetXxh3Kernel(k))
            return;
}

} // namespace digests
